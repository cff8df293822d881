/*
 * Hashes whole numbers into fixed values, blends the four hashes around a point into smooth noise,
 * and layers that noise into clouds.
 */
#include "tools/artwork/render/Noise.h"

#include <cstdint>

namespace artwork
{
float scatter (int a, int b)
{
    auto bits = static_cast<std::uint32_t> (a) * 0x9e3779b1u + static_cast<std::uint32_t> (b) * 0x85ebca77u + 1;
    bits = (bits ^ (bits >> 15)) * 0x2c1b3c6du;
    bits = (bits ^ (bits >> 12)) * 0x297a2d39u;
    // 24 bits remain, which a float holds exactly: 0 gives -1 and 0x800000 gives 0.
    return static_cast<float> ((bits ^ (bits >> 15)) >> 8) / 0x800000 - 1;
}

float noise (Vec2 p)
{
    const Vec2 cell { std::floor (p.x), std::floor (p.y) };
    const auto column = static_cast<int> (cell.x);
    const auto row = static_cast<int> (cell.y);
    const auto across = smoothStep (0, 1, p.x - cell.x);

    return mix (mix (scatter (column, row), scatter (column + 1, row), across),
                mix (scatter (column, row + 1), scatter (column + 1, row + 1), across),
                smoothStep (0, 1, p.y - cell.y));
}

float clouds (Vec2 p)
{
    auto sum = 0.0f;

    for (const auto weight : { 0.55f, 0.32f, 0.19f, 0.11f })
    {
        // Turning each layer hides the grid that it is built on.
        p = { 1.6f * p.x + 1.2f * p.y, 1.6f * p.y - 1.2f * p.x };
        // The turn also doubles p, so the halving leaves the first layer at full size and makes
        // each later one twice as fine.
        sum += weight * noise (p * 0.5f);
    }

    return sum;
}
} // namespace artwork
