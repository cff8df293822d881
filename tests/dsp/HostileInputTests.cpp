// Built against a copy of the signal path that checks every memory access and every conversion, so that a read or a
// write out of bounds, or a table index made from a sample that overflowed, stops the test.

#include "engine/dsp/SignalChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The common starting point of the tests here. Fields not set keep the defaults of ChainControls.
ChainControls workingControls()
{
    ChainControls controls;
    controls.drive = 6.0;
    controls.sag = 40.0;
    controls.bias = 30.0;
    controls.mismatch = 25.0;
    controls.rotator = true;
    return controls;
}

// Channel 0 carries 440 Hz and channel 1 690 Hz, so that mixed-up channels would differ. Equal
// arguments give equal samples, which lets two runs be compared.
std::vector<std::vector<double>> sines (int channels, int length)
{
    std::vector<std::vector<double>> audio (channels, std::vector<double> (length));

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            audio[c][i] = 0.5 * std::sin (2.0 * std::numbers::pi * (440.0 + 250.0 * c) * i / 48000.0);

    return audio;
}

// A failed ASSERT leaves only this helper; the test that called it goes on, already marked as
// failed.
void expectReadoutsFinite (const Readouts& readouts)
{
    for (const auto* value :
         { &readouts.inputLevel, &readouts.outputLevel, &readouts.inputPeakHold, &readouts.outputPeakHold,
           &readouts.levelMatchDb, &readouts.modulationPeak, &readouts.supplyFactor })
        ASSERT_TRUE (std::isfinite (value->load()));

    for (const auto& value : readouts.scopeBuffer)
        ASSERT_TRUE (std::isfinite (value.load()));
}

/** Renders in blocks of 256 at 48 kHz, and checks the output and the meters after every block. */
void render (std::vector<std::vector<double>>& audio, SignalChain& chain, const ChainControls& controls)
{
    // Channel 0 sets the length for all, so `audio` needs at least one channel and the channels
    // must be equally long.
    const int length = static_cast<int> (audio[0].size());

    for (int done = 0; done < length; done += 256)
    {
        double* channels[2] { audio[0].data() + done, audio.size() > 1 ? audio[1].data() + done : nullptr };
        // The last block may be short: 144000 samples make 562 blocks of 256 and one of 128.
        const int n = std::min (256, length - done);
        chain.process (channels, static_cast<int> (audio.size()), n, controls, {});

        // The chain works in place, so the range just processed now holds output; samples after it
        // are still input.
        for (const auto& channel : audio)
            for (int i = done; i < done + n; ++i)
                ASSERT_TRUE (std::isfinite (channel[i])) << "sample " << i;

        expectReadoutsFinite (chain.readouts);
    }
}
} // namespace

TEST (HostileInput, HugeSamplesLeaveOutputAndMetersFiniteAndTheSoundRecovers)
{
    constexpr int length = 3 * 48000, spikeAt = 12000, tail = 4800;
    const auto controls = workingControls();

    // Takes the audio by value and runs it through a new chain, so the caller's copy stays as it
    // was and no state passes from one run to the next.
    const auto rendered = [&] (std::vector<std::vector<double>> audio)
    {
        const auto chain = std::make_unique<SignalChain>();
        chain->prepare (48000.0, 256, controls);
        render (audio, *chain, controls);
        return audio;
    };

    for (const int channels : { 1, 2 })
    {
        const auto clean = rendered (sines (channels, length));

        // All are finite as they arrive and overflow in different places: 1e160 only when squared,
        // 1.7e308 as soon as it is doubled. The last is the most negative finite double.
        for (const double huge : { 1.0e160, 1.7e308, -std::numeric_limits<double>::max() })
        {
            SCOPED_TRACE (std::to_string (channels) + " channels, " + std::to_string (huge));
            auto spiked = sines (channels, length);

            for (auto& channel : spiked)
                channel[spikeAt] = channel[spikeAt + 1] = huge;

            // A second blow of opposite sign, in channel 0 only. Sample 12300 falls two blocks
            // after the first spike, so it meets a chain that is already disturbed.
            spiked[0][spikeAt + 300] = -huge;
            spiked = rendered (spiked);

            // Two and a half seconds later, with no help, the path sounds as though nothing had happened: what is left
            // is the slow warmth that the spike gave the valves.
            double largest = 0.0;

            // Only the last 4800 samples count, from 139200 on. std::max keeps `largest` when a
            // difference is not a number, so finiteness rests on the checks in render.
            for (int c = 0; c < channels; ++c)
                for (int i = length - tail; i < length; ++i)
                    largest = std::max (largest, std::abs (spiked[c][i] - clean[c][i]));

            EXPECT_LT (largest, 1.0e-5); // -100 dB
        }
    }
}

TEST (HostileInput, OrdinaryLevelsPassUntouched)
{
    // Bypassed, the path is a pure delay: loud but real programme comes out exactly as it went in.
    ChainControls controls = workingControls();
    controls.bypass = true;
    const auto chain = std::make_unique<SignalChain>();
    // Prepared for 512 samples, yet given 4096 in one call below, so the delay must also hold
    // across a block eight times the promised size.
    chain->prepare (48000.0, 512, controls);

    std::vector<double> audio (4096);

    // The sign flips at each sample while the level climbs 1 dB, and it starts again after 100
    // samples: sample 60 is +1000, sample 99 about -89125.
    for (int i = 0; i < 4096; ++i)
        audio[i] = (i % 2 == 0 ? 1.0 : -1.0) * std::pow (10.0, (i % 100) / 20.0); // 0 to +99 dBFS

    const auto input = audio;
    double* channel = audio.data();
    chain->process (&channel, 1, 4096, controls, {});

    // The first latency() outputs precede the delayed input and are not compared. With a latency
    // of 100, output 100 must equal input 0 exactly, with no tolerance.
    for (int i = chain->latency(); i < 4096; ++i)
        ASSERT_EQ (audio[i], input[i - chain->latency()]) << "sample " << i;
}

