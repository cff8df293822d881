#pragma once

#include "editor/common/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
/** Draws one knob from its filmstrip or, when that is empty, from shapes; and the field its value is typed into. */
class SliderLAF final : public juce::LookAndFeel_V4
{
public:
    /** Where the drawn knob's value arc starts. */
    enum class Origin
    {
        start,
        middle
    };

    SliderLAF (Filmstrip knobFrames, Origin arcOrigin);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float proportion, float startAngle,
                           float endAngle, juce::Slider&) override;

    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

private:
    void drawVectorKnob (juce::Graphics&, juce::Rectangle<float> area, juce::Range<float> travel,
                         float proportion) const;

    Filmstrip frames;
    Origin origin;
};
} // namespace LAFs
