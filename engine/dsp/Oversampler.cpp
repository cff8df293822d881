/*
 * Raises one channel to the carrier rate and lowers it again with linear filters split into even
 * and odd branches. prepare() picks the factor and loads the coefficients; after that upsample()
 * and decimate() run one or two doubling stages, or copy at factor 1. Each branch keeps the tail
 * of its last chunk, so consecutive chunks join without a seam and clear() is needed where the
 * signal breaks off.
 */
#include "engine/dsp/Oversampler.h"

#include "engine/dsp/FilterDesign.h"
#include "engine/dsp/Kernels.h"

#include <algorithm>
#include <cassert>

namespace
{
constexpr double kaiserBeta = 10.0;

// The group delays of each pair of filters, in host samples.
constexpr int firstStageLatency = 99, secondStageLatency = 24;

// Below 44.1 kHz the cut-off keeps its proportion to the rate: 22050 Hz gives 10250 Hz. Above that
// it moves in fixed steps.
double cutoffInHertz (double sampleRate)
{
    if (sampleRate < 44100.0)
        return sampleRate * (20500.0 / 44100.0);

    if (sampleRate < 46000.0)
        return 20500.0;

    if (sampleRate < 50000.0)
        return 21500.0;

    return sampleRate < 90000.0 ? 22597.0 : 22677.0;
}

using BranchOutput = Track<FirSection::maxInput>;
} // namespace

// The branch needs at least one non-zero coefficient, as both trimming loops stop only there.
void FirSection::setUp (std::span<const double> prototype, int first, double gain, int delay)
{
    int last = static_cast<int> (prototype.size()) - 1;
    // Moves the end onto the same parity as first: with 5 coefficients and first = 1, last goes
    // from 4 to 3.
    last -= (last - first) % 2;

    // A leading zero only delays the branch by one of its samples, so it is counted as delay and
    // not convolved.
    for (; prototype[first] == 0.0; first += 2)
        ++delay;

    while (prototype[last] == 0.0)
        last -= 2;

    const int used = (last - first) / 2 + 1;
    numTaps = used;

    // Pads to a length that the kernel accepts. The added taps stay zero and, the order being
    // reversed, fall on the oldest samples, so the timing does not change.
    while (numTaps > 1 && ! Kernels::canConvolve (numTaps))
        ++numTaps;

    // input() starts behind this many old samples. With one tap and a delay of 3 the history is 3
    // long, and output n reads input n - 3.
    historyLength = delay + numTaps - 1;
    assert (numTaps <= maxTaps && historyLength <= maxHistory);

    taps.fill (0.0);

    for (int i = 0; i < used; ++i)
        taps[numTaps - 1 - i] = gain * prototype[first + 2 * i];

    clear();
}

void FirSection::clear()
{
    samples.fill (0.0);
}

void FirSection::filter (const Kernels& kernels, double* output, int count)
{
    if (numTaps == 1)
        std::transform (samples.data(), samples.data() + count, output, [tap = taps[0]] (double x) { return x * tap; });
    else
        kernels.convolve (taps.data(), numTaps, samples.data(), output, count);

    // Keeps the newest samples as history for the next call. If the chunk is shorter than the
    // history, part of the old history moves down with it. The ranges may overlap, which a forward
    // copy allows as the destination lies first.
    std::copy (samples.data() + count, samples.data() + count + historyLength, samples.data());
}

void FirResampler::setUpAsUpsampler (std::span<const double> prototype)
{
    // Each output comes from one branch, which holds only every second coefficient; the gain of 2
    // makes up for the other half. The decimator sums both branches and needs none.
    even.setUp (prototype, 0, 2.0, 0);
    odd.setUp (prototype, 1, 2.0, 0);
}

void FirResampler::setUpAsDecimator (std::span<const double> prototype)
{
    // An output is due with each even input, when the odd input of that pair is still to come.
    even.setUp (prototype, 0, 1.0, 0);
    odd.setUp (prototype, 1, 1.0, 1);
}

void FirResampler::clear()
{
    even.clear();
    odd.clear();
}

void FirResampler::upsample (const Kernels& kernels, const double* input, double* output, int count)
{
    // Both branches take their copy before any output is written, which is what lets input and
    // output share a buffer.
    std::copy_n (input, count, even.input());
    std::copy_n (input, count, odd.input());

    BranchOutput fromEven, fromOdd;
    even.filter (kernels, fromEven.data(), count);
    odd.filter (kernels, fromOdd.data(), count);

    for (int i = 0; i < count; ++i)
    {
        output[2 * i] = fromEven[i];
        output[2 * i + 1] = fromOdd[i];
    }
}

void FirResampler::decimate (const Kernels& kernels, const double* input, double* output, int count)
{
    double* const toEven = even.input();
    double* const toOdd = odd.input();

    for (int i = 0; i < count; ++i)
    {
        const double first = input[2 * i], second = input[2 * i + 1];
        toEven[i] = first;
        toOdd[i] = second;
    }

    BranchOutput fromEven, fromOdd;
    even.filter (kernels, fromEven.data(), count);
    odd.filter (kernels, fromOdd.data(), count);

    for (int i = 0; i < count; ++i)
        output[i] = fromEven[i] + fromOdd[i];
}

void Oversampler::prepare (double sampleRate)
{
    rateFactor = sampleRate < 50000.0 ? 4 : sampleRate < 100000.0 ? 2 : 1;

    // The cut-off is given relative to the doubled rate at which this filter runs: 21500 / 96000,
    // about 0.224, for a 48 kHz host.
    const auto lowpass = designKaiserLowpass (kaiserBeta, cutoffInHertz (sampleRate) / (2.0 * sampleRate));
    upFirst.setUpAsUpsampler (lowpass);
    downFirst.setUpAsDecimator (lowpass);

    const auto halfBand = designHalfBand (kaiserBeta);
    upSecond.setUpAsUpsampler (halfBand);
    downSecond.setUpAsDecimator (halfBand);
}

void Oversampler::clear()
{
    for (auto* resampler : { &upFirst, &upSecond, &downSecond, &downFirst })
        resampler->clear();
}

int Oversampler::latency() const
{
    // 48 kHz gives 99 + 24 = 123 samples, 96 kHz gives 99 and 192 kHz gives 0.
    return (rateFactor >= 2 ? firstStageLatency : 0) + (rateFactor == 4 ? secondStageLatency : 0);
}

void Oversampler::upsample (const Kernels& kernels, const double* input, CarrierTrack& carrier, int count)
{
    if (rateFactor == 1)
        std::copy_n (input, count, carrier.data());
    else
        upFirst.upsample (kernels, input, carrier.data(), count);

    // Works in place: 16 host samples have become 32 in the track and now become 64. The track
    // must hold four times the count.
    if (rateFactor == 4)
        upSecond.upsample (kernels, carrier.data(), carrier.data(), 2 * count);
}

void Oversampler::decimate (const Kernels& kernels, CarrierTrack& carrier, double* output, int count)
{
    // Undoes the stages in reverse order. The count is that of the lower rate, so twice the host
    // count here.
    if (rateFactor == 4)
        downSecond.decimate (kernels, carrier.data(), carrier.data(), 2 * count);

    if (rateFactor == 1)
        std::copy_n (carrier.data(), count, output);
    else
        downFirst.decimate (kernels, carrier.data(), output, count);
}
