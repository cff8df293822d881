#pragma once

#include "tools/artwork/render/Studio.h"

#include <vector>

namespace artwork
{
/** Finds shadows in a grid of heights by looking along it for the steepest horizon. Each of a pixel's samples looks
    in directions of its own, so that a few rays a sample make a smooth shadow without noise. */
class Horizon
{
public:
    /** `gridHeights` is in pixels, row by row, with `samplesPerPixel` samples along each side of a pixel. */
    Horizon (std::vector<float> gridHeights, int gridWidth, int samplesPerPixel);

    Exposure exposureAt (int x, int y, float height) const;

private:
    struct Step
    {
        int x, y;
        float inverseDistance;
    };

    using Ray = std::vector<Step>;

    struct Rays
    {
        std::vector<Ray> towardsSoftBox, allRound;
    };

    Ray makeRay (float angle, float reach, float growth, float phase) const;
    float steepestSlope (const Ray& ray, int x, int y, float height) const;

    std::vector<float> heights;
    int columns, rows, density;
    std::vector<Rays> raysOfSample;
};
} // namespace artwork
