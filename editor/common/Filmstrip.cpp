#include "editor/common/Filmstrip.h"

#include "editor/common/Geometry.h"

namespace
{
/** Room for a VU needle's whole travel in a window of twice the design size. Beyond it a strip starts afresh. */
constexpr int scaledPixelBudget = 2'000'000;

juce::AffineTransform stretching (juce::Rectangle<int> from, juce::Rectangle<float> to)
{
    return juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (from.toFloat(), to);
}
} // namespace

Filmstrip::Filmstrip (const juce::Image& image, int frameCount)
{
    if (image.isNull() || frameCount <= 0 || image.getHeight() % frameCount != 0)
        return;

    frameBounds = { image.getWidth(), image.getHeight() / frameCount };
    const auto source = juce::SoftwareImageType().convert (image);
    std::vector<Sprite> sprites;
    sprites.reserve (static_cast<size_t> (frameCount));

    for (auto i = 0; i < frameCount; ++i)
        sprites.push_back (Sprite::cutFrom (source, frameBounds.withY (i * frameBounds.getHeight())));

    frames = std::make_shared<const std::vector<Sprite>> (std::move (sprites));
}

int Filmstrip::size() const
{
    return isEmpty() ? 0 : static_cast<int> (frames->size());
}

int Filmstrip::frameAt (double proportion) const
{
    return isEmpty() ? 0 : clampIndex (roundHalfEven ((size() - 1) * proportion));
}

void Filmstrip::draw (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity) const
{
    if (isEmpty() || area.isEmpty() || ! g.clipRegionIntersects (getInkBounds (index, area)))
        return;

    // Only the fraction of the position shapes the pixels, so a row of like lamps shares its scaled frames.
    const auto pixelsPerUnit = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto physicalArea = area * pixelsPerUnit;
    const auto corner = physicalArea.getSmallestIntegerContainer().getPosition();
    const auto& sprite = scaledFrame (clampIndex (index), physicalArea - corner.toFloat());

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (opacity);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); // pixel for pixel
    g.drawImageTransformed (
        sprite.pixels,
        juce::AffineTransform::translation ((corner + sprite.position).toFloat()).scaled (1.0f / pixelsPerUnit));
}

void Filmstrip::drawFitted (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity) const
{
    const juce::RectanglePlacement centred (juce::RectanglePlacement::centred);
    draw (g, index, centred.appliedTo (frameBounds.toFloat(), area), opacity);
}

juce::Rectangle<int> Filmstrip::getInkBounds (int index, juce::Rectangle<float> area) const
{
    if (isEmpty())
        return {};

    const auto ink = (*frames)[static_cast<size_t> (clampIndex (index))].getBounds().toFloat();

    // The filter's fringe, and the step to the nearest pixel of a scaled display.
    constexpr int margin = 2;
    return ink.isEmpty()
               ? juce::Rectangle<int>()
               : ink.transformedBy (stretching (frameBounds, area)).getSmallestIntegerContainer().expanded (margin);
}

const Sprite& Filmstrip::scaledFrame (int index, juce::Rectangle<float> physicalArea) const
{
    for (const auto& known : scaledFrames)
        if (known.index == index && known.physicalArea == physicalArea)
            return known.sprite;

    auto keptPixels = 0;

    for (const auto& known : scaledFrames)
        keptPixels += known.sprite.pixels.getWidth() * known.sprite.pixels.getHeight();

    if (keptPixels > scaledPixelBudget)
        scaledFrames.clear();

    const auto& frame = (*frames)[static_cast<size_t> (index)];
    scaledFrames.push_back ({ index, physicalArea, frame.resampled (stretching (frameBounds, physicalArea)) });
    return scaledFrames.back().sprite;
}

Filmstrip loadFilmstrip (const void* data, int size, int frameCount)
{
    if (data == nullptr || size <= 0)
        return {};

    juce::MemoryInputStream png (data, static_cast<size_t> (size), false);
    juce::PNGImageFormat format;

    // The framework's decoder, over the system's libpng, does not survive data that is no PNG at all.
    if (! format.canUnderstand (png))
        return {};

    png.setPosition (0);
    return { format.decodeImage (png), frameCount };
}
