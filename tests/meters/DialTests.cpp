/*
 * Tests the needle dials and the limit lamps in both looks, the drawn one and the one made of
 * artwork strips. Each dial pulls its value from a getter and moves part of the way towards it on
 * every update(), so the tests either check one step's exact share or update until it has settled.
 * Pictures are compared pixel by pixel, repaints are counted by a subclass, and help texts are
 * asked for at points worked out from each look's geometry. The lamps read their flags through
 * callbacks that clear them, and their timing runs on the test clock.
 */
#include "editor/common/Artwork.h"
#include "editor/meters/LimitLamps.h"
#include "editor/meters/ModulationMeter.h"
#include "editor/meters/SagMeter.h"
#include "editor/meters/ToleranceFace.h"
#include "tests/common/Robot.h"

namespace
{
/** The dial's own picture, painted at the artwork's size. */
juce::Image snapshot (juce::Component& dial)
{
    return dial.createComponentSnapshot (dial.getLocalBounds(), true, 1.0f);
}

/** Frame `index` of a needle strip as a dial of the artwork's size draws it. */
juce::Image needleFrame (const Filmstrip& strip, int index)
{
    // Takes the frame's own height, since the strips need not be equally tall; the dials under
    // test are given the same size.
    juce::Image image (juce::Image::ARGB, layout::dial::width, strip.getFrameBounds().getHeight(), true);
    juce::Graphics g (image);
    strip.draw (g, index, image.getBounds().toFloat());
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Pictures of different sizes never match, and leaving here keeps the loops from reading
    // outside the smaller one.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// A template, because update() belongs to each dial type and cannot be called through NeedleDial.
// The slowest share used here is 30 % a tick, so after 80 ticks nothing measurable of the gap is
// left.
template <typename Dial>
void settle (Dial& dial)
{
    for (int tick = 0; tick < 80; ++tick)
        dial.update();
}

/** The point of a drawn dial at `degrees` from upright, `radius` from its pivot, in the dial's pixels. */
juce::Point<int> onDrawnDial (float scale, juce::Point<float> pivot, float radius, float degrees)
{
    // Degrees run clockwise from upright. The scale is applied last, so pivot and radius are given
    // in design units.
    return (pivot.getPointOnCircumference (radius, juce::degreesToRadians (degrees)) * scale).roundToInt();
}

/** The same on a dial of the artwork, whose pivot is in its lower right corner and whose 0 degrees point left. */
juce::Point<int> onPrintedDial (float radius, float degrees)
{
    // Both terms are subtracted because y grows downwards. With a radius of 100, 0 degrees gives a
    // point 100 to the left of the pivot and 90 degrees one 100 above it.
    const auto angle = juce::degreesToRadians (degrees);
    return juce::Point<float> (layout::dial::pivot - radius * std::cos (angle),
                               layout::dial::pivot - radius * std::sin (angle))
        .roundToInt();
}
} // namespace

TEST (NeedleDials, ShowTheFrameOfTheirCalibrationTable)
{
    const auto& art = Artwork::embedded();
    // Without artwork the comparisons below would say nothing, so the test stops here.
    ASSERT_FALSE (art.isEmpty());

    struct Case
    {
        const char* what;
        std::unique_ptr<NeedleDial> dial;
        const Filmstrip& strip;
        CalibrationTable table;
        int frame;
    };

    // Each getter returns what its source delivers, not what the dial shows: a sag of 0.4 / 12
    // leaves 12 * (1 - 0.4 / 12) = 11.6 kV, and a modulation of 1 is 100 %.
    Case cases[] {
        { "Depth 0.85", std::make_unique<ToleranceFace> ([] { return 0.85f; }, ToleranceFace::depthScale()),
          art.squareNeedle1, layout::dial::depth, 26 },
        { "Tube Mismatch 70", std::make_unique<ToleranceFace> ([] { return 70.0f; }, ToleranceFace::mismatchScale()),
          art.squareNeedle2, layout::dial::mismatch, 96 },
        { "11.6 kV", std::make_unique<SagMeter> ([] { return 0.4f / 12.0f; }), art.squareNeedle1,
          layout::dial::plateKilovolts, 70 },
        { "100 %", std::make_unique<ModulationMeter> ([] { return 1.0f; }), art.squareNeedle2,
          layout::dial::modulationPercent, 111 },
    };

    for (auto& [what, dial, strip, table, frame] : cases)
    {
        SCOPED_TRACE (what);
        dial->setSize (layout::dial::width, strip.getFrameBounds().getHeight());
        dial->setFilmstrip (strip, table);

        for (int tick = 0; tick < 80; ++tick)
        {
            // The base class has no update(), so the concrete type is looked up. The last cast is
            // to a reference and throws if a new kind of dial is added to the table without a
            // branch here.
            if (auto* face = dynamic_cast<ToleranceFace*> (dial.get()))
                face->update();
            else if (auto* sag = dynamic_cast<SagMeter*> (dial.get()))
                sag->update();
            else
                dynamic_cast<ModulationMeter&> (*dial).update();
        }

        EXPECT_TRUE (samePixels (snapshot (*dial), needleFrame (strip, frame)));
        // The neighbouring frame must look different; otherwise a blank or repeated frame could
        // pass the check above.
        EXPECT_FALSE (samePixels (snapshot (*dial), needleFrame (strip, frame + 1)));
    }
}

TEST (NeedleDials, FollowTheirSourcesAtTheirOwnPace)
{
    auto depth = 0.5f;
    ToleranceFace face ([&] { return depth; }, ToleranceFace::depthScale());
    // This dial starts at its source's value instead of gliding up from the minimum.
    EXPECT_FLOAT_EQ (face.shownValue(), 0.5f);
    depth = 0.9f;
    face.update();
    // One update covers 40 % of the gap: from 0.5 towards 0.9 it reaches 0.66.
    EXPECT_FLOAT_EQ (face.shownValue(), 0.5f + 0.4f * 0.4f);

    SagMeter sag ([] { return 0.05f; });
    // The gauge starts at the unloaded 12 kV, whatever its source says.
    EXPECT_FLOAT_EQ (sag.shownValue(), 12.0f);
    sag.update();
    // A sag of 0.05 aims at 11.4 kV. The first update covers 30 % of that gap of 0.6, which gives
    // 11.82.
    EXPECT_NEAR (sag.shownValue(), 12.0f - 0.6f * 0.3f, 1.0e-5f);
    settle (sag);
    EXPECT_NEAR (sag.shownValue(), 11.4f, 1.0e-4f);

    auto modulation = 1.0f;
    ModulationMeter meter ([&] { return modulation; });
    meter.update();
    // The meter rises faster than it falls: an update covers 70 % of a rise, here from 0 to 70,
    // but only 60 % of a fall, which leaves 28.
    EXPECT_NEAR (meter.shownValue(), 70.0f, 1.0e-4f);
    modulation = 0.0f;
    meter.update();
    EXPECT_NEAR (meter.shownValue(), 70.0f * 0.4f, 1.0e-4f);

    // Without getters: the minimum, the unloaded supply and no modulation.
    ToleranceFace bare ({}, ToleranceFace::mismatchScale());
    SagMeter unloaded ({});
    ModulationMeter idle ({});
    // Updating must work without a getter, and must not move the dial away from its resting value.
    settle (bare);
    settle (unloaded);
    settle (idle);
    EXPECT_EQ (bare.shownValue(), 0.0f);
    EXPECT_EQ (unloaded.shownValue(), 12.0f);
    EXPECT_EQ (idle.shownValue(), 0.0f);
}

namespace
{
// Counts the calls and then paints as usual, so the dial behaves as it does without the counter.
template <typename Dial>
struct PaintCounting final : Dial
{
    using Dial::Dial;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        Dial::paint (g);
    }

