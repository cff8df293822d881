#include "engine/dsp/MainsDrift.h"
#include "tests/dsp/PlainChain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double carrierRate = 192000.0;
constexpr int chunk = 2048;

std::vector<double> driftFrom (MainsDrift& drift, double seconds, int count)
{
    std::vector<double> factors (count);
    drift.setPosition (seconds);
    drift.fill (factors.data(), count);
    return factors;
}

/** The drift of a regulator replayed from second 0 through every second up to the position, one sample at a time. */
std::vector<double> replayedFrom (double seconds, int count)
{
    plain::MainsDrift drift;
    drift.sampleRate = carrierRate;
    drift.reset();
    drift.sampleCount = std::llround (seconds * carrierRate);
    std::vector<double> factors (count);

    for (auto& factor : factors)
        factor = 1.0 + drift.next();

    return factors;
}
} // namespace

TEST (MainsDrift, AJumpLandsOnTheDriftOfAnUnbrokenRun)
{
    // Across a day, and on seconds at which the regulator steps (5, 43051 and 86024 among them).
    for (const double seconds : { 0.0, 0.99, 5.0, 599.5, 601.0, 3600.25, 43051.0, 43210.7, 86024.3, 86399.9, 86400.0 })
    {
        SCOPED_TRACE (seconds);
        MainsDrift drift;
        drift.prepare (carrierRate);

        // Arrive from somewhere else first, as a host's locate does.
        driftFrom (drift, 5.0e4 - seconds, 3 * chunk);
        const auto jumped = driftFrom (drift, seconds, 3 * chunk);
        const auto replayed = replayedFrom (seconds, 3 * chunk);

        for (int i = 0; i < 3 * chunk; i += chunk / 4)
            ASSERT_DOUBLE_EQ (jumped[i], replayed[i]) << "sample " << i;
    }
}

TEST (MainsDrift, ASecondPassOverTheSongSoundsLikeTheFirst)
{
    constexpr double rate = 8192.0; // one evaluation every quarter of a second keeps the run short
    constexpr int block = 512;
    MainsDrift drift;
    drift.prepare (rate);

    std::vector<double> firstPass;

    for (double t = 0.0; t < 40.0; t += block / rate)
    {
        const auto factors = driftFrom (drift, t, block);
        firstPass.insert (firstPass.end(), factors.begin(), factors.end());
    }

    const int from = static_cast<int> (17.0 * rate);
    std::vector<double> secondPass;

    for (double t = 17.0; t < 40.0; t += block / rate)
    {
        const auto factors = driftFrom (drift, t, block);
        secondPass.insert (secondPass.end(), factors.begin(), factors.end());
    }

    for (size_t i = 0; i < secondPass.size(); ++i)
        ASSERT_EQ (secondPass[i], firstPass[from + i]) << "sample " << i;
}

TEST (MainsDrift, NoPositionCostsABlockItsTime)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    MainsDrift drift;
    drift.prepare (carrierRate);
    driftFrom (drift, 1.0, 16);

    // Blocks of 512 carrier samples that keep jumping about: a loop late in a long day, a stopped transport that keeps
    // crossing into the next second, and positions that no song has. Replaying every second from 0 on each of these
    // jumps takes minutes; a block must take microseconds.
    const double positions[] { 86399.999, 80000.0, 86000.5, 1.0e13, -5.0, nan, infinity, 2.0e5, 2.0e5 - 30.0 };
    const auto start = std::chrono::steady_clock::now();
    int blocks = 0;

    for (int round = 0; round < 400; ++round)
    {
        for (const double seconds : positions)
        {
            for (const double factor : driftFrom (drift, seconds, 512))
                ASSERT_TRUE (std::isfinite (factor) && std::abs (factor - 1.0) < 0.1) << seconds;

            ++blocks;
        }
    }

    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT (took.count(), 2.0) << blocks << " blocks";
}

TEST (MainsDrift, APositionThatIsNotANumberLeavesTheClockRunning)
{
    MainsDrift steady, interrupted;
    steady.prepare (carrierRate);
    interrupted.prepare (carrierRate);

    const auto expected = driftFrom (steady, 7.9, 40 * chunk);
    auto got = driftFrom (interrupted, 7.9, 20 * chunk);
    const auto rest = driftFrom (interrupted, std::numeric_limits<double>::quiet_NaN(), 20 * chunk);
    got.insert (got.end(), rest.begin(), rest.end());

    EXPECT_EQ (got, expected);
}
