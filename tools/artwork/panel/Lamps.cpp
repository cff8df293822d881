/*
 * Draws the jewel lamps and the fixed parts of the panel beneath them. A mount with its caption
 * belongs to the background, and a lamp is a strip of a dark and a lit frame laid over it, both
 * placed by the same area functions or layout boxes. The last limit lamp is kept apart: its mount
 * goes into an overlay of its own instead of the panel. A lamp is a nickel ring around a faceted
 * jewel, whose light comes from the glow of its material and, when lit, from a halo added to the
 * finished picture.
 */
#include "tools/artwork/panel/Lamps.h"

#include "tools/artwork/panel/Finishes.h"
#include "tools/artwork/render/Noise.h"

#include <string>

namespace artwork
{
namespace
{
constexpr float smallRadius = 16;
constexpr float largeRadius = 27;

// The light that each glass lets through. The weaker channels turn the hottest spots yellow and then white.
constexpr Colour ruby { 1.0f, 0.035f, 0.015f };
constexpr Colour emerald { 0.07f, 0.85f, 0.16f };
constexpr Colour topaz { 1.0f, 0.30f, 0.025f };

/** A cut dome: each facet is a plane that touches the same sphere. */
class Jewel
{
public:
    struct Facet
    {
        float height;
        Vec2 middle;
        int index;
    };

    // Facet 0 is the flat top. Around it lie one ring tilted by 21 degrees and a second with twice
    // as many facets tilted by 42, so 6 gives 1 + 6 + 12 = 19 facets.
    explicit Jewel (int facetsInRing)
    {
        normals.push_back ({ 0, 0, 1 });

        for (const auto ring : { 1, 2 })
        {
            const auto tilt = radians (21.0f * static_cast<float> (ring));

            for (int i = 0; i < facetsInRing * ring; ++i)
            {
                // The quarter step turns the rings off the light's axis: with 6 facets, the first
                // one lies 15 degrees past the light's angle.
                const auto turn = (static_cast<float> (i) + 0.25f) / static_cast<float> (facetsInRing * ring);
                const auto lean = polar (2 * pi * turn + studio::lightAngle, std::sin (tilt));
                normals.push_back ({ lean.x, lean.y, std::cos (tilt) });
            }
        }
    }

