#pragma once

#include "engine/dsp/Chunk.h"

#include <algorithm>

/** Holds the dry signal back by the transmitter's latency, so that the two can be mixed. */
class DryDelay
{
public:
    static constexpr int longestDelay = 123;

    /** Also clears. */
    void setLength (int samples)
    {
        length = samples;
        clear();
    }

    void clear() { lines = {}; }

    void process (const StereoTrack& input, StereoTrack& output, int count)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            double* const line = lines[channel].data();
            std::copy_n (input[channel].data(), count, line + length);
            std::copy_n (line, count, output[channel].data());
            std::copy (line + count, line + count + length, line);
        }
    }

private:
    std::array<std::array<double, longestDelay + maxChunk>, 2> lines {};
    int length = 0;
};
