#pragma once

#include "tools/artwork/render/Colour.h"

// The room in which the panel is photographed: one soft box at the upper left, a weak warm lamp at the lower right.
namespace artwork
{
struct Material
{
    Colour colour;

    /** 0 for a mirror, 1 for chalk. */
    float roughness = 0.5f;

    /** 1 for bare metal, whose colour tints its reflections. */
    float metal = 0;

    /** Light of its own, which no shadow dims. */
    Colour glow {};
};

Material mix (const Material& a, const Material& b, float t);

/** How much of each source reaches a point, 0 to 1. */
struct Exposure
{
    float softBox = 1, room = 1;
};

namespace studio
{
/** Where the soft box stands, seen from above the panel, and how far it spreads to either side. */
inline constexpr float lightAngle = radians (-33.0f);
inline constexpr float lightSpread = radians (24.0f);

/** The share of the soft box that shows above a horizon of this slope. */
float softBoxAbove (float slope);

/** What the camera records of a surface. Lying flat in full light, a matt one shows its own colour. */
Colour shade (const Material& material, Vec3 normal, Exposure exposure);

/** The opacity of the black that darkens a flat surface as this exposure would. */
float shadowOpacity (Exposure exposure);
} // namespace studio
} // namespace artwork
