#pragma once

#include "engine/dsp/Kernels.h"
#include "engine/dsp/kernels/VectorMath.h"

// The valve modulator in passes over a chunk: whatever depends on the previous sample runs in two scalar loops, and the
// rest in vectors around them.

namespace HALVERN_KERNEL_SET
{
inline constexpr double overPeakModulation = 1.25, peakHeadroom = 0.25;
inline constexpr double cutoffModulation = -0.999, cutoffKnee = 0.02, smallestEnvelope = 0.001;
inline constexpr double deepestSag = 0.15;

inline constexpr double fullIdleHeat = 0.3, hottestModulation = 1.2;
inline constexpr double positiveValveHeating = 1.06, negativeValveHeating = 0.94;
inline constexpr double mismatchPerHeat = 0.06, meanHeatShare = 0.12;

struct alignas (64) ModulatorTracks
{
    using Values = double[maxCarrierChunk];

    Values envelope, swing;            ///< of the incoming carrier, and its distance from 1
    Values positiveHeat, negativeHeat; ///< what the sample adds to each valve's heat
    Values tablePosition, rowPosition;
    Values modulation; ///< outgoing
    Values follower;
};

/** Returns true if the modulation passed overPeakModulation. */
inline bool readCarrier (const ModulatorChunk& chunk, ModulatorTracks& tracks)
{
    using namespace transferTable;
    const double positiveRate = positiveValveHeating * chunk.rates.slowCoeff;
    const double negativeRate = negativeValveHeating * chunk.rates.slowCoeff;
    Vector highest (0.0);

    for (int i = 0; i < chunk.count; i += lanes)
    {
        const Vector envelope = magnitude (load (chunk.inPhase + i), load (chunk.quadrature + i));
        const Vector modulation = envelope - 1.0;
        const Vector row = load (chunk.bias + i) * static_cast<double> (biasRows - 1);
        const Vector idleHeat = limited (Vector (1.0) - row, 0.0, 1.0) * fullIdleHeat;
        const Vector position = (modulation / load (chunk.mains + i) + inputLimit) * stepsPerUnit;

        highest = xsimd::max (highest, modulation);
        store (tracks.envelope + i, envelope);
        store (tracks.swing + i, xsimd::abs (modulation));
        store (tracks.positiveHeat + i, (limited (modulation, 0.0, hottestModulation) + idleHeat) * positiveRate);
        store (tracks.negativeHeat + i, (limited (-modulation, 0.0, hottestModulation) + idleHeat) * negativeRate);

        // Stopping a hair short of the last entry leaves every position with an entry after it.
        store (tracks.tablePosition + i, limited (position, 0.0, steps - 1.0e-12));
        store (tracks.rowPosition + i, limited (row, 0.0, biasRows - 1 - 1.0e-15));
    }

    return xsimd::any (highest > Vector (overPeakModulation));
}

inline double between (double from, double to, double fraction)
{
    return from + (to - from) * fraction;
}

inline double lookUp (const transferTable::Entry* table, double position, double rowPosition, double mismatch)
{
    const int index = static_cast<int> (position), row = static_cast<int> (rowPosition);
    const double along = position - index, across = rowPosition - row;
    const auto* lower = table + row * transferTable::rowLength + index;
    const auto* upper = lower + transferTable::rowLength;

    const double matched = between (between (lower[0].matched, lower[1].matched, along),
                                    between (upper[0].matched, upper[1].matched, along), across);
    const double mismatched = between (between (lower[0].mismatched, lower[1].mismatched, along),
                                       between (upper[0].mismatched, upper[1].mismatched, along), across);
    return between (matched, mismatched, mismatch);
}

#if defined(__AVX2__)
/** Four lookups at once. An entry and the next one hold four neighbouring doubles, both columns at two positions, so
    one load takes each bias row, and a transposition gathers the samples into lanes.
    @param mismatch may be the output
*/
inline void lookUpFour (const transferTable::Entry* table, const double* position, const double* rowPosition,
                        const double* mismatch, double* output)
{
    const __m256d positions = _mm256_loadu_pd (position);
    const __m256d along =
        _mm256_sub_pd (positions, _mm256_round_pd (positions, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    __m256d acrossRows[4];

    for (int j = 0; j < 4; ++j)
    {
        const int index = static_cast<int> (position[j]), row = static_cast<int> (rowPosition[j]);
        const double* const lower = &table[row * transferTable::rowLength + index].matched;
        const __m256d below = _mm256_loadu_pd (lower);
        const __m256d above = _mm256_loadu_pd (lower + 2 * transferTable::rowLength);
        const __m256d across = _mm256_set1_pd (rowPosition[j] - row);
        acrossRows[j] = _mm256_fmadd_pd (_mm256_sub_pd (above, below), across, below);
    }

    // Each acrossRows[j] is (matched, mismatched, next matched, next mismatched) of sample j.
    const __m256d low01 = _mm256_unpacklo_pd (acrossRows[0], acrossRows[1]);
    const __m256d high01 = _mm256_unpackhi_pd (acrossRows[0], acrossRows[1]);
    const __m256d low23 = _mm256_unpacklo_pd (acrossRows[2], acrossRows[3]);
    const __m256d high23 = _mm256_unpackhi_pd (acrossRows[2], acrossRows[3]);
    const __m256d matched = _mm256_permute2f128_pd (low01, low23, 0x20);
    const __m256d nextMatched = _mm256_permute2f128_pd (low01, low23, 0x31);
    const __m256d mismatched = _mm256_permute2f128_pd (high01, high23, 0x20);
    const __m256d nextMismatched = _mm256_permute2f128_pd (high01, high23, 0x31);

    const __m256d matchedValue = _mm256_fmadd_pd (_mm256_sub_pd (nextMatched, matched), along, matched);
    const __m256d mismatchedValue = _mm256_fmadd_pd (_mm256_sub_pd (nextMismatched, mismatched), along, mismatched);
    const __m256d share = _mm256_loadu_pd (mismatch);
    _mm256_storeu_pd (output, _mm256_fmadd_pd (_mm256_sub_pd (mismatchedValue, matchedValue), share, matchedValue));
}
#endif

/** Warms the valves, whose uneven heat adds to their mismatch, and passes the modulation through them. */
inline void runValves (const ModulatorChunk& chunk, ModulatorState& state, ModulatorTracks& tracks)
{
    const double slowKeep = 1.0 - chunk.rates.slowCoeff;
    const double meanKeep = 1.0 - chunk.rates.meanCoeff, meanRate = 0.5 * chunk.rates.meanCoeff;
    double positive = state.thermalPos, negative = state.thermalNeg, mean = state.thermalMean;
    double* const mismatch = tracks.modulation;

    for (int i = 0; i < chunk.count; ++i)
    {
        positive = positive * slowKeep + tracks.positiveHeat[i];
        negative = negative * slowKeep + tracks.negativeHeat[i];
        mean = mean * meanKeep + (positive + negative) * meanRate;
        mismatch[i] = positive - negative + meanHeatShare * mean;
    }

    state.thermalPos = positive;
    state.thermalNeg = negative;
    state.thermalMean = mean;

    for (int i = chunk.count; i % lanes != 0; ++i)
        mismatch[i] = 0.0;

    for (int i = 0; i < chunk.count; i += lanes)
        store (mismatch + i, limited (load (chunk.mismatch + i) + load (mismatch + i) * mismatchPerHeat, 0.0, 1.0));

        // The rest of the last vector holds a carrier at rest, and goes through as well.
#if defined(__AVX2__)
    for (int i = 0; i < chunk.count; i += 4)
        lookUpFour (chunk.table, tracks.tablePosition + i, tracks.rowPosition + i, mismatch + i, tracks.modulation + i);
#else
    for (int i = 0; i < (chunk.count + lanes - 1) / lanes * lanes; ++i)
        tracks.modulation[i] = lookUp (chunk.table, tracks.tablePosition[i], tracks.rowPosition[i], mismatch[i]);
#endif
}

/** Scales by the mains voltage and rounds off what exceeds 100 %. */
inline void roundPeaks (const ModulatorChunk& chunk, ModulatorTracks& tracks)
{
    for (int i = 0; i < chunk.count; i += lanes)
    {
        Vector y = load (tracks.modulation + i) * load (chunk.mains + i);

        if (const auto isOver = y > Vector (1.0); xsimd::any (isOver))
            y = xsimd::select (isOver, fastTanh ((y - 1.0) * (1.0 / peakHeadroom)) * peakHeadroom + 1.0, y);

        store (tracks.modulation + i, y);
        store (tracks.follower + i, xsimd::abs (y));
    }
}

inline void followLevels (const ModulatorChunk& chunk, ModulatorState& state, ModulatorTracks& tracks)
{
    const auto rates = chunk.rates;
    const double attackKeep = 1.0 - rates.attackCoeff, releaseKeep = 1.0 - rates.releaseCoeff;
    double follower = state.follower, peak = state.peak;

    for (int i = 0; i < chunk.count; ++i)
    {
        // Attack is the faster, so the right one of the two always gives the larger result.
        const double level = tracks.follower[i];
        follower = larger (follower * attackKeep + level * rates.attackCoeff,
                           follower * releaseKeep + level * rates.releaseCoeff);
        tracks.follower[i] = follower;
        peak = larger (peak * rates.peakDecay, tracks.swing[i]);
    }

    const int last = chunk.count - 1;
    state.follower = follower;
    state.peak = peak;
    state.supply = 1.0 - (1.0 - deepestSag * chunk.sag[last] * follower) * chunk.mains[last];
}

/** Applies the sag and gives the carrier its new envelope. Returns the lowest modulation of each lane. */
inline Vector writeCarrier (ModulatorChunk chunk, const ModulatorTracks& tracks)
{
    Vector lowest (0.0);

    for (int i = 0; i < chunk.count; i += lanes)
    {
        const Vector droop = load (chunk.sag + i) * load (tracks.follower + i) * deepestSag;
        const Vector y = load (tracks.modulation + i) * (Vector (1.0) - droop);
        const Vector scale = (softFloor (y, cutoffModulation, cutoffKnee) + 1.0)
                             / xsimd::max (load (tracks.envelope + i), Vector (smallestEnvelope));

        lowest = xsimd::min (lowest, y);
        store (chunk.inPhase + i, load (chunk.inPhase + i) * scale);
        store (chunk.quadrature + i, load (chunk.quadrature + i) * scale);
    }

    return lowest;
}

inline ModulatorEvents modulate (const ModulatorChunk& chunk, ModulatorState& state)
{
    ModulatorTracks tracks;

    const bool overPeak = readCarrier (chunk, tracks);
    runValves (chunk, state, tracks);
    roundPeaks (chunk, tracks);
    followLevels (chunk, state, tracks);
    const Vector lowest = writeCarrier (chunk, tracks);

    return { overPeak, xsimd::any (lowest < Vector (-chunk.negWarnThreshold)),
             xsimd::any (lowest < Vector (cutoffModulation)) };
}
} // namespace HALVERN_KERNEL_SET
