/*
 * Lays a centred box over the whole component and puts a message and two buttons in it. paint()
 * and resized() both derive their geometry from getBoxBounds(), which keeps the text clear of the
 * buttons. A click does no more than call the matching callback, if one is set. The message is
 * read while painting, so changing it calls for a repaint.
 */
#include "midimap/panel/ConfirmOverlay.h"

#include "editor/common/Geometry.h"
#include "editor/common/SharedPalette.h"
#include "support/JuceCompat.h"

namespace q394p
{
namespace
{
int sideMargin (juce::Rectangle<int> box)
{
    return roundHalfEven (0.06 * box.getWidth());
}

int buttonRowHeight (juce::Rectangle<int> box)
{
    return roundHalfEven (0.3 * box.getHeight());
}
} // namespace

ConfirmOverlay::ConfirmOverlay (const juce::String& confirmText) : confirmButton (confirmText)
{
    setLookAndFeel (&look);
    confirmButton.setColour (juce::TextButton::textColourOffId, sharedPalette().warningText);
    confirmButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onConfirm); };
    cancelButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onCancel); };

    for (auto* button : { &confirmButton, &cancelButton })
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }
}

ConfirmOverlay::~ConfirmOverlay()
{
    // The member `look` is destroyed before the Component base, which must not refer to it by
    // then.
    setLookAndFeel (nullptr);
}

// An overlay of 600 by 400 gives a box of 372 by 180. At a width of 300, 62 percent would be 186,
// so the lower limit of 220 applies.
juce::Rectangle<int> ConfirmOverlay::getBoxBounds() const
{
    const auto width = juce::jlimit (220, 520, roundHalfEven (0.62 * getWidth()));
    const auto height = juce::jlimit (120, 320, roundHalfEven (0.45 * getHeight()));
    return juce::Rectangle<int> (width, height).withCentre (getLocalBounds().getCentre());
}

void ConfirmOverlay::paint (juce::Graphics& g)
{
    const auto& palette = sharedPalette();
    const auto box = getBoxBounds();

    g.fillAll (palette.overlayA8c);
    g.setColour (palette.panelFill);
    PanelLAF::drawPlate (g, box);

    const auto textArea = box.reduced (sideMargin (box), roundHalfEven (0.1 * box.getHeight()));
    g.setColour (palette.textPrimary);
    g.setFont (compat::font (0.11f * static_cast<float> (box.getHeight())));
    g.drawFittedText (message, textArea.withTrimmedBottom (buttonRowHeight (box)), juce::Justification::centred, 4);
}

void ConfirmOverlay::resized()
{
    const auto box = getBoxBounds();
    // Half a side margin below the buttons, so that they stand inside the box rather than on its edge.
    auto row = box.withTop (box.getBottom() - buttonRowHeight (box))
                   .reduced (sideMargin (box), 0)
                   .withTrimmedBottom (sideMargin (box) / 2);
    // In a box 372 wide the margins of 22 leave a row of 328 and a gap of 13. Cancel takes 164 - 6
    // = 158 from the right; of the remaining 170 the confirm button gets 157.
    const auto gap = roundHalfEven (0.04 * row.getWidth());

    cancelButton.setBounds (row.removeFromRight (row.getWidth() / 2 - gap / 2));
    confirmButton.setBounds (row.withTrimmedRight (gap));
}
} // namespace q394p
