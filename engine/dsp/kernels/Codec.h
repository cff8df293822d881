#pragma once

#include "engine/dsp/Kernels.h"
#include "engine/dsp/kernels/VectorMath.h"

// Compatible quadrature AM stereo: the carrier's envelope is 1 + the sum of the channels, and its phase carries their
// difference and the pilot. The work is split into short loops, which the processor overlaps far better than a long
// one.

namespace HALVERN_KERNEL_SET
{
inline constexpr double lowModulation = -0.98, sumFloor = -0.99, sumKnee = 0.01;
inline constexpr double carrierFloor = 1.0e-6, carrierKnee = 0.02;

inline constexpr double exciterHeadroom = 5.7, exciterSideGain = 0.955;
inline constexpr double tiltSine = 0.02617, tiltCosine = 0.99966; ///< the exciter's axes are 1.5 degrees out of square

/** The decoder takes the in-phase part as at least this share of the envelope, for a carrier that is near reversal. */
inline constexpr double smallestInPhaseShare = 0.05;

inline Vector pilotAt (const PilotChunk& pilot, int i)
{
    return load (pilot.cosines + i) * pilot.startSine + load (pilot.sines + i) * pilot.startCosine;
}

/** Leaves the sum in inPhase and the difference in quadrature. */
inline EncoderEvents formSumAndDifference (CodecChunk chunk)
{
    Vector lowestSum (0.0), widestDifference (0.0);

    for (int i = 0; i < chunk.count; i += lanes)
    {
        const Vector left = load (chunk.left + i), right = load (chunk.right + i);
        const Vector scale = load (chunk.depth + i) * load (chunk.gain + i) * 0.5;
        const Vector sum = scale * (left + right), difference = scale * (left - right);

        lowestSum = xsimd::min (lowestSum, sum);
        widestDifference = xsimd::max (widestDifference, xsimd::abs (difference));
        store (chunk.inPhase + i, softFloor (sum, sumFloor, sumKnee));
        store (chunk.quadrature + i, difference);
    }

    return { xsimd::any (lowestSum < Vector (lowModulation)), xsimd::any (widestDifference > Vector (1.0)) };
}

inline void saturate (double* samples, int count, double gain)
{
    for (int i = 0; i < count; i += lanes)
        store (samples + i, fastTanh (load (samples + i) * (1.0 / exciterHeadroom)) * (exciterHeadroom * gain));
}

/** Turns the sum and the difference into the carrier. */
inline void excite (CodecChunk chunk, double axisSine, double axisCosine)
{
    for (int i = 0; i < chunk.count; i += lanes)
    {
        const Vector envelope = softFloor (load (chunk.inPhase + i) + 1.0, carrierFloor, carrierKnee);
        const Vector difference = load (chunk.quadrature + i);
        const Vector x = envelope + difference * axisSine, y = difference * axisCosine + pilotAt (chunk.pilot, i);
        const Vector scale = envelope / magnitude (x, y);

        store (chunk.inPhase + i, x * scale);
        store (chunk.quadrature + i, y * scale);
    }
}

inline EncoderEvents encode (const CodecChunk& chunk, bool exciterSaturation)
{
    const auto events = formSumAndDifference (chunk);

    if (exciterSaturation)
    {
        saturate (chunk.inPhase, chunk.count, 1.0);
        saturate (chunk.quadrature, chunk.count, exciterSideGain);
        excite (chunk, tiltSine, tiltCosine);
    }
    else
    {
        excite (chunk, 0.0, 1.0);
    }

    return events;
}

inline void decode (const CodecChunk& source)
{
    const CodecChunk chunk = source; // a copy cannot be changed by the stores, so its fields stay in registers

    for (int i = 0; i < chunk.count; i += lanes)
    {
        const Vector x = load (chunk.inPhase + i), y = load (chunk.quadrature + i);
        const Vector envelope = magnitude (x, y);
        const Vector safeX = xsimd::max (x, xsimd::max (envelope * smallestInPhaseShare, Vector (carrierFloor)));

        // The sum and the difference are both kept times safeX, so that one division serves for everything.
        const Vector sum = (envelope - 1.0) * safeX, difference = envelope * y - pilotAt (chunk.pilot, i) * safeX;
        const Vector scale = Vector (1.0) / (safeX * load (chunk.depth + i) * load (chunk.gain + i));

        store (chunk.right + i, (sum - difference) * scale);
        store (chunk.left + i, (sum + difference) * scale);
    }
}
} // namespace HALVERN_KERNEL_SET
