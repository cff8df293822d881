/*
 * Predicts where the next offline block should begin and reports a start or a jump when the host's
 * position misses that prediction. One prediction is kept from call to call, in samples if the
 * host gives them, else in quarter notes.
 */
#include "engine/dsp/OfflineTransport.h"

#include <cmath>
#include <utility>

namespace
{
// Hosts round their positions; a difference up to these is no jump.
constexpr double sampleTolerance = 1.0, quarterNoteTolerance = 0.001;
constexpr double defaultTempo = 120.0;

bool missed (const std::optional<double>& expected, double position, double tolerance)
{
    return expected.has_value() && std::abs (position - *expected) > tolerance;
}
} // namespace

bool OfflineTransport::needsRealignment (const HostPosition& position, int numSamples, double sampleRate)
{
    const bool hasJustStarted = ! std::exchange (wasOffline, position.isOffline);
    // Both predictions are taken out at once, so none outlives a spell of real time or a change of
    // clock. An empty one never counts as missed.
    const auto sample = std::exchange (expectedSample, std::nullopt);
    const auto quarterNote = std::exchange (expectedQuarterNote, std::nullopt);

    if (! position.isOffline)
        return false;

    if (position.timeInSamples.has_value())
    {
        const auto now = static_cast<double> (*position.timeInSamples);
        expectedSample = now + numSamples;
        return hasJustStarted || missed (sample, now, sampleTolerance);
    }

    if (const double tempo = position.bpm.value_or (defaultTempo); position.ppqPosition.has_value() && tempo > 0.0)
    {
        // At 48 kHz and 120 bpm, 24000 samples move the position on by one quarter note.
        expectedQuarterNote = *position.ppqPosition + numSamples / sampleRate * tempo / 60.0;
        return hasJustStarted || missed (quarterNote, *position.ppqPosition, quarterNoteTolerance);
    }

    return hasJustStarted;
}
