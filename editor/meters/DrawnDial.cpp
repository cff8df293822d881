/*
 * Draws a dial from two descriptions, one of what is printed on it and one of its measures. Zones,
 * ticks and needle all get their angles from the same mapping, which keeps them in line with one
 * another. Painting runs from back to front, and nothing here scales the context: coordinates are
 * the shape's own units.
 */
#include "editor/meters/DrawnDial.h"

#include "editor/meters/MeterDrawing.h"
#include "support/JuceCompat.h"

namespace
{
// Values beyond the scale are held at its ends, and the maximum must differ from the minimum. On a
// scale from 0 to 20, a value of 15 has a proportion of 0.75 and so lies at 26 degrees.
float degreesFor (const DialScale& scale, float value)
{
    const auto proportion = juce::jlimit (0.0f, 1.0f, (value - scale.minimum) / (scale.maximum - scale.minimum));
    return juce::jmap (proportion, -DialShape::halfSweepDegrees, DialShape::halfSweepDegrees);
}

void drawTicks (juce::Graphics& g, const DialShape& shape, const DialScale& scale)
{
    g.setColour (meterColour::white (0xbf));
    g.setFont (compat::font (shape.labelFontHeight));

    for (const auto tick : scale.ticks)
    {
        const auto at = [&] (float radius) { return pointOnDial (shape.pivot, radius, degreesFor (scale, tick)); };
        const auto highlighted = scale.highlightedTick && std::abs (tick - *scale.highlightedTick) < 0.001f;
        const auto labelBox =
            juce::Rectangle<float> (shape.labelWidth, shape.labelHeight).withCentre (at (shape.labelRadius));

        g.drawLine ({ at (shape.tickOuterRadius), at (shape.tickInnerRadius) }, highlighted ? 2.0f : 1.0f);
        // A scale with ticks needs a label function: calling an empty std::function throws.
        g.drawText (scale.label (tick), labelBox, juce::Justification::centred, true);
    }
}
} // namespace

juce::String wholeNumberLabel (float value)
{
    return juce::String (juce::roundToInt (value));
}

void drawDial (juce::Graphics& g, const DialShape& shape, const DialScale& scale, float value,
               juce::Colour needleColour)
{
    g.setColour (juce::Colour (meterColour::face));
    g.fillRoundedRectangle (shape.face, 6.0f);

    for (const auto& zone : scale.zones)
    {
        g.setColour (juce::Colour (zone.colour));
        drawDialArc (g, shape.pivot, shape.radius, degreesFor (scale, zone.from), degreesFor (scale, zone.to),
                     shape.zoneThickness);
    }

    drawTicks (g, shape, scale);

    g.setColour (needleColour);
    g.drawLine ({ shape.pivot, pointOnDial (shape.pivot, shape.needleRadius, degreesFor (scale, value)) },
                shape.needleThickness);
    g.fillEllipse (juce::Rectangle<float> (shape.hubDiameter, shape.hubDiameter).withCentre (shape.pivot));

    g.setColour (meterColour::white (0x99));
    g.setFont (compat::font (shape.captionFontHeight));
    g.drawText (scale.caption, shape.captionBox, juce::Justification::bottomLeft);
}
