/*
 * Two links, one for each direction, listen to their own slider and drive the other's parameter. A
 * drag passes through begin, follow and end, and the start value that begin stores is what makes
 * the other two act. If the driven knob changes in turn, its own link has no start and stays
 * still, so the pair cannot chase each other.
 */
#include "editor/controls/MShiftCounterLink.h"

#include "editor/controls/Q394Slider.h"

namespace
{
/** The other knob goes the opposite way. */
constexpr float counterRatio = -1.0f;
} // namespace

MShiftCounterLink::MShiftCounterLink (Q394Slider& first, Q394Slider& second)
    : firstToSecond (first, second.getParameter(), counterRatio),
      secondToFirst (second, first.getParameter(), counterRatio)
{
}

MShiftCounterLink::Link::Link (juce::Slider& dragged, juce::RangedAudioParameter* linked, float linkRatio)
    : slider (dragged),
      parameter (linked),
      ratio (linkRatio)
{
    // The callbacks capture this, so a link must stay at its address until its destructor clears
    // them.
    slider.onDragStart = [this] { begin(); };
    slider.onValueChange = [this] { follow(); };
    slider.onDragEnd = [this] { end(); };
}

MShiftCounterLink::Link::~Link()
{
    end();
    slider.onDragStart = nullptr;
    slider.onValueChange = nullptr;
    slider.onDragEnd = nullptr;
}

void MShiftCounterLink::Link::begin()
{
    // The wheel and typed values announce themselves as drags too, but with the button up.
    const auto held = juce::ModifierKeys::getCurrentModifiers();

    // Shift counts only here: pressing or releasing it later in the drag changes nothing.
    if (parameter == nullptr || ! held.isShiftDown() || ! held.isLeftButtonDown() || ! slider.isMouseButtonDown())
        return;

    const auto& range = parameter->getNormalisableRange();
    const auto linkedValue =
        range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())));
    start = Start { slider.getValue(), linkedValue };
}

void MShiftCounterLink::Link::follow()
{
    if (! start)
        return;

    const auto& range = parameter->getNormalisableRange();
    const auto moved = static_cast<float> (slider.getValue() - start->sliderValue);
    // Measured from the start of the drag, not from the last step: in a range of 0 to 10 with a
    // start of 4, moving the knob up by 6 stops at 0, and coming back to 3 gives 1 again.
    const auto wanted = juce::jlimit (range.start, range.end, start->linkedValue + moved * ratio);
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (wanted));

    if (! start->gestureOpen)
    {
        if (juce::approximatelyEqual (normalised, parameter->getValue()))
            return;

        start->gestureOpen = true;
        parameter->beginChangeGesture();
    }

    parameter->setValueNotifyingHost (normalised);
}

void MShiftCounterLink::Link::end()
{
    // Clearing the start first makes a second call harmless, as when the destructor follows a
    // finished drag.
    if (const auto finished = std::exchange (start, std::nullopt); finished && finished->gestureOpen)
        parameter->endChangeGesture();
}
