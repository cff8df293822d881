/*
 * Draws the browser's star and magnifier signs and supplies the look and feel for its controls.
 * Sizes are fractions of the box or button they fill, so the shapes scale with the layout. The
 * star outline comes from one function, shared by the star sign and by the button style that shows
 * a star in place of its text.
 */
#include "presets/browser/BrowserLooks.h"

#include "editor/common/SharedPalette.h"
#include "support/JuceCompat.h"

// Walks ten points around the centre, alternating between the outer radius and radius * inner.
// Steps are 36 degrees, starting at -90, which is straight up because y grows downwards. With
// radius 10 and inner 0.5, the first point is 10 above the centre and the second is 5 away at -54
// degrees.
juce::Path starPath (juce::Point<float> centre, float radius, float inner)
{
    juce::Path star;

    for (int i = 0; i < 10; ++i)
    {
        const auto r = i % 2 == 0 ? radius : radius * inner;
        const auto angle = ((float) i / 5.0f - 0.5f) * juce::MathConstants<float>::pi;
        const juce::Point<float> point (centre.x + r * std::cos (angle), centre.y + r * std::sin (angle));

        if (i == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }

    star.closeSubPath();
    return star;
}

void drawStarSign (juce::Graphics& g, juce::Rectangle<float> square, bool filled, juce::Colour colour)
{
    const auto side = std::min (square.getWidth(), square.getHeight());
    // A star's points reach further up than down: lowering the centre a little balances it in its box.
    const auto centre = square.getCentre().translated (0.0f, side * 0.04f);
    const auto star = starPath (centre, side * 0.46f);
    g.setColour (colour);

    // The line is never thinner than one pixel, so small outlines stay visible, and curved joints
    // keep the sharp tips from growing long mitres.
    if (filled)
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (std::max (1.0f, side * 0.08f), juce::PathStrokeType::curved));
}

void drawMagnifierSign (juce::Graphics& g, juce::Rectangle<float> square, juce::Colour colour)
{
    const auto side = std::min (square.getWidth(), square.getHeight());
    const auto line = std::max (1.0f, side * 0.11f);
    const auto lensRadius = side * 0.28f;
    // The lens sits up and to the left to leave room for the handle. In a box of side 100 its
    // centre is at (42, 42) and its radius is 28.
    const auto lensCentre = square.getCentre().translated (-side * 0.08f, -side * 0.08f);
    // 0.7071 is the cosine of 45 degrees, which puts the start on the lens's rim. For side 100 the
    // handle runs from about (61.8, 61.8) to (78, 78).
    const auto handleStart = lensCentre + juce::Point<float> (lensRadius, lensRadius) * 0.7071f;
    const auto handleEnd = lensCentre + juce::Point<float> (side, side) * 0.36f;

    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (2.0f * lensRadius, 2.0f * lensRadius).withCentre (lensCentre), line);
    g.drawLine ({ handleStart, handleEnd }, line * 1.3f);
}

//==============================================================================
BrowserLAF::BrowserLAF()
{
    // The colours are copied here, so a palette change after construction would not reach this
    // object.
    const auto& p = sharedPalette();
    setColour (juce::TextButton::buttonColourId, p.browserButton);
    setColour (juce::TextButton::buttonOnColourId, p.browserButtonOn);
    setColour (juce::TextButton::textColourOffId, p.buttonText);
    setColour (juce::TextButton::textColourOnId, p.buttonText);
    setColour (juce::ComboBox::outlineColourId, p.outline);
    setColour (juce::ToggleButton::textColourId, p.textPrimary);
    setColour (juce::ToggleButton::tickColourId, p.accentBright);
    setColour (juce::ToggleButton::tickDisabledColourId, p.outline);
    setColour (juce::TextEditor::backgroundColourId, p.fieldFill);
    setColour (juce::TextEditor::textColourId, p.textPrimary);
    setColour (juce::TextEditor::outlineColourId, p.outline);
    setColour (juce::TextEditor::focusedOutlineColourId, p.accent);
    // The braces select the 8-bit overload of withAlpha(): 0x66 is 102 of 255, or 40 percent. The
    // float overload expects 0 to 1 instead.
    setColour (juce::TextEditor::highlightColourId, p.accent.withAlpha (juce::uint8 { 0x66 }));
    setColour (juce::TextEditor::highlightedTextColourId, p.textPrimary);
    setColour (juce::CaretComponent::caretColourId, p.accentBright);
    setColour (juce::ScrollBar::thumbColourId, p.scrollThumb);
    setColour (juce::ScrollBar::trackColourId, p.scrollTrack);
    setColour (juce::ListBox::backgroundColourId, p.fieldFill);
    setColour (juce::ListBox::outlineColourId, p.outline);
}

juce::Font BrowserLAF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return compat::font (0.6f * (float) buttonHeight);
}

void BrowserLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto height = (float) button.getHeight();
    // At height 24 the box is 19.8 wide and starts 2.1 from the top, the font is 18, and the text
    // begins at x = 30.
    const auto tickSide = 1.1f * 0.75f * height;
    drawTickBox (g, button, 0.0f, (height - tickSide) * 0.5f, tickSide, tickSide, button.getToggleState(),
                 button.isEnabled(), highlighted, down);

    g.setColour (
        button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (compat::font (0.75f * height));

    const auto left = juce::roundToInt (tickSide) + 10;
    // The width is held at 0 or more, as a button narrower than the box and its margins would
    // otherwise give a negative one.
    g.drawFittedText (button.getButtonText(), left, 0, std::max (0, button.getWidth() - left - 2), button.getHeight(),
                      juce::Justification::centredLeft, 10);
}

//==============================================================================
juce::Font EdgeButtonLAF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return compat::font (0.6f * (float) buttonHeight);
}

void EdgeButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                          bool highlighted, bool down)
{
    // Inset by half a pixel because the outline is drawn centred on this edge and half its
    // thickness falls outside.
    const auto area =
        juce::Rectangle<float> (0.5f, 0.5f, (float) button.getWidth() - 1.0f, (float) button.getHeight() - 1.0f);
    // Read from the button rather than taken from the colour passed in, so the toggle state has no
    // effect on the edge or fill.
    const auto colour = button.findColour (juce::TextButton::buttonColourId);

    if (down || highlighted)
    {
        // Pressed fills with the full colour; hovering uses 0x40, about a quarter of full opacity.
        g.setColour (down ? colour : colour.withAlpha (juce::uint8 { 0x40 }));
        g.fillRoundedRectangle (area, 3.0f);
    }

    g.setColour (colour);
    g.drawRoundedRectangle (area, 3.0f, down ? 1.6f : 1.2f);
}

//==============================================================================
void GlyphFitLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto radius = 0.36f * std::min (bounds.getWidth(), bounds.getHeight());
    const auto colourId =
        button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    g.setColour (button.findColour (colourId));
    g.fillPath (starPath (bounds.getCentre(), radius));
}