    int paints = 0;
};

/** Moves the drawn dial by `readingChange` in one tick, through `source`, and counts the paints that follow.
    `shownPerReading` converts the dial's reading to the units that it shows. */
template <typename Dial>
void expectRepaintsOnlyForAVisibleMove (PaintCounting<Dial>& dial, float& source,
                                        const std::function<float (float)>& sourceShowing, float share,
                                        float shownPerReading)
{
    test::Robot robot;
    dial.setSize (300, 200);
    robot.show (dial);
    // Gets the first full paint out of the way, so that it is not counted as the result of a move.
    robot.look (dial);

    const auto paintsAfterMove = [&] (float readingChange)
    {
        // Works backwards from the wanted move. An update covers only `share` of the gap, so the
        // source is set further off: for modulation, 3.0e-4 * 100 / 0.7 puts it 0.043 % away, and
        // the needle then moves by 0.03 %, which is 3.0e-4 of the reading.
        source = sourceShowing (dial.shownValue() + readingChange * shownPerReading / share);
        const auto before = dial.paints;
        dial.update();
        robot.look (dial);
        return dial.paints - before;
    };

    // One move above the threshold of 1.0e-4, one below it, and one above again, to show that a
    // skipped repaint does not stop later ones.
    EXPECT_GT (paintsAfterMove (3.0e-4f), 0);
    EXPECT_EQ (paintsAfterMove (0.5e-4f), 0);
    EXPECT_GT (paintsAfterMove (3.0e-4f), 0);
}
} // namespace

