#include "engine/dsp/SignalChain.h"
#include "tests/dsp/PlainChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{
/** -160 dBFS. */
constexpr double nullFloor = 1.0e-8;

struct Case
{
    std::string name;
    double sampleRate;
    int channels;
    int preparedBlock;
    std::vector<int> blockSizes; ///< taken in turn
    bool automated;
    bool offline = false;
    bool forceBaseline = false;
    bool switchesChannels = false; ///< a stereo track that turns mono for a while, and back
    bool floatBuffers = false;     ///< the host hands over float samples
    bool musicalPosition = false;  ///< the host tells its position in quarter notes only
};

/** The controls of block number b: still, or each one moving on a course of its own, with both switches flipping. */
ChainControls controlsAt (const Case& c, int b, double seconds)
{
    ChainControls controls;
    controls.depth = 0.8;
    controls.drive = 6.0;
    controls.sag = 40.0;
    controls.bias = 30.0;
    controls.mismatch = 25.0;

    if (! c.automated)
        return controls;

    const double x = static_cast<double> (b);
    controls.depth = 0.725 + 0.225 * std::sin (x * 0.05);
    controls.drive = 6.0 + 14.0 * std::sin (x * 0.031 + 1.0);
    controls.sag = 50.0 + 50.0 * std::sin (x * 0.023 + 2.0);
    controls.bias = 50.0 + 50.0 * std::sin (x * 0.041 + 3.0);
    controls.mismatch = 50.0 + 50.0 * std::sin (x * 0.017 + 4.0);
    controls.inputTrim = 12.0 * std::sin (x * 0.037 + 5.0);
    controls.outputTrim = 12.0 * std::sin (x * 0.029 + 6.0);
    controls.mix = 50.0 + 50.0 * std::sin (x * 0.013);

    // Jumps as well as glides: every few tenths of a second a control steps across much of its range.
    if (static_cast<int> (seconds * 7.0) % 3 == 1)
        controls.drive = -30.0;

    controls.bypass = static_cast<int> (seconds * 5.0) % 4 == 3;
    controls.rotator = static_cast<int> (seconds * 3.0) % 2 == 1;
    controls.scopeView = static_cast<int> (seconds * 2.0) % 2;
    controls.negWarn = 85.0;

    // Each control held at its neutral value for a while, as a held modifier key does.
    if ((b / 37) % 2 == 1)
        controls.defeatMask = 1u << ((b / 74) % 8);

    return controls;
}

/** Programme loud enough to push the valves: two tones and some noise, apart on the two sides. */
std::vector<std::vector<double>> programme (int channels, int length, double sampleRate)
{
    std::vector<std::vector<double>> audio (channels, std::vector<double> (length));
    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-0.15, 0.15);

    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        audio[0][i] = 0.5 * std::sin (2.0 * std::numbers::pi * 997.0 * t) + noise (random);

        if (channels > 1)
            audio[1][i] = 0.45 * std::sin (2.0 * std::numbers::pi * 211.0 * t + 0.3) + noise (random);
    }

    // Samples that are not numbers count as silence.
    audio[0][length / 3] = std::numeric_limits<double>::quiet_NaN();
    audio[0][length / 2] = -std::numeric_limits<double>::infinity();
    return audio;
}

struct Difference
{
    double largest = 0.0;
    int at = -1, first = -1;
};

