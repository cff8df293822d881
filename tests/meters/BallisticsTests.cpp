/*
 * Holds the meters' arithmetic to worked numbers without opening a window: needle travel, peak bar
 * with hold and number, calibration curves and film strip frames. The needle and peak tests keep
 * the state themselves and hand it back to vuBallistics or peakDb once per tick, so a result
 * depends on how many calls were made. For the peaks it also depends on the time passed in, which
 * the tests advance by hand.
 */
#include "editor/common/Artwork.h"
#include "editor/common/Layout.h"
#include "editor/meters/Calibration.h"
#include "editor/meters/VuBallistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ticksPerSecond = 30.0f;

/** The RMS of a sine whose peak lies at `dbfs`. */
float sineRmsPeakingAt (float dbfs)
{
    // A sine's RMS is its peak divided by the square root of 2: -18 dBFS is a peak of 0.1259 and
    // an RMS of 0.0890.
    return std::pow (10.0f, dbfs / 20.0f) / std::sqrt (2.0f);
}

// The default of 90 ticks is three seconds at 30 ticks a second, long enough for the swing to die
// out. The needle starts from its default state on each call.
VuNeedle settle (float rms, float calDbfs, int ticks = 90)
{
    VuNeedle needle;

    for (int i = 0; i < ticks; ++i)
        vuBallistics (rms, calDbfs, needle);

    return needle;
}
} // namespace

TEST (VuBallistics, ASineAtTheCalibrationLevelReadsZeroVuAtEveryCalibration)
{
    for (const auto cal : layout::vu::calDbfs)
    {
        SCOPED_TRACE (cal);
        const auto needle = settle (sineRmsPeakingAt (cal), cal);
        EXPECT_NEAR (needle.position, 1.0f / layout::vu::fullScaleGain, 1.0e-4f);
        EXPECT_NEAR (needle.position, vuScalePosition (0.0f), 1.0e-4f);

        // 3 dB more is full deflection, and the needle rests against its stop.
        const auto pinned = settle (sineRmsPeakingAt (cal + 3.0f), cal);
        EXPECT_FLOAT_EQ (pinned.position, 1.0f);
        // At the stop the needle may drift back by a trace but must not keep any upward speed.
        EXPECT_GE (pinned.velocity, -1.0e-3f);
        EXPECT_LE (pinned.velocity, 0.0f);
    }
}

TEST (VuBallistics, AStepRisesWithOneOvershootAndSettlesWithinHalfASecond)
{
    const auto rms = sineRmsPeakingAt (-24.0f);
    // -24 dBFS against a calibration of -18 is -6 VU.
    const auto target = vuScalePosition (-24.0f + 18.0f);
    VuNeedle needle;
    auto overshoots = 0;
    // Counts with a dead band: `above` turns on beyond 101 % of the target and off only below the
    // target itself. With a target of 0.5 that is above 0.505 and below 0.5, so a wobble between
    // the two adds no overshoot.
    auto above = false;
    auto lastOutside = 0;

    for (int tick = 1; tick <= 60; ++tick)
    {
        vuBallistics (rms, -18.0f, needle);

        // The swings that follow the first are too small to see.
        if ((needle.position > 1.01f * target) != above && (needle.position < target) == above)
        {
            above = ! above;
            overshoots += above ? 1 : 0;
        }

        // Remembers the last tick outside 2 % of the target. At 30 ticks a second it may be tick
        // 15 at the latest to keep within half a second.
        if (std::abs (needle.position - target) > 0.02f * target)
            lastOutside = tick;
    }

    EXPECT_EQ (overshoots, 1);
    EXPECT_LE (static_cast<float> (lastOutside) / ticksPerSecond, 0.5f);
    EXPECT_NEAR (needle.position, target, 1.0e-4f);
}

TEST (VuBallistics, SilenceRestsTheNeedleAtTheBottom)
{
    VuNeedle needle { 0.5f, 0.0f };

    for (int tick = 0; tick < 60; ++tick)
    {
        vuBallistics (0.0f, -18.0f, needle);
        // Checked on each tick, because a swing below the bottom would be gone again by the end.
        ASSERT_GE (needle.position, 0.0f);
    }

    EXPECT_NEAR (needle.position, 0.0f, 1.0e-6f);
    EXPECT_NEAR (needle.velocity, 0.0f, 1.0e-5f);
}