// The drawn dials repaint for a move of more than a ten-thousandth of their reading: a raw parameter value, kV, and
// modulation where 1 is 100 %.
TEST (NeedleDials, TheDrawnLookRepaintsOnlyForAMoveThatShows)
{
    {
        SCOPED_TRACE ("Depth face");
        // This face needs no settling, because it starts at its source's value. The two below
        // start at rest and would still be gliding when the moves are measured.
        auto depth = 0.7f;
        PaintCounting<ToleranceFace> face ([&] { return depth; }, ToleranceFace::depthScale());
        expectRepaintsOnlyForAVisibleMove (
            face, depth, [] (float shown) { return shown; }, 0.4f, 1.0f);
    }
    {
        SCOPED_TRACE ("Plate kV");
        auto sag = 0.05f;
        PaintCounting<SagMeter> gauge ([&] { return sag; });
        settle (gauge);
        // The gauge shows kV but its source gives sag, so the wanted reading is turned back: 11.4
        // kV comes from a sag of 0.05.
        expectRepaintsOnlyForAVisibleMove (
            gauge, sag, [] (float kv) { return 1.0f - kv / 12.0f; }, 0.3f, 1.0f);
    }
    {
        SCOPED_TRACE ("Modulation");
        auto modulation = 0.5f;
        PaintCounting<ModulationMeter> meter ([&] { return modulation; });
        settle (meter);
        // 0.7 is the share of a rise. It holds for all three moves because each of them goes
        // upwards; a falling move would need 0.6.
        expectRepaintsOnlyForAVisibleMove (
            meter, modulation, [] (float percent) { return percent / 100.0f; }, 0.7f, 100.0f);
    }
}

TEST (ModulationMeter, NamesTheZoneUnderTheMouseInBothLooks)
{
    const juce::String outside =
        "How hard the signal works the transmitter, as a peak reading in %. Hover each colored "
        "zone to see what it means.";
    const juce::String clean = "The clean range, 0-85%. The tubes are working and nothing reaches a limit.";
    const juce::String loud = "Loud, 85-100%. The tubes start to lean on peaks and the lamps begin to blink.";
    const juce::String over = "Only positive peaks reach 100-125%, and the tubes round them off softly. Negative peaks "
                              "clip at 100.";

    ModulationMeter meter ({});
    meter.setSize (396, 236); // the drawn look, twice its design size
    // Pivot and radius are in design units and are doubled by the scale, to match the component's
    // size.
    const auto drawn = [&] (float degrees) { return meter.helpAt (onDrawnDial (2.0f, { 99, 102 }, 72, degrees)); };
    EXPECT_EQ (drawn (-40), clean);
    EXPECT_EQ (drawn (20), loud);
    EXPECT_EQ (drawn (40), over);
    // The pivot itself, twice (99, 102): at no distance from the centre, no zone is under the
    // mouse.
    EXPECT_EQ (meter.helpAt ({ 198, 204 }), outside);

    // From here on the zones lie elsewhere: the pivot moves to the corner and the angles count
    // from the left, yet the texts must stay the same.
    meter.setFilmstrip (Artwork::embedded().squareNeedle2, layout::dial::modulationPercent);
    meter.setSize (layout::dial::width, 172);
    EXPECT_EQ (meter.helpAt (onPrintedDial (145, 30)), clean);
    EXPECT_EQ (meter.helpAt (onPrintedDial (145, 60)), loud);
    EXPECT_EQ (meter.helpAt (onPrintedDial (145, 80)), over);
    // The angle belongs to the loud zone, but a radius of 100 falls short of its band.
    EXPECT_EQ (meter.helpAt (onPrintedDial (100, 60)), outside);
}

