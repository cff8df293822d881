#pragma once

#include <array>
#include <cstddef>
#include <functional>

/** The goniometer's copy of the scope ring, and what it measures on it. No pixels. */
class ScopeAnalysis
{
public:
    static constexpr int numPoints = 4096;

    /** Fills `numPoints` pairs and returns the index of the oldest. */
    using SnapshotGetter = std::function<int (float*)>;

    /** Left and right, or input and output. */
    struct Pair
    {
        float first, second;

        double mid() const { return (static_cast<double> (first) + second) * midSideGain; }
        double side() const { return (static_cast<double> (first) - second) * midSideGain; }
    };

    /** Takes a new snapshot, of which only the newest `count` points belong to the view. Once a tick: the gain and
        the correlation are smoothed over the calls. */
    void update (const SnapshotGetter&, int count);

    /** 0 is the oldest point and `numPoints` - 1 the newest. Always finite. */
    Pair point (int order) const
    {
        const auto at = 2 * static_cast<std::size_t> ((writeIndex + order) & (numPoints - 1));
        return { values[at], values[at + 1] };
    }

    int firstValid() const { return numPoints - validCount; }
    int getWriteIndex() const { return writeIndex; }

    /** The largest value of the valid points. */
    float getPeak() const { return peak; }

    /** Brings the peak to 0.8 of the plot's radius, within limits; 1 until there has been a signal. */
    float getGain() const { return gain > 0.0f ? gain : 1.0f; }

    float getCorrelation() const { return correlation; }
    float getMidRms() const { return midRms; }
    float getSideRms() const { return sideRms; }

private:
    static constexpr double midSideGain = 0.70710677;

    void measure();
    void followPeak();

    std::array<float, 2 * numPoints> values {};
    int writeIndex = 0;
    int validCount = numPoints;
    float peak = 0.0f, gain = 0.0f, correlation = 0.0f, midRms = 0.0f, sideRms = 0.0f;
};
