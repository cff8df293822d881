#pragma once

#include "engine/dsp/Chunk.h"
#include "engine/dsp/Readouts.h"

/** The peak and the energy of one block, gathered chunk by chunk. */
struct BlockLevel
{
    void add (const StereoTrack& audio, int count);

    double peak = 0.0, sumOfSquares = 0.0;
};

/** Averages the levels of input and output, and publishes them with the gain that would match them. Audio thread. */
class LevelMeters
{
public:
    explicit LevelMeters (Readouts& published) : readouts (published) {}

    /** Lets the needles fall to rest. The level match keeps its longer memory. */
    void reset() { inputPowerFast = outputPowerFast = 0.0; }

    void publish (const BlockLevel& input, const BlockLevel& output, int numSamples, double sampleRate);

private:
    void publishLevelMatch (double smoothing);

    Readouts& readouts;
    double inputPowerFast = 0.0, outputPowerFast = 0.0, inputPowerSlow = 0.0, outputPowerSlow = 0.0;
    double levelMatchState = 0.0; ///< dB
};