namespace
{
/** The lamps at the artwork's size in a window, with flags that the test raises. */
class Lamps : public testing::Test
{
protected:
    // Strips, callback and size are all in place before the lamps appear in the window, so the
    // tests begin with the artwork's layout.
    Lamps()
    {
        lamps.setFilmstrips (Artwork::embedded().redLamp, Artwork::embedded().thresholdWheel);
        lamps.onLampLit = [this] (int lamp) { lit.push_back (lamp); };
        lamps.setSize (layout::window.limitLamps.w, layout::window.limitLamps.h);
        robot.show (lamps);
    }

    LimitLamps::Sources sources()
    {
        LimitLamps::Sources result;

        // Reading a flag clears it, so a raised flag is seen by one update only. The index is
        // captured by value because the loop variable is gone when the lamp asks.
        for (size_t i = 0; i < flags.size(); ++i)
            result.lamps[i] = [this, i] { return std::exchange (flags[i], false); };

        result.getThreshold = [this] { return stored; };
        // Counts every store, including one that repeats the old value, so a test can tell that
        // nothing was written.
        result.setThreshold = [this] (float percent)
        {
            stored = percent;
            ++changes;
        };
        return result;
    }

    test::Spot wheel() const { return { lamps, juce::Point (6 + 36, 27 + 23) }; }

    // Declared ahead of `lamps`, whose callbacks read them: they are initialised before the lamps
    // are built and destroyed after them.
    std::array<bool, 4> flags {};
    float stored = 85.0f;
    int changes = 0;
    std::vector<int> lit;
    test::Robot robot;
    LimitLamps lamps { sources() };
};
} // namespace

TEST_F (Lamps, AFlagSeenOnceLightsItsLampForThreeTicks)
{
    flags[1] = true;

    for (int tick = 0; tick < 4; ++tick)
    {
        lamps.update();
        // Lit at 0, 33 and 66 ms and dark at 99. The flag was cleared by the first read, so the
        // lamp stays on by its own timing.
        EXPECT_EQ (lamps.isLit (1), tick < 3) << tick;
        test::advanceClock (33);
    }

    // Three lit ticks make one report, not three.
    EXPECT_EQ (lit, std::vector { 1 });
}

TEST_F (Lamps, AMonoTrackHasNoSideLamp)
{
    flags[3] = true;
    lamps.update();
    EXPECT_TRUE (lamps.isLit (3));

    // Going mono puts out a lamp that is already lit, without waiting for an update, and takes its
    // help away too.
    lamps.setMono (true);
    EXPECT_FALSE (lamps.isLit (3));
    EXPECT_EQ (lamps.helpAt ({ 185 + 33, 5 + 32 }), "");

    flags[3] = true;
    lamps.update();
    EXPECT_FALSE (lamps.isLit (3));
    // Still only the report from before the switch: a side flag raised in mono is not announced.
    EXPECT_EQ (lit, std::vector { 3 });
}

