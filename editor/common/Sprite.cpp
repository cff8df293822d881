#include "editor/common/Sprite.h"

#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Bitmap = juce::Image::BitmapData;

/** Pixels in pages of their own, which go back to the system the moment the last image of them goes, in every build:
    under AddressSanitizer, what follows a picture's last pixel is poisoned as a heap block's end is. */
class PagedPixels final : public juce::ImagePixelData
{
public:
    PagedPixels (juce::Image::PixelFormat format, int w, int h)
        : ImagePixelData (format, w, h),
          pixelStride (format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1)),
          lineStride ((pixelStride * std::max (1, w) + 3) & ~3),
          bytes (static_cast<size_t> (lineStride) * static_cast<size_t> (std::max (1, h))),
          pixels (static_cast<juce::uint8*> (platform::allocatePages (bytes)))
    {
    }

    ~PagedPixels() override { platform::freePages (pixels, bytes); }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
    }

    void initialiseBitmapData (Bitmap& bitmap, int x, int y, Bitmap::ReadWriteMode mode) override
    {
        const auto offset =
            static_cast<size_t> (x * pixelStride) + static_cast<size_t> (y) * static_cast<size_t> (lineStride);
        bitmap.data = pixels + offset;
        bitmap.size = bytes - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;

        if (mode != Bitmap::readOnly)
            sendDataChangeMessage();
    }

    juce::ImagePixelData::Ptr clone() override
    {
        auto* copy = new PagedPixels (pixelFormat, width, height);
        std::memcpy (copy->pixels, pixels, bytes);
        return copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    const int pixelStride, lineStride;
    const size_t bytes;
    juce::uint8* const pixels;
};

constexpr float kernelRadius = 2.0f;

float catmullRom (float distance)
{
    const auto x = std::abs (distance);

    if (x < 1.0f)
        return (1.5f * x - 2.5f) * x * x + 1.0f;

    return x < kernelRadius ? ((-0.5f * x + 2.5f) * x - 4.0f) * x + 2.0f : 0.0f;
}

/** The run of source pixels that makes one target pixel. */
struct Taps
{
    int first = 0;
    std::vector<float> weights;
};

/** One direction of a resampling: source coordinate x lands on x * scale + offset. */
struct Axis
{
    int sourceLength;
    float scale, offset;

    /** Beyond its edge a transparent picture is empty, while an opaque one must not darken there. */
    bool isOpaque;

    float widening() const { return std::max (1.0f, 1.0f / scale); }

    juce::Range<int> targetRange() const
    {
        const auto fringe = isOpaque ? 0.0f : 1.0f;
        return { juce::roundToInt (offset - fringe),
                 juce::roundToInt (offset + static_cast<float> (sourceLength) * scale + fringe) };
    }

    Taps tapsFor (int target) const
    {
        const auto centre = (static_cast<float> (target) + 0.5f - offset) / scale - 0.5f;
        const auto first = static_cast<int> (std::ceil (centre - kernelRadius * widening()));
        const auto last = static_cast<int> (std::floor (centre + kernelRadius * widening()));

        Taps taps { std::clamp (first, 0, sourceLength - 1), {} };
        auto total = 0.0f;

        for (auto source = first; source <= last; ++source)
        {
            const auto weight = catmullRom ((static_cast<float> (source) - centre) / widening());
            const auto isInside = juce::isPositiveAndBelow (source, sourceLength);

            if (isInside)
                taps.weights.push_back (weight);

            if (isInside || ! isOpaque)
                total += weight;
        }

        for (auto& weight : taps.weights)
            weight /= total;

        return taps;
    }
};

void mixRows (const Bitmap& source, const Taps& taps, std::vector<float>& mixed)
{
    std::ranges::fill (mixed, 0.0f);
    auto y = taps.first;

    for (const auto weight : taps.weights)
    {
        const auto* row = source.getLinePointer (y++);

        for (size_t i = 0; i < mixed.size(); ++i)
            mixed[i] += weight * static_cast<float> (row[i]);
    }
}

template <size_t channels>
void mixColumns (const std::vector<float>& row, const std::vector<Taps>& columns, juce::uint8* target)
{
    for (const auto& taps : columns)
    {
        std::array<float, channels> sum {};
        const auto* source = row.data() + static_cast<size_t> (taps.first) * channels;

        for (const auto weight : taps.weights)
            for (auto& channel : sum)
                channel += weight * *source++;

        // The kernel overshoots, and a premultiplied colour must not exceed its alpha.
        auto ceiling = 255.0f;

        if constexpr (channels == sizeof (juce::PixelARGB))
            ceiling = std::clamp (sum[juce::PixelARGB::indexA], 0.0f, 255.0f);

        for (const auto channel : sum)
            *target++ = static_cast<juce::uint8> (juce::roundToInt (std::clamp (channel, 0.0f, ceiling)));
    }
}

