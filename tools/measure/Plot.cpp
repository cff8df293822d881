/*
 * Draws a chart into an image and writes images out as PNG. Drawing happens in a fixed space of
 * 1000 by 620 units, which draw scales up to the pixel size once, before anything is painted. Grid
 * and curves both go through place, which maps axis values to that space, so they always line up.
 * The drawing steps share one Graphics object and run from back to front; those that change its
 * clip or transform restore it before the next step.
 */
#include "tools/measure/Plot.h"

#include "support/JuceCompat.h"
#include "support/SafeWrite.h"
#include "tools/host/Loader.h"

namespace measure
{
namespace
{
constexpr int width = 1000, height = 620, pixelsPerPoint = 2;
// Sizes from here on are in drawing units, not pixels; one unit is two pixels in the image.
constexpr float titleHeight = 22.0f, noteHeight = 14.0f, labelHeight = 17.0f, tickHeight = 15.0f;
constexpr float lineThickness = 2.2f;

const juce::Colour ink { 0xff202020 }, gridLine { 0xffdedede }, frame { 0xff606060 };

/** Where the curves go, inside the margins for the title, the tick texts and the axis labels. */
const juce::Rectangle<float> plotArea { 86.0f, 70.0f, width - 86.0f - 30.0f, height - 70.0f - 78.0f };

// Gives 0 at the lowest value and 1 at the highest, unclamped, so values off the axis fall outside
// that range. The two ends must differ, and a logarithmic axis needs positive ends and values. On
// one from 20 to 20000, the value 200 gives log 10 / log 1000, a third of the way along.
float fractionAlong (const Axis& axis, double value)
{
    if (axis.isLogarithmic)
        return (float) (std::log (value / axis.lowest) / std::log (axis.highest / axis.lowest));

    return (float) ((value - axis.lowest) / (axis.highest - axis.lowest));
}

juce::Point<float> place (const Chart& chart, juce::Point<double> point)
{
    // The plot area is 884 wide and 472 high, so a third along x lands near 86 + 295 = 381. Y is
    // measured up from the bottom edge because screen coordinates grow downwards.
    return { plotArea.getX() + fractionAlong (chart.x, point.x) * plotArea.getWidth(),
             plotArea.getBottom() - fractionAlong (chart.y, point.y) * plotArea.getHeight() };
}

void drawGridAndTicks (juce::Graphics& g, const Chart& chart)
{
    g.setFont (compat::font (tickHeight));

    for (const auto tick : chart.x.ticks)
    {
        // Only x is used here. The axis minimum serves as the other coordinate because it is valid
        // on a logarithmic axis too, where 0 would not be.
        const auto x = place (chart, { tick, chart.y.lowest }).x;
        g.setColour (gridLine);
        g.drawVerticalLine (juce::roundToInt (x), plotArea.getY(), plotArea.getBottom());
        g.setColour (ink);
        g.drawText (chart.x.tickText (tick),
                    juce::Rectangle<float> (x - 40.0f, plotArea.getBottom() + 6.0f, 80.0f, 20.0f),
                    juce::Justification::centredTop);
    }

    for (const auto tick : chart.y.ticks)
    {
        const auto y = place (chart, { chart.x.lowest, tick }).y;
        g.setColour (gridLine);
        g.drawHorizontalLine (juce::roundToInt (y), plotArea.getX(), plotArea.getRight());
        g.setColour (ink);
        g.drawText (chart.y.tickText (tick), juce::Rectangle<float> (plotArea.getX() - 78.0f, y - 10.0f, 70.0f, 20.0f),
                    juce::Justification::centredRight);
    }

    // The frame comes after the grid so that it covers grid lines lying on the edges.
    g.setColour (frame);
    g.drawRect (plotArea, 1.2f);
}

void drawLabels (juce::Graphics& g, const Chart& chart)
{
    g.setColour (ink);
    g.setFont (compat::font (titleHeight, juce::Font::bold));
    g.drawText (chart.title, juce::Rectangle<float> (0.0f, 12.0f, (float) width, 28.0f), juce::Justification::centred);

    g.setFont (compat::font (noteHeight));
    g.setColour (ink.withAlpha (0.75f));
    g.drawText (chart.note, juce::Rectangle<float> (0.0f, 40.0f, (float) width, 20.0f), juce::Justification::centred);

    g.setColour (ink);
    g.setFont (compat::font (labelHeight));
    g.drawText (chart.x.label,
                juce::Rectangle<float> (plotArea.getX(), (float) height - 42.0f, plotArea.getWidth(), 24.0f),
                juce::Justification::centred);

    // The y label reads upwards along the left edge.
    const juce::Graphics::ScopedSaveState saved (g);
    // The box is laid out unrotated, as wide as the plot is high, then turned a quarter about its
    // own centre. The saved state undoes the rotation on return; without it the legend would be
    // drawn sideways.
    const auto centre = juce::Point<float> (20.0f, plotArea.getCentreY());
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
    g.drawText (chart.y.label, juce::Rectangle<float> (plotArea.getHeight(), 24.0f).withCentre (centre),
                juce::Justification::centred);
}

juce::Path strokeOf (const Series& series, const juce::Path& line)
{
    const juce::PathStrokeType stroke (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path outline;

    if (series.isDashed)
    {
        // Lengths alternate between drawn and skipped, 7 on and 5 off; the 2 passed below is the
        // number of entries in this array.
        const float dashes[] { 7.0f, 5.0f };
        stroke.createDashedStroke (outline, line, dashes, 2);
    }
    else
    {
        stroke.createStrokedPath (outline, line);
    }

    return outline;
}

void drawSeries (juce::Graphics& g, const Chart& chart)
{
    const juce::Graphics::ScopedSaveState saved (g);
    // Points beyond the axis range are not filtered out, so the clip cuts the curves off at the
    // plot edge. It is lifted on return, as the labels lie outside this area.
    g.reduceClipRegion (plotArea.toNearestInt());

    for (const auto& series : chart.series)
    {
        juce::Path line;

        for (size_t i = 0; i < series.points.size(); ++i)
        {
            const auto at = place (chart, series.points[i]);

            // Points are joined in the order given. The first must open the sub-path, or the line
            // would begin at the origin.
            if (i == 0)
                line.startNewSubPath (at);
            else
                line.lineTo (at);
        }

        g.setColour (series.colour);
        g.fillPath (strokeOf (series, line));
    }
}

void drawLegend (juce::Graphics& g, const Chart& chart)
{
    constexpr float rowHeight = 24.0f, swatchWidth = 34.0f, padding = 10.0f, inset = 12.0f;
    const auto font = compat::font (tickHeight);

    float textWidth = 0.0f;

    for (const auto& series : chart.series)
        textWidth = std::max (textWidth, compat::textWidth (font, series.name));

    // The three paddings sit left of the swatch, between swatch and text, and right of the text.
    // Two series make the box 20 + 48 = 68 high.
    const auto boxWidth = padding * 3.0f + swatchWidth + textWidth;
    const auto boxHeight = padding * 2.0f + rowHeight * (float) chart.series.size();
    const auto isLeft = chart.legend == Corner::upperLeft || chart.legend == Corner::lowerLeft;
    const auto isUpper = chart.legend == Corner::upperLeft || chart.legend == Corner::upperRight;

    const juce::Rectangle<float> box (isLeft ? plotArea.getX() + inset : plotArea.getRight() - inset - boxWidth,
                                      isUpper ? plotArea.getY() + inset : plotArea.getBottom() - inset - boxHeight,
                                      boxWidth, boxHeight);

    g.setColour (juce::Colours::white.withAlpha (0.92f));
    g.fillRect (box);
    g.setColour (frame);
    g.drawRect (box, 1.0f);
    g.setFont (font);

    for (size_t row = 0; row < chart.series.size(); ++row)
    {
        const auto& series = chart.series[row];
        // The half puts y in the middle of the row: 22 below the top of the box for the first, 46
        // for the second.
        const auto y = box.getY() + padding + rowHeight * ((float) row + 0.5f);
        const auto swatchStart = box.getX() + padding;

        juce::Path swatch;
        swatch.startNewSubPath (swatchStart, y);
        swatch.lineTo (swatchStart + swatchWidth, y);
        g.setColour (series.colour);
        // Swatches use the same stroke as the curves, so dashed series look dashed here too.
        g.fillPath (strokeOf (series, swatch));

        g.setColour (ink);
        g.drawText (series.name,
                    juce::Rectangle<float> (swatchStart + swatchWidth + padding, y - rowHeight / 2, textWidth + 4.0f,
                                            rowHeight),
                    juce::Justification::centredLeft);
    }
}
} // namespace

juce::Image draw (const Chart& chart)
{
    auto image = compat::softwareImage (juce::Image::RGB, width * pixelsPerPoint, height * pixelsPerPoint);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) pixelsPerPoint));
    g.fillAll (juce::Colours::white);

    // Order matters: curves cover the grid, and the legend comes last so that its nearly opaque
    // box stays readable over the curves.
    drawGridAndTicks (g, chart);
    drawSeries (g, chart);
    drawLabels (g, chart);
    drawLegend (g, chart);
    return image;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream png;

    // The image is encoded in memory first, so a failed encoding never reaches the file. Either
    // failure ends in the same exception.
    if (! juce::PNGImageFormat().writeImageToStream (image, png)
        || ! writeFileSafely (file, png.getData(), png.getDataSize()))
        throw host::Refusal ("Cannot write " + file.getFullPathName());
}
} // namespace measure
