/*
 * Renders reference pictures of a stereo X-Y scope on the CPU, either as a glowing curve or as
 * separate dots, and supplies the synthetic signal and plot geometry to feed them. Both renderers
 * read the valid points of a ScopeAnalysis, turn each left/right pair by 45 degrees so that equal
 * channels stand upright, and hold the result inside the plot circle. They gather brightness in a
 * float buffer first and convert it to 8-bit pixels at the end, so overlaps are not rounded one by
 * one. No state survives a call, so equal inputs give equal pictures.
 */
#include "tests/meters/PlainScope.h"

#include "editor/common/Layout.h"

#include <array>
#include <cmath>
#include <vector>

namespace plainScope
{
// Works in three passes: deposit the curve's light into `acc`, box-blur that for the halo, then
// map the sum of both through the lookup tables to colour.
juce::Image lineImage (const ScopeAnalysis& analysis, const Placement& placement)
{
    constexpr int n = ScopeAnalysis::numPoints;
    const auto W = placement.width, H = placement.height;
    const auto cx = placement.centreX, cy = placement.centreY, h = placement.radius;

    // Both tables span exposures from 0 to 8 in 1024 entries. `tone` saturates smoothly from 0 to
    // 255; `glow` stays 0 up to an exposure of 1.2 and reaches 1 near 4.06, which drives the shift
    // towards white.
    std::array<std::uint8_t, 1024> tone {};
    std::array<float, 1024> glow {};

    for (int i = 0; i < 1024; ++i)
    {
        const auto x = 8.0f * static_cast<float> (i) / 1023.0f;
        tone[static_cast<size_t> (i)] = static_cast<std::uint8_t> (std::lround ((1.0f - std::exp (-x)) * 255.0f));
        glow[static_cast<size_t> (i)] = juce::jlimit (0.0f, 1.0f, (x - 1.2f) * 0.35f);
    }

    std::vector<float> acc (static_cast<size_t> (W * H), 0.0f);
    const auto at = [W] (int x, int y) { return static_cast<size_t> (y * W + x); };

    std::vector<juce::Point<float>> points (n);

    for (int j = 0; j < n; ++j)
    {
        const auto pair = analysis.point (j);
        // With both channels at 0.5, side is 0 and mid is about 0.707 * gain * h, straight up from
        // the centre.
        auto side = (pair.first - pair.second) * 0.70710677f * placement.gain * h;
        auto mid = (pair.first + pair.second) * 0.70710677f * placement.gain * h;
        const auto length = std::sqrt (side * side + mid * mid);

        // Scaling both parts by the same factor keeps the direction, so a loud point sits on the
        // rim at its own angle.
        if (length > h)
        {
            side *= h / length;
            mid *= h / length;
        }

        // Image rows count downwards, hence the minus for mid.
        points[static_cast<size_t> (j)] = { cx + side, cy - mid };
    }

    const auto f = h / 312.0f;
    const auto stepCap = 2 * static_cast<int> (std::ceil (h)) + 2;
    const auto validCount = n - analysis.firstValid();
    int left = W, top = H, right = 0, bottom = 0;

    // Each segment runs from P1 to P2 and needs a valid neighbour on both sides. The start equals
    // firstValid() + 1, so P0 is valid, and the end keeps l + 2 within the array. With three valid
    // points the start is n - 2, past the end, and nothing is drawn.
    for (int l = std::max (1, n + 1 - validCount); l <= n - 3; ++l)
    {
        const auto& P0 = points[static_cast<size_t> (l - 1)];
        const auto& P1 = points[static_cast<size_t> (l)];
        const auto& P2 = points[static_cast<size_t> (l + 1)];
        const auto& P3 = points[static_cast<size_t> (l + 2)];

        // About one sample per pixel of the straight distance: 5.4 pixels give 6 steps. The added
        // 1 also keeps coinciding points from dividing by zero below.
        const auto steps = std::min (stepCap, static_cast<int> (P1.getDistanceFrom (P2)) + 1);
        const auto age = static_cast<float> (l) / 4096.0f;
        // Dividing by the step count gives a segment the same total light whatever its length, so
        // long, fast strokes look fainter. The light grows with the square of age, and higher
        // indices are brighter.
        const auto k = age * 0.85f * age * f / static_cast<float> (steps);

        // `u` stops short of 1 because P2 is the first sample of the next segment and would
        // otherwise be lit twice.
        for (int s = 0; s < steps; ++s)
        {
            const auto u = static_cast<float> (s) / static_cast<float> (steps);
            // Catmull-Rom weights. They sum to 1, and at u = 0 they are 0, 1, 0, 0, so the curve
            // passes through the points themselves.
            const auto w0 = -0.5f * u * u * u + u * u - 0.5f * u;
            const auto w1 = 1.5f * u * u * u - 2.5f * u * u + 1.0f;
            const auto w2 = -1.5f * u * u * u + 2.0f * u * u + 0.5f * u;
            const auto w3 = 0.5f * u * u * u - 0.5f * u * u;
            auto q = P0 * w0 + P1 * w1 + P2 * w2 + P3 * w3;

            const juce::Point<float> centre { cx, cy };

            // The curve can bulge past the circle between two points that lie inside it, so
            // samples are pulled back too.
            if (q.getDistanceFrom (centre) > h)
                q = centre + (q - centre) * (h / q.getDistanceFrom (centre));

            const auto x0 = static_cast<int> (std::floor (q.x)), y0 = static_cast<int> (std::floor (q.y));

            // A sample's light is shared among four pixels by nearness: at (10.25, 20.5) the upper
            // pair gets 0.375 and 0.125 of `k`, and the lower pair the same. The test keeps all
            // four inside the buffer.
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < W && y0 + 1 < H)
            {
                const auto fx = q.x - static_cast<float> (x0), fy = q.y - static_cast<float> (y0);
                acc[at (x0, y0)] += k * (1 - fx) * (1 - fy);
                acc[at (x0 + 1, y0)] += k * fx * (1 - fy);
                acc[at (x0, y0 + 1)] += k * (1 - fx) * fy;
                acc[at (x0 + 1, y0 + 1)] += k * fx * fy;
                left = std::min (left, x0);
                top = std::min (top, y0);
                // The right and bottom bounds are exclusive; the last pixel touched is x0 + 1.
                right = std::max (right, x0 + 2);
                bottom = std::max (bottom, y0 + 2);
            }
        }
    }

