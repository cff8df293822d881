#pragma once

// What the inner loops are given to work on. Every pointer is to a Track: aligned, and with room for whole vectors.

/** A sine as amplitude * sin (phase + i * increment), split by the angle-sum rule so that no sample needs libm. */
struct PilotChunk
{
    const double *sines, *cosines; ///< of i * increment
    double startSine, startCosine; ///< of the phase, times the amplitude
};

/** A chunk on its way from audio to carrier or back. On a mono track left and right may be one buffer. */
struct CodecChunk
{
    double *left, *right, *inPhase, *quadrature;
    const double *depth, *gain;
    PilotChunk pilot;
    int count;
};

struct EncoderEvents
{
    bool modulationLow, sideOverload;
};

/** The shape of a valve transfer table: entries for modulations from -inputLimit to inputLimit, for each bias row. */
namespace transferTable
{
inline constexpr int biasRows = 5, steps = 4096, rowLength = steps + 1;
inline constexpr double inputLimit = 4.0, stepsPerUnit = steps / (2.0 * inputLimit);

struct Entry
{
    double matched, mismatched;
};
} // namespace transferTable

/** What the modulator remembers from sample to sample, with its initial values. */
struct ModulatorState
{
    double thermalPos = 0.318, thermalNeg = 0.282, thermalMean = 0.3; ///< the heat of each valve, and their mean
    double follower = 0.0;                                            ///< the envelope of the outgoing modulation
    double peak = 0.0;                                                ///< of the incoming modulation
    double supply = 0.0;                                              ///< the fraction of the plate voltage lost
};

/** One-pole coefficients at the carrier rate. */
struct ModulatorRates
{
    double attackCoeff, releaseCoeff, slowCoeff, meanCoeff, peakDecay;
};

struct ModulatorChunk
{
    double *inPhase, *quadrature;
    const double *sag, *bias, *mismatch; ///< 0 to 1
    const double* mains;                 ///< the mains voltage as a fraction of its nominal value
    const transferTable::Entry* table;
    ModulatorRates rates;
    double negWarnThreshold;
    int count;
};

struct ModulatorEvents
{
    bool overPeak, negWarn, cutoff;
};

/** The loops that take nearly all of the time, compiled once for each instruction set. */
struct Kernels
{
    /** The convolution takes taps in groups of four or five vectors. */
    static constexpr bool canConvolve (int numTaps) { return numTaps % 16 == 0 || numTaps % 20 == 0; }

    /** output[i] is the sum of taps[m] * input[i + m]. The input needs no alignment. */
    void (*convolve) (const double* taps, int numTaps, const double* input, double* output, int count);

    /** Audio to carrier. The samples between count and the end of the last vector must be silent. */
    EncoderEvents (*encode) (const CodecChunk&, bool exciterSaturation);

    ModulatorEvents (*modulate) (const ModulatorChunk&, ModulatorState&);

    /** Carrier to audio. */
    void (*decode) (const CodecChunk&);
};

/** Runs on every x64 processor. */
const Kernels& baselineKernels();

/** Null unless this processor and its operating system support AVX2 and FMA. */
const Kernels* avx2Kernels();

const Kernels& fastestKernels();
