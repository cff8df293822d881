/*
 * Dresses the mapping panel in the shared palette: the constructor copies colours into the JUCE
 * colour IDs that widgets look up, while drawPlate reads its outline colour afresh at each call.
 */
#include "midimap/panel/PanelLAF.h"

#include "editor/common/SharedPalette.h"
#include "support/JuceCompat.h"

namespace q394p
{
PanelLAF::PanelLAF()
{
    const auto& palette = sharedPalette();
    setColour (juce::TextButton::buttonColourId, palette.buttonFill);
    setColour (juce::TextButton::textColourOffId, palette.textPrimary);
    setColour (juce::ComboBox::outlineColourId, palette.outline);
    setColour (juce::ScrollBar::thumbColourId, palette.scrollThumb);
    setColour (juce::ScrollBar::trackColourId, palette.scrollTrack);
    setColour (juce::Label::textColourId, palette.textPrimary);
    setColour (juce::ListBox::backgroundColourId, palette.fieldFill);
    setColour (juce::ListBox::outlineColourId, palette.outline);
    setColour (juce::TableHeaderComponent::backgroundColourId, palette.panelFill);
    setColour (juce::TableHeaderComponent::textColourId, palette.textPrimary);
    setColour (juce::TextEditor::backgroundColourId, palette.fieldFill);
    setColour (juce::TextEditor::outlineColourId, palette.outline);
    setColour (juce::TextEditor::highlightColourId, palette.textHighlight);
    setColour (juce::CaretComponent::caretColourId, palette.textPrimary);
}

juce::Font PanelLAF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The text scales with the button: a height of 30 asks for 12.6.
    return compat::font (0.42f * static_cast<float> (buttonHeight));
}

void PanelLAF::drawPlate (juce::Graphics& g, juce::Rectangle<int> area)
{
    constexpr float corner = 8.0f;
    g.fillRoundedRectangle (area.toFloat(), corner);
    // Set only after the fill, which needs the caller's colour; the graphics context is left with
    // the outline colour.
    g.setColour (sharedPalette().outline);
    // With half a pixel of inset, 1.25 of the stroke's 1.5 pixels lie inside the area.
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), corner, 1.5f);
}
} // namespace q394p
