#include "editor/meters/ScopeTrace.h"

#include <algorithm>
#include <cstring>

namespace
{
using Point = juce::Point<float>;

/** The plot radius, in pixels, for which the beam's strength and the blur's reach are given. */
constexpr float referenceRadius = 312.0f;
constexpr float referenceBlurRadius = 9.0f;

/** The line itself counts this many times its blurred halo. */
constexpr float coreWeight = 10.0f;

/** The tone table spans the exposures from 0 to this. */
constexpr float fullExposure = 8.0f;
constexpr int lastTone = 1023;

/** A segment's steps go into the light in this many interleaved passes. */
constexpr int lightPhases = 4;

int blurRadiusFor (const ScopePlot& plot)
{
    return std::max (1, juce::roundToInt (plot.radius / referenceRadius * referenceBlurRadius));
}

/** The steps along a segment are worked out this many at a time. */
constexpr int stepsAtOnce = 4;
using Floats = float __attribute__ ((vector_size (stepsAtOnce * sizeof (float))));
using Ints = int __attribute__ ((vector_size (stepsAtOnce * sizeof (int))));

/** The uniform Catmull-Rom curve from the second of four points to the third. */
class Segment
{
public:
    explicit Segment (const Point* p)
        : start (p[1]),
          linear ((p[2] - p[0]) * 0.5f),
          square (p[0] - p[1] * 2.5f + p[2] * 2.0f - p[3] * 0.5f),
          cube ((p[3] - p[0]) * 0.5f + (p[1] - p[2]) * 1.5f)
    {
    }

    /** The curve is the cubic Bezier curve whose control points are the ends and a third of the tangent from each,
        and lies within their hull. */
    std::array<Point, 4> hull() const
    {
        const auto end = start + linear + square + cube;
        const auto endTangent = linear + square * 2.0f + cube * 3.0f;
        return { start, start + linear / 3.0f, end - endTangent / 3.0f, end };
    }

    /** The points at `stepsAtOnce` steps from `first` on, each `stride` along the curve. */
    std::pair<Floats, Floats> at (int first, float stride) const
    {
        const auto u = (Floats { 0.0f, 1.0f, 2.0f, 3.0f } + static_cast<float> (first)) * stride;
        return { start.x + (linear.x + (square.x + cube.x * u) * u) * u,
                 start.y + (linear.y + (square.y + cube.y * u) * u) * u };
    }

