#include "editor/controls/MShiftCounterLink.h"

#include "editor/controls/Q394Slider.h"

MShiftCounterLink::MShiftCounterLink (Q394Slider& first, Q394Slider& second)
    : firstToSecond (first, second.getParameter()),
      secondToFirst (second, first.getParameter())
{
}

MShiftCounterLink::Link::Link (juce::Slider& dragged, juce::RangedAudioParameter* linked)
    : slider (dragged),
      parameter (linked)
{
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

    if (parameter == nullptr || ! held.isShiftDown() || ! held.isLeftButtonDown() || ! slider.isMouseButtonDown())
        return;

    start = Start { slider.getValue(), parameter->convertFrom0to1 (parameter->getValue()) };
    parameter->beginChangeGesture();
}

void MShiftCounterLink::Link::follow()
{
    if (! start)
        return;

    const auto moved = static_cast<float> (slider.getValue() - start->sliderValue);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (start->linkedValue - moved));
}

void MShiftCounterLink::Link::end()
{
    if (std::exchange (start, std::nullopt))
        parameter->endChangeGesture();
}
