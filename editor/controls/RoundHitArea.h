#pragma once

#include <juce_graphics/juce_graphics.h>

/** A circle in a component, in proportions of its half width, its half height and half its smaller side. */
struct RoundHitArea
{
    float centreX = 1.0f, centreY = 1.0f, radius = 1.0f;

    bool contains (juce::Point<int> point, juce::Rectangle<int> bounds) const
    {
        const auto half = bounds.toFloat() * 0.5f;
        const juce::Point<float> centre { half.getWidth() * centreX, half.getHeight() * centreY };
        const auto reach = std::floor (std::min (half.getWidth(), half.getHeight())) * radius;
        return point.toFloat().getDistanceSquaredFrom (centre) <= reach * reach;
    }
};
