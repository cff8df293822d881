/*
 * Makes the surfaces that the panel's parts are covered with. brushed and spun return a finish
 * that computes the material at a point, for the caller to mould with; enamel and crackle work a
 * sheet directly, because their texture changes height as well as colour.
 */
#include "tools/artwork/panel/Finishes.h"

#include "tools/artwork/render/Noise.h"

namespace artwork
{
Relief::Finish brushed (Colour metal)
{
    return [=] (Vec2 p)
    {
        // Noise that changes slowly along x and quickly along y draws out into streaks from side
        // to side.
        const auto grain = 0.09f * noise ({ p.x / 70, p.y * 1.7f }) + 0.05f * noise ({ p.x / 9, p.y * 2.3f });
        const auto sheen = 0.26f * noise ({ (p.x + 0.35f * p.y) / 95, 0 });
        return Material { metal * (1 + grain + sheen), 0.45f, 1 };
    };
}

Relief::Finish spun (Vec2 centre, Colour metal)
{
    return [=] (Vec2 p)
    {
        const auto offset = p - centre;
        // The sine is zero both towards the light and directly away from it, which gives the sheen
        // its two opposite wings.
        const auto offLight = std::sin (offset.angle() - studio::lightAngle);
        const auto sheen = 0.36f + 1.25f * bell (offLight, 0.3f) + 0.5f * bell (offLight, 0.75f)
                           + 0.22f * bell (std::cos (offset.angle() - studio::lightAngle + 0.2f), 0.25f);
        const auto rings = 1 + 0.13f * noise ({ offset.length() * 1.5f, 0 });
        return Material { metal * (sheen * rings), 0.5f, 1 };
    };
}

void enamel (Relief& relief, const Shape& sheet, const Relief::Profile& profile, Colour colour)
{
    relief.work (sheet,
                 [&] (Relief::Surface& surface, Vec2 p, float inset)
                 {
                     const auto peel = 0.075f * clouds (p * 0.33f) + 0.9f * noise (p * 0.009f);
                     const auto stain = 0.085f * clouds (p * 0.011f) + 0.02f * noise ({ p.x * 0.16f, p.y * 0.008f });
                     // Dirt is strongest at the edge, 0.28, and gone 60 px in.
                     const auto grime = 0.28f * smoothStep (60, 0, inset);
                     // The last term is smallest 2 px from the edge, so chips gather there and
                     // grow rare further in.
                     const auto wear = clouds (p * 0.2f) + 0.6f * noise (p * 0.021f) - 0.3f * std::abs (inset - 2);
                     const auto chip = smoothStep (0.5f, 0.62f, wear);

                     // A chip lies 0.15 lower than the paint and shows bare metal.
                     surface.height = profile (inset) + peel - 0.15f * chip;
                     surface.material = mix (Material { colour * (1 + stain - grime), 0.36f },
                                             Material { { 0.17f, 0.17f, 0.16f }, 0.45f, 1 }, chip);
                 });
}

void crackle (Relief& relief, const Shape& sheet, const Relief::Profile& profile, Colour colour)
{
    relief.work (
        sheet,
        [&] (Relief::Surface& surface, Vec2 p, float inset)
        {
            // Highest where the clouds cross zero, which happens along thin winding lines: these
            // become the wrinkles, and the paint between them sinks.
            const auto ridge = 1 - std::abs (clouds (p * 0.3f));
            surface = { profile (inset) + 0.42f * (ridge - 1), { colour * (1 + 0.08f * clouds (p * 0.014f)), 0.42f } };
        });
}
} // namespace artwork
