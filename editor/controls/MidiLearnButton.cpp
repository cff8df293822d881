/*
 * Paints its plate and connector symbol from shapes whose corners, border and symbol scale with
 * the height, and shows the toggle state only through the plate's colour.
 */
#include "editor/controls/MidiLearnButton.h"

#include "editor/controls/Shapes.h"

namespace
{
/** A disc with the key notch and the pin holes cut out. */
juce::Path connectorSymbol (juce::Point<float> centre, float radius)
{
    juce::Path symbol;
    // Even-odd filling turns a shape that lies inside the disc into a hole.
    symbol.setUsingNonZeroWinding (false);
    symbol.addEllipse (shapes::circle (centre, radius));
    symbol.addRectangle (centre.x - 0.21f * radius, centre.y - 1.0552f * radius, 0.42f * radius, 0.46f * radius);

    // Angles run clockwise from the top, so the pins go from the right through the bottom to the
    // left, opposite the notch. Each reaches 0.55 + 0.145 = 0.695 of the radius, inside the rim.
    for (const auto degrees : { 90.0f, 135.0f, 180.0f, 225.0f, 270.0f })
    {
        const auto pin = centre.getPointOnCircumference (0.55f * radius, juce::degreesToRadians (degrees));
        symbol.addEllipse (shapes::circle (pin, 0.145f * radius));
    }

    return symbol;
}
} // namespace

MidiLearnButton::MidiLearnButton() : juce::Button ("MIDI LEARN")
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void MidiLearnButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto height = bounds.getHeight();

    g.setColour (juce::Colour (0xff3b3b3b));
    g.fillRoundedRectangle (bounds, 0.13f * height);
    g.setColour (juce::Colour (getToggleState() ? 0xffebe6d7 : 0xff7e8c8e));
    // The darker rectangle beneath stays visible as a border, about 2 pixels wide at a height of
    // 40.
    g.fillRoundedRectangle (bounds.reduced (0.053f * height), 0.09f * height);
    g.setColour (juce::Colours::black);
    g.fillPath (connectorSymbol (bounds.getCentre(), 0.3f * height));
}