    /** `p` and the result are in units of the jewel's radius; the height is 0 at the top. */
    Facet facetAt (Vec2 p) const
    {
        constexpr auto sphere = 1.25f;
        Facet lowest { sphere, {}, 0 };

        for (size_t i = 0; i < normals.size(); ++i)
        {
            const Vec2 lean { normals[i].x, normals[i].y };

            // The dome is what lies under all the planes, so the lowest plane at a point is the
            // visible facet. At the middle the flat top gives 0 and the first ring 0.089, so the
            // top wins. They meet about 0.23 from the middle in the direction of a first-ring
            // facet.
            if (const auto height = (sphere - lean.dot (p)) / normals[i].z - sphere; height < lowest.height)
                lowest = { height, lean * sphere, static_cast<int> (i) };
        }

        return lowest;
    }

private:
    std::vector<Vec3> normals;
};

void addJewel (Relief& relief, Vec2 centre, float radius, Colour glass, bool lit)
{
    // The radius here is that of the jewel, not of the whole lamp. A small lamp gives 0.74 * 16 =
    // 11.84 and so 6, a large one 19.98 and so 8.
    const Jewel jewel (radius < smallRadius ? 6 : 8);

    relief.work (
        circle (centre, radius),
        [&] (Relief::Surface& surface, Vec2 p, float)
        {
            const auto place = (p - centre) * (1 / radius);
            const auto facet = jewel.facetAt (place);
            // Taken from the facet's index and not from the place, so that a facet has one
            // brightness all over and its edges show.
            const auto sparkle = 1 + 0.45f * scatter (facet.index);

            // Lit, every facet shows the filament anew. Dark, the studio's light gathers on the far side.
            const auto filament = bell ((place - facet.middle * 0.85f).length(), 0.2f);
            const auto lamp = sparkle * (0.3f + (2.2f + 5 * filament) * bell (place.length(), 0.62f))
                              + 9 * bell (place.length(), 0.27f);
            const auto caustic = bell ((facet.middle + polar (studio::lightAngle, 0.6f)).length(), 0.55f);

            // Facet heights run from 0 down to about -0.47 at the edge, so the 0.5 keeps the whole
            // jewel above a height of 4.
            surface = { 4 + radius * (0.5f + facet.height),
                        { glass * (0.022f * sparkle), 0.1f, 0, glass * (lit ? lamp : 0.075f * caustic * sparkle) } };
        });
}

Picture drawLamp (layout::Box area, float radius, Colour glass, bool lit)
{
    const auto centre = toRect (area).centre;
    const auto jewelRadius = 0.74f * radius;
    const auto ring = radius - jewelRadius;
    Relief relief (area);

    // The outer half of the ring rises and the inner half slopes back down towards the jewel.
    relief.mould (circle (centre, radius), rounded (1.5f, 1.5f + 0.55f * ring, ring / 2), material::nickel);
    relief.mould (circle (centre, jewelRadius + ring / 2),
                  chamfered (1.5f + 0.55f * ring, 1.5f + 0.25f * ring, ring / 2), material::nickel);
    relief.mould (circle (centre, jewelRadius + 0.6f), flat (2), material::cavity);
    addJewel (relief, centre, jewelRadius, glass, lit);

    auto picture = relief.render();

    if (lit)
        picture.addHalo (circle (centre, jewelRadius), glass, 0.5f, 22);

    // Comes after the halo, so that the halo too fades out at the edges of the picture.
    picture.featherEdges (5);
    return picture;
}

Strip drawLampStrip (layout::Box area, float radius, Colour glass)
{
    return makeStrip (2, [&] (int frame) { return drawLamp (area, radius, glass, frame == 1); });
}

/** The mount is smaller than its lamp, which hides it wherever the window's rounding puts the lamp. */
void addMount (Relief& panel, layout::Box area, float radius, std::string_view caption, const TextStyle& style)
{
    const auto centre = toRect (area).centre;

    panel.mould (circle (centre, radius - 2), flat (0.5f), material::satinNickel);
    // Text is placed by its middle. Half the height of its capitals is added so that their feet
    // stay 5 clear of the lamp, whatever the style.
    panel.engrave (text (caption, centre - Vec2 { 0, radius + 5 + style.capHeight / 2 }, style), paint::cream);
}

layout::Box limitLampArea (size_t index)
{
    return within (layout::window.limitLamps, layout::lamps::lamp[index]);
}

layout::Box calLampArea (size_t index)
{
    return within (layout::window.vuMeter, layout::vu::calLamp[index]);
}

void addLimitMount (Relief& panel, size_t index)
{
    // In the order of layout::lamps::lamp, with the L-R lamp last. The index is not checked, so a
    // further lamp needs a further caption.
    constexpr std::array captions { "WARN", "-100", "125", "L-R" };
    addMount (panel, limitLampArea (index), smallRadius, captions[index], lettering::legend);
}

constexpr size_t stereoLamp = layout::lamps::lamp.size() - 1;
} // namespace

void addLampMounts (Relief& panel)
{
    // Stops before the L-R lamp, which drawStereoOverlay mounts.
    for (size_t i = 0; i < stereoLamp; ++i)
        addLimitMount (panel, i);

    // The caption is a view of a temporary string that ends with this statement, so addMount must
    // not keep it. Levels are rounded to whole numbers: -17.6 would read -18.
    for (size_t i = 0; i < layout::vu::calLamp.size(); ++i)
        addMount (panel, calLampArea (i), smallRadius, std::to_string (std::lround (layout::vu::calDbfs[i])),
                  lettering::legend);

    panel.engrave (text ("CAL", toRect (calLampArea (0)).centre - Vec2 { 48, 0 }, lettering::caption), paint::cream);
    addMount (panel, layout::surface::power, largeRadius, "POWER", lettering::legend);
    addMount (panel, layout::surface::match, largeRadius, "MATCH", lettering::legend);
}

Strip drawStereoOverlay()
{
    Relief overlay (layout::surface::stereoOverlay);
    addLimitMount (overlay, stereoLamp);
    return { overlay.render (Relief::Ground::staysClear) };
}

Strip drawLimitLamp()
{
    return drawLampStrip (limitLampArea (0), smallRadius, ruby);
}

Strip drawCalLamp()
{
    return drawLampStrip (calLampArea (0), smallRadius, emerald);
}

Strip drawPowerLamp()
{
    return drawLampStrip (layout::surface::power, largeRadius, topaz);
}

Strip drawMatchLamp()
{
    return drawLampStrip (layout::surface::match, largeRadius, emerald);
}
} // namespace artwork
