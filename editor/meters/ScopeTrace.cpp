#include "editor/meters/ScopeTrace.h"

#include "support/JuceCompat.h"

#include <cstring>

void ScopeTrace::renderImage (const ScopeAnalysis& analysis, const ScopePlot& plot)
{
    if (image.getWidth() != plot.imageWidth || image.getHeight() != plot.imageHeight)
    {
        image = compat::softwareImage (juce::Image::ARGB, plot.imageWidth, plot.imageHeight);
        light.assign (static_cast<size_t> (plot.imageWidth * plot.imageHeight), 0.0f);
        lit = {};
    }

    for (auto y = lit.getY(); y < lit.getBottom(); ++y)
        std::fill_n (light.begin() + y * plot.imageWidth + lit.getX(), lit.getWidth(), 0.0f);

    lit = expose (analysis, plot).getIntersection (image.getBounds());

    if (! lit.isEmpty())
        develop (juce::Image::BitmapData (image, juce::Image::BitmapData::readWrite), lit, plot);

    findInk();
}

void ScopeTrace::findInk()
{
    ink = {};

    if (lit.isEmpty())
        return;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto isClear = [&] (int x, int y)
    { return reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getAlpha() == 0; };
    auto left = lit.getRight(), right = lit.getX(), top = lit.getBottom(), bottom = lit.getY();

    for (auto y = lit.getY(); y < lit.getBottom(); ++y)
    {
        auto x = lit.getX();

        while (x < lit.getRight() && isClear (x, y))
            ++x;

        if (x == lit.getRight())
            continue;

        left = std::min (left, x);
        top = std::min (top, y);
        bottom = y + 1;

        for (x = lit.getRight(); x > right && isClear (x - 1, y);)
            --x;

        right = std::max (right, x);
    }

    if (left < right)
        ink = juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

void ScopeTrace::draw (juce::Graphics& g, float pixelsPerUnit) const
{
    if (lit.isEmpty())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (
        image.getClippedImage (lit),
        juce::AffineTransform::translation (lit.getPosition().toFloat()).scaled (1.0f / pixelsPerUnit));
}

void ScopeTrace::drawOver (const juce::Image::BitmapData& beneath, const juce::Image::BitmapData& target,
                           juce::Rectangle<int> area) const
{
    jassert (beneath.pixelFormat == juce::Image::RGB && target.pixelFormat == juce::Image::RGB);
    jassert (beneath.pixelStride == sizeof (juce::PixelRGB) && target.pixelStride == sizeof (juce::PixelRGB));

    // Outside its ink the picture is clear, and where it is clear, blending leaves what is beneath: there the copy
    // comes back as it is. Within the ink, each pixel is what is beneath with the picture blended over it; a clear
    // pixel of the picture, all zero, blends to what is beneath too, so no pixel needs a test.
    const auto shown = area.getIntersection (ink);
    const juce::Image::BitmapData picture (image, juce::Image::BitmapData::readOnly);
    const auto copy = [&] (int y, int left, int right)
    {
        if (left < right)
            std::memcpy (target.getPixelPointer (left, y), beneath.getPixelPointer (left, y),
                         static_cast<size_t> ((right - left) * target.pixelStride));
    };

    for (auto y = area.getY(); y < area.getBottom(); ++y)
    {
        if (y < shown.getY() || y >= shown.getBottom())
        {
            copy (y, area.getX(), area.getRight());
            continue;
        }

        copy (y, area.getX(), shown.getX());

        const auto* from = reinterpret_cast<const juce::PixelARGB*> (picture.getPixelPointer (shown.getX(), y));
        const auto* under = reinterpret_cast<const juce::PixelRGB*> (beneath.getPixelPointer (shown.getX(), y));
        auto* to = reinterpret_cast<juce::PixelRGB*> (target.getPixelPointer (shown.getX(), y));

        for (auto x = 0; x < shown.getWidth(); ++x)
        {
            auto pixel = under[x];
            pixel.blend (from[x]);
            to[x] = pixel;
        }

        copy (y, shown.getRight(), area.getRight());
    }
}