TEST (PeakDb, TheBarFallsTheHoldWaitsAndTheNumberStays)
{
    constexpr std::uint32_t tickMs = 33;
    PeakReadings readings;
    // Starts away from zero, so the hold times have to count from the peak and not from the
    // clock's origin.
    std::uint32_t now = 5000;
    const auto peakAtMinus3 = std::pow (10.0f, -3.0f / 20.0f);

    peakDb (now, peakAtMinus3, readings);
    EXPECT_NEAR (readings.bar, -3.0f, 1.0e-4f);
    EXPECT_NEAR (readings.hold, -3.0f, 1.0e-4f);
    EXPECT_NEAR (readings.number, -3.0f, 1.0e-4f);

    auto lastBar = readings.bar;
    auto lastHold = readings.hold;

    for (int tick = 1; tick <= 100; ++tick)
    {
        now += tickMs;
        peakDb (now, 0.0f, readings);
        const auto elapsed = static_cast<std::uint32_t> (tick) * tickMs;

        // Two thirds of a dB per tick is 20 dB a second at 30 ticks a second.
        EXPECT_NEAR (readings.bar, std::max (-120.0f, lastBar - 2.0f / 3.0f), 1.0e-3f);
        EXPECT_LE (lastHold - readings.hold, 2.0f / 3.0f + 1.0e-4f);
        EXPECT_GE (readings.hold, readings.bar);

        // Tick 45, at 1485 ms, is the last that must still hold.
        if (elapsed <= 1500)
        {
            EXPECT_NEAR (readings.hold, -3.0f, 1.0e-4f) << elapsed;
        }

        if (elapsed <= 3000)
        {
            EXPECT_NEAR (readings.number, -3.0f, 1.0e-4f) << elapsed;
        }
        else
        {
            // First reached at tick 91, 3003 ms after the peak; tick 90, at 2970 ms, still shows
            // the number.
            EXPECT_EQ (readings.number, PeakReadings::silence) << elapsed;
        }

        lastBar = readings.bar;
        lastHold = readings.hold;
    }

    // From tick 46 on the hold has 55 ticks to fall. At two thirds of a dB each that is 36.7 dB,
    // from -3 to about -39.7.
    EXPECT_LT (readings.hold, -35.0f);
}

TEST (PeakDb, ALouderPeakTakesOverAndAResetForgetsHoldAndNumber)
{
    PeakReadings readings;
    peakDb (0, 0.1f, readings);
    peakDb (33, 0.5f, readings);
    // The peak of 0.5, -6.02 dB, replaces the earlier 0.1, which was -20 dB.
    EXPECT_NEAR (readings.number, 20.0f * std::log10 (0.5f), 1.0e-4f);

    readings.reset (66);
    EXPECT_EQ (readings.hold, PeakReadings::silence);
    EXPECT_EQ (readings.number, PeakReadings::silence);
    // The reset leaves the bar alone: it still stands near -6 dB.
    EXPECT_GT (readings.bar, -20.0f);
}

TEST (PeakBars, SpanMinus20To0Dbfs)
{
    EXPECT_EQ (peakBarFill (-30.0f), 0.0f);
    EXPECT_EQ (peakBarFill (-20.0f), 0.0f);
    // 10 dB up a span of 20 dB is half; levels outside the span are clamped to empty or full.
    EXPECT_FLOAT_EQ (peakBarFill (-10.0f), 0.5f);
    EXPECT_EQ (peakBarFill (3.0f), 1.0f);
}

TEST (CalibrationCurve, InterpolatesBetweenItsPointsAndHoldsBeyondThem)
{
    // A table without points gives 0.
    EXPECT_EQ (calibrationCurve ({}, 3.0f), 0.0f);
    EXPECT_EQ (calibrationCurve (layout::dial::depth, 0.2f), 90.0f);
    EXPECT_EQ (calibrationCurve (layout::dial::depth, 2.0f), 0.0f);
    // 75 lies 25 into a stretch 35 wide, over which the result climbs by 17 from 35.5, so the
    // curve gives about 47.64.
    EXPECT_FLOAT_EQ (calibrationCurve (layout::dial::modulationPercent, 75.0f), 35.5f + 17.0f * 25.0f / 35.0f);
    EXPECT_FLOAT_EQ (calibrationCurve (layout::dial::plateKilovolts, 11.6f), 45.0f);

    const layout::CalibrationPoint single[] { { 1.0f, 7.0f } };
    EXPECT_EQ (calibrationCurve (single, 0.0f), 7.0f);
    EXPECT_EQ (calibrationCurve (single, 5.0f), 7.0f);
}

TEST (Filmstrip, CutsOnlyStripsThatDivideEvenlyAndPicksFramesByProportion)
{
    // 19881 is 141 times 141, so 141 frames of 141 rows fit exactly. Cut into 140 frames it would
    // leave rows over, and the strip must come out empty instead of drifting from frame to frame.
    const juce::Image strip (juce::Image::ARGB, 140, 19881, true);

    const Filmstrip knob (strip, layout::frames::knob);
    EXPECT_EQ (knob.size(), 141);
    EXPECT_EQ (knob.getFrameBounds(), juce::Rectangle<int> (140, 141));
    EXPECT_TRUE (Filmstrip (strip, 140).isEmpty());
    EXPECT_TRUE (Filmstrip ({}, 2).isEmpty());

    // The same from the compiled PNG of that size.
    const auto& sagKnob = *std::ranges::find (Artwork::pictures(), &Artwork::sagKnob, &Artwork::Picture::strip);
    EXPECT_EQ (loadFilmstrip (sagKnob.png, layout::frames::knob).size(), 141);
    EXPECT_TRUE (loadFilmstrip (sagKnob.png, 140).isEmpty());

    EXPECT_EQ (knob.frameAt (0.0), 0);
    // The last index is 140, so half way is frame 70; proportions outside 0 to 1 stop at the end
    // frames.
    EXPECT_EQ (knob.frameAt (0.5), 70);
    EXPECT_EQ (knob.frameAt (1.0), 140);
    EXPECT_EQ (knob.frameAt (1.7), 140);
    EXPECT_EQ (knob.frameAt (-0.2), 0);
}
