/*
 * Tests the VU bridge and the stereo scope, partly through simulated clicks in a window and partly
 * by feeding the analysis directly. The bridge pulls its levels and calibration through callbacks,
 * so a test sets a plain variable, ticks or clicks, and reads back the variable or getReadings().
 * The scope tests replace the processor's ring with a function that fills in a chosen signal, then
 * check what the analysis makes of it. Flashing depends on a test clock, which has to be advanced
 * by hand between ticks.
 */
#include "editor/common/Artwork.h"
#include "editor/common/Layout.h"
#include "editor/meters/Goniometer.h"
#include "editor/meters/VuBridge.h"
#include "engine/dsp/Readouts.h"
#include "tests/common/Robot.h"

namespace
{
/** A bridge in a window, with a calibration that it stores. */
class Bridge : public testing::Test
{
protected:
    // Picks one of the bridge's two looks. Click positions differ between them, so a test has to
    // pass the one whose coordinates it uses.
    void show (bool withArtwork)
    {
        if (withArtwork)
        {
            bridge.loadImages (Artwork::embedded());
            bridge.setSize (layout::window.vuMeter.w, layout::window.vuMeter.h);
        }
        else
        {
            bridge.setSize (392, 228);
        }

        robot.show (bridge);
    }

    // The values and the robot are declared ahead of the bridge on purpose: members are destroyed
    // in reverse order, so the bridge goes first, while what its callbacks read still exists.
    float cal = -18.0f;
    float inputPeak = 0.0f;
    test::Robot robot;
    // The input peak is handed over once and then reads 0, so a peak set by a test reaches a
    // single tick. The sources left empty are ones these tests do without.
    VuBridge bridge { { .inputLevel = {},
                        .outputLevel = {},
                        .getCalibration = [this] { return cal; },
                        .setCalibration = [this] (float dbfs) { cal = dbfs; },
                        .inputPeak = [this] { return std::exchange (inputPeak, 0.0f); },
                        .outputPeak = {},
                        .rail = {} } };
};
} // namespace

TEST_F (Bridge, EachCalLampOfTheArtworkSetsItsCalibration)
{
    show (true);

    for (size_t i = 0; i < layout::vu::calLamp.size(); ++i)
    {
        const auto& lamp = layout::vu::calLamp[i];
        // The middle of the lamp, well clear of the overlapping glow at its edges.
        robot.click (test::Spot (bridge, { lamp.x + lamp.w / 2, lamp.y + lamp.h / 2 }));
        EXPECT_EQ (cal, layout::vu::calDbfs[i]);
    }

    // The glow round a jewel overlaps its neighbour's and takes no click.
    cal = -18.0f;
    // Only four pixels in from the lamp's left edge, at mid height. The calibration was put back
    // to -18 first, since the loop above leaves the last lamp's value in place.
    const auto& first = layout::vu::calLamp[1];
    robot.click (test::Spot (bridge, { first.x + 4, first.y + first.h / 2 }));
    EXPECT_EQ (cal, -18.0f);
}

TEST_F (Bridge, AClickOnAPeakBarForgetsItsHoldAndNumber)
{
    show (true);
    inputPeak = 0.5f;
    bridge.tick();
    // A peak of 0.5 is -6.02 dB. The ASSERT makes sure that there is a number to forget before the
    // click.
    ASSERT_GT (bridge.getReadings().sides[VuReadings::input].peaks.number, -7.0f);

    const auto& bar = layout::vu::inputBar;
    robot.click (test::Spot (bridge, { bar.x + bar.w / 2, bar.y + bar.h / 2 }));

    const auto& peaks = bridge.getReadings().sides[VuReadings::input].peaks;
    EXPECT_EQ (peaks.number, PeakReadings::silence);
    EXPECT_EQ (peaks.hold, PeakReadings::silence);
    // The click on the bar must not step the calibration as well.
    EXPECT_EQ (cal, -18.0f);
}

TEST_F (Bridge, TheDrawnCalLabelStepsForwardAndBackRound)
{
    show (false);
    // The drawn look is laid out at half this size, hence the doubled coordinates.
    const test::Spot label (bridge, { 2 * 20, 2 * 106 }); // CAL -18, below the face

    // -18 is the first step, so going back wraps round to -6, and the next step forward wraps to
    // -18 again before moving on to -14.
    robot.rightClick (label);
    EXPECT_EQ (cal, -6.0f);
    robot.click (label);
    EXPECT_EQ (cal, -18.0f);
    robot.click (label);
    EXPECT_EQ (cal, -14.0f);
    // helpAt wants a position inside the bridge, while the spot is kept in screen coordinates.
    EXPECT_TRUE (bridge.helpAt (label.onScreen - bridge.getScreenPosition()).startsWith ("CAL: which input level"));
}

