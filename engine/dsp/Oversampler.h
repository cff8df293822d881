#pragma once

#include "engine/dsp/Chunk.h"

#include <span>

struct Kernels;

/** One polyphase branch of a resampler: write a chunk to input(), then call filter(). */
class FirSection
{
public:
    static constexpr int maxTaps = 100, maxInput = maxCarrierChunk / 2;

    /** Takes every second coefficient of the prototype from the given one on, and clears the history.
        @param delay extra samples of delay
    */
    void setUp (std::span<const double> prototype, int first, double gain, int delay);
    void clear();

    double* input() { return samples.data() + historyLength; }
    void filter (const Kernels&, double* output, int count);

private:
    static constexpr int maxHistory = maxTaps + widestVector;

    Track<maxTaps> taps {};                  ///< in reverse order, without the zeros that only delay
    Track<maxHistory + maxInput> samples {}; ///< the history, then the chunk
    int numTaps = 1, historyLength = 0;
};

/** Doubles or halves a sample rate, whichever it was set up for. */
class FirResampler
{
public:
    void setUpAsUpsampler (std::span<const double> prototype);
    void setUpAsDecimator (std::span<const double> prototype);
    void clear();

    /** The count is that of the samples at the lower rate. Input and output may be the same buffer. */
    void upsample (const Kernels&, const double* input, double* output, int count);
    void decimate (const Kernels&, const double* input, double* output, int count);

private:
    FirSection even, odd;
};

/** Takes one channel up to the carrier rate and back down, in chunks of at most maxChunk host samples. */
class Oversampler
{
public:
    /** Chooses the factor and designs the filters for a host rate. */
    void prepare (double sampleRate);
    void clear();

    /** 4 below 50 kHz, 2 below 100 kHz, else 1. */
    int factor() const { return rateFactor; }

    /** Of the way up and down together, in host samples. */
    int latency() const;

    void upsample (const Kernels&, const double* input, CarrierTrack& carrier, int count);

    /** Uses the carrier track as working space. */
    void decimate (const Kernels&, CarrierTrack& carrier, double* output, int count);

private:
    FirResampler upFirst, upSecond, downSecond, downFirst;
    int rateFactor = 1;
};
