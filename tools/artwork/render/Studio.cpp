/*
 * Lights one point of a surface, seen from straight above. The normal yields a diffuse part and a
 * mirrored ray, which is looked up in two lamps and a simple room; the material then decides how
 * these combine. Exposure scales each source separately, so a shadow from the soft box still
 * leaves the room's light. The lamps are built on first use and constant afterwards, so threads
 * can share them.
 */
#include "tools/artwork/render/Studio.h"

namespace artwork
{
Material mix (const Material& a, const Material& b, float t)
{
    return { mix (a.colour, b.colour, t), mix (a.roughness, b.roughness, t), mix (a.metal, b.metal, t),
             mix (a.glow, b.glow, t) };
}

namespace studio
{
namespace
{
constexpr Colour softBoxLight { 0.72f, 0.69f, 0.65f };
// Both lights add up to 1 in each channel, which shade and shadowOpacity rely on for full light.
constexpr Colour roomLight = grey (1) - softBoxLight;

/** A rectangular source, as a curved mirror shows it. */
class Lamp
{
public:
    Lamp (float angle, float elevation, Vec2 halfSize, Colour lampColour) : face { {}, halfSize }, colour (lampColour)
    {
        // Three unit vectors at right angles: towards the lamp, up its face and across it.
        const auto towards = polar (angle);
        direction = { towards.x * std::cos (elevation), towards.y * std::cos (elevation), std::sin (elevation) };
        upwards = { -towards.x * std::sin (elevation), -towards.y * std::sin (elevation), std::cos (elevation) };
        sideways = { -towards.y, towards.x, 0 };
    }

    Vec3 getDirection() const { return direction; }

    Colour reflection (Vec3 ray, float roughness) const
    {
        const auto offFace = face.distance ({ ray.dot (sideways), ray.dot (upwards) });
        const auto blur = 0.012f + 0.36f * roughness;
        // The face's edge shows at half strength, and the blur widens with roughness. The first
        // factor hides the lamp from rays pointing away, which would otherwise land on the same
        // spot of its face.
        const auto seen = smoothStep (0, 0.5f, ray.dot (direction)) / (1 + std::exp (offFace / blur));
        // Rough surfaces spread the light and so dim it, down to an eighth at roughness 1.
        return colour * (seen / (1 + 7 * square (roughness)));
    }

private:
    Rect face;
    Colour colour;
    Vec3 direction, upwards, sideways;
};

const Lamp& softBox()
{
    static const Lamp lamp (lightAngle, radians (43.0f), { 0.42f, 0.2f }, { 9.0f, 9.0f, 9.0f });
    return lamp;
}

const Lamp& fillLamp()
{
    static const Lamp lamp (lightAngle + radians (172.0f), radians (16.0f), { 0.55f, 0.12f }, { 1.5f, 1.2f, 0.9f });
    return lamp;
}

/** A pale ceiling over a dark floor; rays that turn back meet the panel. */
Colour roomReflection (Vec3 ray, float roughness)
{
    const auto height = Vec2 { ray.x, ray.y }.dot (polar (lightAngle / 2));
    const auto walls = mix (Colour { 0.035f, 0.03f, 0.027f }, Colour { 0.62f, 0.68f, 0.74f },
                            smoothStep (-0.25f - roughness, 0.45f + roughness, height));

    return mix (Colour { 0.04f, 0.055f, 0.065f }, walls, smoothStep (-0.3f, 0.25f, ray.z));
}

/** Film's shoulder: highlights approach white instead of clipping. */
float compress (float light)
{
    constexpr auto knee = 0.65f;
    // Both branches meet at the knee with the same slope, so no band shows. A light of 1 gives
    // about 0.87.
    return light < knee ? light : 1 - (1 - knee) * std::exp ((knee - light) / (1 - knee));
}
} // namespace

float softBoxAbove (float slope)
{
    // Falling order again: the whole box shows up to a slope of 0.42, none of it from 1.55.
    return smoothStep (1.55f, 0.42f, slope);
}

Colour shade (const Material& material, Vec3 normal, Exposure exposure)
{
    const auto light = softBox().getDirection();
    // Dividing by light.z makes a flat surface get exactly 1 from the soft box, and the room's
    // factor is then 1 as well, so full light leaves its colour unchanged at this step.
    const auto diffuse = softBoxLight * (exposure.softBox * std::max (normal.dot (light), 0.0f) / light.z)
                         + roomLight * (exposure.room * (0.5f + 0.5f * normal.z - 0.2f * normal.y));

    // The view from above, reflected about the normal, which must have length 1. A flat surface
    // looks straight up; one tilted 45 degrees looks level across the panel.
    const auto ray = normal * (2 * normal.z) - Vec3 { 0, 0, 1 };
    const auto mirrored =
        softBox().reflection (ray, material.roughness) * exposure.softBox
        + fillLamp().reflection (ray, material.roughness) * exposure.room
        + roomReflection (ray, material.roughness) * (exposure.room * (0.6f + 0.4f * exposure.softBox));

    const auto grazing = square (square (1 - normal.z));
    // Head-on the gloss reflects 4.5 percent, rising to 54.5 at a grazing angle, and it vanishes
    // at roughness 1.
    const auto lacquer = (0.045f + 0.5f * grazing) * (1 - square (material.roughness));
    const auto painted = material.colour * diffuse + mirrored * lacquer;
    const auto bare = material.colour * mix (mirrored, diffuse, 0.5f * material.roughness);
    const auto total = mix (painted, bare, material.metal) + material.glow;

    return { compress (total.x), compress (total.y), compress (total.z) };
}

float shadowOpacity (Exposure exposure)
{
    // Full light encodes to 1 and gives no shadow, no light gives 1. One opacity cannot carry a
    // tint, so green stands for all three channels.
    return 1 - encoded (softBoxLight * exposure.softBox + roomLight * exposure.room).y;
}
} // namespace studio
} // namespace artwork
