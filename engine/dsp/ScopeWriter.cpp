/*
 * Thins the audio out to one point in every few samples and puts the points in the shared ring.
 * The writer works from its own index and count and only publishes them, each after the point it
 * covers. The spacing carries on across chunks, so their sizes leave no gaps or bunches.
 */
#include "engine/dsp/ScopeWriter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pointsPerSecond = 6000.0;
}

void ScopeWriter::prepare (double sampleRate)
{
    // 48 kHz gives 8 samples per point, 44.1 kHz rounds to 7.
    decimation = std::max (1, static_cast<int> (std::lrint (sampleRate / pointsPerSecond)));
    // A count left from a larger spacing would make the first index in write() negative.
    samplesSincePoint = std::min (samplesSincePoint, decimation - 1);
    readouts.scopeDecimation = decimation;
}

void ScopeWriter::setMode (int newMode)
{
    if (newMode == mode)
        return;

    mode = newMode;
    fillCount = 0;

    // In this order, so that a reader who sees the new mode never sees the old mode's count.
    readouts.scopeFillCount = 0;
    readouts.scopeMode = mode;
}

void ScopeWriter::write (const StereoTrack& input, const StereoTrack& output, int count)
{
    // With a spacing of 8 and 3 samples already passed, the first point is at index 4.
    for (int i = decimation - 1 - samplesSincePoint; i < count; i += decimation)
    {
        if (mode == scopePoints::monoTransfer)
            writePoint (input[0][i], output[0][i]);
        else if (mode == scopePoints::midTransfer)
            writePoint (0.5 * (input[0][i] + input[1][i]), 0.5 * (output[0][i] + output[1][i]));
        else
            writePoint (output[0][i], output[1][i]);
    }

    samplesSincePoint = (samplesSincePoint + count) % decimation;
}

void ScopeWriter::writePoint (double first, double second)
{
    readouts.scopeBuffer[2 * writeIndex].store (static_cast<float> (first), std::memory_order_relaxed);
    readouts.scopeBuffer[2 * writeIndex + 1].store (static_cast<float> (second), std::memory_order_relaxed);

    writeIndex = (writeIndex + 1) % Readouts::scopeSize;
    // The release order makes both coordinates visible to a reader that acquires the new index.
    readouts.scopeWriteIndex.store (writeIndex, std::memory_order_release);

    if (fillCount < Readouts::scopeSize)
        readouts.scopeFillCount.store (++fillCount, std::memory_order_release);
}
