#pragma once

#include "tools/artwork/render/Maths.h"

#include <cstdint>

namespace artwork
{
/** Red, green and blue as amounts of light; a lamp may exceed 1. */
using Colour = Vec3;

inline constexpr float displayGamma = 2.2f;

constexpr Colour grey (float level)
{
    return { level, level, level };
}

/** The colour that a screen shows for 0xRRGGBB. */
inline Colour rgb (std::uint32_t code)
{
    const auto channel = [code] (int shift)
    { return std::pow (static_cast<float> ((code >> shift) & 0xff) / 255, displayGamma); };

    return { channel (16), channel (8), channel (0) };
}

/** The screen's values, 0 to 1, for a colour. */
inline Vec3 encoded (Colour colour)
{
    const auto channel = [] (float light) { return std::pow (saturate (light), 1 / displayGamma); };
    return { channel (colour.x), channel (colour.y), channel (colour.z) };
}
} // namespace artwork
