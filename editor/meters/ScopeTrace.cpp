#include "editor/meters/ScopeTrace.h"

#include "support/JuceCompat.h"

#include <cstring>
#include <emmintrin.h>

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

namespace
{
/** Four pixels of an RGB row, each widened to four bytes; the fourth byte of each is left over from the next. */
__m128i loadRgb (const juce::uint8* from)
{
    const auto bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from));
    const auto firstTwo = _mm_unpacklo_epi32 (bytes, _mm_srli_si128 (bytes, 3));
    const auto lastTwo = _mm_unpacklo_epi32 (_mm_srli_si128 (bytes, 6), _mm_srli_si128 (bytes, 9));
    return _mm_unpacklo_epi64 (firstTwo, lastTwo);
}

/** Writes four widened pixels back as RGB. Each store's fourth byte lands on the next pixel, which the next store
    writes, and the last on the pixel after the four, which must be written after. */
void storeRgb (juce::uint8* to, __m128i pixels)
{
    for (auto pixel = 0; pixel < 4; ++pixel)
    {
        const auto value = _mm_cvtsi128_si32 (pixels);
        std::memcpy (to + 3 * pixel, &value, sizeof (value));
        pixels = _mm_srli_si128 (pixels, 4);
    }
}

/** Each channel of `under` with `over` blended over it, as the framework blends a premultiplied pixel: the channel
    of `over`, plus that of `under` times 256 less the alpha of `over`, over 256, at most 255. */
__m128i blendHalf (__m128i under, __m128i over)
{
    const auto alphas =
        _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (over, _MM_SHUFFLE (3, 3, 3, 3)), _MM_SHUFFLE (3, 3, 3, 3));
    const auto remaining = _mm_sub_epi16 (_mm_set1_epi16 (256), alphas);
    return _mm_add_epi16 (over, _mm_srli_epi16 (_mm_mullo_epi16 (under, remaining), 8));
}

__m128i blendFour (__m128i under, __m128i over)
{
    const auto zero = _mm_setzero_si128();
    return _mm_packus_epi16 (blendHalf (_mm_unpacklo_epi8 (under, zero), _mm_unpacklo_epi8 (over, zero)),
                             blendHalf (_mm_unpackhi_epi8 (under, zero), _mm_unpackhi_epi8 (over, zero)));
}
} // namespace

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

        // Four pixels at once while a load of sixteen bytes stays within the row, then one at a time.
        auto x = 0;

        for (; x + 6 <= shown.getWidth(); x += 4)
        {
            const auto over = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + x));
            storeRgb (reinterpret_cast<juce::uint8*> (to + x),
                      blendFour (loadRgb (reinterpret_cast<const juce::uint8*> (under + x)), over));
        }

        for (; x < shown.getWidth(); ++x)
        {
            auto pixel = under[x];
            pixel.blend (from[x]);
            to[x] = pixel;
        }

        copy (y, shown.getRight(), area.getRight());
    }
}
