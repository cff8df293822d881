/*
 * Draws the MIDI learn marks from a cached state. An added control gets hooks that arm or forget
 * its parameter in the MidiMap. Polling in update() then compares the map's present answer with
 * the mark stored for the control and repaints on a difference, and paint() draws from the stored
 * marks without asking the map. Clicks on the button reach the map through setLearning(), which
 * also saves when learning ends.
 */
#include "editor/MidiLearnOverlay.h"

#include "editor/common/SharedPalette.h"
#include "editor/common/Typefaces.h"
#include "midimap/MidiMap.h"
#include "support/JuceCompat.h"

namespace
{
constexpr int forgetItemId = 1;
constexpr float frameMargin = 2.0f;
constexpr float frameCorner = 3.0f;
constexpr float frameThickness = 1.5f;
constexpr float armedFrameThickness = 2.0f;
constexpr juce::uint32 mappedColour = 0xffebe6d7;

juce::String badgeText (int cc)
{
    return "CC" + juce::String (cc);
}

void drawArmed (juce::Graphics& g, juce::Rectangle<float> frame)
{
    g.setColour (sharedPalette().orangeA59);
    g.fillRoundedRectangle (frame, frameCorner);
    g.setColour (sharedPalette().orange);
    g.drawRoundedRectangle (frame, frameCorner, armedFrameThickness);
}

void drawMapped (juce::Graphics& g, juce::Rectangle<float> frame, int cc)
{
    const auto badge = midiLearnBadge (frame, cc);
    g.setColour (juce::Colour (mappedColour));
    g.drawRoundedRectangle (frame, frameCorner, frameThickness);
    g.fillRoundedRectangle (badge, 0.3f * badge.getHeight());
    g.setColour (juce::Colours::black);
    g.setFont (compat::font (mediumTypeface(), 0.68f * badge.getHeight()));
    g.drawText (badgeText (cc), badge, juce::Justification::centred, true);
}

void drawFree (juce::Graphics& g, juce::Rectangle<float> frame)
{
    g.setColour (sharedPalette().whiteA73);
    g.drawRoundedRectangle (frame, frameCorner, frameThickness);
}

/** Whatever any mark on this frame can cover. */
juce::Rectangle<int> reachOf (juce::Rectangle<float> frame)
{
    // The highest controller number has the longest text, so this area covers the old mark as well
    // as the new one, whatever number either shows. A smaller area would leave scraps of a badge
    // behind.
    const auto widestBadge = midiLearnBadge (frame, MidiMap::numControllers - 1);
    return frame.getUnion (widestBadge).expanded (armedFrameThickness).getSmallestIntegerContainer();
}
} // namespace

juce::Rectangle<float> midiLearnFrame (juce::Rectangle<int> controlBounds)
{
    const auto bounds = controlBounds.toFloat();
    // A control at (10, 20) sized 40 x 30 gets a frame at (8, 18) sized 44 x 34.
    return { bounds.getX() - frameMargin, bounds.getY() - frameMargin,
             std::max (bounds.getWidth() + 2.0f * frameMargin, 0.0f),
             std::max (bounds.getHeight() + 2.0f * frameMargin, 0.0f) };
}

juce::Rectangle<float> midiLearnBadge (juce::Rectangle<float> frame, int cc)
{
    // For a frame at (8, 18) sized 44 x 34 and controller 7, 0.24 * 34 is 8.16, so the height is
    // 11. "CC7" has three characters: the width is 0.62 * 11 * 3 + 4 = 24.46, and the badge starts
    // at (27.54, 12.5).
    const auto height = std::max (0.24f * frame.getHeight(), 11.0f);
    const auto width = 0.62f * height * static_cast<float> (badgeText (cc).length()) + 4.0f;
    return { frame.getRight() - width, frame.getY() - 0.5f * height, width, height };
}

