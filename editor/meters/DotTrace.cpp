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
        const auto first = analysis.firstValid();
        auto previous = plot.place (analysis.point (first));
        auto topLeft = previous, bottomRight = previous;

        // Where each dot goes and how bright, first: without the squares' loops in between, the square roots and
        // divisions of successive points overlap.
        for (auto order = first; order < ScopeAnalysis::numPoints; ++order)
        {
            const auto point = plot.place (analysis.point (order));
            const auto jump = std::sqrt (point.getDistanceSquaredFrom (previous)) / (0.1f * plot.radius);
            const auto index = static_cast<std::size_t> (order);
            points[index] = point;
            opacities[index] = brightnessOf (order) * std::max (0.25f, 1.0f / (jump + 1.0f));
            topLeft = { std::min (topLeft.x, point.x), std::min (topLeft.y, point.y) };
            bottomRight = { std::max (bottomRight.x, point.x), std::max (bottomRight.y, point.y) };
            previous = point;
        }

        for (auto order = first; order < ScopeAnalysis::numPoints; ++order)
        {
            const auto index = static_cast<std::size_t> (order);

            if (order >= firstOrderWithHalo)
                fillSquare (plot, points[index], halo, opacities[index] * haloOpacity);

            fillSquare (plot, points[index], dotSize * plot.pixelsPerDesignUnit, opacities[index]);
        }

        return juce::Rectangle (topLeft, bottomRight).expanded (halo).getSmallestIntegerContainer();
    }

    void fillSquare (const ScopePlot& plot, juce::Point<float> centre, float size, float opacity)
    {
        const auto left = std::max (centre.x - size / 2.0f, 0.0f);
        const auto top = std::max (centre.y - size / 2.0f, 0.0f);
        const auto right = std::min (centre.x + size / 2.0f, static_cast<float> (plot.imageWidth));
        const auto bottom = std::min (centre.y + size / 2.0f, static_cast<float> (plot.imageHeight));

        // Every row of a square shares its columns' coverage: worked out once, the rows become straight runs that
        // the compiler can do several pixels at a time, with the same arithmetic.
        const auto firstColumn = static_cast<int> (left);
        auto columns = 0;

        for (auto x = firstColumn; static_cast<float> (x) < right && columns < maxColumns; ++x)
            columnCoverage[static_cast<std::size_t> (columns++)] = coverage (x, left, right);

        if (static_cast<float> (firstColumn + columns) < right)
        {
            fillSquareColumnByColumn (plot, left, top, right, bottom, opacity);
            return;
        }

        for (auto y = static_cast<int> (top); static_cast<float> (y) < bottom; ++y)
        {
            const auto rowOpacity = opacity * coverage (y, top, bottom);
            auto* row = light.data() + y * plot.imageWidth + firstColumn;

            for (auto x = 0; x < columns; ++x)
                row[x] += (1.0f - row[x]) * rowOpacity * columnCoverage[static_cast<std::size_t> (x)];
        }
    }

    /** For a square wider than `maxColumns`, as only an enormous display scale makes one. */
    void fillSquareColumnByColumn (const ScopePlot& plot, float left, float top, float right, float bottom,
                                   float opacity)
    {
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

            // Rounds half to even, as juce::roundToInt does, but in single precision, which the compiler can do
            // several pixels at a time. Opacities lie within 0..1.
            for (auto x = area.getX(); x < area.getRight(); ++x)
                row[x] = shades[static_cast<juce::uint8> ((opacity[x] * 255.0f + roundingBias) - roundingBias)];
        }
    }

    std::array<juce::Point<float>, ScopeAnalysis::numPoints> points;
    std::array<float, ScopeAnalysis::numPoints> opacities {};
    static constexpr int maxColumns = 64;
    static constexpr float roundingBias = 12582912.0f; // 1.5 * 2^23: whole numbers are its smallest step

    std::array<float, maxColumns> columnCoverage {};
    std::array<juce::PixelARGB, 256> shades;
};
} // namespace

std::unique_ptr<ScopeTrace> makeDotTrace()
{
    return std::make_unique<DotTrace>();
}
