/*
 * Plays real mouse and key input into the open editor and checks what reaches the processor and
 * what the host hears of it. Input goes from the robot through a knob or button to a parameter, or
 * to a value held directly by the processor, and the host log collects the gestures on the way.
 * The log is shared by the whole test, so each take() answers for the input since the one before,
 * and setValue() empties it after its own change. Controls that follow the processor are read
 * after tick(), which runs the window's update.
 */
#include "tests/editor/EditorFixture.h"

namespace
{
using test::HostLog;
using Modifier = juce::ModifierKeys;
namespace surface = layout::surface;

/** True for one or more balanced gestures on `name` and nothing else: a drag may span several ticks. */
bool isGesturesOn (const juce::String& heard, const juce::String& name)
{
    // Two drag ticks are heard as the same gesture text twice, joined by ", ". Each pass strips
    // one copy and the separator after it, so the rest ends up empty. Another parameter's text or
    // an unfinished gesture stops the loop with something left over, and an empty log is refused
    // separately.
    const auto one = HostLog::gesture (name);
    auto rest = heard;

    while (rest.startsWith (one))
        rest = rest.substring (one.length()).trimCharactersAtStart (", ");

    return heard.isNotEmpty() && rest.isEmpty();
}

class Controls : public test::EditorFixture
{
protected:
    // These spots are worked out from the knob's current size on each call and go through the
    // editor, so they can't be used once a test has closed it.
    test::Spot drive() { return knobCentre (surface().driveKnob, surface::drive); }
    test::Spot inputTrim() { return knobCentre (surface().inputTrimKnob, surface::inputTrim); }
    test::Spot outputTrim() { return knobCentre (surface().outputTrimKnob, surface::outputTrim); }
};

TEST_F (Controls, DragsAndFineDragsAreOneGestureEach)
{
    robot.drag (drive(), drive().movedBy (0, -40));
    const auto coarse = value (paramId::drive);
    EXPECT_GT (coarse, 1.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Drive"));

    // Starting again from 0 lets the two drags be compared over the same 40 pixels, and empties
    // the log so that the fine drag is judged alone.
    setValue (paramId::drive, 0.0f);
    robot.hold (Modifier::altModifier);
    robot.drag (drive(), drive().movedBy (0, -40));
    robot.hold (0);
    const auto fine = value (paramId::drive);
    EXPECT_GT (fine, 0.0f);
    // Alt must cut the travel to less than a quarter: if the plain drag reached 8, the fine one
    // has to stay below 2.
    EXPECT_LT (fine, 0.25f * coarse);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Drive"));
    EXPECT_EQ (hostLog.openGestures, 0);
}

TEST_F (Controls, DoubleClickAndTypedValues)
{
    // Any value other than the default of 0 will do here; from 0 the double-click would have
    // nothing to undo.
    setValue (paramId::drive, 9.0f);
    robot.doubleClick (drive());
    EXPECT_FLOAT_EQ (value (paramId::drive), 0.0f);

    // The two presses change nothing, and the host hears only the return to the default.
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Drive"));
    EXPECT_EQ (hostLog.openGestures, 0);

    // The read-out fades in while the knob is hovered, and takes a typed value.
    robot.moveTo (drive());
    // Six ticks are 198 ms on the window's clock, enough for the read-out to show. Without them
    // the click below would have no visible label to land on.
    tick (6);
    auto& label = surface().driveKnob.getValueLabel();
    ASSERT_TRUE (label.isShowing());
    robot.click (label);
    robot.type ("-6");
    robot.key (juce::KeyPress::returnKey);
    EXPECT_NEAR (value (paramId::drive), -6.0f, 0.01f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Drive"));
}

TEST_F (Controls, ShiftLinksTheTrims)
{
    robot.hold (Modifier::shiftModifier);
    robot.drag (inputTrim(), inputTrim().movedBy (0, -30));
    robot.hold (0);

    const auto raised = value (paramId::inputTrim);
    EXPECT_GT (raised, 0.5f);
    // Linked trims move in opposite directions, so raising the input by 3 dB lowers the output by
    // about 3 dB and the overall level stays put.
    EXPECT_NEAR (value (paramId::outputTrim), -raised, 0.05f);
    const auto heard = hostLog.take();
    // Events of two parameters are mixed in this log, so only one begin and one end are looked
    // for, and the open count shows that both gestures were closed.
    EXPECT_TRUE (heard.contains ("begin Input Trim")) << heard;
    EXPECT_TRUE (heard.contains ("end Output Trim")) << heard;
    EXPECT_EQ (hostLog.openGestures, 0);

    // Shift and a double-click on either trim bring both back.
    robot.hold (Modifier::shiftModifier);
    robot.doubleClick (outputTrim());
    robot.hold (0);
    EXPECT_FLOAT_EQ (value (paramId::inputTrim), 0.0f);
    EXPECT_FLOAT_EQ (value (paramId::outputTrim), 0.0f);
    EXPECT_EQ (hostLog.openGestures, 0);
}

TEST_F (Controls, CtrlAltDefeatsTheHoveredStageUntilReleasedOrClosed)
{
    robot.moveTo (knobCentre (surface().mixKnob, surface::mix));
    robot.hold (Modifier::ctrlModifier | Modifier::altModifier);
    tick();
    EXPECT_EQ (processor.controlDefeatMask.load(), defeatBit::mix);

    // Letting go of Alt alone is enough to end the defeat, because both keys have to be down.
    robot.hold (Modifier::ctrlModifier);
    tick();
    EXPECT_EQ (processor.controlDefeatMask.load(), 0u);

    robot.moveTo (drive());
    robot.hold (Modifier::ctrlModifier | Modifier::altModifier);
    tick();
    EXPECT_EQ (processor.controlDefeatMask.load(), defeatBit::drive);

    // The keys are still held and no tick can follow, so closing the window must itself clear the
    // mask. Otherwise the stage would stay defeated with no window left to release it.
    editor.reset();
    EXPECT_EQ (processor.controlDefeatMask.load(), 0u);
    robot.hold (0);
}

TEST_F (Controls, MatchCorrectsOutputTrimOnce)
{
    // The correction of 5 dB would take the trim from 10 to 15, so the expected 12 also shows that
    // it stops at the top of the range.
    setValue (paramId::outputTrim, 10.0f);
    processor.getReadouts().levelMatchDb = 5.0f;
    tick();
    EXPECT_TRUE (surface().matchButton.isOn());

    robot.click (surface().matchButton);
    EXPECT_FLOAT_EQ (value (paramId::outputTrim), 12.0f);
    EXPECT_TRUE (processor.getReadouts().levelMatchReset.load());
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Output Trim"));
}

TEST_F (Controls, MixHotSpotsSendMixToItsEnds)
{
    // Halfway is neither end, so the first click has a real change to make, and the second then
    // crosses the full range.
    setValue (paramId::mix, 50.0f);
    // The layout gives the hot spots in design coordinates; they are scaled to the surface's
    // current size before their centre is clicked.
    const auto air = test::Spot (surface(), scaledBounds (surface::mixAir, surface().getLocalBounds()).getCentre());
    const auto line = test::Spot (surface(), scaledBounds (surface::mixLine, surface().getLocalBounds()).getCentre());

    robot.click (air);
    EXPECT_FLOAT_EQ (value (paramId::mix), 0.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Mix"));

    robot.click (line);
    EXPECT_FLOAT_EQ (value (paramId::mix), 100.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Mix"));
}

TEST_F (Controls, SwitchesAreOneGestureEach)
{
    robot.click (*editor->getHeadIcons().bypass);
    EXPECT_FLOAT_EQ (value (paramId::bypass), 1.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Bypass"));

    // The power switch works the same parameter as the head icon, so this click brings bypass back
    // from 1 to 0 and relies on the click before it.
    robot.click (surface().powerSwitch);
    EXPECT_FLOAT_EQ (value (paramId::bypass), 0.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Bypass"));

    robot.click (editor->getRotatorButton());
    EXPECT_FLOAT_EQ (value (paramId::rotator), 1.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Rotator"));
}

TEST_F (Controls, ThresholdWheelAndCalibrationFlipDumpInfoOnce)
{
    auto& lamps = editor->getMeters().getLimitLamps();
    // Layout rectangles are in design units, so this ratio of actual to design width turns the
    // wheel's centre into a pixel inside the component.
    const auto scale = (float) lamps.getWidth() / (float) layout::window.limitLamps.w;
    const auto wheelCentre = test::Spot (lamps, (toRectangle (layout::lamps::wheel).getCentre() * scale).roundToInt());

    robot.drag (wheelCentre, wheelCentre.movedBy (0, 20));
    EXPECT_LT (processor.negWarn.load(), 95.0f);
    // The processor keeps the threshold as a fraction while the lamps show a whole number, so 94.4
    // would be shown as 94.
    EXPECT_EQ (lamps.getThreshold(), juce::roundToInt (processor.negWarn.load()));

    // Neither the threshold nor the calibration is read through a parameter here; the host learns
    // of a change by a gesture on Dump Info, looked for once a few ticks have passed.
    tick (3);
    EXPECT_TRUE (isGesturesOn (hostLog.take(), "Dump Info"));

    auto& vu = editor->getMeters().getVuBridge();
    const auto vuScale = (float) vu.getWidth() / (float) layout::window.vuMeter.w;
    // The lamp and the level expected after the click share the index 2, so both tables must keep
    // the same order.
    const auto lamp = layout::vu::calLamp[2];
    robot.click (test::Spot (
        vu, (juce::Point<float> ((float) lamp.x + (float) lamp.w / 2, (float) lamp.y + (float) lamp.h / 2) * vuScale)
                .roundToInt()));
    EXPECT_FLOAT_EQ (processor.vuCal.load(), layout::vu::calDbfs[2]);

    tick (3);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Dump Info"));
}

TEST_F (Controls, RestoredStateMovesTheWheelWithoutDumpInfo)
{
    // A second processor supplies the state, so 84 can reach the wheel only through the saved data
    // and not through a value set on this instance.
    PluginProcessor other;
    other.negWarn = 84.0f;
    juce::MemoryBlock state;
    other.getStateInformation (state);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    tick (3);
    EXPECT_EQ (editor->getMeters().getLimitLamps().getThreshold(), 84);
    // Restoring may be heard in other ways, so only Dump Info is ruled out: it stands for a change
    // made by hand in the window.
    EXPECT_FALSE (hostLog.take().contains ("Dump Info"));
    EXPECT_EQ (editor->getPresetName(), other.getLoadedPresetName());
}

TEST_F (Controls, ClosingDuringADragEndsEveryGesture)
{
    robot.press (drive());
    robot.glideTo (drive().movedBy (0, -30));
    EXPECT_EQ (hostLog.openGestures, 1);
    // The button is still down when the window goes, so the release comes too late to end the
    // gesture and closing has to do it.
    editor.reset();
    robot.release();
    EXPECT_EQ (hostLog.openGestures, 0);
}

TEST_F (Controls, ClosingDuringALinkedDragEndsBothGestures)
{
    robot.hold (Modifier::shiftModifier);
    robot.press (inputTrim());
    robot.glideTo (inputTrim().movedBy (0, -30));
    EXPECT_EQ (hostLog.openGestures, 2);
    editor.reset();
    robot.release();
    robot.hold (0);
    EXPECT_EQ (hostLog.openGestures, 0);
    // The pointer never touched the output trim, so this end can come only from closing the linked
    // partner's gesture as well.
    EXPECT_TRUE (hostLog.take().contains ("end Output Trim"));
}
} // namespace
