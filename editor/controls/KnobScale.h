#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The markings round a knob, for the drawn look; the artwork carries its own. Positions run from 0 to 1 along the
    knob's travel. */
struct KnobScale
{
    struct Label
    {
        float position;
        juce::String text;
    };

    struct Zone
    {
        float from, to;
        juce::Colour colour;
    };

    juce::String startLabel, endLabel;
    std::vector<Label> scaleLabels;
    std::vector<Zone> zones;

    /** `travel` is in radians, clockwise from 12 o'clock. */
    void paint (juce::Graphics&, juce::Rectangle<float> knob, juce::Range<float> travel) const;
};
