/*
 * Builds the body of the panel in relief, then adds light and shade to the rendered picture.
 * addCabinet works from the back forwards: a dark cavity, doors and tower, posts and rails, then
 * plates and vents, so later parts rest on earlier ones. Left-hand shapes are mirrored about
 * panelAxis by bothSides, which keeps the halves symmetrical. addAtmosphere uses the same vent
 * position after rendering.
 */
#include "tools/artwork/panel/Cabinet.h"

#include "tools/artwork/panel/Fittings.h"
#include "tools/artwork/render/Noise.h"

#include <array>

namespace artwork
{
namespace
{
constexpr float bodyTop = 52;
constexpr float bodyBottom = 956;
constexpr float waist = 449;
constexpr float doorLeft = 40;
constexpr float doorRight = 644;
constexpr float towerLeft = 660;
constexpr float railHeight = 5;
// Centre and half size: the vent spans x from 88 to 296 and y from 360 to 418.
constexpr Rect leftVent { { 192, 389 }, { 104, 29 } };

const Colour doorColour = rgb (0x4a5f68);
const Colour frameColour = rgb (0x182024);
const Colour filament { 1.0f, 0.23f, 0.025f };

/** `left` and its mirror image. */
std::array<Rect, 2> bothSides (Rect left)
{
    // Only the centre moves. With the axis at 911, a centre at x = 192 is mirrored to 1822 - 192 =
    // 1630.
    return { left, Rect { { 2 * panelAxis - left.centre.x, left.centre.y }, left.halfSize } };
}

void addDoors (Relief& panel)
{
    // The halves stop 1.5 px short of the waist, which leaves a 3 px gap where the cavity shows.
    for (const auto half : { Rect::between ({ doorLeft, bodyTop + 2 }, { doorRight, waist - 1.5f }),
                             Rect::between ({ doorLeft, waist + 1.5f }, { doorRight, bodyBottom - 2 }) })
    {
        for (const auto door : bothSides (half))
        {
            enamel (panel, roundedRect (door, 7), rounded (-4, 0, 5), doorColour);
            addScrews (panel, door.grown (-17), 6, 0.3f);
        }
    }
}

/** Upright half-round ribs, side by side across `post`. */
void addReeds (Relief& panel, Rect post, int count, float base, const Relief::Finish& finish)
{
    // Half the width of one rib. A post from x = 12 to 24 with three ribs gives a radius of 2 and
    // centres at 14, 18 and 22.
    const auto radius = post.halfSize.x / static_cast<float> (count);

    for (int i = 0; i < count; ++i)
    {
        const auto x = post.topLeft().x + radius * static_cast<float> (2 * i + 1);
        // Taking 0.2 px off either side leaves a thin groove between neighbouring ribs.
        const Rect reed { { x, post.centre.y }, { radius - 0.2f, post.halfSize.y } };
        panel.mould (roundedRect (reed, reed.halfSize.x), rounded (base, base + 0.8f * radius, radius), finish);
    }
}

void addPosts (Relief& panel)
{
    const auto nickel = [] (Vec2 p)
    {
        // The first noise ignores x, so its bright and dull bands run straight across the ribs;
        // the clouds break them up a little.
        const auto polish = 0.78f + 0.3f * noise ({ 0, p.y / 130 }) + 0.06f * clouds (p * 0.1f);
        return Material { material::nickel.colour * polish, 0.17f, 1 };
    };

    // These posts start 10 px outside the picture, so their outer edge is never seen.
    for (const auto post : bothSides (Rect::between ({ -10, bodyTop }, { doorLeft - 3, bodyBottom })))
        crackle (panel, roundedRect (post, 2), rounded (-2, 4, 7), frameColour);

    for (const auto post : bothSides (Rect::between ({ 12, bodyTop + 22 }, { 24, bodyBottom - 22 })))
        addReeds (panel, post, 3, 4, nickel);

    for (const auto post : bothSides (Rect::between ({ doorRight + 2, bodyTop }, { towerLeft - 1, bodyBottom })))
        addReeds (panel, post, 1, 1, nickel);
}

void addRails (Relief& panel)
{
    // Rails and beads run past the picture's edge by this much, which keeps their ends out of
    // sight.
    constexpr float overhang = 20;
    constexpr auto right = layout::artWidth + overhang;

    for (const auto rail : { Rect::between ({ -overhang, -overhang }, { right, bodyTop - 1 }),
                             Rect::between ({ -overhang, bodyBottom + 1 }, { right, layout::artHeight + overhang }) })
        enamel (panel, roundedRect (rail, 0), flat (railHeight), frameColour);

    // The beads straddle the rails' inner edges, at y = 51 and 957, and cover the joint with the
    // body.
    for (const auto y : { bodyTop - 1.5f, bodyBottom + 1.5f })
        addBead (panel, line ({ -overhang, y }, { right, y }, 0), 4, railHeight + 1);

    const auto helpLine = toRect (layout::surface::helpShade);
    panel.mould (roundedRect (helpLine, 4), chamfered (railHeight, railHeight - 2, 1.5f),
                 Material { rgb (0x15191a), 0.6f });

    // The rectangle has no size; it serves to carry a point through bothSides.
    for (const auto screw : bothSides ({ { doorLeft, helpLine.centre.y + 2 }, {} }))
        addScrew (panel, screw.centre, 7, railHeight);

    panel.engrave (text ("VANTREL", { panelAxis, 25 }, { Face::medium, 15, 12, 1.15f }), rgb (0xb9b8a8));
}

void addNameplate (Relief& panel)
{
    constexpr Rect plate { { panelAxis, 84 }, { 237, 24 } };
    constexpr float height = 2.5f;
    const auto outlineOfPlate = roundedRect (plate, 6);
    // Shaped before anything is moulded because its bounds also decide where the speed lines end.
    const auto name = text ("Q394 HALVERN", plate.centre, { Face::bold, 25, 5.5f, 1.14f });

    panel.mould (outlineOfPlate, flat (height), Material { rgb (0x480e0b), 0.06f });
    addBead (panel, outlineOfPlate, 3.4f, height);
    panel.mould (grown (name, 0.3f), chamfered (height + 0.8f, height + 2, 1.3f), brushed ({ 1.9f, 1.8f, 1.55f }));

    // Speed lines, the middle one longest.
    for (const auto row : { -1.0f, 0.0f, 1.0f })
    {
        const auto y = plate.centre.y + 8.5f * row;
        // The plate starts at x = 674, so the middle line begins at 690 and the outer two at 702.
        // The inner ends keep 15 px from the lettering, whatever its width.
        const auto outerEnd = plate.topLeft().x + 16 + 12 * std::abs (row);

        for (const auto bar :
             bothSides (Rect::between ({ outerEnd, y - 1.6f }, { name.bounds.topLeft().x - 15, y + 1.6f })))
            panel.mould (roundedRect (bar, 1.6f), rounded (height, height + 1.3f, 1.6f), material::satinNickel);
    }
}

void addRatingPlate (Relief& panel)
{
    // Takes its column from the supply gauge and its row from the vents, so it follows either if
    // they move.
    const Rect plate { { toRect (layout::window.sagGauge).centre.x, leftVent.centre.y }, { 108, 31 } };
    const auto metal = brushed ({ 1.25f, 1.12f, 0.86f });
    constexpr float height = 1.8f;
    constexpr TextStyle small { Face::condensed, 11.5f, 0.9f };

    panel.mould (roundedRect (plate, 4), rounded (0.6f, height, 1.5f), metal);
    panel.mould (roundedRect (plate.grown (-3), 2), flat (height - 0.3f), material::satinBlack);
    // Letters and rule reach the full 1.8 while the black field lies at 1.5, so they stand 0.3
    // proud in the same metal as the rim.
    panel.mould (united ({ text ("TYPE Q394", plate.centre - Vec2 { 0, 12 }, { Face::bold, 14, 3, 1.1f }),
                           line (plate.centre + Vec2 { -94, 2.5f }, plate.centre + Vec2 { 94, 2.5f }, 1),
                           text ("BROADCAST TRANSMITTER", plate.centre + Vec2 { 0, 15 }, small) }),
                 flat (height), metal);

    for (const auto side : { -1.0f, 1.0f })
        addScrew (panel, plate.centre + Vec2 { side * 92, -12 }, 4, height);
}

/** What shows through a vent: wire gauze in front of two hot valves. */
Material valveLight (Rect vent, Vec2 p)
{
    auto heat = 0.0f;

    for (const auto valve : { -44.0f, 44.0f })
    {
        // The valves sit 44 px either side of the vent's middle and 9 px below it. Halving y
        // stretches the hottest glow upright; the two wider bells spread round it.
        const auto offset = p - vent.centre - Vec2 { valve, 9 };
        heat += 2.2f * bell (Vec2 { offset.x, 0.5f * offset.y }.length(), 9) + 0.5f * bell (offset.length(), 27)
                + 0.05f * bell (offset.length(), 60);
    }

    // The product of the sines falls to zero along two sets of diagonals, which become the wires.
    // Along x, wires of one set are pi / 0.62, about 5 px, apart. A wire still passes a tenth of
    // the glow.
    const auto gauze =
        smoothStep (0.15f, 0.6f, std::abs (std::sin ((p.x + p.y) * 0.62f) * std::sin ((p.x - p.y) * 0.62f)));
    return { grey (0.025f * (1 - gauze)), 0.8f, 0, filament * (heat * (0.1f + 0.9f * gauze)) };
}

void addVents (Relief& panel)
{
    constexpr int slots = 4;
    constexpr float slotWidth = 10;

    for (const auto vent : bothSides (leftVent))
    {
        for (int i = 0; i < slots; ++i)
        {
            // Pulling the centre lines in by half a slot keeps the outer slots within the vent: y
            // runs from 365 to 413, so the four slots lie at 365, 381, 397 and 413.
            const auto centres = vent.grown (-slotWidth / 2);
            const auto y = mix (centres.topLeft().y, centres.bottomRight().y, static_cast<float> (i) / (slots - 1));
            const auto slot = line ({ centres.topLeft().x, y }, { centres.bottomRight().x, y }, slotWidth);

            // Dishes the metal round the slot without changing its material, by 0.4 times the
            // squared inset: 1.6 at 2 px in. It must precede the slot, whose own floor would
            // otherwise be lowered as well.
            panel.work (grown (slot, 2),
                        [] (Relief::Surface& lip, Vec2, float inset) { lip.height -= 0.4f * square (inset); });
            panel.mould (slot, flat (-5), [=] (Vec2 p) { return valveLight (vent, p); });
        }
    }
}

Rect wholePanel()
{
    return toRect ({ 0, 0, layout::artWidth, layout::artHeight });
}
} // namespace

void addCabinet (Relief& panel)
{
    const auto tower = Rect::between ({ towerLeft, bodyTop }, { 2 * panelAxis - towerLeft, bodyBottom });

    // Covers the panel plus a pixel all round, so gaps between later parts show darkness and no
    // edge is left bare.
    panel.mould (roundedRect (wholePanel().grown (1), 0), flat (-8), material::cavity);
    addDoors (panel);
    crackle (panel, roundedRect (tower, 0), flat (0), rgb (0x222c30));
    addPosts (panel);
    addRails (panel);
    addNameplate (panel);
    addRatingPlate (panel);
    addVents (panel);
}

void addAtmosphere (Picture& panel)
{
    for (const auto vent : bothSides (leftVent))
        panel.fill (roundedRect (vent.grown (-8), 20), filament, 0.04f, 40);

    panel.fill (roundedRect (wholePanel().grown (1), 0),
                [] (Vec2 p)
                {
                    // The brightest spot lies up and to the left of the middle. Shading begins
                    // 0.45 away from it and reaches its full 0.2 at a distance of 2.
                    const auto offLight = wholePanel().relative (p) - Vec2 { -0.25f, -0.5f };
                    return Picture::Paint { {}, 0.2f * smoothStep (0.45f, 2.0f, offLight.length()) };
                });
}
} // namespace artwork
