#include "editor/common/Layout.h"
#include "editor/meters/ScopeTrace.h"
#include "tests/meters/PlainScope.h"

#include <gtest/gtest.h>

namespace
{
juce::Image drawn (const ScopeTrace& trace, const ScopePlot& plot)
{
    juce::Image image (juce::Image::ARGB, plot.imageWidth, plot.imageHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    trace.draw (g, 1.0f);
    return image;
}

struct Difference
{
    int largest = 0, pixels = 0;
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference difference;
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto* p = first.getPixelPointer (x, y);
            const auto* q = second.getPixelPointer (x, y);
            auto largest = 0;

            for (int channel = 0; channel < 4; ++channel)
                largest = std::max (largest, std::abs (p[channel] - q[channel]));

            difference.largest = std::max (difference.largest, largest);
            difference.pixels += largest > 0 ? 1 : 0;
        }
    }

    return difference;
}
} // namespace

// The line is drawn from frame to frame with what the frame before left behind, and with its work rearranged; what
// shows must still be the line as its description draws it afresh, but for rounding.
TEST (LineTrace, DrawsWhatItsPlainDescriptionDraws)
{
    for (const auto windowWidth : { 910, 1820 })
    {
        ScopeAnalysis analysis;
        const auto trace = makeLineTrace();
        auto litPixels = 0;

        for (int frame = 0; frame < 12; ++frame)
        {
            analysis.update (plainScope::music (200 * frame), frame < 6 ? ScopeAnalysis::numPoints : 900);
            const auto plot = plainScope::plotAt (windowWidth, analysis.getGain());
            trace->renderImage (analysis, plot);

            const auto plain = plainScope::lineImage (
                analysis, { plot.imageWidth, plot.imageHeight, plot.centre.x, plot.centre.y, plot.radius, plot.gain });
            const auto shown = drawn (*trace, plot);
            const auto [largest, pixels] = compare (shown, plain);

            // A sum that lands on the other side of a tone's edge takes the next tone: at most 3 steps of 255.
            EXPECT_LE (largest, 3) << windowWidth << " wide, frame " << frame;
            EXPECT_LE (pixels, plot.imageWidth * plot.imageHeight / 1000) << windowWidth << " wide, frame " << frame;
            litPixels = 0;

            for (int y = 0; y < plain.getHeight(); ++y)
                for (int x = 0; x < plain.getWidth(); ++x)
                    litPixels += plain.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        }

        // The music fills a good part of the scope.
        EXPECT_GT (litPixels, plainScope::plotAt (windowWidth, 1.0f).imageWidth * 20) << windowWidth;
    }
}

// The dots are lit in a buffer of opacities rather than square by square; what shows must be the dots as their
// description draws them, but for rounding.
TEST (DotTrace, DrawsWhatItsPlainDescriptionDraws)
{
    for (const auto windowWidth : { 910, 1820 })
    {
        ScopeAnalysis analysis;
        const auto trace = makeDotTrace();

        for (int frame = 0; frame < 8; ++frame)
        {
            analysis.update (plainScope::music (200 * frame), frame < 4 ? ScopeAnalysis::numPoints : 900);
            const auto plot = plainScope::plotAt (windowWidth, analysis.getGain());
            trace->renderImage (analysis, plot);

            const auto plain =
                plainScope::dotImage (analysis, { plot.imageWidth, plot.imageHeight, plot.centre.x, plot.centre.y,
                                                  plot.radius, plot.gain, plot.pixelsPerDesignUnit });
            const auto [largest, pixels] = compare (drawn (*trace, plot), plain);
            auto litPixels = 0;

            for (int y = 0; y < plain.getHeight(); ++y)
                for (int x = 0; x < plain.getWidth(); ++x)
                    litPixels += plain.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

            EXPECT_LE (largest, 2) << windowWidth << " wide, frame " << frame;
            EXPECT_LE (pixels, litPixels / 4) << windowWidth << " wide, frame " << frame;
            EXPECT_GT (litPixels, plot.imageWidth * 20) << windowWidth << " wide, frame " << frame;
        }
    }
}

TEST (LineTrace, FewerThanFourPointsDrawNothing)
{
    ScopeAnalysis analysis;
    analysis.update (plainScope::music (0), 3);
    const auto plot = plainScope::plotAt (910, analysis.getGain());
    const auto trace = makeLineTrace();
    trace->renderImage (analysis, plot);

    EXPECT_TRUE (trace->getInk().isEmpty());
    EXPECT_EQ (
        compare (drawn (*trace, plot), juce::Image (juce::Image::ARGB, plot.imageWidth, plot.imageHeight, true)).pixels,
        0);
}

// Nothing but the ink needs painting again when the picture changes: outside it the picture is clear.
TEST (ScopeTraces, TheirInkHoldsEveryPixelThatShows)
{
    for (const auto& make : { makeLineTrace, makeDotTrace })
    {
        ScopeAnalysis analysis;
        const auto trace = make();

        for (int frame = 0; frame < 4; ++frame)
        {
            analysis.update (plainScope::music (200 * frame), ScopeAnalysis::numPoints);
            const auto plot = plainScope::plotAt (1820, analysis.getGain());
            trace->renderImage (analysis, plot);
            const auto image = drawn (*trace, plot);
            auto outside = 0, inside = 0;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() > 0)
                        (trace->getInk().contains (x, y) ? inside : outside) += 1;

            EXPECT_EQ (outside, 0);
            EXPECT_GT (inside, 0);
            EXPECT_LT (trace->getInk().getWidth(), plot.imageWidth);
        }
    }
}
