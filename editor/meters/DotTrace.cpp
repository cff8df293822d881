#include "editor/meters/ScopeTrace.h"

namespace
{
// In design units.
constexpr float dotSize = 1.8f;
constexpr float haloSize = 4.0f;

constexpr float haloOpacity = 0.22f;
constexpr int firstOrderWithHalo = static_cast<int> (0.7f * ScopeAnalysis::numPoints) + 1;

/** How much of pixel `index` lies between two edges. */
float coverage (int index, float from, float to)
{
    return std::min (to, static_cast<float> (index + 1)) - std::max (from, static_cast<float> (index));
}

/** All dots have one colour, so `light` is simply each pixel's opacity. */
class DotTrace final : public ScopeTrace
{
public:
    DotTrace()
    {
        for (std::size_t alpha = 0; alpha < shades.size(); ++alpha)
            shades[alpha] = juce::Colour (colour).withAlpha (static_cast<juce::uint8> (alpha)).getPixelARGB();
    }

private:
    juce::Rectangle<int> expose (const ScopeAnalysis& analysis, const ScopePlot& plot) override
    {
        const auto halo = haloSize * plot.pixelsPerDesignUnit;
        auto previous = plot.place (analysis.point (analysis.firstValid()));
        auto topLeft = previous, bottomRight = previous;

        for (auto order = analysis.firstValid(); order < ScopeAnalysis::numPoints; ++order)
        {
            const auto point = plot.place (analysis.point (order));
            const auto jump = std::sqrt (point.getDistanceSquaredFrom (previous)) / (0.1f * plot.radius);
            const auto opacity = brightnessOf (order) * std::max (0.25f, 1.0f / (jump + 1.0f));

            if (order >= firstOrderWithHalo)
                fillSquare (plot, point, halo, opacity * haloOpacity);

            fillSquare (plot, point, dotSize * plot.pixelsPerDesignUnit, opacity);
            topLeft = { std::min (topLeft.x, point.x), std::min (topLeft.y, point.y) };
            bottomRight = { std::max (bottomRight.x, point.x), std::max (bottomRight.y, point.y) };
            previous = point;
        }

        return juce::Rectangle (topLeft, bottomRight).expanded (halo).getSmallestIntegerContainer();
    }

    void fillSquare (const ScopePlot& plot, juce::Point<float> centre, float size, float opacity)
    {
        const auto left = std::max (centre.x - size / 2.0f, 0.0f);
        const auto top = std::max (centre.y - size / 2.0f, 0.0f);
        const auto right = std::min (centre.x + size / 2.0f, static_cast<float> (plot.imageWidth));
        const auto bottom = std::min (centre.y + size / 2.0f, static_cast<float> (plot.imageHeight));

        for (auto y = static_cast<int> (top); static_cast<float> (y) < bottom; ++y)
        {
            const auto rowOpacity = opacity * coverage (y, top, bottom);
            auto* row = light.data() + y * plot.imageWidth;

            for (auto x = static_cast<int> (left); static_cast<float> (x) < right; ++x)
                row[x] += (1.0f - row[x]) * rowOpacity * coverage (x, left, right);
        }
    }

    void develop (const juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const ScopePlot& plot) override
    {
        for (auto y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto* opacity = light.data() + y * plot.imageWidth;
            auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

            for (auto x = area.getX(); x < area.getRight(); ++x)
                row[x] = shades[static_cast<juce::uint8> (juce::roundToInt (opacity[x] * 255.0f))];
        }
    }

    std::array<juce::PixelARGB, 256> shades;
};
} // namespace

std::unique_ptr<ScopeTrace> makeDotTrace()
{
    return std::make_unique<DotTrace>();
}