TEST (VuBridge, WithoutSourcesItRestsAndRefusesToStep)
{
    test::Robot robot;
    VuBridge bridge ({});
    bridge.setSize (392, 228);
    robot.show (bridge);
    // The same place as the drawn CAL label in the test above. With no setter to call, the click
    // must leave the calibration at its default of -18.
    robot.click (test::Spot (bridge, { 40, 212 }));

    for (int tick = 0; tick < 30; ++tick)
        bridge.tick();

    const auto& readings = bridge.getReadings();
    EXPECT_EQ (readings.calDbfs, -18.0f);
    EXPECT_NEAR (readings.sides[0].needle.position, 0.0f, 1.0e-6f);
    EXPECT_EQ (readings.sides[1].peaks.number, PeakReadings::silence);
}

TEST (VuBridge, AnOverFlashesTheOutputNumberEvery200Ms)
{
    // A peak of 1.05 is above full scale. The four ticks fall at 0, 200, 400 and 600 ms, and since
    // flashes are compared only with each other, it does not matter whether the first one is on or
    // off.
    VuBridge::Sources sources;
    sources.outputPeak = [] { return 1.05f; };
    VuBridge bridge (sources);
    std::vector<bool> flashes;

    for (int tick = 0; tick < 4; ++tick)
    {
        bridge.tick();
        flashes.push_back (bridge.getReadings().overFlash);
        test::advanceClock (200);
    }

    EXPECT_NE (flashes[0], flashes[1]);
    EXPECT_EQ (flashes[0], flashes[2]);
    EXPECT_NE (flashes[2], flashes[3]);
}

namespace
{
using Signal = std::function<std::pair<float, float> (int)>;

/** A ring that holds `signal` at every point. */
ScopeAnalysis::SnapshotGetter ringOf (Signal signal)
{
    // Captures the signal by value, because the getter is called after ringOf has returned.
    return [signal] (float* values)
    {
        // Left and right lie side by side: point i fills elements 2i and 2i + 1.
        for (int i = 0; i < ScopeAnalysis::numPoints; ++i)
            std::tie (values[2 * i], values[2 * i + 1]) = signal (i);

        return 0;
    };
}

// 0.05 radians a point makes a period of about 126 points.
float sine (int i, float peak)
{
    return peak * std::sin (static_cast<float> (i) * 0.05f);
}

// Repeats the same ring for 30 updates, declaring every point valid, so that smoothed results have
// time to settle.
ScopeAnalysis analysed (Signal signal, int ticks = 30)
{
    ScopeAnalysis analysis;

    for (int tick = 0; tick < ticks; ++tick)
        analysis.update (ringOf (signal), ScopeAnalysis::numPoints);

    return analysis;
}
} // namespace

TEST (ScopeAnalysis, MeasuresMidSideAndCorrelation)
{
    const auto mono = analysed ([] (int i) { return std::pair (sine (i, 0.5f), sine (i, 0.5f)); });
    EXPECT_NEAR (mono.getCorrelation(), 1.0f, 1.0e-3f);
    EXPECT_NEAR (mono.getSideRms(), 0.0f, 1.0e-6f);
    // Mid is the sum divided by the square root of 2: two equal sines of peak 0.5 give a mid of
    // peak 0.707, whose RMS is 0.5. Dividing the sum by 2 would give 0.354 and fail here.
    EXPECT_NEAR (mono.getMidRms(), 0.5f, 0.01f);

    const auto opposed = analysed ([] (int i) { return std::pair (sine (i, 0.5f), -sine (i, 0.5f)); });
    EXPECT_NEAR (opposed.getCorrelation(), -1.0f, 1.0e-3f);
    EXPECT_NEAR (opposed.getMidRms(), 0.0f, 1.0e-6f);

    // A full-scale signal settles at the gain that puts its peak at 0.8 of the radius.
    EXPECT_NEAR (analysed ([] (int i) { return std::pair (sine (i, 1.0f), 0.0f); }).getGain(), 0.8f, 1.0e-3f);
}

TEST (ScopeAnalysis, TheGainShrinksFastGrowsSlowlyAndHoldsInSilence)
{
    ScopeAnalysis analysis;
    // One call is one update, so each check below sees a single step of the gain. The right
    // channel stays silent.
    const auto feed = [&] (float peak) {
        analysis.update (ringOf ([peak] (int i) { return std::pair (sine (i, peak), 0.0f); }),
                         ScopeAnalysis::numPoints);
    };

    // The very first update lands on its target at once.
    feed (1.0f);
    const auto loudGain = analysis.getGain();
    EXPECT_NEAR (loudGain, 0.8f, 1.0e-3f);

    feed (0.01f); // -40 dBFS wants the ceiling of 40
    // A peak of 0.01 would need a gain of 80, which is capped at 40. Growing covers 3 % of the gap
    // per update: 0.8 + 39.2 * 0.03 = 1.976.
    EXPECT_NEAR (analysis.getGain(), loudGain + (40.0f - loudGain) * 0.03f, 1.0e-3f);

    const auto quietGain = analysis.getGain();
    feed (1.0f);
    // Shrinking covers half of the gap per update: from 1.976 back towards 0.8 gives 1.388.
    EXPECT_NEAR (analysis.getGain(), quietGain + (loudGain - quietGain) * 0.5f, 1.0e-3f);

    const auto before = analysis.getGain();
    const auto correlation = analysis.getCorrelation();
    // Silence offers nothing to scale or correlate, so both keep their last value while the levels
    // drop to 0.
    feed (0.0f);
    EXPECT_EQ (analysis.getGain(), before);
    EXPECT_EQ (analysis.getCorrelation(), correlation);
    EXPECT_EQ (analysis.getMidRms(), 0.0f);
}