    juce::Image image (juce::Image::ARGB, std::max (1, W), std::max (1, H), true, juce::SoftwareImageType());

    // The bounds start inverted, so this holds exactly when no sample was deposited, and the
    // picture stays clear.
    if (left >= right)
        return image;

    // The blur's half-width follows the plot's size: a radius of 312 gives 9, a box of 19 by 19
    // pixels.
    const auto b = std::max (1, static_cast<int> (std::lround (f * 9.0f)));
    const auto work =
        juce::Rectangle<int>::leftTopRightBottom (left - b, top - b, right + b, bottom + b).getIntersection ({ W, H });

    std::vector<float> blur (static_cast<size_t> (W * H), 0.0f);

    // Horizontal sums first; the vertical sums below read up to `b` rows above and below `work`,
    // so those rows are covered here.
    for (int y = std::max (0, work.getY() - b); y < std::min (H, work.getBottom() + b); ++y)
        for (int x = work.getX(); x < work.getRight(); ++x)
            for (int c = x - b; c <= x + b; ++c)
                if (c >= 0 && c < W)
                    blur[at (x, y)] += acc[at (c, y)];

    const juce::Colour colour (0xff6fe89a);
    const auto cr = colour.getFloatRed(), cg = colour.getFloatGreen(), cb = colour.getFloatBlue();
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = work.getY(); y < work.getBottom(); ++y)
    {
        for (int x = work.getX(); x < work.getRight(); ++x)
        {
            auto S = 0.0f;

            for (int r = y - b; r <= y + b; ++r)
                if (r >= 0 && r < H)
                    S += blur[at (x, r)];

            // The sharp line counts tenfold against the box mean. Pixels beyond the picture add
            // nothing, yet the divisor stays the full box. The factor 127.875 is 1023 / 8, the
            // tables' entries per unit of exposure: a sum of 1 picks entry 127, whose tone is 161
            // with no glow.
            const auto v = (acc[at (x, y)] * 10.0f + S / static_cast<float> ((2 * b + 1) * (2 * b + 1))) * 127.875f;
            const auto i = static_cast<size_t> (std::min (static_cast<int> (v), 1023));
            const auto alpha = static_cast<float> (tone[i]);
            const auto g = glow[i];

            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            // Channels are multiplied by alpha because PixelARGB holds premultiplied values. As
            // `g` nears 1, red and green go to full and blue to 0.95.
            pixel->setARGB (tone[i], static_cast<juce::uint8> ((g * (1 - cr) + cr) * alpha),
                            static_cast<juce::uint8> ((g * (1 - cg) + cg) * alpha),
                            static_cast<juce::uint8> ((g * (0.95f - cb) + cb) * alpha));
        }
    }

    return image;
}

