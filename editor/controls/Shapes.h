#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the drawn looks of the controls are made of. Angles run clockwise from 12 o'clock, in radians. */
namespace shapes
{
inline constexpr float disabledOpacity = 0.6f;

inline juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
}

inline juce::Path arc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
{
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    return path;
}

inline juce::Line<float> spoke (juce::Point<float> centre, float angle, float innerRadius, float outerRadius)
{
    return { centre.getPointOnCircumference (innerRadius, angle), centre.getPointOnCircumference (outerRadius, angle) };
}

/** A filled and outlined button whose corners and outline grow with its height. */
inline void drawKey (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour fill, juce::Colour outline)
{
    const auto corner = 0.3f * area.getHeight();
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, std::max (1.0f, 0.06f * area.getHeight()));
}
} // namespace shapes
