/*
 * Works out how much light reaches a point of a height grid from the soft box and from the room.
 * The constructor prepares a set of rays for each sample position within a pixel, as lists of grid
 * offsets; exposureAt() picks the set that belongs to its position and turns the steepest slope
 * along each ray into light. The rays are fixed after construction, so a query costs lookups and
 * no trigonometry for the directions.
 */
#include "tools/artwork/render/Horizon.h"

namespace artwork
{
namespace
{
constexpr int softBoxRays = 2;
constexpr int roomRays = 4;
constexpr float shadowReach = 72;
constexpr float occlusionReach = 44;
} // namespace

// `rows` reads the size of `heights`, not of the moved argument, so `heights` must stay declared
// before it.
Horizon::Horizon (std::vector<float> gridHeights, int gridWidth, int samplesPerPixel)
    : heights (std::move (gridHeights)),
      columns (gridWidth),
      rows (static_cast<int> (heights.size()) / gridWidth),
      density (samplesPerPixel)
{
    const auto samples = density * density;

    for (int sample = 0; sample < samples; ++sample)
    {
        const auto turn = (static_cast<float> (sample) + 0.5f) / static_cast<float> (samples);
        const auto phase = [&] (int ray)
        { return std::fmod (static_cast<float> (ray * samples + sample) * std::numbers::phi_v<float>, 1.0f); };

        auto& rays = raysOfSample.emplace_back();

        for (int i = 0; i < softBoxRays; ++i)
        {
            // Spreads the rays evenly over the soft box. With 4 samples, sample 0 looks at -0.875
            // and 0.125 of the spread, sample 1 at -0.625 and 0.375.
            const auto side = 2 * (static_cast<float> (i) + turn) / softBoxRays - 1;
            const auto angle = studio::lightAngle + side * studio::lightSpread;
            rays.towardsSoftBox.push_back (makeRay (angle, shadowReach, 1.3f, phase (i)));
        }

        for (int i = 0; i < roomRays; ++i)
        {
            const auto angle = 2 * pi * (static_cast<float> (i) + turn) / roomRays;
            rays.allRound.push_back (makeRay (angle, occlusionReach, 1.7f, phase (i)));
        }
    }
}

Horizon::Ray Horizon::makeRay (float angle, float reach, float growth, float phase) const
{
    const auto scale = static_cast<float> (density);
    Ray ray;

    // Steps grow by a factor, so near edges are sampled finely and far ones cheaply. Starting at
    // 1.5 or more keeps a rounded offset from being zero, and so its inverse finite.
    for (auto distance = 1.5f * std::pow (growth, phase); distance < reach * scale; distance *= growth)
    {
        const auto exact = polar (angle, distance);
        const Vec2 offset { std::round (exact.x), std::round (exact.y) };
        ray.push_back ({ static_cast<int> (offset.x), static_cast<int> (offset.y), scale / offset.length() });
    }

    return ray;
}

float Horizon::steepestSlope (const Ray& ray, int x, int y, float height) const
{
    // Starting from 0 means that lower ground never counts. Offsets beyond the grid read its
    // nearest edge.
    auto slope = 0.0f;

    for (const auto& step : ray)
    {
        const auto index = std::clamp (y + step.y, 0, rows - 1) * columns + std::clamp (x + step.x, 0, columns - 1);
        slope = std::max (slope, (heights[index] - height) * step.inverseDistance);
    }

    return slope;
}

Exposure Horizon::exposureAt (int x, int y, float height) const
{
    const auto& rays = raysOfSample[y % density * density + x % density];
    Exposure exposure { 0, 0 };

    for (const auto& ray : rays.towardsSoftBox)
        exposure.softBox += studio::softBoxAbove (steepestSlope (ray, x, y, height)) / softBoxRays;

    for (const auto& ray : rays.allRound)
        exposure.room += 1 / (1 + 2 * square (steepestSlope (ray, x, y, height))) / roomRays;

    // Corners that the room cannot reach get less of the soft box's scattered light as well.
    exposure.softBox *= 0.55f + 0.45f * exposure.room;
    return exposure;
}
} // namespace artwork
