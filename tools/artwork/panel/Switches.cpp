/*
 * Models a lit push key and a thumbwheel as reliefs and renders them into strips of frames. Both
 * drawing functions take the same path: they shape the parts in a Relief that covers the control's
 * box, add the lettering, render the relief to a Picture and feather its edges. The public
 * functions pass them to makeStrip(), which supplies the frame number: the key reads it as off or
 * on, the wheel as an offset from the lowest threshold.
 */
#include "tools/artwork/panel/Switches.h"

#include "tools/artwork/panel/Fittings.h"
#include "tools/artwork/render/Noise.h"

#include <string>

namespace artwork
{
namespace
{
Picture drawRotator (bool on)
{
    constexpr auto area = layout::window.rotator;
    constexpr Rect key { toRect (area).centre - Vec2 { 0, 8 }, { 70, 18 } };
    constexpr Colour glass { 0.16f, 0.78f, 0.25f };
    const auto lens = roundedRect (key, 5);
    const auto legend = text ("ROTATOR", key.centre, { Face::bold, 16, 2.4f });
    Relief relief (area);

    relief.mould (grown (lens, 7), rounded (1, 4.5f, 4), material::bakelite);
    addBead (relief, grown (lens, 2.6f), 3, 4.5f);
    relief.mould (grown (lens, 1.1f), flat (2), material::cavity);
    relief.work (
        lens,
        [&] (Relief::Surface& surface, Vec2 p, float inset)
        {
            const auto place = key.relative (p);
            // Taking abs() of x folds the key in half, so one bell makes two glows, each 0.36 of
            // the half width from the middle.
            const auto bulbs = bell (Vec2 { 1.5f * (std::abs (place.x) - 0.36f), 0.7f * place.y }.length(), 0.9f);
            const auto frost = 1 + 0.05f * noise (p * 0.9f);
            const auto lamp = glass * (0.2f + 0.75f * bulbs) + Colour { 0.2f, 0.12f, 0.1f } * square (bulbs);

            // The lit key stands 2 lower than the unlit one, as if held down: 5.5 against 7.5 in
            // the middle, where the rounded edge has reached its full 2.5.
            surface = { (on ? 3.0f : 5.0f) + 2.5f * roundOver (inset / 4) - 1.6f * square (place.y),
                        { rgb (0x16301f) * frost, 0.2f, 0, on ? lamp * frost : Colour {} } };
        });
    relief.engrave (legend, on ? rgb (0x07200e) : rgb (0xc6cdb9));

    auto picture = relief.render();

    if (on)
        picture.addHalo (grown (lens, 1), glass, 0.26f, 20);

    picture.featherEdges (5);
    return picture;
}

Picture drawWheel (int number)
{
    // The window keeps to the left of its frame, whose right half lies over the first lamp.
    constexpr auto area = within (layout::window.limitLamps, layout::lamps::wheel);
    constexpr Rect window { toRect (area).topLeft() + Vec2 { 20.5f, 19.5f }, { 17.5f, 16.5f } };
    constexpr float drumRadius = 21;
    constexpr float rimWidth = 8;
    const auto opening = roundedRect (window, 2);
    Relief relief (area);

    relief.work (opening,
                 [&] (Relief::Surface& surface, Vec2 p, float)
                 {
                     // Turns a height in the window into an angle on the drum. The window's edge,
                     // at 16.5 / 21, lies about 52 degrees round; the clamp keeps asin() from
                     // giving NaN beyond the radius.
                     const auto turn = std::asin (std::clamp ((p.y - window.centre.y) / drumRadius, -1.0f, 1.0f));
                     const auto drum = 0.6f * drumRadius * (std::cos (turn) - 1) + 4;
                     // Each number adds 2 radians, about a third of a tooth, so the rim moves from
                     // frame to frame.
                     const auto teeth = 0.55f * std::sin (28 * turn + 2 * static_cast<float> (number));

                     if (p.x < window.topLeft().x + rimWidth)
                         surface = { drum + 1 + teeth, material::satinNickel };
                     else
                         surface = { drum, { rgb (0xe9dfc2) * square (std::cos (turn)), 0.6f } };
                 });
    relief.print (
        text (std::to_string (number), window.centre + Vec2 { rimWidth / 2 - 0.3f, 0 }, { Face::condensed, 16 }),
        ink::black);
    addBead (relief, grown (opening, 1), 3.2f, 1.5f);

    auto picture = relief.render();
    picture.featherEdges (1);
    return picture;
}
} // namespace

Strip drawRotatorKey()
{
    return makeStrip (2, [] (int frame) { return drawRotator (frame == 1); });
}

Strip drawThresholdWheel()
{
    return makeStrip (layout::frames::wheel,
                      [] (int frame) { return drawWheel (layout::lamps::lowestThreshold + frame); });
}
} // namespace artwork
