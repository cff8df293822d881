/*
 * Works the editor's knobs as a user would and checks both the parameter value and what the host
 * is told. Input goes through the robot, values are read back with plainValue(), and the host log
 * turns notifications into text that can be compared. Tests that set a value first call
 * host.take() afterwards to discard what that caused. An open gesture count of 0 at the end shows
 * that each begin had its end, which a host needs to record automation properly.
 */
#include "tests/controls/SurfaceFixture.h"

namespace
{
using Mods = juce::ModifierKeys;
using test::Surface;

// The cases start from the default of 0 dB. 35 of 140 pixels are a quarter of the travel, 64 / 4 =
// 16 dB; Alt alone makes that an eighth, 2 dB. 200 pixels down would come to -91 dB, so the value
// stops at -40.
struct DragCase
{
    const char* what;
    int modifiers;
    int pixelsUp;
    float expectedDb;
};

class KnobDrag : public test::Surface, public testing::WithParamInterface<DragCase>
{
};
} // namespace

// A small knob is 70 pixels wide in a window of 910 and needs twice that for its whole travel of 64 dB.
INSTANTIATE_TEST_SUITE_P (
    Knob, KnobDrag,
    testing::Values (DragCase { "plain", 0, 35, 16.0f }, DragCase { "fine with Alt", Mods::altModifier, 35, 2.0f },
                     DragCase { "Alt with Ctrl is not fine", Mods::altModifier | Mods::ctrlModifier, 35, 16.0f },
                     DragCase { "down to the stop", 0, -200, -40.0f }),
    [] (const auto& tested) { return juce::String (tested.param.what).removeCharacters (" ").toStdString(); });

