/*
 * Paints a rounded panel with centred text and keeps a link near its bottom edge. Layout and
 * drawing both derive from the current size, so the panel scales as a whole. A click on the panel
 * only clears showRequested; the component never hides itself here.
 */
#include "editor/VersionWindowGui.h"

#include "editor/common/SharedPalette.h"
#include "support/JuceCompat.h"
#include "support/Strings.h"

namespace
{
constexpr float cornerShare = 0.02f;
constexpr float fillOpacity = 0.94f;
constexpr int maxTextLines = 10;

juce::URL makerSite()
{
    return juce::URL (juce::String ("https://") + product::webHost);
}
} // namespace

VersionWindowGui::VersionWindowGui()
    : version (product::version),
      buildDate (__DATE__),
      link (product::webHost, makerSite())
{
    link.setTooltip (makerSite().toString (false));
    link.setColour (juce::HyperlinkButton::textColourId, sharedPalette().linkText);
    link.setWantsKeyboardFocus (false);
    addAndMakeVisible (link);
    // Calls resized() at once, which gives the link its first bounds.
    setSize (designWidth, designHeight);
}

juce::String VersionWindowGui::getText() const
{
    return juce::String (product::name) + " v" + version + "\n\nBuild date: " + buildDate;
}

bool VersionWindowGui::isOverLink (juce::Point<int> positionInWindow) const
{
    // The argument is in the parent's coordinates, as are this component's own bounds, so
    // subtracting getPosition() makes it local to match the link's.
    return isVisible() && link.getBoundsInParent().contains (positionInWindow - getPosition());
}

void VersionWindowGui::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto linkWidth = static_cast<int> (0.9 * width);
    const auto linkHeight = static_cast<int> (0.06 * height);
    // At 480 x 250 the link is 432 x 15 at (24, 230).
    link.setBounds (static_cast<int> (0.5 * width) - linkWidth / 2, static_cast<int> (0.95 * height) - linkHeight / 2,
                    linkWidth, linkHeight);
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    const auto& palette = sharedPalette();
    const auto bounds = getLocalBounds().toFloat();
    const auto corner = cornerShare * bounds.getWidth();

    g.setColour (palette.windowFill.withMultipliedAlpha (fillOpacity));
    g.fillRoundedRectangle (bounds, corner);

    g.setColour (palette.outline);
    // The stroke straddles its path, so the half-pixel inset keeps its outer half from being
    // clipped.
    g.drawRoundedRectangle (bounds.reduced (0.5f), corner, 1.0f);

    g.setColour (palette.textPrimary);
    g.setFont (compat::font (bounds.getHeight() * 12.0f / designHeight));

    // At height 250 the text gets 213 pixels, ending above the link.
    const auto textHeight = std::max (0, getHeight() - static_cast<int> (0.15 * getHeight()));
    g.drawFittedText (getText(), 0, 0, getWidth(), textHeight, juce::Justification::centred, maxTextLines, 1.0f);
}

void VersionWindowGui::mouseDown (const juce::MouseEvent&)
{
    // The link is a child and takes its own clicks.
    showRequested = 0;
}