//==============================================================================
MidiLearnOverlay::MidiLearnOverlay (MidiMap& map, ShowInlineMenu menuFunction)
    : midiMap (map),
      showMenu (std::move (menuFunction))
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    // Set without a notification, here and in update(), so that mirroring the map does not come
    // back through onClick as a user's click.
    button.setToggleState (midiMap.learnActive, juce::dontSendNotification);
    button.onClick = [this] { setLearning (button.getToggleState()); };
}

void MidiLearnOverlay::addTarget (juce::Component& control, MidiLearnHooks& hooks, const juce::String& parameterId)
{
    if (midiMap.indexOfParameter (parameterId) == MidiMap::none)
        return;

    targets.push_back ({ &control, parameterId, {} });
    targets.back().mark = markFor (targets.back());

    // The lambdas hold their own copy of parameterId, since the caller's string need not outlive
    // this call, but they refer to this overlay by pointer.
    hooks.isMidiLearnActive = [this] { return midiMap.learnActive.load(); };
    hooks.onMidiForgetMenu = [this, &control, parameterId] { return showMidiForgetMenu (control, parameterId); };
    hooks.onMidiLearnClick = [this, parameterId]
    {
        midiMap.armLearn (parameterId);
        update();
    };
}

void MidiLearnOverlay::setLearning (bool shouldLearn)
{
    // The mode is stored first because update() below reads it back from the map.
    midiMap.learnActive = shouldLearn;

    if (! shouldLearn)
    {
        midiMap.disarmLearn();
        midiMap.saveCurrentIfChanged();
    }

    update();
}

bool MidiLearnOverlay::showMidiForgetMenu (juce::Component& control, const juce::String& parameterId)
{
    const auto cc = midiMap.ccForParameter (parameterId);

    // False tells the hook's caller that there was no binding and no menu came up.
    if (cc == MidiMap::none)
        return false;

    const auto forget = [this, parameterId] (int chosen)
    {
        if (chosen != forgetItemId)
            return;

        // Every controller of the parameter, not only the one that the menu names.
        midiMap.forgetParameter (parameterId);
        midiMap.saveCurrentIfChanged();
        update();
    };

    showMenu (&control, { 0, control.getHeight() },
              { InlineMenuItem::item (forgetItemId, "MIDI Forget (CC " + juce::String (cc) + ")") }, forget);
    return true;
}

MidiLearnOverlay::Mark MidiLearnOverlay::markFor (const Target& target) const
{
    // The default mark stands for "nothing drawn", so leaving learn mode or hiding a control
    // changes its mark and clears the frame on the next update().
    if (! midiMap.learnActive || ! target.control->isShowing())
        return {};

    return { true, midiMap.isLearnTarget (target.parameterId), midiMap.ccForParameter (target.parameterId) };
}

juce::Rectangle<float> MidiLearnOverlay::frameOf (const Target& target) const
{
    // A target may sit deeper in the window than this overlay does, so its bounds are converted,
    // not read directly.
    return midiLearnFrame (getLocalArea (target.control, target.control->getLocalBounds()));
}

void MidiLearnOverlay::update()
{
    button.setToggleState (midiMap.learnActive, juce::dontSendNotification);

    // The new mark is stored and the old one compared in one step. Position is no part of a mark,
    // so a control that merely moves causes no repaint here.
    for (auto& target : targets)
        if (const auto mark = markFor (target); std::exchange (target.mark, mark) != mark)
            repaint (reachOf (frameOf (target)));
}

void MidiLearnOverlay::paint (juce::Graphics& g)
{
    for (const auto& target : targets)
    {
        if (! target.mark.isShown)
            continue;

        const auto frame = frameOf (target);

        // The meters repaint beneath this overlay on every tick.
        if (! g.clipRegionIntersects (reachOf (frame)))
            continue;

        // Armed goes before mapped: a parameter bound to controller 7 and armed again shows the
        // armed fill without its badge.
        if (target.mark.isArmed)
            drawArmed (g, frame);
        else if (target.mark.cc != MidiMap::none)
            drawMapped (g, frame, target.mark.cc);
        else
            drawFree (g, frame);
    }
}
