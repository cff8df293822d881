/*
 * Measures gain and distortion of a 1 kHz sine and compares them with fixed figures, for the plain
 * model first and then for the shipped path. Each figure gets a new chain, which renders two
 * seconds in place. Only the last tenth of a second is analysed, one harmonic at a time, so ramps
 * and slow states have time to settle.
 */
#include "engine/dsp/SignalChain.h"
#include "tests/dsp/PlainChain.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// The measured stretch is 4800 samples. At 48 samples per cycle that is exactly 100 cycles of 1
// kHz, so harmonics don't leak into each other and no window is needed.
constexpr int sampleRate = 48000, length = 2 * sampleRate, measured = sampleRate / 10;
constexpr double radiansPerSample = 2.0 * std::numbers::pi * 1000.0 / sampleRate;

/** Song position 0, mono, 48 kHz. */
template <typename Chain>
std::vector<double> renderSine (const ChainControls& controls, double amplitude)
{
    std::vector<double> audio (length);

    for (int i = 0; i < length; ++i)
        audio[i] = amplitude * std::sin (radiansPerSample * i);

    double* const channel = audio.data();
    const auto chain = std::make_unique<Chain>();
    chain->prepare (sampleRate, 512, controls);
    HostPosition start;
    start.timeInSeconds = 0.0;
    // One call carries all 96000 samples, far more than the 512 prepared for.
    chain->process (&channel, 1, length, controls, start);
    return audio;
}

// Amplitude of one harmonic, from a single Fourier sum. A sine of amplitude 0.5 sums to a
// magnitude of 0.5 * 4800 / 2 = 1200, and the scaling turns that back into 0.5. Taking the
// magnitude drops the phase, so the chain's latency doesn't matter.
double harmonic (const std::vector<double>& audio, int number)
{
    std::complex<double> sum;

    for (int i = length - measured; i < length; ++i)
        sum += audio[i] * std::polar (1.0, radiansPerSample * number * i);

    return 2.0 * std::abs (sum) / measured;
}
} // namespace

TEST (Valves, GiveTheGainAndDistortionTheyWereChosenFor)
{
    struct Figure
    {
        ChainControls controls;
        double inputDb, gainDb, thdPercent;
        // Relative to the fundamental; left empty where it isn't checked.
        std::optional<double> secondHarmonicDb;
    };

    const Figure figures[] { { {}, -6.0, -0.06, 0.12, -75.9 },
                             { { .mismatch = 25.0 }, -6.0, -0.12, 0.96, -40.5 },
                             { { .mismatch = 100.0 }, -6.0, -0.28, 3.80, -28.5 },
                             { { .bias = 25.0 }, -18.0, -3.30, 1.04, {} },
                             { { .bias = 100.0 }, -18.0, -15.14, 12.32, {} },
                             { { .drive = 12.0 }, -6.0, -3.23, 19.22, -24.4 },
                             { { .sag = 100.0 }, -1.0, -1.06, 0.10, {} } };

    // The figures describe the plain model; the shipped path must give them too.
    for (const bool throughModel : { true, false })
        for (const auto& figure : figures)
        {
            // The index comes from the element's address, so the loop must take figures by
            // reference.
            SCOPED_TRACE (std::string (throughModel ? "model, figure " : "shipped, figure ")
                          + std::to_string (&figure - figures));
            const double amplitude = std::pow (10.0, figure.inputDb / 20.0);
            const auto audio = throughModel ? renderSine<plain::Chain> (figure.controls, amplitude)
                                            : renderSine<SignalChain> (figure.controls, amplitude);
            const double fundamental = harmonic (audio, 1);
            double distortion = 0.0;

            // Adds the harmonics as a root of summed squares. It stops at the 20th, 20 kHz, which
            // is still below half the sample rate.
            for (int number = 2; number <= 20; ++number)
                distortion = std::hypot (distortion, harmonic (audio, number));

            // The figures are given to two decimals, which for the smallest is coarser than 2 %.
            EXPECT_NEAR (100.0 * distortion / fundamental, figure.thdPercent,
                         std::max (0.02 * figure.thdPercent, 0.005));
            EXPECT_NEAR (20.0 * std::log10 (fundamental / amplitude), figure.gainDb, 0.05);

            if (figure.secondHarmonicDb.has_value())
            {
                // At mismatch 25, -40.5 dB is about 0.94 %, nearly all of the 0.96 % total.
                EXPECT_NEAR (20.0 * std::log10 (harmonic (audio, 2) / fundamental), *figure.secondHarmonicDb, 0.05);
            }
        }
}