TEST (ScopeAnalysis, PointsThatAreNotNumbersCountAsZero)
{
    const auto analysis = analysed (
        [] (int i)
        {
            // Left is NaN at even points and right is infinite at multiples of 3, so point 0 is
            // bad on both sides and others on one side only. The peak of 0.5 shows that no
            // infinity got through.
            return std::pair (i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f,
                              i % 3 == 0 ? std::numeric_limits<float>::infinity() : 0.5f);
        });
    EXPECT_TRUE (std::isfinite (analysis.getMidRms()));
    EXPECT_EQ (analysis.point (0).first, 0.0f);
    EXPECT_EQ (analysis.point (0).second, 0.0f);
    EXPECT_EQ (analysis.getPeak(), 0.5f);
}

TEST (Goniometer, CountsOnlyThePointsOfItsOwnViewAndSaysWhatItShows)
{
    // Both are captured by reference, so changing them later plays the part of a processor that
    // switches its ring.
    auto mode = scopePoints::leftRight;
    auto count = 100;
    Goniometer scope (ringOf ([] (int i) { return std::pair (sine (i, 0.5f), sine (i, 0.3f)); }),
                      [&] (int& filled)
                      {
                          filled = count;
                          return mode;
                      });
    scope.setSize (200, 200);

    scope.analyse();
    // The newest points sit at the end of the ring: with 100 filled, only the last 100 count.
    EXPECT_EQ (scope.getAnalysis().firstValid(), ScopeAnalysis::numPoints - 100);

    mode = scopePoints::midTransfer; // the processor has not yet switched its ring over
    scope.analyse();
    // The ring's mode does not match the view, so none of its points may be measured or drawn as
    // if they did.
    EXPECT_EQ (scope.getAnalysis().firstValid(), ScopeAnalysis::numPoints);
    EXPECT_EQ (scope.getAnalysis().getMidRms(), 0.0f);

    // More than the ring can hold; the first valid point must stop at 0 and not go negative.
    count = 5000;
    scope.setTransfer (true);
    scope.analyse();
    EXPECT_EQ (scope.getAnalysis().firstValid(), 0);

    const juce::Point<int> middle { 100, 100 };
    EXPECT_TRUE (scope.helpAt (middle).endsWith ("the more color. Click: X-Y DOTS."));
    scope.setTransfer (false);
    EXPECT_TRUE (scope.helpAt (middle).startsWith ("X-Y DOTS, precise"));
    // Near the bottom lies the correlation meter, which has help of its own. In mono the same spot
    // answers with the help of the scope, as the last line checks.
    EXPECT_TRUE (scope.helpAt ({ 100, 185 }).startsWith ("Mono compatibility"));
    scope.setMode (true);
    EXPECT_TRUE (scope.helpAt (middle).endsWith ("Click: TRANSFER."));
    scope.setMono (true);
    EXPECT_TRUE (scope.helpAt ({ 100, 185 }).endsWith ("the more color."));
}

TEST (Goniometer, ItsScopeSitsWhereTheArtworkAndTheDrawnFaceHaveIt)
{
    Goniometer scope (ringOf ([] (int) { return std::pair (0.0f, 0.0f); }));
    // Asked before any setSize, so the geometry cannot depend on the component's current size.
    EXPECT_EQ (scope.scopeGeometry().centre, juce::Point (100.0f, 90.0f));
    EXPECT_EQ (scope.scopeGeometry().radius, 78.0f);
    scope.setTransfer (true);
    EXPECT_EQ (scope.scopeGeometry().radius, 88.0f);

    // Setting the strip is what switches the geometry from the drawn face to the artwork.
    scope.setCorrelationFilmstrip (Artwork::embedded().correlationMeter);
    EXPECT_EQ (scope.scopeGeometry().centre, juce::Point (212.0f, 207.0f));
    EXPECT_FLOAT_EQ (scope.scopeGeometry().radius, 172.34042f);

    scope.setSize (425, 465);
    // 170 straight down is within the radius of 172.3. 130 across and 130 down is about 184 from
    // the centre: outside the circle, though inside the square round it.
    EXPECT_TRUE (scope.isInsideScope ({ 212, 207 + 170 }));
    EXPECT_FALSE (scope.isInsideScope ({ 212 + 130, 207 + 130 }));
}
