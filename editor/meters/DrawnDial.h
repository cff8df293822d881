#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>
#include <vector>

/** What is printed on a dial that has no artwork. */
struct DialScale
{
    struct Zone
    {
        float from, to;
        juce::uint32 colour;
    };

    float minimum, maximum;
    std::vector<Zone> zones;
    std::vector<float> ticks;
    std::optional<float> highlightedTick;
    std::function<juce::String (float)> label;
    juce::String caption;
};

/** The measures of such a dial, in its own design units. */
struct DialShape
{
    /** The needle swings this far to each side of upright. */
    static constexpr float halfSweepDegrees = 52.0f;

    float designWidth;
    juce::Rectangle<float> face;
    juce::Point<float> pivot;
    float radius;
    float zoneThickness;
    float tickOuterRadius, tickInnerRadius;
    float labelRadius, labelWidth, labelHeight, labelFontHeight;
    float needleRadius, needleThickness, hubDiameter;
    juce::Rectangle<float> captionBox;
    float captionFontHeight;
};

juce::String wholeNumberLabel (float value);

void drawDial (juce::Graphics&, const DialShape&, const DialScale&, float value, juce::Colour needleColour);
