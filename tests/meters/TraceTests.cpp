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

// The scope lays its picture over a copy of what the window paints beneath it. Within the area asked for, that must
// be exactly what a paint of the picture over the copy makes, at every width of a row's inked part; outside the area,
// the target stays as it was.
TEST (ScopeTraces, LaidOverACopyTheyBlendAsAPaintWould)
{
    const auto noise = [] (int width, int height, int seed)
    {
        juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        juce::Random random (seed);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * pixels.pixelStride; ++x)
                pixels.getLinePointer (y)[x] = static_cast<juce::uint8> (random.nextInt (256));

        return image;
    };

    for (const auto& make : { makeLineTrace, makeDotTrace })
    {
        for (const auto windowWidth : { 910, 1365 })
        {
            ScopeAnalysis analysis;
            analysis.update (plainScope::music (400), ScopeAnalysis::numPoints);
            const auto plot = plainScope::plotAt (windowWidth, analysis.getGain());
            const auto trace = make();
            trace->renderImage (analysis, plot);
            const auto ink = trace->getInk();
            ASSERT_GT (ink.getWidth(), 8);

            const auto beneath = noise (plot.imageWidth, plot.imageHeight, 1);
            auto painted = beneath.createCopy();
            {
                juce::Graphics g (painted);
                trace->draw (g, 1.0f);
            }

            // The whole picture, and areas that end in the ink after every count of its pixels up to a few fours.
            std::vector<juce::Rectangle<int>> areas { beneath.getBounds() };

            for (int right = ink.getX() + 1; right <= ink.getX() + 13; ++right)
                areas.push_back (juce::Rectangle<int>::leftTopRightBottom (ink.getX() - 3, ink.getY() + 2, right,
                                                                           ink.getBottom() - 1));

            for (const auto& area : areas)
            {
                const auto before = noise (plot.imageWidth, plot.imageHeight, 2);
                auto target = before.createCopy();
                trace->drawOver (juce::Image::BitmapData (beneath, juce::Image::BitmapData::readOnly),
                                 juce::Image::BitmapData (target, juce::Image::BitmapData::readWrite), area);
                auto wrong = 0;

                for (int y = 0; y < target.getHeight(); ++y)
                    for (int x = 0; x < target.getWidth(); ++x)
                        wrong += target.getPixelAt (x, y) != (area.contains (x, y) ? painted : before).getPixelAt (x, y)
                                     ? 1
                                     : 0;

                EXPECT_EQ (wrong, 0) << windowWidth << " wide, " << area.toString();
            }
        }
    }
}
