/*
 * Drives MIDI learn through the open plug-in window. A robot user presses the learn button and the
 * controls, and sendControllers() carries controller messages into the processor with a block of
 * audio. The results are then read from the mappings, the parameter values, the current mapping
 * file and the colours drawn around the controls. An orange frame marks the control that is armed,
 * a cream one a control that is mapped. Both fixture members, the processor and its window, are
 * new for each test, and a test may replace the window while the processor lives on.
 */
#include "tests/midipanel/MidiStage.h"

#include <gtest/gtest.h>

namespace
{
struct LearnOverlayTest : test::WindowTest
{
    void shoot (const juce::String& name) { stage->shoot (name); }

    juce::Colour pixelAt (juce::Point<float> point)
    {
        // The tick is run by hand, so the picture shows the map as it stands now and not as it
        // stood at the window's last timer call.
        stage->tick();
        return robot.look (*stage->editor).getPixelAt (juce::roundToInt (point.x), juce::roundToInt (point.y));
    }

    juce::Rectangle<float> frameOf (juce::Component& control)
    {
        // The control's bounds are converted into the editor's coordinates because the picture is
        // of the whole editor. That also keeps the frame right for nested controls and for a
        // window of another size.
        return midiLearnFrame (stage->editor->getLocalArea (&control, control.getLocalBounds()));
    }

    /** The colour of the frame's left edge, halfway down, where no badge is. */
    juce::Colour edgeOf (juce::Component& control)
    {
        const auto frame = frameOf (control);
        return pixelAt ({ frame.getX(), frame.getCentreY() });
    }

    /** Inside the badge, left of its text. */
    juce::Colour badgeOf (juce::Component& control, int cc)
    {
        const auto badge = midiLearnBadge (frameOf (control), cc);
        // The offset follows the badge's height, so it fits at any window size: in a badge 20
        // pixels high the point lies 6 pixels in from the left.
        return pixelAt ({ badge.getX() + 0.3f * badge.getHeight(), badge.getCentreY() });
    }
};

bool looksLike (juce::Colour seen, juce::Colour wanted)
{
    // Drawing blends colours a little, so each channel may be off by 40. Orange and cream still
    // cannot be confused, as their blue channels are 0 and 215.
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 40; };
    return near (seen.getRed(), wanted.getRed()) && near (seen.getGreen(), wanted.getGreen())
           && near (seen.getBlue(), wanted.getBlue());
}

const auto orange = juce::Colour (0xffffa500);
const auto cream = juce::Colour (0xffebe6d7);

TEST_F (LearnOverlayTest, ArmingTakesTheClickAndTheNextControllerBindsIt)
{
    auto& drive = stage->gui().driveKnob;
    const auto driveBefore = valueOf (paramId::drive);

    robot.click (stage->overlay().button);
    EXPECT_TRUE (map.learnActive);
    EXPECT_TRUE (stage->overlay().button.getToggleState());
    shoot ("midi-learn-overlay-free-910");

    // A drag and not a mere click: 60 pixels of upward travel would show in the value if the knob
    // still received the press.
    robot.drag (drive, test::Spot (drive).movedBy (0, -60));
    EXPECT_EQ (valueOf (paramId::drive), driveBefore) << "a press while learning must not move the knob";
    EXPECT_TRUE (map.isLearnTarget (paramId::drive));
    EXPECT_TRUE (looksLike (edgeOf (drive), orange));
    shoot ("midi-learn-overlay-armed-910");

    // Twenty blocks of 512 samples are about 213 ms at 48 kHz, so both measurements are taken
    // after the ramps have run and not in the middle of one.
    const auto quiet = stage->listen (20);
    stage->sendControllers ({ { 20, 127 } });
    EXPECT_EQ (valueOf (paramId::drive), 1.0f);
    EXPECT_GT (std::abs (stage->listen (20) - quiet), 0.01f) << "Drive at its top must sound different";
    EXPECT_TRUE (looksLike (badgeOf (drive, 20), cream));
    EXPECT_TRUE (looksLike (edgeOf (drive), cream));

    // It keeps working after learning is switched off, and the current mapping file holds it.
    robot.click (stage->overlay().button);
    EXPECT_FALSE (map.learnActive);
    stage->sendControllers ({ { 20, 0 } });
    EXPECT_EQ (valueOf (paramId::drive), 0.0f);
    // A second processor is built just to see which mappings a new instance starts with.
    EXPECT_EQ (PluginProcessor().midiMap.getMappings(), (test::Mappings { { 20, paramId::drive } }));
    EXPECT_FALSE (looksLike (edgeOf (drive), cream)) << "no marks outside learn mode";

    // Forgetting needs no learn mode: a right click on the mapped knob.
    robot.rightClick (drive);
    ASSERT_TRUE (stage->menu().isVisible());
    EXPECT_EQ (stage->menu().getItems()[0].text, "MIDI Forget (CC 20)");
    robot.click (test::Spot (stage->menu(), stage->menu().getRowBounds (0).getCentre()));
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_TRUE (PluginProcessor().midiMap.getMappings().empty()) << "a new instance no longer has it";
}

