/*
 * Paints shapes into a grid of premultiplied pixels and turns them into bytes. A shape's distance
 * at each pixel centre becomes coverage, which scales the brush's opacity before the result is
 * blended over what is there, so the order of the calls matters. All painting runs through
 * forEachCell, whose rows run in parallel: brushes must bear being called from several threads at
 * once.
 */
#include "tools/artwork/render/Picture.h"

#include "tools/artwork/render/Parallel.h"

namespace artwork
{
void forEachCell (layout::Box area, int density, Rect bounds, const std::function<void (size_t, Vec2)>& visit)
{
    const auto origin = toRect (area).topLeft();
    const auto scale = static_cast<float> (density);
    const auto from = (bounds.topLeft() - origin) * scale;
    const auto to = (bounds.bottomRight() - origin) * scale;
    const auto limit = [density] (float cell, int size)
    { return std::clamp (static_cast<int> (cell), 0, size * density); };
    // The far ends are exclusive, hence the extra 1: bounds from 3.2 to 4.2 visit cells 3 and 4.
    // Clamping keeps parts outside the area from being visited.
    const auto left = limit (from.x, area.w), right = limit (to.x + 1, area.w);
    const auto top = limit (from.y, area.h), bottom = limit (to.y + 1, area.h);

    parallelFor (bottom - top,
                 [&] (int row)
                 {
                     const auto y = top + row;

                     for (auto x = left; x < right; ++x)
                     {
                         const Vec2 cell { static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f };
                         // Each index comes up once per call, so a visitor may write to its own
                         // element without a lock. At density 3 the first centre lies a sixth of a
                         // pixel from the edge.
                         visit (y * area.w * density + x, origin + cell * (1 / scale));
                     }
                 });
}

Picture::Picture (layout::Box areaOfPanel) : area (areaOfPanel), pixels (area.w * area.h) {}

void Picture::fill (const Shape& shape, const Brush& brush, float softness)
{
    // A slightly wider S-curve weighs an edge as a box filter would, without the kinks.
    const auto halfEdge = 0.7f * softness;

    forEachCell (
        area, 1, shape.bounds.grown (halfEdge),
        [&] (size_t index, Vec2 p)
        {
            // The edges are given in falling order: with softness 1, coverage is 1 from 0.7 pixels
            // inside, a half on the outline and 0 from 0.7 outside.
            const auto coverage = smoothStep (halfEdge, -halfEdge, shape.distance (p));

            if (coverage <= 0)
                return;

            const auto paint = brush (p);
            const auto alpha = coverage * saturate (paint.opacity);
            auto& pixel = pixels[index];
            // Premultiplied colour and alpha take the same blend: a half-opaque layer over another
            // gives an alpha of 0.75.
            pixel = { mix (pixel.premultiplied, encoded (paint.colour), alpha), mix (pixel.alpha, 1.0f, alpha) };
        });
}

void Picture::fill (const Shape& shape, Colour colour, float opacity, float softness)
{
    fill (
        shape,
        [=] (Vec2) {
            return Paint { colour, opacity };
        },
        softness);
}

void Picture::addHalo (const Shape& shape, Colour colour, float opacity, float reach)
{
    fill (grown (shape, reach),
          [&] (Vec2 p)
          {
              // Over the lamp itself it thins out again, which keeps the lamp's own detail.
              const auto distance = shape.distance (p);
              // Measured from the original outline, not the grown one. The cube makes it fall off
              // fast: halfway to the reach, an eighth of the opacity is left.
              const auto strength = saturate (1 - std::abs (distance) / reach);
              return Paint { colour, opacity * strength * square (strength) };
          });
}

void Picture::featherEdges (float width)
{
    const auto whole = toRect (area);

    forEachCell (area, 1, whole,
                 [&] (size_t index, Vec2 p)
                 {
                     // The outermost pixel centres lie 0.5 inside, so they fade to nothing. The
                     // width must be more than 0.5.
                     const auto kept = smoothStep (0.5f, width, -whole.distance (p));
                     pixels[index] = { pixels[index].premultiplied * kept, pixels[index].alpha * kept };
                 });
}

std::vector<std::uint8_t> Picture::toBytes() const
{
    const auto toByte = [] (float value) { return static_cast<std::uint8_t> (std::lround (saturate (value) * 255)); };
    std::vector<std::uint8_t> bytes;
    bytes.reserve (4 * pixels.size());

    for (const auto& pixel : pixels)
    {
        const auto alpha = toByte (pixel.alpha);
        // Testing the rounded byte avoids a division by zero and clears the colour of pixels too
        // faint to show.
        const auto colour = alpha == 0 ? Vec3 {} : pixel.premultiplied * (1 / pixel.alpha);
        bytes.insert (bytes.end(), { toByte (colour.x), toByte (colour.y), toByte (colour.z), alpha });
    }

    return bytes;
}

Strip makeStrip (int frameCount, const std::function<Picture (int)>& drawFrame)
{
    // All slots exist before the threads start, so each job replaces its own frame and the vector
    // never moves.
    Strip strip (frameCount, Picture ({}));
    parallelFor (frameCount, [&] (int frame) { strip[frame] = drawFrame (frame); });
    return strip;
}

Strip makeSweep (int frameCount, const std::function<Picture (float)>& drawPosition)
{
    // Needs at least two frames; five give 0, 0.25, 0.5, 0.75 and 1.
    const auto lastFrame = static_cast<float> (frameCount - 1);
    return makeStrip (frameCount, [&] (int frame) { return drawPosition (static_cast<float> (frame) / lastFrame); });
}
} // namespace artwork