// Only opacity is accumulated, since the dots share one colour; that colour is applied once at the
// end.
juce::Image dotImage (const ScopeAnalysis& analysis, const Placement& placement)
{
    constexpr int n = ScopeAnalysis::numPoints;
    const auto W = placement.width, H = placement.height;
    const auto t = placement.radius, w = placement.gain * placement.radius;
    std::vector<float> alpha (static_cast<size_t> (W * H), 0.0f);

    // A square of `size` design units about (x, y) in the trace colour at the opacity v, laid over what is there:
    // each pixel takes as much of it as the square covers of the pixel.
    const auto fillSquare = [&] (float x, float y, float size, float v)
    {
        // Opacity is rounded to steps of 1/255 before use, so a value such as 0.001 contributes
        // nothing.
        const auto byte = v <= 0.0f ? 0 : v >= 1.0f ? 255 : static_cast<int> (std::lround (v * 255.0f));
        const auto opacity = static_cast<float> (byte) / 255.0f;
        const auto half = size * placement.pixelsPerDesignUnit / 2.0f;

        // Limiting both ends to the picture leaves an empty loop for a square that lies wholly
        // outside it.
        const auto clamped = [] (float edge, int limit) { return juce::jlimit (0, limit, static_cast<int> (edge)); };

        for (int py = clamped (std::floor (y - half), H); py < clamped (std::ceil (y + half), H); ++py)
        {
            for (int px = clamped (std::floor (x - half), W); px < clamped (std::ceil (x + half), W); ++px)
            {
                // A square of half-width 0.9 about 10.5 spans 9.6 to 11.4, covering 0.4, 1 and 0.4
                // of pixels 9, 10 and 11.
                const auto across =
                    std::min (x + half, static_cast<float> (px + 1)) - std::max (x - half, static_cast<float> (px));
                const auto down =
                    std::min (y + half, static_cast<float> (py + 1)) - std::max (y - half, static_cast<float> (py));

                if (across > 0.0f && down > 0.0f)
                {
                    auto& a = alpha[static_cast<size_t> (py * W + px)];
                    // Laying over fills part of what is still clear, so two covers of 0.5 make
                    // 0.75 and the sum cannot pass 1.
                    a += (1.0f - a) * opacity * across * down;
                }
            }
        }
    };

    float previousX = 0.0f, previousY = 0.0f;

    for (int i = analysis.firstValid(); i < n; ++i)
    {
        const auto pair = analysis.point (i);
        auto X = (pair.first - pair.second) * 0.70710677f * w;
        auto Y = (pair.first + pair.second) * 0.70710677f * w;
        const auto length = std::sqrt (X * X + Y * Y);

        if (length > t)
        {
            X *= t / length;
            Y *= t / length;
        }

        // Distance from the previous dot, measured after limiting to the circle, dims a jump: a
        // tenth of the radius halves the dot, and three tenths or more leave a quarter. The first
        // valid dot has no predecessor and keeps full strength.
        const auto h =
            i == analysis.firstValid()
                ? 1.0f
                : juce::jlimit (0.25f, 1.0f, 1.0f / (std::hypot (X - previousX, Y - previousY) / (0.1f * t) + 1.0f));
        previousX = X;
        previousY = Y;

        const auto age = static_cast<float> (i) / n;
        const auto intensity = age * 0.85f * age * h;
        const auto x = placement.centreX + X, y = placement.centreY - Y;

        // Just the newest three tenths of the index range get the faint halo.
        if (age > 0.7f)
            fillSquare (x, y, 4.0f, intensity * 0.22f);

        fillSquare (x, y, 1.8f, intensity);
    }

    juce::Image image (juce::Image::ARGB, W, H, true, juce::SoftwareImageType());

    // setPixelAt premultiplies the colour itself, so the plain colour with its alpha is passed.
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px)
            image.setPixelAt (px, py,
                              juce::Colour (0xff6fe89a)
                                  .withAlpha (static_cast<juce::uint8> (
                                      std::lround (alpha[static_cast<size_t> (py * W + px)] * 255.0f))));

    return image;
}