TEST_F (LearnOverlayTest, SwitchesAreArmedWithoutBeingToggled)
{
    // The flag is set on the map and not through the button, so a tick passes before the first
    // click to let the window follow it.
    map.learnActive = true;
    stage->tick();
    const auto bypass = valueOf (paramId::bypass), rotator = valueOf (paramId::rotator);

    robot.click (stage->gui().powerSwitch);
    EXPECT_TRUE (map.isLearnTarget (paramId::bypass));
    robot.click (stage->rotator());
    EXPECT_TRUE (map.isLearnTarget (paramId::rotator));
    EXPECT_FALSE (map.isLearnTarget (paramId::bypass)) << "the later arming replaces the earlier";
    EXPECT_EQ (valueOf (paramId::bypass), bypass);
    EXPECT_EQ (valueOf (paramId::rotator), rotator);

    // Only the rotator is armed by now, so the controller binds to it alone, and the same message
    // already sets its value: 127 becomes 1.0.
    stage->sendControllers ({ { 64, 127 } });
    EXPECT_EQ (map.getMappings(), (test::Mappings { { 64, paramId::rotator } }));
    EXPECT_EQ (valueOf (paramId::rotator), 1.0f);
}

TEST_F (LearnOverlayTest, OnlyTheLastArmedIsMarkedAndSwitchingOffDisarms)
{
    robot.click (stage->overlay().button);
    robot.click (stage->gui().driveKnob);
    robot.click (stage->gui().sagKnob);
    EXPECT_TRUE (looksLike (edgeOf (stage->gui().sagKnob), orange));
    EXPECT_FALSE (looksLike (edgeOf (stage->gui().driveKnob), orange));

    robot.click (stage->overlay().button);
    // The sag knob was still armed when learning was switched off. If that arming had survived,
    // controller 5 would bind to it here.
    stage->sendControllers ({ { 5, 100 } });
    EXPECT_TRUE (map.getMappings().empty());
}

TEST_F (LearnOverlayTest, ARightClickOffersToForgetEveryControllerOfTheControl)
{
    // Two controllers drive one parameter, with the higher one listed first. The badge and the
    // menu name the lower one, 3, but forgetting removes both.
    ASSERT_TRUE (map.loadFromXml (*juce::parseXML ("<Q394MIDIMAP><map cc='9' param='vt_q394_mix_s'/>"
                                                   "<map cc='3' param='vt_q394_mix_s'/></Q394MIDIMAP>")));
    map.learnActive = true;
    auto& mix = stage->gui().mixKnob;
    EXPECT_TRUE (looksLike (badgeOf (mix, 3), cream));
    shoot ("midi-learn-overlay-mapped-910");

    // An unmapped knob keeps its own right click.
    robot.rightClick (stage->gui().depthKnob);
    EXPECT_FALSE (stage->menu().isVisible());

    robot.rightClick (mix);
    ASSERT_TRUE (stage->menu().isVisible());
    ASSERT_EQ (stage->menu().getItems().size(), 1u);
    EXPECT_EQ (stage->menu().getItems()[0].text, "MIDI Forget (CC 3)");
    shoot ("midi-learn-forget-menu-910");

    robot.click (test::Spot (stage->menu(), stage->menu().getRowBounds (0).getCentre()));
    EXPECT_FALSE (stage->menu().isVisible());
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_FALSE (getCurrentMidiMapFile().loadFileAsString().contains ("map cc"));
}

TEST_F (LearnOverlayTest, LearnModeOutlivesTheWindow)
{
    robot.click (stage->overlay().button);
    robot.click (stage->gui().biasKnob);
    // The armed parameter and the learn flag live in the processor's map, not in the window.
    // Closing the window must therefore lose neither, and the next one must show both.
    stage.reset();

    stage = std::make_unique<test::MidiStage> (processor, robot, 1820);
    EXPECT_TRUE (stage->overlay().button.getToggleState());
    EXPECT_TRUE (looksLike (edgeOf (stage->gui().biasKnob), orange));
    shoot ("midi-learn-overlay-armed-1820");

    stage->sendControllers ({ { 1, 0 } });
    // Arming the knob again and sending another controller moves the binding: controller 2
    // replaces controller 1. That leaves controller 1 free for the mix knob below.
    robot.click (stage->gui().biasKnob);
    stage->sendControllers ({ { 2, 0 } });
    EXPECT_EQ (map.getMappings(), (test::Mappings { { 2, paramId::bias } }));
    robot.click (stage->gui().mixKnob);
    stage->sendControllers ({ { 1, 0 } });
    shoot ("midi-learn-overlay-mapped-1820");
}
} // namespace
