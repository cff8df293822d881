/*
 * Lays out and paints the browser's two inline panels, the save form and the question with OK and
 * CANCEL. Both measure in units of their own width, so a resize scales fonts, gaps and fields
 * together. In the save form resized() also sets lockArea and the field bounds, which paint() and
 * getHelpArea() read afterwards. The question's buttons call onConfirm and onCancel, while the
 * save form leaves its buttons' actions to its owner.
 */
#include "presets/browser/BrowserPanels.h"

#include "editor/common/SharedPalette.h"
#include "support/JuceCompat.h"

namespace
{
// Here the limits only steer the counters and their colour; longer input is not cut.
constexpr int descriptionLimit = 200;
constexpr int tagLimit = 12;

void styleField (juce::TextEditor& field)
{
    const auto& p = sharedPalette();
    field.setColour (juce::TextEditor::backgroundColourId, p.searchFill);
    field.setColour (juce::TextEditor::outlineColourId, p.outline);
    field.setColour (juce::TextEditor::focusedOutlineColourId, p.accent);
    field.setColour (juce::CaretComponent::caretColourId, p.accentBright);
    // A single-line field then passes Escape and Return on to its parents, which lets the browser
    // close or confirm the panel.
    field.setEscapeAndReturnKeysConsumed (false);
}

// The buttons refer to `look` without owning it, so it has to stay alive until the destructors
// take it off again.
void styleButtons (juce::TextButton& ok, juce::TextButton& cancel, juce::LookAndFeel& look)
{
    const auto& p = sharedPalette();
    ok.setColour (juce::TextButton::buttonColourId, p.accentBright);
    ok.setColour (juce::TextButton::textColourOffId, p.textPrimary);
    cancel.setColour (juce::TextButton::buttonColourId, p.textSecondary);
    cancel.setColour (juce::TextButton::textColourOffId, p.textPrimary);
    ok.setLookAndFeel (&look);
    cancel.setLookAndFeel (&look);

    // A click keeps the focus in the field, where Return and Escape go on working.
    for (auto* button : { &ok, &cancel })
    {
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
    }
}

void fillPanel (juce::Graphics& g, juce::Rectangle<float> bounds, float s)
{
    const auto& p = sharedPalette();
    g.setColour (p.panelFill);
    g.fillRoundedRectangle (bounds, 6.0f * s);
    g.setColour (p.outline);
    // The outline is inset by half its thickness, 0.7 of 1.4, so the stroke stays inside the
    // panel.
    g.drawRoundedRectangle (bounds.reduced (0.7f * s), 6.0f * s, 1.4f * s);
}

/** Takes `amount` from the top, never more than there is. */
juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromTop (std::min (amount, area.getHeight()));
}

// The same from the right, also for a negative amount: asking 90 of a width of 50 takes 50 and
// leaves an empty area.
juce::Rectangle<int> takeRight (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromRight (std::clamp (amount, 0, area.getWidth()));
}
} // namespace

SavePanel::SavePanel()
{
    const auto& p = sharedPalette();

    for (auto* label : { &nameLabel, &descriptionLabel, &tagsLabel })
        label->setColour (juce::Label::textColourId, p.textSecondary);

    for (auto* counter : { &descriptionCounter, &tagCounter })
    {
        counter->setJustificationType (juce::Justification::centredRight);
        counter->setInterceptsMouseClicks (false, false);
        counter->setColour (juce::Label::textColourId, p.textSecondary);
    }

    for (auto* field : { &nameEditor, &descriptionEditor, &tagsEditor })
        styleField (*field);

    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    // Typing right after the field gets the focus replaces the whole name.
    nameEditor.setSelectAllWhenFocused (true);
    styleButtons (okButton, cancelButton, buttonLook);

    for (auto* child : std::initializer_list<juce::Component*> { &nameLabel, &descriptionLabel, &tagsLabel, &nameEditor,
                                                                 &descriptionEditor, &tagsEditor, &okButton,
                                                                 &cancelButton, &descriptionCounter, &tagCounter })
        addAndMakeVisible (child);

    // The callbacks fire only on a change, so both counters are also filled once by hand and start
    // at "200" and "0 / 12".
    descriptionEditor.onTextChange = [this] { updateDescriptionCounter(); };
    tagsEditor.onTextChange = [this] { updateTagCounter(); };
    updateDescriptionCounter();
    updateTagCounter();
}

