/*
 * Models a knob as a relief and renders it anew for each position of its travel. The parts are
 * laid from the skirt inwards and upwards, each over the middle of the one before, so their order
 * matters. The grip's outline and the pointer take the angle, while the other parts are round and
 * stay as they are. KnobSeat supplies the place and size, and knobAngle the angle, to the frames
 * as well as to the scales and shadows on the background.
 */
#include "tools/artwork/panel/Knobs.h"

#include "tools/artwork/panel/Finishes.h"

namespace artwork
{
namespace
{
// Sizes and heights as shares of the skirt's radius.
constexpr float gripRadius = 0.76f;
constexpr float crownRadius = 0.52f;
constexpr float inlayRadius = 0.38f;
constexpr float skirtHeight = 0.17f;
constexpr float gripHeight = 0.5f;
constexpr float fluteDepth = 0.075f;
constexpr float flutes = 10;

Relief::Profile skirtProfile (float radius)
{
    // The constants cancel, so with both terms at full the height is skirtHeight times the radius:
    // 11.05 for a radius of 65. The slope rises only while that product is above 4.
    return [=] (float inset)
    { return 1 + 3 * roundOver (inset / 3) + (skirtHeight * radius - 4) * saturate (inset / (0.36f * radius)); };
}

/** Round scallops between narrow lands; the pointer runs down a land. */
Shape gripOutline (const KnobSeat& seat, float angle)
{
    return { circle (seat.centre, gripRadius * seat.radius).bounds, [=] (Vec2 p)
             {
                 const auto offset = p - seat.centre;
                 // One flute spans 2 units here, from -1 to 1 with its deepest point at 0. The
                 // added 1 puts the pointer's angle on the edge between two flutes, which is a
                 // land. The number of flutes must be whole, or the outline would break where the
                 // angle wraps.
                 const auto acrossFlute = std::remainder ((offset.angle() - angle) * flutes / pi + 1, 2.0f);
                 const auto hollow = 1 - square (acrossFlute / 0.78f);
                 // A smooth form of max (hollow, 0), which rounds the edges of the lands. It stays
                 // above zero, so the outline never leaves the circle that gives the bounds. It is
                 // about 1.007 in the middle of a flute and 0.011 on a land.
                 const auto softened = (hollow + std::sqrt (square (hollow) + 0.03f)) / 2;
                 return offset.length() - seat.radius * (gripRadius - fluteDepth * softened);
             } };
}

Picture drawKnobAt (const KnobSeat& seat, float angle)
{
    const auto radius = seat.radius;
    const auto top = gripHeight * radius;
    Relief knob (seat.area);

    knob.mould (circle (seat.centre, radius), skirtProfile (radius), material::bakelite);
    knob.mould (gripOutline (seat, angle), rounded (top - 0.17f * radius, top, 0.17f * radius), material::bakelite);
    knob.mould (circle (seat.centre, crownRadius * radius), rounded (top, top + 0.035f * radius, 0.13f * radius),
                material::bakelite);

    // For a radius of 65 the pointer is 3.875 wide and ends at 61.125, one width short of the
    // skirt's edge.
    const auto pointerWidth = 1.6f + 0.035f * radius;
    const auto pointer = line (seat.centre + polar (angle, (inlayRadius + 0.09f) * radius),
                               seat.centre + polar (angle, radius - pointerWidth), pointerWidth);

    // The paint glows a little, so that the pointer is as plain in the grip's shadow as in the light.
    knob.work (pointer,
               [] (Relief::Surface& surface, Vec2, float) {
                   surface.material = { paint::cream * 0.62f, 0.8f, 0, paint::cream * 0.34f };
               });

    const auto inlay = circle (seat.centre, inlayRadius * radius);
    const auto inlayHeight = top + 0.035f * radius;
    // The dark disc is 0.9 wider than the nickel one laid over it, which leaves a thin gap around
    // the inlay.
    knob.mould (grown (inlay, 0.9f), flat (inlayHeight - 0.6f), material::cavity);
    knob.mould (inlay, rounded (inlayHeight - 0.4f, inlayHeight + 1.2f, 2.2f), material::nickel);
    knob.mould (grown (inlay, -2), flat (inlayHeight + 1.2f), spun (seat.centre, material::satinNickel.colour));

    return knob.render (Relief::Ground::staysClear);
}
} // namespace

// The area is declared first in the class and so is set before the centre, which is computed from
// it. The picture's height decides the size: shorter than that of the bias knob means 49,
// otherwise 65.
KnobSeat::KnobSeat (const layout::surface::Knob& knob)
    : area { knob.box.x, knob.box.y, knob.box.w, knob.pictureHeight },
      centre (toRect (area).centre),
      radius (knob.pictureHeight < layout::surface::bias.pictureHeight ? 49.0f : 65.0f)
{
}

float knobAngle (float position)
{
    // The travel covers 288 degrees, with 2 pi at its middle. Angles run on past 2 pi instead of
    // wrapping, so a later position always has the larger angle.
    return mix (1.2f * pi, 2.8f * pi, position);
}

void addKnobShadow (Relief& panel, const KnobSeat& seat)
{
    const auto top = gripHeight * seat.radius;

    // The skirt and the taller grip cast separately. For a radius of 65 the grip counts as 45.5
    // high, against 32.5 in the knob's own relief.
    panel.addShadowOf (circle (seat.centre, seat.radius - 0.5f), flat (10));
    panel.addShadowOf (circle (seat.centre, gripRadius * seat.radius), flat (1.4f * top));
}

Strip drawKnob (const KnobSeat& seat)
{
    return makeSweep (layout::frames::knob, [&] (float position) { return drawKnobAt (seat, knobAngle (position)); });
}
} // namespace artwork