void runCase (const Case& c)
{
    const int length = static_cast<int> (1.6 * c.sampleRate);
    auto shipped = programme (c.channels, length, c.sampleRate);
    std::vector<std::vector<float>> shippedFloats;

    for (auto& channel : shipped)
    {
        shippedFloats.emplace_back (channel.begin(), channel.end());
        std::copy (shippedFloats.back().begin(), shippedFloats.back().end(), channel.begin());
    }

    auto model = shipped;

    const auto chain = std::make_unique<SignalChain> (c.forceBaseline ? baselineKernels() : fastestKernels());
    const auto reference = std::make_unique<plain::Chain>();
    const auto first = controlsAt (c, 0, 0.0);
    chain->prepare (c.sampleRate, c.preparedBlock, first);
    reference->prepare (c.sampleRate, c.preparedBlock, first);
    ASSERT_EQ (chain->latency(), reference->latency());

    constexpr double songStart = 100.0;
    int block = 0;

    for (int done = 0; done < length; ++block)
    {
        const int n = std::min (c.blockSizes[block % c.blockSizes.size()], length - done);
        const double seconds = songStart + done / c.sampleRate;
        const auto controls = controlsAt (c, block, done / c.sampleRate);

        HostPosition position;
        position.timeInSeconds = seconds;
        position.isOffline = c.offline;

        // An offline render that skips ahead once, as a host does after a locate.
        const auto sample = static_cast<std::int64_t> (songStart * c.sampleRate) + done;
        position.timeInSamples = sample + (c.offline && done > length / 2 ? 4410 : 0);

        if (c.musicalPosition)
        {
            position.timeInSamples.reset();
            position.bpm = 90.0;
            position.ppqPosition = seconds * 1.5 + (done > length / 3 ? 0.25 : 0.0);
        }

        // The window asks for the level match to start again now and then.
        if (block % 97 == 50)
        {
            chain->readouts.levelMatchReset = true;
            reference->readouts.levelMatchReset = true;
        }

        double *shippedChannels[2] {}, *modelChannels[2] {};
        float* shippedFloatChannels[2] {};

        for (int ch = 0; ch < c.channels; ++ch)
        {
            shippedChannels[ch] = shipped[ch].data() + done;
            shippedFloatChannels[ch] = shippedFloats[ch].data() + done;
            modelChannels[ch] = model[ch].data() + done;
        }

        const int channels = c.switchesChannels && (block / 40) % 2 == 1 ? 1 : c.channels;

        if (c.floatBuffers)
            chain->process (shippedFloatChannels, channels, n, controls, position);
        else
            chain->process (shippedChannels, channels, n, controls, position);

        reference->process (modelChannels, channels, n, controls, position);
        done += n;

        // A host may reset, or prepare again with another block size, in the middle of a song.
        if (c.automated && block == 300)
        {
            chain->reset (controls);
            reference->reset (controls);
        }

        if (c.automated && block == 600)
        {
            chain->prepare (c.sampleRate, c.preparedBlock + 3, controls);
            reference->prepare (c.sampleRate, c.preparedBlock + 3, controls);
        }
    }

    // A float sample can be no nearer than its own rounding.
    if (c.floatBuffers)
    {
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_NEAR (shippedFloats[ch][i], static_cast<float> (model[ch][i]),
                             1.2e-7 * std::abs (model[ch][i]) + 1.0e-12)
                    << "channel " << ch << " sample " << i;
    }

    for (int ch = 0; ch < c.channels && ! c.floatBuffers; ++ch)
    {
        Difference difference;

        for (int i = 0; i < length; ++i)
        {
            ASSERT_TRUE (std::isfinite (shipped[ch][i])) << "channel " << ch << " sample " << i;

            if (const double d = std::abs (shipped[ch][i] - model[ch][i]); d > difference.largest)
                difference = { d, i };

            if (difference.first < 0 && difference.largest >= nullFloor)
                difference.first = i;
        }

        EXPECT_LT (difference.largest, nullFloor)
            << "channel " << ch << ": " << 20.0 * std::log10 (difference.largest) << " dBFS at sample " << difference.at
            << ", first above the floor at " << difference.first;
    }

    const auto& a = chain->readouts;
    const auto& b = reference->readouts;
    EXPECT_NEAR (a.inputLevel, b.inputLevel, 1.0e-6);
    EXPECT_NEAR (a.outputLevel, b.outputLevel, 1.0e-6);
    EXPECT_NEAR (a.inputPeakHold, b.inputPeakHold, 1.0e-6);
    EXPECT_NEAR (a.outputPeakHold, b.outputPeakHold, 1.0e-6);
    EXPECT_NEAR (a.levelMatchDb, b.levelMatchDb, 1.0e-4);
    EXPECT_NEAR (a.modulationPeak, b.modulationPeak, 1.0e-6);
    EXPECT_NEAR (a.supplyFactor, b.supplyFactor, 1.0e-6);
    EXPECT_EQ (a.scopeMode, b.scopeMode);
    EXPECT_EQ (a.scopeWriteIndex, b.scopeWriteIndex);
    EXPECT_EQ (a.scopeFillCount, b.scopeFillCount);
    EXPECT_EQ (a.scopeDecimation, b.scopeDecimation);

    for (int i = 0; i < 2 * Readouts::scopeSize; ++i)
        ASSERT_NEAR (a.scopeBuffer[i], b.scopeBuffer[i], 1.0e-6) << "scope word " << i;

    for (auto flag : { &Readouts::modulationLowFlag, &Readouts::sideOverloadFlag, &Readouts::cutoffFlag,
                       &Readouts::overPeakFlag, &Readouts::negWarnFlag })
        EXPECT_EQ ((a.*flag).load(), (b.*flag).load());
}

