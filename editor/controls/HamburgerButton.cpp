/*
 * Paints the menu icon from frame 1 while hovered or pressed and from frame 0 otherwise, or a
 * drawn key when the strip is empty.
 */
#include "editor/controls/HamburgerButton.h"

#include "editor/controls/Shapes.h"

HamburgerButton::HamburgerButton (Filmstrip frames) : juce::Button ("MENU"), iconFrames (std::move (frames))
{
    setTitle ("Menu");
    setWantsKeyboardFocus (false);
}

void HamburgerButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (! iconFrames.isEmpty())
    {
        iconFrames.drawFitted (g, highlighted || down ? 1 : 0, getLocalBounds().toFloat());
        return;
    }

    const auto key = getLocalBounds().toFloat().reduced (1.0f);

    if (key.isEmpty())
        return;

    const auto raisedFill = highlighted ? 0xff373430 : 0xff23201c;
    shapes::drawKey (g, key, juce::Colour (down ? 0xff1e1b18 : raisedFill), juce::Colour (0xff6d6758));

    // Only a size, since withCentre places each copy below: in a key 20 high the bars are 1.8 high
    // and centred 6.4, 10 and 13.6 from its top.
    const juce::Rectangle<float> bar (0.5f * key.getWidth(), std::max (1.0f, 0.09f * key.getHeight()));
    g.setColour (juce::Colour (0xd9d8d2c0));

    for (const auto level : { 0.32f, 0.5f, 0.68f })
        g.fillRoundedRectangle (bar.withCentre (key.getRelativePoint (0.5f, level)), 0.4f * bar.getHeight());
}