juce::Rectangle<int> visibleBounds (const Bitmap& bitmap)
{
    if (bitmap.pixelFormat != juce::Image::ARGB)
        return { bitmap.width, bitmap.height };

    juce::Rectangle<int> bounds;

    for (auto y = 0; y < bitmap.height; ++y)
    {
        const auto isClear = [&] (int x) { return bitmap.getPixelPointer (x, y)[juce::PixelARGB::indexA] == 0; };
        auto left = 0;
        auto right = bitmap.width;

        while (left < right && isClear (left))
            ++left;

        while (left < right && isClear (right - 1))
            --right;

        if (left < right)
            bounds = bounds.getUnion ({ left, y, right - left, 1 });
    }

    return bounds;
}
} // namespace

void drawPixelForPixel (juce::Graphics& g, const juce::Image& pixels, juce::Point<int> position, float pixelsPerUnit)
{
    // The clip in physical pixels, a pixel wider all round than its rounding could make it.
    const auto clip = (g.getClipBounds().toFloat() * pixelsPerUnit).getSmallestIntegerContainer().expanded (1);
    const auto placed = pixels.getBounds() + position;
    const auto shown = placed.getIntersection (clip);

    if (shown.isEmpty())
        return;

    // The framework rounds the picture's place on the screen from a sum in floats, which at some display scales
    // falls on the other side of a half pixel for another place: a part cut from the left or the top could land a
    // pixel away from where the whole picture puts it. Cut only on the right and at the bottom, its place is the
    // very same sum.
    const auto kept =
        juce::Rectangle<int>::leftTopRightBottom (placed.getX(), placed.getY(), shown.getRight(), shown.getBottom());
    g.drawImageTransformed (kept == placed ? pixels : pixels.getClippedImage (kept - position),
                            juce::AffineTransform::translation (position.toFloat()).scaled (1.0f / pixelsPerUnit));
}

juce::Image pagedImage (juce::Image::PixelFormat format, int width, int height)
{
    return juce::Image (juce::ImagePixelData::Ptr (new PagedPixels (format, width, height)));
}

Sprite Sprite::cutFrom (const juce::Image& image, juce::Rectangle<int> region)
{
    const Bitmap source (image, region.getX(), region.getY(), region.getWidth(), region.getHeight());
    const auto visible = visibleBounds (source);

    if (visible.isEmpty())
        return {};

    auto copy = pagedImage (image.getFormat(), visible.getWidth(), visible.getHeight());
    const Bitmap target (copy, Bitmap::writeOnly);
    jassert (source.pixelStride == target.pixelStride);

    for (auto y = 0; y < target.height; ++y)
        std::memcpy (target.getLinePointer (y), source.getPixelPointer (visible.getX(), visible.getY() + y),
                     static_cast<size_t> (target.width * target.pixelStride));

    return { copy, visible.getPosition() };
}

Sprite Sprite::resampled (const juce::AffineTransform& scaling) const
{
    if (pixels.isNull() || scaling.isIdentity())
        return *this;

    const auto origin = position.toFloat().transformedBy (scaling);
    const Axis across { pixels.getWidth(), scaling.mat00, origin.x, pixels.isRGB() };
    const Axis down { pixels.getHeight(), scaling.mat11, origin.y, pixels.isRGB() };
    const auto xs = across.targetRange();
    const auto ys = down.targetRange();

    if (xs.isEmpty() || ys.isEmpty())
        return {};

    std::vector<Taps> columns;

    for (auto x = xs.getStart(); x < xs.getEnd(); ++x)
        columns.push_back (across.tapsFor (x));

    auto result = pagedImage (pixels.getFormat(), xs.getLength(), ys.getLength());
    const Bitmap source (pixels, Bitmap::readOnly);
    const Bitmap target (result, Bitmap::writeOnly);
    const auto mixPixels = pixels.isRGB() ? mixColumns<sizeof (juce::PixelRGB)> : mixColumns<sizeof (juce::PixelARGB)>;
    std::vector<float> row (static_cast<size_t> (source.width * source.pixelStride));

    for (auto y = 0; y < target.height; ++y)
    {
        mixRows (source, down.tapsFor (ys.getStart() + y), row);
        mixPixels (row, columns, target.getLinePointer (y));
    }

    return { result, { xs.getStart(), ys.getStart() } };
}