    void at (int first, float stride, float* across, float* down) const
    {
        const auto [x, y] = at (first, stride);
        std::memcpy (across, &x, sizeof (x));
        std::memcpy (down, &y, sizeof (y));
    }

private:
    Point start, linear, square, cube;
};

/** Like the beam of a tube, it leaves the same light in every segment, so a slow stretch is a bright one. */
class LineTrace final : public ScopeTrace
{
public:
    LineTrace()
    {
        const juce::Colour base (colour);

        for (auto i = 0; i <= lastTone; ++i)
        {
            const auto exposure = fullExposure * static_cast<float> (i) / lastTone;
            const auto alpha = std::round ((1.0f - std::exp (-exposure)) * 255.0f);
            const auto glow = juce::jlimit (0.0f, 1.0f, (exposure - 1.2f) * 0.35f);
            const auto channel = [&] (float cold, float hot)
            { return static_cast<juce::uint8> (juce::jmap (glow, cold, hot) * alpha); };

            tones[i].setARGB (static_cast<juce::uint8> (alpha), channel (base.getFloatRed(), 1.0f),
                              channel (base.getFloatGreen(), 1.0f), channel (base.getFloatBlue(), 0.95f));
        }
    }

private:
    juce::Rectangle<int> expose (const ScopeAnalysis& analysis, const ScopePlot& plot) override
    {
        for (auto order = analysis.firstValid(); order < ScopeAnalysis::numPoints; ++order)
            points[order] = plot.place (analysis.point (order));

        const auto mostSteps = 2 * static_cast<int> (std::ceil (plot.radius)) + 2;
        const auto lastX = static_cast<float> (plot.imageWidth - 1), lastY = static_cast<float> (plot.imageHeight - 1);
        juce::Point<int> topLeft { plot.imageWidth, plot.imageHeight }, bottomRight { -1, -1 };
        stepsAcross.resize (static_cast<size_t> (mostSteps + stepsAtOnce));
        stepsDown.resize (stepsAcross.size());
        cells.resize (static_cast<size_t> (batchSteps + mostSteps + stepsAtOnce));
        upperShares.resize (2 * cells.size());
        lowerShares.resize (upperShares.size());
        auto batched = 0;

        // A segment that cannot reach the edge of the circle, in a circle that lies inside the image, needs none of
        // its steps kept inside or left out. The margin covers the rounding of the steps' positions.
        constexpr float margin = 0.5f;
        const auto circleInImage = plot.centre.x - plot.radius >= margin && plot.centre.y - plot.radius >= margin
                                   && plot.centre.x + plot.radius < lastX - margin
                                   && plot.centre.y + plot.radius < lastY - margin;
        const auto safeReach = plot.radius - margin;

        for (auto order = analysis.firstValid() + 1; order < ScopeAnalysis::numPoints - 2; ++order)
        {
            const Segment segment (&points[order - 1]);
            const auto length = std::sqrt (points[order].getDistanceSquaredFrom (points[order + 1]));
            const auto steps = std::min (mostSteps, static_cast<int> (length) + 1);
            const auto stride = 1.0f / static_cast<float> (steps);
            const auto amount = brightnessOf (order) * plot.radius / referenceRadius * stride;

            const auto hull = segment.hull();

            if (circleInImage
                && std::all_of (hull.begin(), hull.end(),
                                [&] (Point p)
                                { return p.getDistanceSquaredFrom (plot.centre) <= safeReach * safeReach; }))
            {
                // Its steps join those of the segments before it, and go into the light a batch at a time: one long
                // loop rather than several short ones for every segment.
                prepareInside (plot, segment, steps, stride, amount, batched);
                includeHull (hull, topLeft, bottomRight);
                batched += steps;

                if (batched >= batchSteps)
                    lightInside (plot, std::exchange (batched, 0));

                continue;
            }

            // The curve's points first, several at once; then their light.
            for (auto step = 0; step < steps; step += stepsAtOnce)
                segment.at (step, stride, stepsAcross.data() + step, stepsDown.data() + step);

            // Taken in this order, one step after another lights pixels apart from those of the step before, and
            // need not wait for its light to be stored.
            for (auto phase = 0; phase < lightPhases; ++phase)
            {
                for (auto step = static_cast<size_t> (phase); step < static_cast<size_t> (steps); step += lightPhases)
                {
                    const auto spot = keptInside (plot, { stepsAcross[step], stepsDown[step] });

                    if (spot.x < 0.0f || spot.y < 0.0f || spot.x >= lastX || spot.y >= lastY)
                        continue;

                    const auto cell = addLight (plot, spot, amount);
                    topLeft = { std::min (topLeft.x, cell.x), std::min (topLeft.y, cell.y) };
                    bottomRight = { std::max (bottomRight.x, cell.x), std::max (bottomRight.y, cell.y) };
                }
            }
        }

        lightInside (plot, batched);

        if (bottomRight.x < 0)
            return {};

        return juce::Rectangle (topLeft, bottomRight.translated (2, 2)).expanded (blurRadiusFor (plot));
    }

    /** Where the steps of a segment that lies wholly inside the circle, and so inside the image, fall, and how their
        light is shared, several steps at once, from `first` on in the batch. */
    void prepareInside (const ScopePlot& plot, const Segment& segment, int steps, float stride, float amount, int first)
    {
        const auto width = static_cast<float> (plot.imageWidth);

        for (auto step = 0; step < steps; step += stepsAtOnce)
        {
            const auto [x, y] = segment.at (step, stride);
            const auto columnStart = __builtin_convertvector(__builtin_convertvector(x, Ints), Floats);
            const auto rowStart = __builtin_convertvector(__builtin_convertvector(y, Ints), Floats);
            const auto rightShare = x - columnStart;
            const auto lower = amount * (y - rowStart);
            const auto upper = amount - lower;
            const auto leftShare = 1.0f - rightShare;

            // Positions are far below 2^24, so the cell's index comes out exact.
            const auto cell = __builtin_convertvector(rowStart * width + columnStart, Ints);
            const auto at = static_cast<size_t> (first + step);
            std::memcpy (cells.data() + at, &cell, sizeof (cell));
            storePairs (upperShares.data() + 2 * at, upper * leftShare, upper * rightShare);
            storePairs (lowerShares.data() + 2 * at, lower * leftShare, lower * rightShare);
        }
    }

