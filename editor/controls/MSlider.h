#pragma once

#include "editor/controls/MidiLearnHooks.h"
#include "editor/controls/RoundHitArea.h"

#include <optional>

/** A slider that MIDI learn can arm, and that can confine the mouse to its knob and its read-out. */
class MSlider : public juce::Slider, public MidiLearnHooks
{
public:
    using juce::Slider::Slider;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    double snapValue (double attemptedValue, DragMode) override;

    /** A step that the range is given again whenever it has another; -1 for none. */
    float fixedInterval = -1.0f;

protected:
    /** Without a knob area the whole bounds take the mouse. */
    std::optional<RoundHitArea> knobArea;
    juce::Rectangle<int> labelArea;
};