const std::vector<int> oddSizes { 1, 7, 128, 31, 255, 3, 600, 64, 1, 97 };
} // namespace

TEST (Null, ShippedPathMatchesThePlainModel)
{
    const Case cases[] {
        { "48 kHz stereo, still", 48000.0, 2, 128, { 128 }, false },
        { "48 kHz mono, still", 48000.0, 1, 128, { 128 }, false },
        { "44.1 kHz stereo, automated, odd blocks", 44100.0, 2, 256, oddSizes, true },
        { "44.1 kHz mono, automated, odd blocks", 44100.0, 1, 256, oddSizes, true },
        { "48 kHz stereo, automated, blocks of 1", 48000.0, 2, 1, { 1 }, true },
        { "48 kHz stereo, automated, baseline kernels", 48000.0, 2, 512, oddSizes, true, false, true },
        { "96 kHz stereo, automated, odd blocks", 96000.0, 2, 160, oddSizes, true },
        { "88.2 kHz mono, automated, odd blocks", 88200.0, 1, 512, oddSizes, true },
        { "192 kHz stereo, automated, odd blocks", 192000.0, 2, 333, oddSizes, true },
        { "192 kHz mono, still", 192000.0, 1, 64, { 64 }, false },
        { "32 kHz stereo, automated, offline with a locate", 32000.0, 2, 100, oddSizes, true, true },
        { "44.1 kHz, automated, turning mono and back", 44100.0, 2, 200, oddSizes, true, false, false, true },
        { "48 kHz stereo, automated, float buffers", 48000.0, 2, 512, oddSizes, true, false, false, false, true },
        { "96 kHz mono, automated, float buffers", 96000.0, 1, 512, oddSizes, true, false, false, false, true },
        { "48 kHz stereo, offline in quarter notes", 48000.0, 2, 256, oddSizes, true, true, false, false, false, true },
        { "44.1 kHz stereo, automated, prepared for no block size", 44100.0, 2, 0, oddSizes, true },
        { "96 kHz mono, automated, prepared for a negative block size", 96000.0, 1, -64, oddSizes, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        runCase (c);
    }
}

namespace
{
/** One host block: its length and the controls it brings. */
struct Step
{
    int length;
    ChainControls controls;
};

/** Prepares both paths with the first step's controls, renders the steps in turn and compares every sample. */
void expectStepsToNull (double sampleRate, int preparedBlock, const std::vector<Step>& steps)
{
    const auto chain = std::make_unique<SignalChain>();
    const auto reference = std::make_unique<plain::Chain>();
    chain->prepare (sampleRate, preparedBlock, steps.front().controls);
    reference->prepare (sampleRate, preparedBlock, steps.front().controls);

    double largest = 0.0;
    int done = 0;

    for (const auto& step : steps)
    {
        auto shipped = programme (2, step.length, sampleRate);
        auto model = shipped;
        double* shippedChannels[2] { shipped[0].data(), shipped[1].data() };
        double* modelChannels[2] { model[0].data(), model[1].data() };
        HostPosition position;
        position.timeInSeconds = done / sampleRate;
        chain->process (shippedChannels, 2, step.length, step.controls, position);
        reference->process (modelChannels, 2, step.length, step.controls, position);
        done += step.length;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < step.length; ++i)
                largest = std::max (largest, std::abs (shipped[ch][i] - model[ch][i]));
    }

    EXPECT_LT (largest, nullFloor) << 20.0 * std::log10 (largest) << " dBFS";
}
} // namespace

TEST (Null, AMixThatRestsThroughAPrepareGlidesAsBefore)
{
    // 12.6 % is one of the settings at which 1 - Mix / 100 and 1 - 0.01 * Mix are two different numbers. The first
    // block after the prepare therefore restarts the wet ramp's clock, and the small move that follows glides over
    // the whole of that block rather than over 5 ms.
    ChainControls resting;
    resting.mix = 12.6f;
    ASSERT_NE (1.0 - resting.mix / 100.0, 1.0 - 0.01 * resting.mix);

    ChainControls moved = resting;
    moved.mix = 13.0;
    expectStepsToNull (48000.0, 4096, { { 2048, resting }, { 2048, moved }, { 2048, moved } });
}
