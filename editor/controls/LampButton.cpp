/*
 * Keeps two independent flags, one for the match level and one for the blink, and shows the lamp
 * on while either is set. Level reports, acknowledgements and ticks all go through setLamp, which
 * stores the flags and turns them into colours.
 */
#include "editor/controls/LampButton.h"

#include "support/Clock.h"

namespace
{
constexpr float lightsAtDb = 0.35f;
constexpr float darkensAtDb = 0.25f;
constexpr std::uint32_t blinkPhaseMs = 150;
constexpr std::uint32_t blinkPhases = 4;
} // namespace

LampButton::LampButton (Filmstrip lampFrames) : juce::TextButton ("MATCH"), frames (std::move (lampFrames))
{
    setWantsKeyboardFocus (false);
    setLamp (false, false);
}

void LampButton::showMatchGain (float decibels)
{
    // Between the two thresholds the lamp stays as it was: at 0.3 dB, up or down, a lit one stays
    // lit and a dark one dark.
    setLamp (lit ? std::abs (decibels) > darkensAtDb : std::abs (decibels) >= lightsAtDb, blinkOn);
}

void LampButton::acknowledge()
{
    setLamp (false, blinkOn);
    blinkStart = uiClock::now();
}

void LampButton::updateBlink()
{
    if (! blinkStart)
        return;

    // Phases 0 and 2 are on, 1 and 3 off: on until 150 ms, off until 300, on until 450, then off.
    // A late tick past 600 ms still switches the blink off before the start is cleared.
    const auto phase = (uiClock::now() - *blinkStart) / blinkPhaseMs;
    setLamp (lit, phase < blinkPhases && phase % 2 == 0);

    if (phase >= blinkPhases)
        blinkStart.reset();
}

void LampButton::setLamp (bool shouldBeLit, bool shouldBlinkOn)
{
    lit = shouldBeLit;
    blinkOn = shouldBlinkOn;

    // A colour that changes repaints the button, in either look.
    setColour (juce::ComboBox::outlineColourId, juce::Colour (lit ? 0xff6fe89a : 0xff5a564c));
    setColour (buttonColourId, juce::Colour (blinkOn ? 0xffc79a3b : 0xff3d3d39));
}

void LampButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (frames.isEmpty())
        juce::TextButton::paintButton (g, highlighted, down);
    else
        frames.drawFitted (g, isOn() ? 1 : 0, getLocalBounds().toFloat());
}

bool LampButton::hitTest (int x, int y)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto reach = 0.5f * std::min (bounds.getWidth(), bounds.getHeight()) * hitRadius;
    return hitRadius <= 0.0f || juce::Point<int> (x, y).toFloat().getDistanceFrom (bounds.getCentre()) <= reach;
}
