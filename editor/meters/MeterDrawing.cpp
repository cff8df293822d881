/*
 * Converts a meter's design units to pixels, so that drawing and repainting share one scale, while
 * the dial helpers work in whatever units the graphics context is already set to.
 */
#include "editor/meters/MeterDrawing.h"

float designScale (const juce::Component& meter, float designWidth)
{
    // The fallback avoids a scale of zero, because callers also divide by the result.
    return meter.getWidth() > 0 ? static_cast<float> (meter.getWidth()) / designWidth : 1.0f;
}

void drawFilmstripFrame (juce::Graphics& g, const Filmstrip& strip, int frame, const juce::Component& meter,
                         float designWidth, juce::Rectangle<float> area)
{
    strip.draw (g, frame, area * designScale (meter, designWidth));
}

void repaintDesignArea (juce::Component& meter, float designWidth, juce::Rectangle<float> area)
{
    // Rounding outwards keeps partly covered pixels, and the extra pixel on each side takes in
    // antialiased edges.
    meter.repaint ((area * designScale (meter, designWidth)).getSmallestIntegerContainer().expanded (1));
}

juce::Point<float> pointOnDial (juce::Point<float> pivot, float radius, float degrees)
{
    return pivot.getPointOnCircumference (radius, juce::degreesToRadians (degrees));
}

void drawDialArc (juce::Graphics& g, juce::Point<float> pivot, float radius, float fromDegrees, float toDegrees,
                  float thickness)
{
    juce::Path arc;
    arc.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, juce::degreesToRadians (fromDegrees),
                       juce::degreesToRadians (toDegrees), true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