// The getter writes interleaved left/right pairs, so `values` needs room for 2 * numPoints floats.
// `start` is captured by value, so the getter may outlive this call.
ScopeAnalysis::SnapshotGetter music (std::int64_t start)
{
    return [start] (float* values)
    {
        constexpr double pointRate = 6000.0, twoPi = juce::MathConstants<double>::twoPi;
        for (int i = 0; i < ScopeAnalysis::numPoints; ++i)
        {
            // Seeding by absolute position gives a point the same noise in overlapping snapshots:
            // moving `start` on by 200 shifts the signal by 200 points without altering it.
            juce::Random noise (start + i);
            const auto t = static_cast<double> (start + i) / pointRate;
            const auto swell = 0.55 + 0.45 * std::sin (twoPi * 0.2 * t);
            // The pitch changes every second; both sines are at zero on whole seconds, so the bass
            // does not jump.
            const auto bass = 0.35 * std::sin (twoPi * (std::fmod (t, 2.0) < 1.0 ? 61.0 : 91.5) * t);
            values[2 * i] = static_cast<float> (
                swell * (bass + 0.15 * std::sin (twoPi * 440.0 * t) + 0.08 * (2.0 * noise.nextDouble() - 1.0)));
            values[2 * i + 1] = static_cast<float> (
                swell * (bass + 0.15 * std::sin (twoPi * 587.3 * t) + 0.08 * (2.0 * noise.nextDouble() - 1.0)));
        }

        return 0;
    };
}
ScopePlot plotAt (int windowWidth, float gain)
{
    // Size, centre, radius and dot size share this one factor, which keeps their proportions at
    // any width. A window of designWidth gives 0.5, so 100 layout units become 50 pixels.
    const auto scale = static_cast<float> (windowWidth) / layout::designWidth / 2.0f;
    return { .imageWidth = juce::roundToInt (layout::window.goniometer.w * scale),
             .imageHeight = juce::roundToInt (layout::window.goniometer.h * scale),
             .centre = juce::Point (layout::scope::centreX, layout::scope::centreY) * scale,
             .radius = 0.94f * layout::scope::radius * scale,
             .gain = gain,
             .pixelsPerDesignUnit = scale,
             .midSide = true };
}
} // namespace plainScope
