/*
 * Checks the shared valve tables against values solved by the plain model, and checks what the
 * signal path takes from the heap. The memory tests finish their one-time setup first and open an
 * AllocationCounter afterwards, so its figures cover just the calls under test. The last test then
 * drives one prepared chain through changing controls, positions and block lengths, and expects
 * the counter to stay at zero.
 */
#include "engine/dsp/SignalChain.h"
#include "engine/dsp/TransferTables.h"
#include "tests/common/AllocationCounter.h"
#include "tests/dsp/PlainChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr std::size_t tableBytes = transferTable::biasRows * transferTable::rowLength * sizeof (transferTable::Entry);

// Depends on the block number alone, so two calls with the same number give equal controls. Drive
// swings between -4 and 16, while the switches change at different periods: mix is 0 for 20 blocks
// and 50 for the next 20, bypass is on for blocks 81 to 89 of each 90.
ChainControls moving (int block)
{
    ChainControls controls;
    controls.drive = 6.0 + 10.0 * std::sin (block * 0.1);
    controls.sag = 40.0 + 30.0 * std::sin (block * 0.07);
    controls.bias = 30.0 + 20.0 * std::sin (block * 0.05);
    controls.mismatch = 25.0;
    controls.inputTrim = 3.0 * std::sin (block * 0.09);
    controls.mix = block % 40 < 20 ? 0.0 : 50.0;
    controls.bypass = block % 90 > 80;
    controls.rotator = block % 60 > 30;
    controls.scopeView = block % 50 > 25 ? 1 : 0;
    return controls;
}
} // namespace

TEST (TransferTables, AreTheValvesSolvedByBisection)
{
    const auto& model = plain::transferTables();
    const auto* entries = TransferTables::shared().data();

    for (int row = 0; row < transferTable::biasRows; ++row)
    {
        for (int k = 0; k < transferTable::rowLength; ++k)
        {
            // Rows lie end to end, so entry 5 of row 2 is at 2 * rowLength + 5.
            const auto& entry = entries[row * transferTable::rowLength + k];
            ASSERT_NEAR (entry.matched, model[row][0][k], 1.0e-12) << "row " << row << ", entry " << k;
            ASSERT_NEAR (entry.mismatched, model[row][1][k], 1.0e-12) << "row " << row << ", entry " << k;
        }
    }
}

TEST (TransferTables, AreBuiltOnceAndSharedByEveryInstance)
{
    EXPECT_EQ (&TransferTables::shared(), &TransferTables::shared());

    // Whatever is built once per process has to exist before counting starts, or the second
    // instance would be charged for it.
    const auto first = std::make_unique<SignalChain>();
    first->prepare (48000.0, 512, {});

    // A further instance costs its own buffers and no copy of the tables.
    const AllocationCounter counter;
    const auto second = std::make_unique<SignalChain>();
    second->prepare (44100.0, 2048, {});
    second->prepare (96000.0, 64, {});

    EXPECT_LT (counter.bytes(), std::size_t { 1 } << 20);
    // A private copy would cost at least the object plus tableBytes, so staying below that sum
    // rules one out even if the tables were smaller than the fixed limit above.
    EXPECT_LT (counter.bytes(), sizeof (SignalChain) + tableBytes);
}

TEST (SignalChain, ProcessAndResetNeverAllocate)
{
    {
        // The counter sees what the path would take from the heap.
        const AllocationCounter probe;
        const auto taken = std::make_unique<std::vector<double>> (100);
        // One allocation is the vector object, the other its 100 doubles. Without this check, a
        // counter that saw nothing would let the zeros below pass.
        ASSERT_EQ (probe.count(), 2u);
    }

    for (const double sampleRate : { 44100.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto chain = std::make_unique<SignalChain>();
        chain->prepare (sampleRate, 256, moving (0));

        std::vector<double> left (3000), right (3000);
        std::vector<float> leftFloat (3000), rightFloat (3000);

        for (int i = 0; i < 3000; ++i)
            left[i] = right[i] = leftFloat[i] = rightFloat[i] = static_cast<float> (0.7 * std::sin (0.03 * i));

        double* doubles[2] { left.data(), right.data() };
        float* floats[2] { leftFloat.data(), rightFloat.data() };

        // Must follow prepare and the test buffers, which allocate.
        const AllocationCounter counter;

        for (int block = 0; block < 200; ++block)
        {
            // Blocks of every length up to beyond the prepared one, positions that jump, offline renders, mono and
            // stereo, float and double, a NaN and a huge sample now and then.
            const int n = 1 + (block * 97) % 2999;
            HostPosition position;
            position.timeInSeconds = block % 7 == 0 ? 1.0e13 : block * 0.37;
            position.timeInSamples = block * 1000;
            position.isOffline = block % 5 == 0;
            // The chain works in place, so each block's input is what earlier blocks left behind,
            // plus these samples. On even blocks the double call is mono, and a huge value in the
            // right channel waits for a later stereo block.
            left[block] = block % 11 == 0 ? std::numeric_limits<double>::quiet_NaN() : left[block];
            right[block] = block % 13 == 0 ? 1.0e300 : right[block];

            // The channel counts alternate in opposition: each pass renders one mono and one
            // stereo block, and each sample type gets both in turn.
            chain->process (doubles, 1 + block % 2, n, moving (block), position);
            chain->process (floats, 2 - block % 2, n, moving (block), position);

            if (block % 50 == 49)
                chain->reset (moving (block));
        }

        EXPECT_EQ (counter.count(), 0u);
        EXPECT_EQ (counter.bytes(), 0u);
    }
}
