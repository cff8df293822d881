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

    // Outside its ink the picture is clear, and where it is clear, blending leaves what is beneath.
    const auto shown = area.getIntersection (ink);
    const juce::Image::BitmapData picture (image, juce::Image::BitmapData::readOnly);

    for (auto y = area.getY(); y < area.getBottom(); ++y)
    {
        std::memcpy (target.getPixelPointer (area.getX(), y), beneath.getPixelPointer (area.getX(), y),
                     static_cast<size_t> (area.getWidth() * target.pixelStride));

        if (y < shown.getY() || y >= shown.getBottom())
            continue;

        const auto* from = reinterpret_cast<const juce::PixelARGB*> (picture.getLinePointer (y));

        for (auto x = shown.getX(); x < shown.getRight(); ++x)
            if (from[x].getAlpha() != 0)
                reinterpret_cast<juce::PixelRGB*> (target.getPixelPointer (x, y))->blend (from[x]);
    }
}
