/*
 * Draws the preset strip and turns presses on it into callbacks, without loading or choosing a
 * preset itself. resized() divides the width into two arrow areas and a name box, and both
 * painting and hit testing use those same rectangles. Measures scale with the height, one unit
 * being a 21st of it. Independently of the setters, a timer asks the processor which preset is
 * loaded and repaints when its file vanishes or returns.
 */
#include "presets/browser/VTBankBar.h"

#include "editor/common/SharedPalette.h"
#include "engine/PluginProcessor.h"

#include "platform/Platform.h"
#include "support/JuceCompat.h"

namespace
{
constexpr int missingCheckMs = 1000;

int roundEven (float v)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return (int) std::nearbyint (v);
}

bool isMissing (const juce::File& file)
{
    return ! platform::isRegularFile (file);
}
} // namespace

VTBankBar::VTBankBar (const PluginProcessor& p) : processor (p)
{
    startTimer (missingCheckMs);
}

void VTBankBar::setPresetName (const juce::String& name)
{
    if (name == presetName)
        return;

    presetName = name;
    repaint();
}

void VTBankBar::setModified (bool isNowModified)
{
    if (isNowModified == modified)
        return;

    modified = isNowModified;
    repaint();
}

void VTBankBar::setArrowsHidden (bool hidden)
{
    hideArrows = hidden;
    // The component's own size has not changed, so JUCE would not call this by itself and the
    // areas would stay as they were.
    resized();
    repaint();
}

juce::String VTBankBar::getShownText() const
{
    return presetName + (loadedFileMissing ? " (deleted)" : "");
}

float VTBankBar::unit() const
{
    return (float) getHeight() / 21.0f;
}

void VTBankBar::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto left = 0;

    if (hideArrows)
    {
        prevArea = nextArea = {};
    }
    else
    {
        const auto arrow = roundEven (20.0f * (float) h / 21.0f);
        left = std::min (w, arrow);
        prevArea = { 0, 0, left, h };
        // The left arrow takes its share first. With a width of 30 and a height of 21 it gets 20
        // pixels and the right one the remaining 10, so the two do not overlap.
        const auto rightWidth = std::min (arrow, w - left);
        nextArea = { w - rightWidth, 0, rightWidth, h };
    }

    const auto margin = roundEven (2.0f * (float) h / 21.0f);
    const auto between = (hideArrows ? w : nextArea.getX()) - left;
    nameArea = { left + margin, 0, std::max (0, between - 2 * margin), std::max (0, h) };
}

void VTBankBar::paint (juce::Graphics& g)
{
    const auto u = unit();
    const auto& p = sharedPalette();

    if (! prevArea.isEmpty())
        drawArrow (g, prevArea, true);

    if (! nextArea.isEmpty())
        drawArrow (g, nextArea, false);

    const auto box = nameArea.toFloat();
    g.setColour (p.stripFill);
    g.fillRoundedRectangle (box, 3.0f * u);
    g.setColour (p.outline);
    g.drawRoundedRectangle (box.reduced (0.5f * u), 3.0f * u, u);

    const auto h = (float) getHeight();
    g.setColour (loadedFileMissing ? p.accentText.withAlpha (juce::uint8 { 0xc7 }) : p.accentText);
    g.setFont (compat::font (0.75f * h, loadedFileMissing ? juce::Font::bold | juce::Font::italic : juce::Font::bold));

    // At a height of 21 this is 16 pixels on each side, which keeps the text clear of the modified
    // dot, drawn from 6 to 12.
    const auto inset = roundEven (0.76f * h);
    g.drawText (getShownText(), nameArea.reduced (inset, 0).withWidth (std::max (0, nameArea.getWidth() - 2 * inset)),
                juce::Justification::centred, true);

    if (modified)
    {
        g.setColour (p.accent);
        g.fillEllipse ((float) nameArea.getX() + 6.0f * u, box.getCentreY() - 3.0f * u, 6.0f * u, 6.0f * u);
    }
}

void VTBankBar::drawArrow (juce::Graphics& g, juce::Rectangle<int> area, bool pointsLeft) const
{
    const auto u = unit();
    const auto& p = sharedPalette();
    auto box = area.toFloat().reduced (u);
    box.setSize (std::max (0.0f, box.getWidth()), std::max (0.0f, box.getHeight()));

    g.setColour (p.browserButton);
    g.fillRoundedRectangle (box, 3.0f * u);
    g.setColour (p.labelOutline);
    g.drawRoundedRectangle (box, 3.0f * u, u);

    const auto c = area.toFloat().getCentre();
    // The sign mirrors the triangle: for a left arrow the tip lies 3 units left of the centre and
    // the base 3 units right.
    const auto tip = pointsLeft ? -3.0f * u : 3.0f * u;
    juce::Path triangle;
    triangle.addTriangle (c.x - tip, c.y - 4.5f * u, c.x - tip, c.y + 4.5f * u, c.x + tip, c.y);
    g.setColour (p.buttonText);
    g.fillPath (triangle);
}

void VTBankBar::mouseDown (const juce::MouseEvent& event)
{
    const auto at = event.getPosition();

    // Only the name box ignores a popup click; an arrow steps on either button.
    if (event.mods.isPopupMenu() && nameArea.contains (at))
        return;

    if (prevArea.contains (at))
    {
        if (onStep)
            onStep (-1);
    }
    else if (nextArea.contains (at))
    {
        if (onStep)
            onStep (+1);
    }
    else if (nameArea.contains (at))
    {
        if (onOpenBrowser)
            onOpenBrowser();
    }
}

void VTBankBar::timerCallback()
{
    const auto preset = processor.getLoadedPreset();
    // The remembered missing file counts only while its name is still the loaded one, so that a
    // preset loaded since is not marked as deleted on its account.
    const auto missingFile = preset.missingName == preset.name ? preset.missingFile : juce::File();

    bool missing = false;

    // A known file takes precedence; the missing one is consulted only when the preset has no
    // file. With neither, as for a preset that came from no file, nothing is marked.
    if (preset.file != juce::File())
        missing = isMissing (preset.file);
    else if (missingFile != juce::File())
        missing = isMissing (missingFile);

    if (missing != loadedFileMissing)
    {
        loadedFileMissing = missing;
        repaint();
    }
}