TEST_P (KnobDrag, MovesByTheKnobsOwnExtentAsOneGesture)
{
    const auto [what, modifiers, pixelsUp, expectedDb] = GetParam();
    // The expected values hold for this width only, so another one should fail here and not as a
    // puzzling number below.
    ASSERT_EQ (gui->driveKnob.getWidth(), 70);

    robot.hold (modifiers);
    // Screen coordinates grow downwards, so pixels up are a negative y.
    robot.drag (knobSpot (gui->driveKnob), knobSpot (gui->driveKnob).movedBy (0, -pixelsUp));
    robot.hold (0);

    EXPECT_NEAR (plainValue (paramId::drive), expectedDb, 0.011f);
    // The drag arrives in four moves, but the log joins a run of changes, so one gesture is what
    // remains.
    EXPECT_EQ (host.take(), test::HostLog::gesture ("Drive"));
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (Surface, DoubleClickReturnsToTheDefaultInOneGestureAndAStillClickTellsNothing)
{
    struct ClickCase
    {
        const char* what;
        float from;
        bool twice;
        juce::String heard;
    };

    // The middle case matters to a host that records: a reset that changes nothing must not write
    // automation.
    const ClickCase cases[] {
        { "double-click", 9.0f, true, test::HostLog::gesture ("Drive") },
        { "double-click at the default", 0.0f, true, "" },
        { "click", 9.0f, false, "" },
    };

    for (const auto& [what, from, twice, heard] : cases)
    {
        SCOPED_TRACE (what);
        setPlainValue (paramId::drive, from);
        // Setting the starting value was itself heard; it must not count towards the case.
        host.take();

        if (twice)
            robot.doubleClick (knobSpot (gui->driveKnob));
        else
            robot.click (knobSpot (gui->driveKnob));

        EXPECT_FLOAT_EQ (plainValue (paramId::drive), twice ? 0.0f : from);
        EXPECT_EQ (host.take(), heard);
        EXPECT_EQ (host.openGestures, 0);
    }
}

TEST_F (Surface, ShiftDoubleClickOnATrimResetsBothTrims)
{
    setPlainValue (paramId::inputTrim, 4.0f);
    setPlainValue (paramId::outputTrim, -5.0f);

    host.take();
    robot.hold (Mods::shiftModifier);
    robot.doubleClick (knobSpot (gui->inputTrimKnob));
    robot.hold (0);

    EXPECT_FLOAT_EQ (plainValue (paramId::inputTrim), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (paramId::outputTrim), 0.0f);
    EXPECT_EQ (host.openGestures, 0);

    // Each trim is heard once; the presses that moved nothing are not heard at all.
    const auto heard = host.take();
    // Counts the gestures by the letters that vanish with the word: "begin" has 5, so two gestures
    // take away 10.
    EXPECT_EQ (heard.length() - heard.replace ("begin", "").length(), 2 * 5) << heard;
}

TEST_F (Surface, EachWheelNotchIsAGestureOfItsOwn)
{
    robot.wheel (knobSpot (gui->sagKnob), 2);

    EXPECT_GT (plainValue (paramId::sag), 0.0f);
    // The end and begin between the notches keep the log from joining the two changes.
    EXPECT_EQ (host.take(), test::HostLog::gesture ("Sag") + ", " + test::HostLog::gesture ("Sag"));
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (Surface, TypedValuesMoveTheKnobAndLettersRestoreTheText)
{
    struct TypedCase
    {
        const char* typed;
        float expected;
        const char* shown;
        bool heard;
    };

    // The order matters, since each case starts from the value the one before it left. "abc" and
    // "-" hold no number, so the 6 stays and the host hears nothing; 99 is cut to the top of the
    // range, 24; spaces and the unit are ignored.
    const TypedCase cases[] {
        { "6", 6.0f, "6.00", true },    { "abc", 6.0f, "6.00", false },          { "-", 6.0f, "6.00", false },
        { "99", 24.0f, "24.00", true }, { " -12.5 dB", -12.5f, "-12.50", true },
    };

    for (const auto& [typed, expected, shown, heard] : cases)
    {
        SCOPED_TRACE (typed);
        host.take();
        typeIntoLabel (gui->driveKnob, typed);

        EXPECT_FLOAT_EQ (plainValue (paramId::drive), expected);
        EXPECT_EQ (gui->driveKnob.getValueLabel().getText(), shown);
        EXPECT_EQ (host.take(), heard ? test::HostLog::gesture ("Drive") : "");
        EXPECT_EQ (host.openGestures, 0);
    }
}

TEST_F (Surface, ShiftDragOnOneTrimMovesTheOtherTheOppositeWayAndStopsAtItsEnd)
{
    setPlainValue (paramId::outputTrim, -10.0f);
    host.take();
    const auto start = knobSpot (gui->inputTrimKnob);

    // A big knob needs its own width for the whole 24 dB.
    const auto dbPerPixel = 24.0f / static_cast<float> (gui->inputTrimKnob.getWidth());

    robot.hold (Mods::shiftModifier);
    robot.press (start);
    robot.glideTo (start.movedBy (0, -13));
    EXPECT_NEAR (plainValue (paramId::inputTrim), 13 * dbPerPixel, 0.011f);
    // The output has 2 dB left above its end at -12. 13 pixels have to cover at least that, so the
    // knob may be at most 156 pixels wide: 13 x 24 / 156 = 2.
    EXPECT_FLOAT_EQ (plainValue (paramId::outputTrim), -12.0f);

    robot.glideTo (start.movedBy (0, -4));
    // The output is reckoned from where the drag began, not from the stop it ran into: 4 pixels
    // from the start give -10 less 4 steps, as if it had never touched -12.
    EXPECT_NEAR (plainValue (paramId::outputTrim), -10.0f - 4 * dbPerPixel, 0.011f);
    robot.release();
    robot.hold (0);

    const auto heard = host.take();
    // The linked trim's gesture begins after the first change to the dragged one.
    EXPECT_TRUE (heard.startsWith ("begin Input Trim, set Input Trim, begin Output Trim, set Output Trim")) << heard;
    EXPECT_TRUE (heard.endsWith ("set Output Trim, end Input Trim, end Output Trim")) << heard;
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (Surface, ClosingTheWindowInTheMiddleOfADragEndsEveryGestureItBegan)
{
    for (const auto shift : { false, true })
    {
        SCOPED_TRACE (shift ? "linked" : "plain");
        // The pass before this one destroyed the window, so each needs a new one.
        rebuild();
        const auto start = knobSpot (gui->outputTrimKnob);

        robot.hold (shift ? Mods::shiftModifier : 0);
        robot.press (start);
        robot.glideTo (start.movedBy (0, -20));
        EXPECT_EQ (host.openGestures, shift ? 2 : 1);

        // The button is still down here. The host must get its ends from the destruction, because
        // the release that follows no longer has a knob to reach.
        gui.reset();
        robot.release();
        robot.hold (0);

        EXPECT_EQ (host.openGestures, 0);
        EXPECT_TRUE (host.take().endsWith (shift ? "end Input Trim, end Output Trim" : "end Output Trim"));
    }
}

TEST_F (Surface, ALearningKnobIsArmedAndDoesNotMove)
{
    auto armed = 0;
    auto& knob = gui->biasKnob;
    knob.isMidiLearnActive = [] { return true; };
    knob.onMidiLearnClick = [&] { ++armed; };

    robot.drag (knobSpot (knob), knobSpot (knob).movedBy (0, -40));
    robot.doubleClick (knobSpot (knob));

    // One press from the drag and two from the double-click.
    EXPECT_EQ (armed, 3);
    EXPECT_FLOAT_EQ (plainValue (paramId::bias), 0.0f);
    EXPECT_EQ (host.take(), "");
}

TEST_F (Surface, ARightPressIsTheForgetMenusWhenItShowsOne)
{
    auto asked = 0;
    // The callback reads this by reference, so changing it later changes the answer of the same
    // knob.
    auto showsMenu = true;
    auto& knob = gui->mixKnob;
    knob.onMidiForgetMenu = [&]
    {
        ++asked;
        return showsMenu;
    };

    robot.rightClick (knobSpot (knob));
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (host.take(), "");

    // Without a menu the press is the knob's own, and whatever it begins ends.
    showsMenu = false;
    robot.press (knobSpot (knob), test::Robot::Button::right);
    robot.release (test::Robot::Button::right);
    EXPECT_EQ (asked, 2);
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (Surface, TheReadOutFadesInWhileHoveredAndOutAfterwards)
{
    auto& knob = gui->depthKnob;
    auto& label = knob.getValueLabel();
    // The clock stands still between calls, so a fade moves by exactly the time given here. A
    // hidden label reports 0 whatever alpha it last had, which is why visibility is also checked
    // on its own.
    const auto step = [&] (int milliseconds)
    {
        test::advanceClock (milliseconds);
        gui->updateHoverFades();
        return label.isVisible() ? label.getAlpha() : 0.0f;
    };

    EXPECT_FALSE (label.isVisible());
    robot.moveTo (knobSpot (knob));
    // The fade in takes 125 ms: 62 / 125 is just under 0.5, and the next 63 ms complete it.
    EXPECT_NEAR (step (62), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ (step (63), 1.0f);
    EXPECT_EQ (label.getText(), "0.95");

    robot.moveAway();
    // After the pointer leaves, the read-out stays full for 50 ms, then takes 500 ms to go: 250 ms
    // is half way.
    EXPECT_FLOAT_EQ (step (50), 1.0f);
    EXPECT_NEAR (step (250), 0.5f, 0.01f);
    EXPECT_EQ (step (250), 0.0f);
    EXPECT_FALSE (label.isVisible());

    // A host's change shows it for 50 ms of wanting, then it fades out.
    setPlainValue (paramId::depth, 0.7f);
    // 40 / 125 = 0.32, and at 100 ms it is expected to stand there still.
    EXPECT_NEAR (step (40), 0.32f, 0.01f);
    EXPECT_NEAR (step (60), 0.32f, 0.01f);
    EXPECT_EQ (label.getText(), "0.70");
}

TEST_F (Surface, OnlyTheKnobAndItsReadOutTakeTheMouse)
{
    auto& knob = gui->driveKnob;
    // The corner of the component's rectangle lies outside the part that reacts, so a drag that
    // starts there must do nothing.
    const auto corner = test::Spot (knob, { 2, 2 });

    robot.drag (corner, corner.movedBy (0, -40));

    EXPECT_FLOAT_EQ (plainValue (paramId::drive), 0.0f);
    EXPECT_EQ (host.take(), "");
}

TEST_F (Surface, AFixedIntervalOutlastsTheAttachmentsRange)
{
    auto& knob = gui->driveKnob;
    knob.fixedInterval = 4.0f;

    // 9 / 140 of 64 dB is 4.11, which steps of 4 turn into 4.0. With the parameter's own finer
    // steps it would have stayed near 4.11.
    robot.drag (knobSpot (knob), knobSpot (knob).movedBy (0, -9)); // 4.1 dB

    EXPECT_EQ (knob.getInterval(), 4.0);
    EXPECT_FLOAT_EQ (plainValue (paramId::drive), 4.0f);
}

TEST_F (Surface, ATinyKnobStillNeedsSixtyPixelsForItsTravel)
{
    window.setSize (364, 202);
    gui->setBounds (window.getLocalBounds());
    robot.settle();
    // Below 30 pixels, twice the width is less than 60, so the lower limit decides the travel. At
    // 28 pixels, 15 of 56 would give 17.1 dB, which the check below would refuse.
    ASSERT_LT (gui->driveKnob.getWidth(), 30);

    robot.drag (knobSpot (gui->driveKnob), knobSpot (gui->driveKnob).movedBy (0, -15));

    EXPECT_NEAR (plainValue (paramId::drive), 16.0f, 0.011f); // a quarter of 64 dB from 0
}
