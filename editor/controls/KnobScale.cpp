/*
 * Draws the coloured zones first and the texts over them, taking sizes from the knob's rectangle
 * and angles from its travel, so the markings follow the knob at any size.
 */
#include "editor/controls/KnobScale.h"

#include "editor/controls/Shapes.h"
#include "support/JuceCompat.h"

void KnobScale::paint (juce::Graphics& g, juce::Rectangle<float> knob, juce::Range<float> travel) const
{
    const auto centre = knob.getCentre();
    const auto smallerSide = std::min (knob.getWidth(), knob.getHeight());
    const auto fontHeight = std::max (7.0f, 0.1f * knob.getHeight());
    // Maps a position linearly to radians: with a travel from -2 to 2, position 0.75 gives an
    // angle of 1.
    const auto angleAt = [&] (float position) { return travel.getStart() + position * travel.getLength(); };

    for (const auto& zone : zones)
    {
        g.setColour (zone.colour.withAlpha (0.75f));
        g.strokePath (shapes::arc (centre, 0.39f * smallerSide, angleAt (zone.from), angleAt (zone.to)),
                      juce::PathStrokeType (std::max (1.5f, 0.035f * knob.getHeight())));
    }

    g.setColour (juce::Colour (0x8cffffff));
    g.setFont (compat::font (fontHeight));

    auto endsRow = knob.reduced (1.0f, 2.0f).removeFromBottom (fontHeight);
    g.drawText (startLabel, endsRow.removeFromLeft (0.26f * knob.getWidth()), juce::Justification::centredLeft);
    g.drawText (endLabel, endsRow.removeFromRight (0.26f * knob.getWidth()), juce::Justification::centredRight);

    for (const auto& label : scaleLabels)
    {
        // Labels are centred four units inside the largest circle that fits the knob: in one of
        // 100 by 100 that is a radius of 46.
        const auto place = centre.getPointOnCircumference (0.5f * smallerSide - 4.0f, angleAt (label.position));
        g.drawText (label.text, juce::Rectangle<float> (0.28f * knob.getWidth(), fontHeight).withCentre (place),
                    juce::Justification::centred, false);
    }
}
