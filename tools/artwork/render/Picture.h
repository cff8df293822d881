#pragma once

#include "editor/common/Layout.h"
#include "tools/artwork/render/Colour.h"
#include "tools/artwork/render/Shape.h"

#include <cstdint>

namespace artwork
{
constexpr Rect toRect (layout::Box box)
{
    const Vec2 corner { static_cast<float> (box.x), static_cast<float> (box.y) };
    return Rect::between (corner, corner + Vec2 { static_cast<float> (box.w), static_cast<float> (box.h) });
}

/** A box given relative to `parent`, on the panel. */
constexpr layout::Box within (layout::Box parent, layout::Box box)
{
    return { parent.x + box.x, parent.y + box.y, box.w, box.h };
}

/** Visits the cells of a grid over `area`, `density` to the pixel, that `bounds` touches. `visit` gets a cell's index,
    row by row, and its centre; rows run in parallel. */
void forEachCell (layout::Box area, int density, Rect bounds, const std::function<void (size_t, Vec2)>& visit);

/** The finished pixels of one area of the panel, transparent at first. Everything is placed in the panel's
    coordinates, and blended as the window blends: in the screen's values. */
class Picture
{
public:
    struct Paint
    {
        Colour colour;
        float opacity = 1;
    };

    using Brush = std::function<Paint (Vec2)>;

    explicit Picture (layout::Box areaOfPanel);

    layout::Box getArea() const { return area; }

    /** `softness` is the width of the edge, in pixels. */
    void fill (const Shape& shape, const Brush& brush, float softness = 1);
    void fill (const Shape& shape, Colour colour, float opacity = 1, float softness = 1);

    /** The light that a lamp of this shape scatters, dying away over `reach` pixels. */
    void addHalo (const Shape& shape, Colour colour, float opacity, float reach);

    /** Fades out towards the edges, so that no shadow or halo ends in a visible line. */
    void featherEdges (float width);

    /** Red, green, blue and straight alpha, row by row; all four are zero where nothing shows. */
    std::vector<std::uint8_t> toBytes() const;

private:
    struct Pixel
    {
        Vec3 premultiplied;
        float alpha = 0;
    };

    layout::Box area;
    std::vector<Pixel> pixels;
};

/** The frames of one file, top to bottom. */
using Strip = std::vector<Picture>;

Strip makeStrip (int frameCount, const std::function<Picture (int)>& drawFrame);

/** A strip whose frames show equal steps of a travel from 0 to 1. */
Strip makeSweep (int frameCount, const std::function<Picture (float)>& drawPosition);
} // namespace artwork