TEST (HostileInput, AControlThatIsNotFiniteIsIgnored)
{
    const auto steady = std::make_unique<SignalChain>(), disturbed = std::make_unique<SignalChain>();
    auto expected = sines (2, 48000), got = expected;
    const auto controls = workingControls();
    steady->prepare (48000.0, 256, controls);
    disturbed->prepare (48000.0, 256, controls);

    for (int done = 0, block = 0; done < 48000; done += 256, ++block)
    {
        const int n = std::min (256, 48000 - done);
        auto odd = controls;

        // Blocks 1, 4, 7 and so on are disturbed, by turns with minus infinity (block 1) and
        // not-a-number (block 4). The two good blocks between them would reveal a bad value that
        // had stayed in the chain's state.
        if (block % 3 == 1)
            for (auto* value : { &odd.depth, &odd.drive, &odd.sag, &odd.bias, &odd.mismatch, &odd.inputTrim,
                                 &odd.outputTrim, &odd.mix, &odd.negWarn })
                *value = block % 2 == 0 ? notANumber : -infinity;

        double* a[2] { expected[0].data() + done, expected[1].data() + done };
        double* b[2] { got[0].data() + done, got[1].data() + done };
        steady->process (a, 2, n, controls, {});
        disturbed->process (b, 2, n, odd, {});
    }

    // The finite controls never change, so a chain that passes over the bad ones must match the
    // steady one in every sample, without tolerance.
    EXPECT_EQ (got, expected);
}

TEST (HostileInput, NoBlockReadsOrWritesOutOfBounds)
{
    struct Preparation
    {
        std::string name;
        bool prepared;
        double sampleRate;
        int maximumBlock;
    };

    // Bad rates come with an ordinary block size and bad sizes with an ordinary rate, so a failure
    // points to one cause.
    const Preparation preparations[] {
        { "never prepared", false, 0.0, 0 },      { "rate 0", true, 0.0, 512 },
        { "negative rate", true, -48000.0, 512 }, { "rate not a number", true, notANumber, 512 },
        { "infinite rate", true, infinity, 512 }, { "tiny rate", true, 1.0e-300, 512 },
        { "size 0", true, 48000.0, 0 },           { "negative size", true, 44100.0, -64 },
        { "small size", true, 96000.0, 64 },      { "size 1", true, 192000.0, 1 },
    };

    constexpr int guard = 64;
    constexpr double guardValue = 12345.0;

    for (const auto& preparation : preparations)
    {
        for (const int channels : { 1, 2 })
        {
            SCOPED_TRACE (preparation.name + ", " + std::to_string (channels) + " channels");
            const auto chain = std::make_unique<SignalChain>();

            if (preparation.prepared)
                chain->prepare (preparation.sampleRate, preparation.maximumBlock, workingControls());

            // Lengths just below and above the prepared sizes 64 and 512, one past 4096, and the
            // extremes 1 and 9000. They run through the same chain, so state left by one length
            // meets the next.
            for (const int n : { 1, 63, 65, 511, 513, 4097, 9000 })
            {
                // Each host channel lies between guard bands that nothing may touch.
                std::vector<std::vector<double>> doubles (channels, std::vector<double> (n + 2 * guard, guardValue));
                std::vector<std::vector<float>> floats (channels, std::vector<float> (n + 2 * guard, 1234.5f));
                // Both pointers start null, so in mono the second stays null and a stray use of it
                // shows.
                double* doublePointers[2] {};
                float* floatPointers[2] {};

                for (int c = 0; c < channels; ++c)
                {
                    // The sine is rounded to float first, so both buffers hold exactly the same
                    // values.
                    for (int i = 0; i < n; ++i)
                        doubles[c][guard + i] = floats[c][guard + i] = static_cast<float> (std::sin (0.01 * i));

                    doublePointers[c] = doubles[c].data() + guard;
                    floatPointers[c] = floats[c].data() + guard;
                }

                const auto before = doubles;
                chain->process (doublePointers, channels, n, workingControls(), {});
                chain->process (floatPointers, channels, n, workingControls(), {});

                for (int c = 0; c < channels; ++c)
                {
                    // Checks both bands at once. With n = 1 the audio is element 64 alone, and the
                    // rear band runs from 65 to 128.
                    for (int i = 0; i < guard; ++i)
                    {
                        ASSERT_EQ (doubles[c][i], guardValue);
                        ASSERT_EQ (doubles[c][guard + n + i], guardValue);
                        ASSERT_EQ (floats[c][i], 1234.5f);
                        ASSERT_EQ (floats[c][guard + n + i], 1234.5f);
                    }

                    for (int i = guard; i < guard + n; ++i)
                        ASSERT_TRUE (std::isfinite (doubles[c][i]) && std::isfinite (floats[c][i]));
                }

                // Before the first prepare there is nothing to run the audio through, and it is left as it was.
                if (! preparation.prepared)
                {
                    // This compares the double buffers, guard bands included; the float ones are
                    // checked above for finite values and intact guards.
                    EXPECT_EQ (doubles, before);
                }

                // Holds for the chain that was never prepared too: its meters must be finite from
                // construction.
                expectReadoutsFinite (chain->readouts);
            }
        }
    }
}
