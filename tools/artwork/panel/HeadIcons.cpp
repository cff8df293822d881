/*
 * Draws the flat keys of the top edge as strips of two or four frames. A key is built from the
 * outside in: a dark rounded rim, a face inset by the rim's width, then a symbol moved from the
 * origin to the middle of that face. Plain and lit differ by the colour of the face, and a frame
 * is told apart by its place in the strip, so the order here has to match the one that the header
 * promises.
 */
#include "tools/artwork/panel/HeadIcons.h"

#include "tools/artwork/render/Lettering.h"

namespace artwork
{
namespace
{
constexpr float rimWidth = 2;
constexpr TextStyle letter { Face::bold, 18 };

Colour faceColour (bool lit)
{
    return rgb (lit ? 0xebe6d7 : 0x7e8c8e);
}

Picture drawRim (layout::Box area)
{
    Picture picture (area);
    picture.fill (roundedRect (toRect (area), 5), rgb (0x3b3b3b));
    return picture;
}

void addFace (Picture& picture, Rect face, Colour colour, const Shape& symbol)
{
    picture.fill (roundedRect (face, 3.4f), colour);
    picture.fill (moved (symbol, face.centre), Colour {});
}

/** `symbol` is drawn about the origin. */
Picture drawKey (layout::Box area, Colour colour, const Shape& symbol)
{
    auto picture = drawRim (area);
    addFace (picture, toRect (area).grown (-rimWidth), colour, symbol);
    return picture;
}

Strip drawPlainAndLit (layout::Box area, const Shape& symbol)
{
    return { drawKey (area, faceColour (false), symbol), drawKey (area, faceColour (true), symbol) };
}

/** Points right, or left for a negative `length`. */
Shape arrowhead (float length, float height)
{
    // The tip lies further from the origin than the base, 7.54 against 5.46 for a length of 13, so
    // that the triangle's weight falls nearer the middle of the key than with an even split.
    return grown (
        polygon ({ { { -0.42f * length, -height / 2 }, { 0.58f * length, 0 }, { -0.42f * length, height / 2 } } }),
        0.8f);
}
} // namespace

Strip drawBypassIcon()
{
    // The arc leaves out the 72 degrees around angle 0, and the upright stroke runs through that
    // gap.
    const auto symbol =
        united ({ arc ({ 0, 1 }, 7.6f, 10.8f, radians (36), radians (324)), line ({ 0, -10.5f }, { 0, -0.5f }, 3.2f) });
    return { drawKey (layout::head::bypass, faceColour (false), symbol),
             drawKey (layout::head::bypass, rgb (0xe0584a), symbol) };
}

Strip drawPreviousIcon()
{
    return drawPlainAndLit (layout::head::previous, arrowhead (-13, 16));
}

Strip drawNextIcon()
{
    return drawPlainAndLit (layout::head::next, arrowhead (13, 16));
}

Strip drawTipsIcon()
{
    return drawPlainAndLit (layout::head::tips, text ("?", {}, { Face::bold, 21, 0, 1.1f }));
}

Strip drawMenuIcon()
{
    const auto bar = [] (float y) { return line ({ -13, y }, { 13, y }, 3.6f); };
    return drawPlainAndLit (layout::window.menuButton, united ({ bar (-8), bar (0), bar (8) }));
}

Strip drawAbSwitchIcon()
{
    return makeStrip (
        2,
        [] (int slot)
        {
            const auto both = toRect (layout::head::abSwitch).grown (-rimWidth);
            // Both halves give up half a rim width, which leaves one full rim width of dark
            // between them. With a half width of 31 for the pair, each face gets 15 and sits 16
            // from the middle, so its inner edge is 1 away.
            const Vec2 halfSize { (both.halfSize.x - rimWidth / 2) / 2, both.halfSize.y };
            const Vec2 offset { both.halfSize.x - halfSize.x, 0 };

            auto picture = drawRim (layout::head::abSwitch);
            addFace (picture, { both.centre - offset, halfSize }, faceColour (slot == 0), text ("A", {}, letter));
            addFace (picture, { both.centre + offset, halfSize }, faceColour (slot == 1), text ("B", {}, letter));
            return picture;
        });
}

Strip drawAbCopyIcon()
{
    return makeStrip (4,
                      [] (int frame)
                      {
                          constexpr TextStyle small { Face::bold, 16 };
                          // Frames 0 and 1 point right, 2 and 3 left, and the odd ones are lit:
                          // frame 2 is B to A, plain.
                          const auto symbol =
                              united ({ text ("A", { -17, 0 }, small), arrowhead (frame < 2 ? 9.0f : -9.0f, 10),
                                        text ("B", { 17, 0 }, small) });
                          return drawKey (layout::head::abCopy, faceColour (frame % 2 == 1), symbol);
                      });
}
} // namespace artwork
