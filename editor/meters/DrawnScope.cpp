/*
 * Draws a round scope face with its grid, and a correlation bar that grows from the middle of a
 * track. The face takes its centre and radii from the caller, while the panel behind it and the
 * track have fixed places. The context must already be scaled to design units.
 */
#include "editor/meters/DrawnScope.h"

#include "editor/meters/MeterDrawing.h"
#include "support/JuceCompat.h"

namespace drawnScope
{
namespace
{
using Rect = juce::Rectangle<float>;
constexpr juce::uint32 glass = 0xff141812;
} // namespace

void drawFace (juce::Graphics& g, juce::Point<float> centre, float radius, float plotRadius)
{
    const auto circle = [centre] (float r) { return Rect (2.0f * r, 2.0f * r).withCentre (centre); };
    const auto drawDiameter = [&] (juce::Point<float> direction, float thickness) {
        g.drawLine ({ centre - direction * plotRadius, centre + direction * plotRadius }, thickness);
    };

    g.setColour (juce::Colour (meterColour::face));
    g.fillRoundedRectangle (4.0f, 4.0f, 192.0f, 192.0f, 8.0f);
    g.setColour (juce::Colour (glass));
    g.fillEllipse (circle (radius));
    g.setColour (meterColour::white (0x33));
    g.drawEllipse (circle (radius), 1.5f);

    g.setColour (meterColour::white (0x21));
    drawDiameter ({ 0.0f, 1.0f }, 1.0f);
    drawDiameter ({ 1.0f, 0.0f }, 1.0f);
    // The length of the direction scales the line: 0.7 by 0.7 is about 0.99 long, so the diagonals
    // reach almost to plotRadius.
    drawDiameter ({ 0.7f, 0.7f }, 0.5f);
    drawDiameter ({ 0.7f, -0.7f }, 0.5f);

    g.setColour (meterColour::white (0x14));

    for (const auto share : { 0.25f, 0.5f, 0.75f })
        g.drawEllipse (circle (share * plotRadius), 0.6f);
}

juce::Rectangle<float> correlationTrack()
{
    return { 24.0f, 178.0f, 152.0f, 14.0f };
}

void drawCorrelation (juce::Graphics& g, float correlation)
{
    const auto inner = correlationTrack().reduced (2.0f);
    const auto middle = inner.getCentreX();
    // The inner track runs from 26 to 174 around a middle of 100, so a correlation of 0.5 ends at
    // 137 and one of -1 at 26.
    const auto end = middle + juce::jlimit (-1.0f, 1.0f, correlation) * inner.getWidth() / 2.0f;

    g.setColour (juce::Colour (glass));
    g.fillRoundedRectangle (correlationTrack(), 3.0f);
    g.setColour (juce::Colour (0xd96fe89a));
    // Built from two corners, which the rectangle sorts itself, so a negative correlation, with
    // its end left of the middle, needs no case of its own.
    g.fillRect (Rect ({ middle, inner.getY() }, { end, inner.getBottom() }));

    g.setColour (meterColour::white (0x80));
    g.drawLine (middle, inner.getY() - 1.0f, middle, inner.getBottom() + 1.0f, 1.0f);
    g.setFont (compat::font (8.0f));
    g.drawText ("-1", Rect (8.0f, 180.0f, 16.0f, 10.0f), juce::Justification::centredLeft);
    g.drawText ("+1", Rect (176.0f, 180.0f, 16.0f, 10.0f), juce::Justification::centredRight);
}
} // namespace drawnScope
