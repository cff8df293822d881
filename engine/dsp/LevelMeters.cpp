/*
 * Smooths the power of each block into levels and a level match, and holds the peaks. Fast
 * averages feed the displayed levels and slower ones the match, whose own smoothing comes on top.
 */
#include "engine/dsp/LevelMeters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Time constants, in seconds.
constexpr double fastAveraging = 0.05, slowAveraging = 0.4, matchSmoothing = 1.5;

constexpr double silentPower = 1.0e-10;

void publishValue (std::atomic<float>& readout, double value)
{
    readout.store (static_cast<float> (value), std::memory_order_relaxed);
}

void raisePeakHold (std::atomic<float>& hold, double peak)
{
    if (static_cast<float> (peak) > hold.load (std::memory_order_relaxed))
        publishValue (hold, peak);
}
} // namespace

void BlockLevel::add (const StereoTrack& audio, int count)
{
    double highest = peak, sum = sumOfSquares;

    for (int i = 0; i < count; ++i)
    {
        const double left = audio[0][i], right = audio[1][i];
        highest = std::max (highest, std::max (std::abs (left), std::abs (right)));
        sum += left * left + right * right;
    }

    peak = highest;
    sumOfSquares = sum;
}

void LevelMeters::publish (const BlockLevel& input, const BlockLevel& output, int numSamples, double sampleRate)
{
    // Scaling by block length keeps the needle speed independent of block size: 480 samples at
    // 48000 Hz against 0.05 s give 1 - exp (-0.2), about 0.18. numSamples must be above 0, or the
    // 0 / 0 below would put NaN into the averages.
    const auto smoothing = [&] (double seconds) { return 1.0 - std::exp (-numSamples / (sampleRate * seconds)); };
    const double inputPower = input.sumOfSquares / (2.0 * numSamples);
    const double outputPower = output.sumOfSquares / (2.0 * numSamples);

    const double fast = smoothing (fastAveraging);
    inputPowerFast += (inputPower - inputPowerFast) * fast;
    outputPowerFast += (outputPower - outputPowerFast) * fast;
    publishValue (readouts.inputLevel, std::sqrt (inputPowerFast));
    publishValue (readouts.outputLevel, std::sqrt (outputPowerFast));

    raisePeakHold (readouts.inputPeakHold, input.peak);
    raisePeakHold (readouts.outputPeakHold, output.peak);

    const double slow = smoothing (slowAveraging);
    inputPowerSlow += (inputPower - inputPowerSlow) * slow;
    outputPowerSlow += (outputPower - outputPowerSlow) * slow;
    publishLevelMatch (smoothing (matchSmoothing));
}

void LevelMeters::publishLevelMatch (double smoothing)
{
    // exchange() clears the request as it reads it, so one request resets the match once.
    if (readouts.levelMatchReset.exchange (false))
        levelMatchState = 0.0;

    // Silence on either side holds the last match and keeps zeros out of the logarithm. Input
    // power 0.04 against output power 0.01 pulls towards +6 dB, the gain that the output lacks.
    if (inputPowerSlow > silentPower && outputPowerSlow > silentPower)
        levelMatchState += (10.0 * std::log10 (inputPowerSlow / outputPowerSlow) - levelMatchState) * smoothing;

    publishValue (readouts.levelMatchDb, levelMatchState);
}
