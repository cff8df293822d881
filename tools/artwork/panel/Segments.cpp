/*
 * Draws a bar of lights in two layers: a black slot with faintly tinted lenses for the panel, and
 * a picture of lit lenses to lay over it. Both take the outline from lensOf, so a lit lens covers
 * its dark one as long as the two get the same segments.
 */
#include "tools/artwork/panel/Segments.h"

#include "tools/artwork/panel/Finishes.h"

namespace artwork
{
namespace
{
Shape lensOf (const Segment& segment)
{
    return roundedRect (segment.window, 1.2f);
}
} // namespace

void addSegmentSlot (Relief& panel, Rect slot, float height, const std::vector<Segment>& segments)
{
    panel.mould (roundedRect (slot, 3), chamfered (height, height - 1.5f, 1.5f), material::satinBlack);

    // The lenses end 0.8 below the rim of the slot, so they look sunk into it.
    for (const auto& segment : segments)
        panel.mould (lensOf (segment), rounded (height - 1.5f, height - 0.8f, 1.5f),
                     Material { segment.colour * 0.035f, 0.3f, 0, segment.colour * 0.008f });
}

Picture drawLitSegments (layout::Box area, const std::vector<Segment>& segments)
{
    Picture picture (area);

    // All halos come before the first lens, so that no halo tints a neighbour's lens. The
    // feathering sits in between, so it softens the halos and leaves the lenses sharp.
    for (const auto& segment : segments)
        picture.addHalo (lensOf (segment), segment.colour, 0.3f,
                         1.6f * std::min (segment.window.halfSize.x, segment.window.halfSize.y) + 2);

    picture.featherEdges (2);

    for (const auto& segment : segments)
        picture.fill (lensOf (segment),
                      [&] (Vec2 p)
                      {
                          const auto core = bell (segment.window.relative (p).length(), 0.8f);
                          // The pale part is weighted by the square of the core, so it gathers
                          // more tightly in the middle than the segment's own colour.
                          return Picture::Paint { segment.colour * (0.6f + 0.6f * core)
                                                  + Colour { 0.3f, 0.28f, 0.18f } * square (core) };
                      });

    return picture;
}
} // namespace artwork
