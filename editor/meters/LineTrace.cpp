#include "editor/meters/ScopeTrace.h"

#include <algorithm>
#include <array>
#include <emmintrin.h>
#include <numeric>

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
using Floats = __m128;

/** Where several steps lie. */
struct Steps
{
    Floats across, down;
};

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
    Steps at (int first, float stride) const
    {
        const auto u =
            _mm_mul_ps (_mm_add_ps (_mm_setr_ps (0.0f, 1.0f, 2.0f, 3.0f), _mm_set1_ps (static_cast<float> (first))),
                        _mm_set1_ps (stride));
        const auto along = [u] (float a, float b, float c, float d)
        {
            const auto inner = _mm_add_ps (_mm_set1_ps (c), _mm_mul_ps (_mm_set1_ps (d), u));
            return _mm_add_ps (_mm_set1_ps (a), _mm_mul_ps (_mm_add_ps (_mm_set1_ps (b), _mm_mul_ps (inner, u)), u));
        };

        return { along (start.x, linear.x, square.x, cube.x), along (start.y, linear.y, square.y, cube.y) };
    }

    void at (int first, float stride, float* across, float* down) const
    {
        const auto [x, y] = at (first, stride);
        _mm_storeu_ps (across, x);
        _mm_storeu_ps (down, y);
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
        const auto width = _mm_set1_ps (static_cast<float> (plot.imageWidth));
        const auto total = _mm_set1_ps (amount), one = _mm_set1_ps (1.0f);

        // As in lightInside(): what the stores could alias is held here.
        const auto curve = segment;
        auto* const cellAt = cells.data() + first;
        auto* const upper = upperShares.data() + 2 * first;
        auto* const lower = lowerShares.data() + 2 * first;

        for (auto step = 0; step < steps; step += stepsAtOnce)
        {
            // Every position is positive, so truncating finds its pixel.
            const auto [x, y] = curve.at (step, stride);
            const auto columnStart = _mm_cvtepi32_ps (_mm_cvttps_epi32 (x));
            const auto rowStart = _mm_cvtepi32_ps (_mm_cvttps_epi32 (y));
            const auto rightShare = _mm_sub_ps (x, columnStart);
            const auto lowerLight = _mm_mul_ps (total, _mm_sub_ps (y, rowStart));
            const auto upperLight = _mm_sub_ps (total, lowerLight);
            const auto leftShare = _mm_sub_ps (one, rightShare);

            // The index of a pixel of the image is far below 2^24, so it comes out exact.
            const auto cell = _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (rowStart, width), columnStart));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (cellAt + step), cell);
            storePairs (upper + 2 * step, _mm_mul_ps (upperLight, leftShare), _mm_mul_ps (upperLight, rightShare));
            storePairs (lower + 2 * step, _mm_mul_ps (lowerLight, leftShare), _mm_mul_ps (lowerLight, rightShare));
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

        // The stores go through a type that may alias anything, so the buffers' places are held here, not read
        // again from the vectors after every store.
        auto* const pixels = light.data();
        const auto* const cellOf = cells.data();
        const auto* const upper = upperShares.data();
        const auto* const lower = lowerShares.data();

        for (auto phase = 0; phase < lightPhases; ++phase)
        {
            for (auto step = phase; step < steps; step += lightPhases)
            {
                auto* pixel = pixels + cellOf[step];
                addPair (pixel, upper + 2 * step);
                addPair (pixel + below, lower + 2 * step);
            }
        }
    }

    /** Two neighbouring pixels take their shares at once. */
    static void addPair (float* pixels, const float* shares)
    {
        const auto loadPair = [] (const float* from)
        { return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (from))); };
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (pixels),
                          _mm_castps_si128 (_mm_add_ps (loadPair (pixels), loadPair (shares))));
    }

    /** The left and right shares of each step, side by side. */
    static void storePairs (float* to, Floats leftShares, Floats rightShares)
    {
        _mm_storeu_ps (to, _mm_unpacklo_ps (leftShares, rightShares));
        _mm_storeu_ps (to + stepsAtOnce, _mm_unpackhi_ps (leftShares, rightShares));
    }

    /** Adds `row` to `sums`, or takes it off, for `count` values, four at a time. */
    static void combine (float* sums, const float* row, int count, bool adding)
    {
        auto x = 0;

        for (; x + stepsAtOnce <= count; x += stepsAtOnce)
        {
            const auto a = _mm_loadu_ps (sums + x), b = _mm_loadu_ps (row + x);
            _mm_storeu_ps (sums + x, adding ? _mm_add_ps (a, b) : _mm_sub_ps (a, b));
        }

        for (; x < count; ++x)
            sums[x] = adding ? sums[x] + row[x] : sums[x] - row[x];
    }

    /** Each value moves `lanes` places up, and zeros come in below. */
    static Floats shiftedUp (Floats values, int lanes)
    {
        const auto bits = _mm_castps_si128 (values);
        return _mm_castsi128_ps (lanes == 1 ? _mm_slli_si128 (bits, 4) : _mm_slli_si128 (bits, 8));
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

        // The margins stay zero, so that the box can slide over the ends of a row: what leaves it on the left is
        // taken one place before the box's first.
        columnSums.assign (static_cast<size_t> (width + 2 * reach + 1), 0.0f);
        auto* sums = columnSums.data() + reach + 1;

        for (auto y = area.getY(); y < std::min (area.getY() + reach, area.getBottom()); ++y)
            combine (sums, lightRow (y), width, true);

        for (auto y = area.getY(); y < area.getBottom(); ++y)
        {
            if (y + reach < area.getBottom())
                combine (sums, lightRow (y + reach), width, true);

            const auto* core = lightRow (y);
            auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (area.getX(), y));

            // The box's sum moves on by what enters on the right less what leaves on the left; over four pixels
            // at once, those changes are summed along the four and carried on from the last.
            auto box = std::accumulate (sums, sums + reach, 0.0f);
            auto x = 0;

            for (; x + stepsAtOnce <= width; x += stepsAtOnce)
            {
                auto change = _mm_sub_ps (_mm_loadu_ps (sums + x + reach), _mm_loadu_ps (sums + x - reach - 1));
                change = _mm_add_ps (change, shiftedUp (change, 1));
                change = _mm_add_ps (change, shiftedUp (change, 2));
                const auto boxes = _mm_add_ps (_mm_set1_ps (box), change);
                box = _mm_cvtss_f32 (_mm_shuffle_ps (boxes, boxes, _MM_SHUFFLE (3, 3, 3, 3)));

                // Clamped before it is truncated, as toneFor() clamps after: the same tone either way.
                const auto exposure = _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (core + x), _mm_set1_ps (coreWeight)),
                                                  _mm_mul_ps (boxes, _mm_set1_ps (perBoxPixel)));
                const auto scaled = _mm_mul_ps (exposure, _mm_set1_ps (lastTone / fullExposure));
                const auto inRange = _mm_min_ps (_mm_max_ps (scaled, _mm_setzero_ps()), _mm_set1_ps (lastTone));
                std::array<int, stepsAtOnce> index;
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (index.data()), _mm_cvttps_epi32 (inRange));

                for (auto lane = 0; lane < stepsAtOnce; ++lane)
                    row[x + lane] = tones[static_cast<size_t> (index[static_cast<size_t> (lane)])];
            }

            for (; x < width; ++x)
            {
                box += sums[x + reach] - sums[x - reach - 1];
                row[x] = toneFor (core[x] * coreWeight + box * perBoxPixel);
            }

            if (y - reach >= area.getY())
                combine (sums, lightRow (y - reach), width, false);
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