TEST_F (Lamps, TheWheelIsDraggedFourPixelsAPercentAndDoubleClickedBackTo95)
{
    EXPECT_EQ (lamps.getThreshold(), 85);

    // Up raises the value: 40 pixels at 4 a percent is 10, from 85 to 95.
    robot.drag (wheel(), wheel().movedBy (0, -40));
    EXPECT_EQ (lamps.getThreshold(), 95);
    EXPECT_EQ (stored, 95.0f);

    robot.drag (wheel(), wheel().movedBy (0, 9));
    // 9 pixels down is 2.25 %, of which whole percents count: 95 becomes 93.
    EXPECT_EQ (lamps.getThreshold(), 93);

    robot.drag (wheel(), wheel().movedBy (0, 200));
    // 200 pixels would be 50 %, but the wheel stops at its lower end of 80.
    EXPECT_EQ (lamps.getThreshold(), 80);

    robot.doubleClick (wheel());
    EXPECT_EQ (lamps.getThreshold(), 95);

    // A drag that starts beside the wheel changes nothing.
    const auto changesBefore = changes;
    robot.drag (test::Spot (lamps, { 110, 40 }), test::Spot (lamps, { 110, 0 }));
    EXPECT_EQ (changes, changesBefore);
}

TEST_F (Lamps, ARestoredThresholdShowsWithoutBeingStoredAgain)
{
    // Shown as a whole percent, while the stored 88.4 stays as it is. Writing the rounded 88 back
    // would alter a value that the user never touched.
    stored = 88.4f;
    lamps.update();

    EXPECT_EQ (lamps.getThreshold(), 88);
    EXPECT_EQ (changes, 0);
}

TEST_F (Lamps, HelpNamesTheLampOrTheWheelUnderTheMouse)
{
    // The wheel and the first lamp share one text. The lamps sit 50 pixels apart, so the same
    // offset from each corner hits the middle of each.
    EXPECT_EQ (lamps.helpAt ({ 40, 50 }), lamps.helpAt ({ 35 + 33, 5 + 32 }));
    EXPECT_TRUE (lamps.helpAt ({ 85 + 33, 5 + 32 }).startsWith ("Negative peaks are being clipped."));
    EXPECT_TRUE (lamps.helpAt ({ 135 + 33, 5 + 32 }).startsWith ("Positive peaks are reaching"));
    EXPECT_TRUE (lamps.helpAt ({ 185 + 33, 5 + 32 }).startsWith ("The stereo side signal"));
    EXPECT_EQ (lamps.helpAt ({ 20, 5 }), "");
}

TEST (ModulationMeter, TheDrawnLookNamesALitLampForASecondAndThenFadesItOut)
{
    ModulationMeter meter ({});
    meter.setSize (396, 236); // twice the drawn design

    // How strongly the name of lamp 1, "NEG. LIMIT" in alarm red, shows against the face.
    const auto nameStrength = [&]
    {
        const auto picture = meter.createComponentSnapshot ({ 2 * 88, 2 * 75, 2 * 94, 2 * 10 }, true, 1.0f);
        auto strongest = 0.0f;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto pixel = picture.getPixelAt (x, y);
                // Red minus green is 0 for white, grey and black, so only red lettering counts,
                // whatever the brightness of the face behind it.
                strongest = std::max (strongest, pixel.getFloatRed() - pixel.getFloatGreen());
            }

        return strongest;
    };

    // The times add up from call to call: 999, then 301 and 400 more, so the checks fall at 999,
    // 1300 and 1700 ms after the lamp was lit.
    const auto at = [&] (int milliseconds)
    {
        test::advanceClock (milliseconds);
        meter.updateLamps();
        return nameStrength();
    };

    // The bare face must show next to no red, or the later limits would mean nothing.
    EXPECT_LT (nameStrength(), 0.05f);
    meter.lampLit (1);
    const auto full = nameStrength();
    EXPECT_GT (full, 0.4f);
    EXPECT_FLOAT_EQ (at (999), full);
    const auto fading = at (301); // 300 ms into the fade: a quarter of the strength
    EXPECT_LT (fading, 0.5f * full);
    EXPECT_GT (fading, 0.05f);
    EXPECT_LT (at (400), 0.05f);

    // An index beyond the lamps must be ignored: no name appears.
    meter.lampLit (7); // no such lamp
    EXPECT_LT (nameStrength(), 0.05f);
}