    /** The cells that a segment inside the image can light lie within those of its hull. Every position is positive,
        so the lowest cell is that of the lowest position; a pixel's margin covers the rounding of the steps. */
    static void includeHull (const std::array<Point, 4>& hull, juce::Point<int>& topLeft, juce::Point<int>& bottomRight)
    {
        auto left = hull[0].x, right = hull[0].x, top = hull[0].y, bottom = hull[0].y;

        for (const auto& p : hull)
        {
            left = std::min (left, p.x);
            right = std::max (right, p.x);
            top = std::min (top, p.y);
            bottom = std::max (bottom, p.y);
        }

        topLeft = { std::min (topLeft.x, std::max (0, static_cast<int> (left) - 1)),
                    std::min (topLeft.y, std::max (0, static_cast<int> (top) - 1)) };
        bottomRight = { std::max (bottomRight.x, static_cast<int> (right) + 1),
                        std::max (bottomRight.y, static_cast<int> (bottom) + 1) };
    }

    /** The light of the first `steps` prepared steps, in the interleaved order of the steps near the edge. */
    void lightInside (const ScopePlot& plot, int steps)
    {
        const auto below = static_cast<size_t> (plot.imageWidth);

        for (auto phase = 0; phase < lightPhases; ++phase)
        {
            for (auto step = phase; step < steps; step += lightPhases)
            {
                auto* pixel = light.data() + cells[static_cast<size_t> (step)];
                addPair (pixel, upperShares.data() + 2 * step);
                addPair (pixel + below, lowerShares.data() + 2 * step);
            }
        }
    }

    /** Two neighbouring pixels take their shares at once. */
    static void addPair (float* pixels, const float* shares)
    {
        using Pair = float __attribute__ ((vector_size (2 * sizeof (float))));
        Pair sum, share;
        std::memcpy (&sum, pixels, sizeof (sum));
        std::memcpy (&share, shares, sizeof (share));
        sum += share;
        std::memcpy (pixels, &sum, sizeof (sum));
    }

    /** The left and right shares of each step, side by side. */
    static void storePairs (float* to, Floats leftShares, Floats rightShares)
    {
        const Floats firstTwo = __builtin_shufflevector (leftShares, rightShares, 0, 4, 1, 5);
        const Floats lastTwo = __builtin_shufflevector (leftShares, rightShares, 2, 6, 3, 7);
        std::memcpy (to, &firstTwo, sizeof (firstTwo));
        std::memcpy (to + stepsAtOnce, &lastTwo, sizeof (lastTwo));
    }

    static Ints pick (Ints where, Ints value, Ints otherwise) { return (value & where) | (otherwise & ~where); }

    /** `sums[i] = op (sums[i], row[i])` for `count` values, four at a time. */
    template <typename Operation>
    static void combine (float* sums, const float* row, int count, Operation op)
    {
        auto x = 0;

        for (; x + stepsAtOnce <= count; x += stepsAtOnce)
        {
            const auto combined = op (load (sums + x), load (row + x));
            std::memcpy (sums + x, &combined, sizeof (combined));
        }

        for (; x < count; ++x)
            sums[x] = op (sums[x], row[x]);
    }

    static Floats load (const float* from)
    {
        Floats values;
        std::memcpy (&values, from, sizeof (values));
        return values;
    }

    /** The curve can swing wide of the points that it joins. */
    static Point keptInside (const ScopePlot& plot, Point spot)
    {
        const auto squaredDistance = spot.getDistanceSquaredFrom (plot.centre);

        if (squaredDistance <= plot.radius * plot.radius)
            return spot;

        return plot.centre + (spot - plot.centre) * (plot.radius / std::sqrt (squaredDistance));
    }

