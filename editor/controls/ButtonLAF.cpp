/*
 * Paints a toggle button afresh from its current state: a strip with frames is used whatever the
 * style, and only without one does the style choose between the rotator shapes and the plain ones,
 * which also serve the power style. The plain drawing looks its colours up through the button, so
 * the constructor's values are defaults that a button can override. The rotator drawing uses fixed
 * colours and scales one design to the button's width.
 */
#include "editor/controls/ButtonLAF.h"

#include "editor/common/Typefaces.h"
#include "editor/controls/Shapes.h"
#include "support/JuceCompat.h"

namespace LAFs
{
namespace
{
using juce::Colour;

// Laid out from the height: the lamp is centred in a square at the left and the text starts past
// it. At a height of 20 the lamp's radius is 4 and the text begins at x = 22.4, before rounding.
void drawPlainSwitch (juce::Graphics& g, const juce::ToggleButton& button, bool highlighted, bool down)
{
    using juce::TextButton;

    const auto bounds = button.getLocalBounds().toFloat();
    const auto height = bounds.getHeight();
    const auto on = button.getToggleState();
    const auto opacity = button.isEnabled() ? 1.0f : shapes::disabledOpacity;
    const auto colour = [&] (int id) { return button.findColour (id).withMultipliedAlpha (opacity); };

    auto fill = colour (on ? TextButton::buttonOnColourId : TextButton::buttonColourId);

    // Pressed is tested first because a pressed button reports itself highlighted as well, and the
    // darker fill must win.
    if (down)
        fill = fill.darker (0.15f);
    else if (highlighted)
        fill = fill.brighter (0.1f);

    shapes::drawKey (g, bounds, fill, colour (juce::ComboBox::outlineColourId));

    g.setColour (on ? colour (TextButton::textColourOnId) : colour (juce::ToggleButton::tickDisabledColourId));
    g.fillEllipse (shapes::circle ({ 0.5f * height, 0.5f * height }, 0.2f * height));

    g.setColour (on ? colour (TextButton::textColourOnId)
                    : colour (TextButton::textColourOffId).withMultipliedAlpha (0.85f));
    g.setFont (compat::font (0.55f * height));
    g.drawFittedText (button.getButtonText(),
                      bounds.withTrimmedLeft (height).reduced (0.12f * height, 0.0f).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.6f);
}

void drawRotatorSwitch (juce::Graphics& g, const juce::ToggleButton& button, bool highlighted)
{
    using Area = juce::Rectangle<float>;

    const auto on = button.getToggleState();
    const auto unit = static_cast<float> (button.getWidth()) / 170.0f;
    const auto body = Area (10.0f, 8.0f, 150.0f, 58.0f) * unit;
    const auto lamp = body.reduced (6.0f * unit);

    // The glow goes under everything else, so the body hides its middle. Its radius is kept to at
    // least 1 because DropShadow requires a positive one.
    if (on)
    {
        juce::Path outline;
        outline.addRoundedRectangle (body, 10.0f * unit);
        juce::DropShadow (Colour (0x903cff3c), std::max (1, juce::roundToInt (16.0f * unit)), {})
            .drawForPath (g, outline);
    }

    g.setColour (Colour (0x8c000000));
    g.fillRoundedRectangle (body.translated (0.0f, 3.0f * unit), 10.0f * unit);
    g.setGradientFill (juce::ColourGradient::vertical (Colour (0xff4a504c), Colour (0xff141615), body));
    g.fillRoundedRectangle (body, 10.0f * unit);
    g.setColour (Colour (0xff060706));
    g.fillRoundedRectangle (body.reduced (3.0f * unit), 8.0f * unit);

    g.setGradientFill (juce::ColourGradient::vertical (Colour (on ? 0xffa6ff92 : 0xff27352b),
                                                       Colour (on ? 0xff27b827 : 0xff0d140f), lamp));
    g.fillRoundedRectangle (lamp, 6.0f * unit);
    g.setColour (juce::Colours::white.withAlpha (on ? 0.22f : 0.07f));
    g.fillRoundedRectangle (Area (19.0f, 16.0f, 132.0f, 16.7f) * unit, 4.0f * unit);

    const auto unlitText = Colour (highlighted ? 0xffdbdedc : 0xffa8b1a9);
    g.setColour (on ? Colour (0xff0d3a10) : unlitText);
    g.setFont (compat::font (mediumTypeface(), 30.0f * unit).withHorizontalScale (0.74f));
    g.drawText ("ROTATOR", lamp, juce::Justification::centred);
}
} // namespace

ButtonLAF::ButtonLAF (Style switchStyle, Filmstrip switchFrames)
    : style (switchStyle),
      frames (std::move (switchFrames))
{
    // ToggleButton has no ids for a fill or an outline, so those of other widgets stand in;
    // drawPlainSwitch looks up these same ids.
    setColour (juce::TextButton::buttonColourId, Colour (0xff23201c));
    setColour (juce::TextButton::buttonOnColourId, Colour (0xffc79a3b));
    setColour (juce::ComboBox::outlineColourId, Colour (0xff6d6758));
    setColour (juce::TextButton::textColourOnId, Colour (0xff17150f));
    setColour (juce::TextButton::textColourOffId, Colour (0xffd8d2c0));
    setColour (juce::ToggleButton::tickDisabledColourId, Colour (0xff35322c));
}

void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    if (! frames.isEmpty())
    {
        const auto lit = style == Style::power ? ! button.getToggleState() : button.getToggleState();
        frames.drawFitted (g, lit ? 1 : 0, button.getLocalBounds().toFloat());
    }
    else if (style == Style::rotator)
    {
        drawRotatorSwitch (g, button, highlighted);
    }
    else
    {
        drawPlainSwitch (g, button, highlighted, down);
    }
}
} // namespace LAFs