SavePanel::~SavePanel()
{
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void SavePanel::updateDescriptionCounter()
{
    // Blanks at either end do not count. A trimmed text of 210 characters gives -10, shown in the
    // accent colour.
    const auto left = descriptionLimit - descriptionEditor.getText().trim().length();
    const auto& p = sharedPalette();
    descriptionCounter.setText (juce::String (left), juce::dontSendNotification);
    descriptionCounter.setColour (juce::Label::textColourId, left < 0 ? p.accent : p.textSecondary);
}

void SavePanel::updateTagCounter()
{
    int count = 0;

    // Empty parts are skipped and repeats are not: "pad, , warm," counts 2, and so does "pad,
    // pad". Exactly 12 tags still keep the normal colour.
    for (const auto& part : juce::StringArray::fromTokens (tagsEditor.getText(), ",", ""))
        if (part.trim().isNotEmpty())
            ++count;

    const auto& p = sharedPalette();
    tagCounter.setText (juce::String (count) + " / " + juce::String (tagLimit), juce::dontSendNotification);
    tagCounter.setColour (juce::Label::textColourId, count > tagLimit ? p.accent : p.textSecondary);
}

// The free strip between the tags field and the hint line, or an empty rectangle if it is too low
// for a line. At 480 by 260 the tags field ends at 160, so the strip starts at 164 and is 260 - 52
// - 2 - 164 = 42 high. It needs the bounds set in resized().
juce::Rectangle<int> SavePanel::getHelpArea() const
{
    const auto top = tagsEditor.getBottom() + scaled (4);
    const auto height = getHeight() - scaled (52) - scaled (2) - top;

    if (height < scaled (10))
        return {};

    return { scaled (12), top, getWidth() - 2 * scaled (12), height };
}

void SavePanel::setHelpText (const juce::String& text)
{
    // Setting the same text again costs no repaint, so this can be called at every tick.
    if (text == helpText)
        return;

    helpText = text;
    repaint();
}

void SavePanel::paint (juce::Graphics& g)
{
    const auto s = unit();
    const auto& p = sharedPalette();
    fillPanel (g, getLocalBounds().toFloat(), s);

    g.setColour (p.textSecondary);
    g.setFont (compat::font (12.0f * s));
    g.drawText (hintLine, scaled (12), getHeight() - scaled (52), std::max (0, getWidth() - 2 * scaled (12)),
                scaled (16), juce::Justification::centredLeft, true);

    if (const auto helpArea = getHelpArea(); helpText.isNotEmpty() && ! helpArea.isEmpty())
    {
        g.setFont (compat::font (10.0f * s));
        // A strip 42 high at unit 1 holds 42 / 12 = 3 lines. The inner maximum prevents a division
        // by zero in a very narrow panel.
        g.drawFittedText (helpText, helpArea, juce::Justification::topLeft,
                          std::max (1, helpArea.getHeight() / std::max (1, scaled (12))), 0.85f);
    }

    // The padlock shows that the name cannot be edited.
    if ((nameEditor.isReadOnly() || ! nameEditor.isEnabled()) && ! lockArea.isEmpty())
    {
        const auto area = lockArea.toFloat();
        // The body sits 2 units below the middle to make room for the shackle. With the middle at
        // 11 and unit 1, the body runs from 8.5 to 17.5 and the shackle's arc peaks at 4.5, so the
        // whole sign is centred.
        const auto body = juce::Rectangle<float> (13.0f * s, 9.0f * s)
                              .withCentre ({ area.getCentreX(), 0.0f })
                              .withY (area.getCentreY() - 4.5f * s + 2.0f * s);

        // The shackle is the upper half of a ring whose ends stand on the body.
        juce::Path shackle;
        shackle.addCentredArc (body.getCentreX(), body.getY(), 4.0f * s, 4.0f * s, 0.0f,
                               -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);

        g.setColour (p.textSecondary.withAlpha (juce::uint8 { 0xe6 }));
        g.strokePath (shackle, juce::PathStrokeType (1.6f * s));
        g.fillRoundedRectangle (body, 1.5f * s);
    }
}

void SavePanel::resized()
{
    const auto s = unit();
    const auto captionFont = compat::font (10.0f * s);
    const auto fieldFont = compat::font (14.0f * s);

    for (auto* label : { &nameLabel, &descriptionLabel, &tagsLabel, &descriptionCounter, &tagCounter })
        label->setFont (captionFont);

    // Text already in the field has to change size too, not just what is typed next.
    for (auto* field : { &nameEditor, &descriptionEditor, &tagsEditor })
        field->applyFontToAllText (fieldFont);

    // The buttons are taken off the bottom first, then the rows from the top, so in a low panel
    // the tags field is the first to shrink. At width 480 CANCEL spans 378 to 468 and OK 280 to
    // 370.
    auto area = getLocalBounds().reduced (scaled (12), scaled (10));
    auto buttons = area.removeFromBottom (std::min (scaled (24), area.getHeight()));
    cancelButton.setBounds (takeRight (buttons, scaled (90)));
    takeRight (buttons, scaled (8));
    okButton.setBounds (takeRight (buttons, scaled (90)));

    nameLabel.setBounds (takeTop (area, scaled (14)));
    auto nameRow = takeTop (area, scaled (22));
    // This room is reserved whether or not the name is locked, so the field keeps its width.
    lockArea = takeRight (nameRow, scaled (26));
    nameEditor.setBounds (nameRow);
    takeTop (area, scaled (6));

    auto descriptionRow = takeTop (area, scaled (14));
    descriptionCounter.setBounds (takeRight (descriptionRow, scaled (56)));
    descriptionLabel.setBounds (descriptionRow);
    descriptionEditor.setBounds (takeTop (area, scaled (52)));
    takeTop (area, scaled (6));

    auto tagsRow = takeTop (area, scaled (14));
    tagCounter.setBounds (takeRight (tagsRow, scaled (56)));
    tagsLabel.setBounds (tagsRow);
    tagsEditor.setBounds (takeTop (area, scaled (22)));
}

//==============================================================================
WarningInlinePanel::WarningInlinePanel()
{
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    styleButtons (okButton, cancelButton, buttonLook);

    // The handler is read at the click, so it can be set anew for each question. OK does not hide
    // the panel by itself.
    okButton.onClick = [this]
    {
        if (onConfirm)
            onConfirm();
    };

    cancelButton.onClick = [this]
    {
        if (onCancel)
            onCancel();
        else
            setVisible (false);
    };

    // Hidden until there is a question, since handleKey() gives a visible panel the first claim on
    // the keys.
    setVisible (false);
}

WarningInlinePanel::~WarningInlinePanel()
{
    okButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void WarningInlinePanel::paint (juce::Graphics& g)
{
    const auto s = unit();
    fillPanel (g, getLocalBounds().toFloat(), s);

    g.setColour (sharedPalette().textPrimary);
    g.setFont (compat::font (12.0f * s));
    // The text gets the height less both margins and 32 units for the button row and its gap: 140
    // - 24 - 32 = 84 at unit 1.
    g.drawFittedText (message, scaled (16), scaled (12), std::max (getWidth() - 2 * scaled (16), 0),
                      std::max (std::max (getHeight() - 2 * scaled (12), 0) - scaled (32), 0),
                      juce::Justification::centredTop, 4);
}

void WarningInlinePanel::resized()
{
    // Before the panel has a size, unit() is 0 and every measure here comes out as 0.
    auto area = getLocalBounds().reduced (scaled (16), scaled (12));
    area.setSize (std::max (0, area.getWidth()), std::max (0, area.getHeight()));
    auto buttons = area.removeFromBottom (std::min (scaled (24), area.getHeight()));
    // The right-hand button is placed first, so at width 576 CANCEL spans 470 to 560 and OK 372 to
    // 462.
    cancelButton.setBounds (takeRight (buttons, scaled (90)));
    takeRight (buttons, scaled (8));
    okButton.setBounds (takeRight (buttons, scaled (90)));
}
