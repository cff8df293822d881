/*
 * Copies a ring of sample pairs, measures its newest part and derives a display gain from the
 * peak. The order in update() matters: point() and firstValid() depend on the write index and the
 * count, and followPeak() reads the peak that measure() has just stored. Peak and RMS are new on
 * each call, while correlation and gain carry over.
 */
#include "editor/meters/ScopeAnalysis.h"

#include <algorithm>
#include <cmath>

void ScopeAnalysis::update (const SnapshotGetter& takeSnapshot, int count)
{
    validCount = std::clamp (count, 0, numPoints);
    writeIndex = takeSnapshot (values.data());

    // One infinity could make product / norm NaN, and the smoothed correlation would then stay NaN
    // on later calls.
    for (auto& value : values)
        value = std::isfinite (value) ? value : 0.0f;

    measure();
    followPeak();
}

void ScopeAnalysis::measure()
{
    constexpr float correlationSharePerTick = 0.3f;
    auto largest = 0.0f;
    auto midEnergy = 0.0, sideEnergy = 0.0, firstEnergy = 0.0, secondEnergy = 0.0, product = 0.0;

    for (auto order = firstValid(); order < numPoints; ++order)
    {
        const auto pair = point (order);
        const double a = pair.first, b = pair.second;

        largest = std::max (largest, std::max (std::abs (pair.first), std::abs (pair.second)));
        midEnergy += pair.mid() * pair.mid();
        sideEnergy += pair.side() * pair.side();
        firstEnergy += a * a;
        secondEnergy += b * b;
        product += a * b;
    }

    peak = largest;
    // With no valid points the sums are 0, and dividing by 1 gives 0 instead of NaN.
    midRms = static_cast<float> (std::sqrt (midEnergy / std::max (validCount, 1)));
    sideRms = static_cast<float> (std::sqrt (sideEnergy / std::max (validCount, 1)));

    // When either channel is silent the norm is 0 and the last correlation stays. Equal channels
    // give 1, so from 0 it goes to 0.3, then 0.51.
    if (const auto norm = std::sqrt (firstEnergy * secondEnergy); norm > 1.0e-9)
        correlation += (static_cast<float> (product / norm) - correlation) * correlationSharePerTick;
}

void ScopeAnalysis::followPeak()
{
    constexpr float quietestPeak = 0.001f, targetPeak = 0.8f;
    constexpr float lowestGain = 0.8f, highestGain = 40.0f;
    constexpr float shrinkingSharePerTick = 0.5f, growingSharePerTick = 0.03f;

    // Near silence the gain holds, so that noise is not blown up.
    if (peak <= quietestPeak)
        return;

    // The peak of a sine along the diagonal, over its length: close to the peak itself.
    const auto target =
        std::clamp (targetPeak / std::max (quietestPeak, peak * 0.70710677f * 1.4142f), lowestGain, highestGain);

    // A gain of 0 means no signal yet, so the first target is taken whole. Later it falls fast and
    // rises slowly: a peak of 0.4 has a target of about 2, which takes a gain of 4 to 3 in one
    // tick, but a gain of 1 only to 1.03.
    if (gain <= 0.0f)
        gain = target;
    else
        gain += (target - gain) * (target < gain ? shrinkingSharePerTick : growingSharePerTick);
}
