/*
 * Supplies the small parts shared by the panel's sections: screws, beads, meter cases and needles.
 * An instrument is built up in layers: addMeterCase makes the frame and the lit face, the caller
 * prints on it, addMovementCover hides the pivot and addGlass alters what is already there.
 * drawNeedle stands apart: it paints a flat picture, cut off at the cover's radius so that the
 * needle seems to come from under it.
 */
#include "tools/artwork/panel/Fittings.h"

#include "tools/artwork/render/Noise.h"

namespace artwork
{
namespace
{
constexpr float faceHeight = 1;
constexpr float faceCorner = 7;
constexpr float caseWidth = 14;

Material ivory (Rect face, Vec2 p)
{
    const auto place = face.relative (p);
    const auto lamp = bell (Vec2 { 0.72f * place.x, 0.62f * (place.y - 0.55f) }.length(), 0.85f);
    const auto age = 1 + 0.03f * clouds (p * 0.05f) + 0.015f * noise (p * 0.9f);
    // Negating the distance gives the depth inside the face, so the paper goes from dark at the
    // edge to light 42 px in.
    const auto paper = mix (rgb (0xa89a7e), rgb (0xc6bda6), smoothStep (0, 42, -face.distance (p)));

    return { paper * age, 1, 0, mix (Colour { 0.05f, 0.03f, 0.012f }, Colour { 0.56f, 0.39f, 0.19f }, lamp) * age };
}
} // namespace

void addScrew (Relief& relief, Vec2 centre, float radius, float height)
{
    // Derived from the position, so a screw keeps its slot angle and tarnish from run to run while
    // its neighbours differ.
    const auto chance = scatter (static_cast<int> (centre.x), static_cast<int> (centre.y));
    const auto slot = polar (pi * chance, radius);
    const auto head = circle (centre, radius);

    // A dark ring 1.1 px wide, set 0.6 below the base, separates the head from the sheet.
    relief.mould (grown (head, 1.1f), flat (height - 0.6f), material::cavity);
    // A dome: nothing is added at the edge and 0.42 of the radius at the centre, so a radius of 10
    // rises by 4.2.
    relief.mould (
        head, [=] (float inset) { return height + 0.42f * radius * (1 - square (1 - inset / radius)); },
        [=] (Vec2 p)
        {
            const auto tarnish = 0.72f + 0.1f * chance + 0.16f * clouds (p * 0.45f);
            return Material { material::nickel.colour * tarnish, 0.27f, 1 };
        });
    // Cut last, as it replaces part of the dome. The intersection stops the slot's ends from
    // running past the head.
    relief.mould (intersection (head, line (centre - slot, centre + slot, 0.28f * radius)), flat (height),
                  Material { grey (0.015f), 0.9f });
}

void addScrews (Relief& relief, Rect corners, float radius, float height)
{
    for (const auto x : { corners.topLeft().x, corners.bottomRight().x })
        for (const auto y : { corners.topLeft().y, corners.bottomRight().y })
            addScrew (relief, { x, y }, radius, height);
}

void addBead (Relief& relief, const Shape& path, float width, float base)
{
    // Height follows width: a bead 4 px wide rises 1.68 above its base.
    relief.mould (outline (path, width), rounded (base, base + 0.42f * width, width / 2),
                  [] (Vec2 p)
                  {
                      auto metal = material::nickel;
                      metal.colour = metal.colour * (0.85f + 0.2f * noise (p * 0.012f) + 0.06f * clouds (p * 0.2f));
                      return metal;
                  });
}

void addMeterCase (Relief& relief, Rect face)
{
    const auto window = roundedRect (face, faceCorner);

    relief.mould (
        grown (window, caseWidth),
        [] (float inset) { return 8 + 8 * roundOver (inset / 7) - 3 * smoothStep (7, caseWidth, inset); },
        material::bakelite);
    // Replaces the middle of the frame with the face, which lies far below the rim; the bead then
    // covers the seam.
    relief.mould (window, flat (faceHeight), [=] (Vec2 p) { return ivory (face, p); });
    addBead (relief, grown (window, 1.2f), 3, 13.5f);
}

void addMovementCover (Relief& relief, Rect face, Vec2 pivot, float radius)
{
    const auto disc = circle (pivot, radius);

    // Clipped to the face, since the disc may reach beyond it. The profile uses the distance to
    // the disc and not the inset, so the cover rounds off along its arc but stays level where the
    // face cuts it.
    relief.work (
        intersection (roundedRect (face, faceCorner), disc),
        [&] (Relief::Surface& surface, Vec2 p, float) {
            surface = { rounded (faceHeight + 1, faceHeight + 5, 5) (-disc.distance (p)), material::satinBlack };
        });
}

void addGlass (Relief& relief, Rect face)
{
    relief.work (roundedRect (face, faceCorner),
                 [=] (Relief::Surface& surface, Vec2 p, float inset)
                 {
                     // The soft box shows in the upper left, with an edge that the bulge of the glass bends.
                     const auto place = face.relative (p);
                     // Negative on the reflecting side and positive elsewhere. At the middle of
                     // the face it is 0.12, so the reflection stays clear of it.
                     const auto edge = place.y + 0.12f + 0.42f * place.x - 0.11f * square (place.x);
                     const auto softBox = smoothStep (0.015f, -0.015f, edge) * (0.35f + 0.65f * saturate (-edge));

                     auto& behind = surface.material;
                     behind.colour = behind.colour * (1 - 0.07f * smoothStep (-0.015f, 0.015f, edge));
                     // The face's light drops to 0.45 at the rim and is whole again 12 px in; the
                     // reflection is added on top, undimmed.
                     behind.glow = behind.glow * (0.45f + 0.55f * smoothStep (0, 12, inset))
                                   + Colour { 0.014f, 0.018f, 0.024f } * softBox;
                 });
}

Picture drawNeedle (layout::Box area, const Needle& needle, float angle)
{
    // Starts 2 px under the cover, so that the cut against `uncovered` forms the visible end.
    const auto blade = spoke (needle.pivot, angle, needle.coverRadius - 2, needle.length, 3.9f, 1.9f);
    const auto reach = needle.length + 12;
    // An eighth of a turn to either side and 12 px beyond the tip: wide enough that only the
    // cover's edge cuts the blade.
    const auto uncovered = arc (needle.pivot, needle.coverRadius, reach, angle - pi / 4, angle + pi / 4);
    const auto shadow = moved (blade, polar (studio::lightAngle, -5.0f));
    Picture picture (area);

    picture.fill (
        shadow,
        [&] (Vec2 p) {
            // The shadow fades in over the first 6 px from the edge of the uncovered area.
            return Picture::Paint { rgb (0x2a1a08), 0.26f * smoothStep (0, -6, uncovered.distance (p)) };
        },
        4);
    // Feathering comes before the blade is filled, so it softens the shadow at the picture's
    // border and leaves the blade sharp.
    picture.featherEdges (2);
    picture.fill (intersection (blade, uncovered), needle.colour);
    return picture;
}
} // namespace artwork