    /** Shares `amount` among the four pixels around `spot`, and returns the first of them. */
    juce::Point<int> addLight (const ScopePlot& plot, Point spot, float amount)
    {
        const auto x = static_cast<int> (spot.x), y = static_cast<int> (spot.y);
        const auto rightShare = spot.x - static_cast<float> (x);
        const auto lower = amount * (spot.y - static_cast<float> (y));
        const auto upper = amount - lower;
        auto* pixel = light.data() + y * plot.imageWidth + x;

        pixel[0] += upper * (1.0f - rightShare);
        pixel[1] += upper * rightShare;
        pixel[plot.imageWidth] += lower * (1.0f - rightShare);
        pixel[plot.imageWidth + 1] += lower * rightShare;
        return { x, y };
    }

    /** The halo is a box blur made of running sums, down and then across, so its cost is the same for any radius.
        There is no light outside `area`. */
    void develop (const juce::Image::BitmapData& pixels, juce::Rectangle<int> area, const ScopePlot& plot) override
    {
        const auto reach = blurRadiusFor (plot), width = area.getWidth();
        const auto perBoxPixel = 1.0f / static_cast<float> (juce::square (2 * reach + 1));
        const auto lightRow = [&] (int y) { return light.data() + y * plot.imageWidth + area.getX(); };

        // The margins stay zero, so that the box can slide over the ends of a row, four pixels at a time.
        columnSums.assign (static_cast<size_t> (width + 2 * reach + 1 + stepsAtOnce), 0.0f);
        auto* sums = columnSums.data() + reach + 1;

        for (auto y = area.getY(); y < std::min (area.getY() + reach, area.getBottom()); ++y)
            combine (sums, lightRow (y), width, std::plus());

        for (auto y = area.getY(); y < area.getBottom(); ++y)
        {
            if (y + reach < area.getBottom())
                combine (sums, lightRow (y + reach), width, std::plus());

            const auto* core = lightRow (y);
            auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (area.getX(), y));

            // The box's sum moves on by what enters on the right less what leaves on the left; over four pixels
            // at once, those changes are summed along the four and carried on from the last.
            auto box = std::accumulate (sums, sums + reach, 0.0f);
            auto x = 0;

            for (; x + stepsAtOnce <= width; x += stepsAtOnce)
            {
                auto change = load (sums + x + reach) - load (sums + x - reach - 1);
                change += __builtin_shufflevector (change, Floats {}, 4, 0, 1, 2);
                change += __builtin_shufflevector (change, Floats {}, 4, 5, 0, 1);
                const auto boxes = box + change;
                box = boxes[stepsAtOnce - 1];

                const auto tone = __builtin_convertvector(
                    (load (core + x) * coreWeight + boxes * perBoxPixel) * (lastTone / fullExposure), Ints);
                const auto inRange = pick (tone > lastTone, Ints {} + lastTone, pick (tone < 0, Ints {}, tone));

                for (auto lane = 0; lane < stepsAtOnce; ++lane)
                    row[x + lane] = tones[static_cast<size_t> (inRange[lane])];
            }

            for (; x < width; ++x)
            {
                box += sums[x + reach] - sums[x - reach - 1];
                row[x] = toneFor (core[x] * coreWeight + box * perBoxPixel);
            }

            if (y - reach >= area.getY())
                combine (sums, lightRow (y - reach), width, std::minus());
        }
    }

    juce::PixelARGB toneFor (float exposure) const
    {
        return tones[std::clamp (static_cast<int> (exposure * (lastTone / fullExposure)), 0, lastTone)];
    }

    std::array<Point, ScopeAnalysis::numPoints> points;
    std::array<juce::PixelARGB, lastTone + 1> tones;
    std::vector<float> columnSums;

    /** Where the steps of one segment lie. */
    std::vector<float> stepsAcross, stepsDown;

    /** For each step of the segments inside the circle not yet lit: the first of its four pixels, and the shares of
        its light that go to the upper two and to the lower two, left and right side by side. A batch is small enough
        to stay in the processor's nearest cache. */
    static constexpr int batchSteps = 256;
    std::vector<int> cells;
    std::vector<float> upperShares, lowerShares;
};
} // namespace

std::unique_ptr<ScopeTrace> makeLineTrace()
{
    return std::make_unique<LineTrace>();
}
