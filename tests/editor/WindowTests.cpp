/*
 * Drives the editor inside the test process with a robot mouse and a clock that moves when told,
 * then compares the strip's text, the parameters, the host's log and pictures of the window. A
 * usual test acts on a control, runs ticks, because much of the window is refreshed there, and
 * then looks; hostLog.take() between steps drops what earlier steps reported. Most tests share the
 * Window fixture, whose helpers turn layout units into spots on the screen. The mono and drawn
 * fixtures repeat parts with one channel and without artwork, and the startup test builds its own
 * processor.
 */
#include "editor/HelpTexts.h"
#include "editor/MainMenu.h"
#include "midimap/panel/MidiMapManagePanel.h"
#include "platform/Platform.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "support/GlobalSettings.h"
#include "tests/editor/EditorFixture.h"

namespace
{
using test::HostLog;
namespace surface = layout::surface;

// Builds the sentence the strip should show, answering 0 for whatever reading the text asks for.
// It matches the strip where no reading enters the sentence or where the reading is 0 as well.
juce::String liveText (const juce::String& key)
{
    return helpTextFor (key, [] (const juce::String&) { return 0.0f; });
}

/** The share of pixels in `area` that differ between two looks of the window. */
float changedShare (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    int changed = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;

    // An empty area is divided by 1, so it gives 0 instead of a division by zero. Example: 50
    // changed pixels in a 100 by 10 area give 0.05.
    return (float) changed / (float) std::max (1, area.getWidth() * area.getHeight());
}

class Window : public test::EditorFixture
{
protected:
    /** The row of the open menu whose text is `text`. */
    test::Spot menuRow (const juce::String& text)
    {
        auto& menu = editor->getInlineMenu();
        const auto& items = menu.getItems();

        // The first row with that text wins. A missing row is recorded as a failure, but the test
        // goes on, with a spot on the menu itself.
        for (int row = 0; row < (int) items.size(); ++row)
            if (items[(size_t) row].text == text)
                return test::Spot (menu, menu.getRowBounds (row).getCentre());

        ADD_FAILURE() << "no row " << text;
        return test::Spot (menu);
    }

    test::Spot scopeCentre()
    {
        auto& scope = editor->getMeters().getGoniometer();
        // The geometry comes in layout units, so it is multiplied by the scope's present width
        // over its width in the layout; the spot then fits any window size. The radius goes
        // unused.
        const auto [centre, radius] = scope.scopeGeometry();
        return test::Spot (scope, (centre * ((float) scope.getWidth() / (float) layout::window.goniometer.w)).toInt());
    }

    test::Spot helpStripSpot()
    {
        return test::Spot (*editor, scaledBounds (layout::window.helpStrip, editor->getLocalBounds()).getCentre());
    }
};

TEST_F (Window, OpensWithTheArtworkAndItsHeadIcons)
{
    EXPECT_TRUE (editor->hasArtwork());
    EXPECT_EQ (editor->getWidth(), 910);
    EXPECT_EQ (editor->getHeight(), 505);
    EXPECT_EQ (editor->getName(), "Main editor");
    EXPECT_NE (editor->getHeadIcons().abCopy, nullptr);
    EXPECT_EQ (editor->getPresetName(), processor.getLoadedPresetName());
    EXPECT_EQ (editor->getControlParameterIndex (editor->getRotatorButton()),
               processor.getParameters().indexOf (processor.apvts.getParameter (paramId::rotator)));
    EXPECT_EQ (editor->getControlParameterIndex (*editor->getHeadIcons().bypass),
               processor.getParameters().indexOf (processor.apvts.getParameter (paramId::bypass)));
    EXPECT_EQ (editor->getControlParameterIndex (editor->getHelpStrip()), -1);
}

TEST_F (Window, ABSwitchesAndCopiesWithTheirSentences)
{
    // The startup Default has filled both slots.
    const auto name = editor->getPresetName();
    ASSERT_EQ (name, processor.getLoadedPresetName());

    robot.click (*editor->getHeadIcons().abSwitch);
    EXPECT_EQ (strip(), "A/B - now on B: " + name + ".");
    EXPECT_EQ (processor.abSlots.getCurrentSlot(), 1);
    // Both slots still hold the same values, so the switch moves no parameter and the host hears
    // nothing.
    EXPECT_EQ (hostLog.take(), "");

    // Changes B alone, as B is the current slot. Going back to A must therefore return Drive to 0,
    // and a second switch must find the 6 again.
    setValue (paramId::drive, 6.0f);
    tick();
    EXPECT_TRUE (editor->isModifiedDotShown());

    // Bypass is no part of either slot, and does not light the dot.
    setValue (paramId::bypass, 1.0f);
    robot.click (*editor->getHeadIcons().abSwitch);
    EXPECT_EQ (strip(), "A/B - now on A: " + name + ".");
    EXPECT_FLOAT_EQ (value (paramId::drive), 0.0f);
    EXPECT_FLOAT_EQ (value (paramId::bypass), 1.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Drive"));
    tick();
    EXPECT_FALSE (editor->isModifiedDotShown());

    robot.click (*editor->getHeadIcons().abSwitch);
    EXPECT_FLOAT_EQ (value (paramId::drive), 6.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Drive"));

    // Copies the current slot, B, over A. The last switch of this test lands on A and finds Drive
    // at 6, where it was 0 before.
    robot.click (*editor->getHeadIcons().abCopy);
    EXPECT_EQ (strip(), "A/B - copied B over A; both slots now match.");

    // The sentence holds for 1.5 s, and with help off the strip then goes empty.
    setHelp (false);
    // 44 ticks must stay within the 1.5 s and 46 must pass it, so the end is pinned to within two
    // ticks.
    tick (44);
    EXPECT_EQ (strip(), "A/B - copied B over A; both slots now match.");
    tick (2);
    EXPECT_EQ (strip(), "");

    robot.click (*editor->getHeadIcons().abSwitch);
    EXPECT_FLOAT_EQ (value (paramId::drive), 6.0f);
}

TEST_F (Window, ScopeClicksCycleItsThreeViews)
{
    const auto scopeStyle = [] { return readGlobalSetting (settingKey::scopeStyle).value_or ("none"); };
    processor.scopeView = 0;

    // A click steps the view down, 0 to 2 to 1 to 0. The stored style follows at 2 and 0 but stays
    // at 2 when the view is 1, so that view is not written to the settings.
    robot.click (scopeCentre());
    EXPECT_EQ (processor.scopeView.load(), 2);
    EXPECT_EQ (scopeStyle(), "2");

    robot.click (scopeCentre());
    EXPECT_EQ (processor.scopeView.load(), 1);
    EXPECT_EQ (scopeStyle(), "2");

    robot.click (scopeCentre());
    EXPECT_EQ (processor.scopeView.load(), 0);
    EXPECT_EQ (scopeStyle(), "0");

    // Lets the report of the clicks reach the log and drops it, so that the log below holds the
    // right click alone.
    tick();
    hostLog.take();

    // One change of view makes the host hear of one change of "Dump Info".
    robot.rightClick (scopeCentre());
    // A right click steps the other way: from 0 to 1, where a left click went to 2.
    EXPECT_EQ (processor.scopeView.load(), 1);
    tick (3);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Dump Info"));
}

// The scope keeps a copy of the window's picture beneath it, made for its size. With nothing to show (the transfer
// view with no audio), it must show exactly what the window shows there without it, at every size: 911 wide leaves
// the scope where it was at 910 while the picture around it is drawn a little larger.
TEST_F (Window, TheScopeStandsOnWhatTheWindowDrawsBeneathIt)
{
    processor.scopeView = 1;
    tick();
    auto& scope = editor->getMeters().getGoniometer();
    ASSERT_TRUE (scope.isOpaque());

    for (const auto width : { 910, 911, 1365, 1820 })
    {
        // Whole-number division sets the height. With a 910 by 505 design, 911 gives 911 * 505 /
        // 910 = 505, so there the width grows alone, while 1365 gives 757 and 1820 gives 1010.
        editor->setSize (width, width * layout::designHeight / layout::designWidth);
        robot.settle();
        const auto area = scope.getBounds();
        // The cut-out picture has its origin at 0, 0, so the comparison takes the picture's own
        // bounds and not `area`, which lies in window coordinates.
        const auto withScope = robot.look (*editor).getClippedImage (area);

        scope.setVisible (false);
        const auto without = robot.look (*editor).getClippedImage (area);
        scope.setVisible (true);
        robot.look (*editor); // the scope makes its copy again at this size

        EXPECT_EQ (changedShare (withScope, without, withScope.getBounds()), 0.0f) << width;
    }
}

TEST_F (Window, TheMenuWorksByMouseAndByKeys)
{
    setHelp (false);
    robot.click (editor->getMenuButton());
    ASSERT_TRUE (editor->getInlineMenu().isVisible());
    EXPECT_EQ (editor->getInlineMenu().getItems()[4].text, "Tooltip is OFF");

    robot.click (menuRow ("Tooltip is OFF"));
    EXPECT_FALSE (editor->getInlineMenu().isVisible());
    EXPECT_EQ (tooltipsEnabled.load(), 1);
    EXPECT_TRUE (strip().isNotEmpty());
    EXPECT_EQ (readGlobalSetting (settingKey::tooltipOn), juce::String ("1"));

    // Down to "Manuals", into it, and back out with the keys.
    robot.click (editor->getMenuButton());
    robot.key (juce::KeyPress::downKey);
    robot.key (juce::KeyPress::downKey);
    robot.key (juce::KeyPress::returnKey);
    ASSERT_TRUE (editor->getInlineMenu().isVisible());
    EXPECT_EQ (editor->getInlineMenu().getItems()[1].text, "Manuals");
    robot.keepScreenshot (*editor, "menu-manuals-910");
    robot.key (juce::KeyPress::leftKey);
    EXPECT_EQ (editor->getInlineMenu().getItems()[0].text, "About");
    robot.key (juce::KeyPress::escapeKey);
    EXPECT_FALSE (editor->getInlineMenu().isVisible());

    // A guide that went missing while the menu was open says so.
    editor->handleMenuResult (menuId::printGuideDe);
    EXPECT_EQ (strip(), "MANUALS - that guide is not installed yet.");
}

TEST_F (Window, MenuScalesWithTheWindow)
{
    editor->setSize (1820, 1010);
    robot.settle();
    robot.click (editor->getMenuButton());

    auto& menu = editor->getInlineMenu();
    ASSERT_TRUE (menu.isVisible());
    EXPECT_FLOAT_EQ (menu.getTransform().mat00, 2.0f);
    // The lower left corner of the button. Both points are turned into editor coordinates, since
    // the menu's own are doubled by its transform here; rounding may cost up to 2 pixels.
    const auto anchor =
        editor->getLocalPoint (&editor->getMenuButton(), juce::Point (0, editor->getMenuButton().getHeight()));
    const auto topLeft = editor->getLocalPoint (&menu, juce::Point<int>());
    EXPECT_LE (std::abs (topLeft.y - anchor.y), 2);
    robot.moveTo (menuRow ("Set Default Size"));
    robot.keepScreenshot (*editor, "menu-1820");
    robot.key (juce::KeyPress::escapeKey);
}

TEST_F (Window, AboutWindowOpensOverABlurAndClosesOnAClick)
{
    // Kept because the click that closes the about window lands on the scope, where a click would
    // otherwise step the view.
    const auto scopeView = processor.scopeView.load();
    tick (3);
    const auto before = robot.look (*editor);
    robot.click (editor->getMenuButton());
    robot.click (menuRow ("About"));
    tick();

    auto& about = editor->getAboutWindow();
    EXPECT_TRUE (about.isVisible());
    EXPECT_FALSE (surface().isVisible());
    EXPECT_TRUE (about.getText().startsWith ("Q394 Halvern v1.2.1\n\nBuild date: "));
    // Half of 910 by 505, cut to 455 by 252, and centred: (910 - 455) / 2 = 227 and (505 - 252) /
    // 2 = 126.
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (227, 126, 455, 252));

    // Behind it, the window as it was, blurred and dimmed: neither black nor sharp.
    const auto look = robot.look (*editor);
    const auto behind = look.getPixelAt (60, 60);
    EXPECT_GT (behind.getBrightness(), 0.05f);
    EXPECT_GT (changedShare (before, look, { 600, 20, 300, 200 }), 0.5f);
    robot.keepScreenshot (*editor, "about");

    // Anywhere but the link closes it, and the click does nothing else.
    robot.click (scopeCentre());
    tick();
    EXPECT_FALSE (about.isVisible());
    EXPECT_TRUE (surface().isVisible());
    EXPECT_EQ (processor.scopeView.load(), scopeView);

    // Neither the about window nor the menu leaves a pixel behind. The needles rest and the scope is still.
    robot.moveAway();
    tick (3);
    EXPECT_LT (changedShare (before, robot.look (*editor), { 600, 20, 300, 200 }), 0.01f);
    EXPECT_LT (changedShare (before, robot.look (*editor), about.getBounds().removeFromTop (60)), 0.01f);
}

TEST_F (Window, OverlaysStackAndTheWindowComesBackWithTheLast)
{
    editor->handleMenuResult (menuId::manageMidiMappings);
    EXPECT_FALSE (surface().isVisible());
    EXPECT_TRUE (editor->isOverlayUp());

    editor->handleMenuResult (menuId::about);
    EXPECT_TRUE (editor->getAboutWindow().isVisible());

    // Closing the about window leaves the MIDI panel up, and the window hidden behind it.
    robot.click (test::Spot (*editor, { 5, 5 }));
    tick();
    EXPECT_FALSE (editor->getAboutWindow().isVisible());
    EXPECT_FALSE (surface().isVisible());

    q394p::MidiMapManagePanel* panel = nullptr;

    for (auto* child : editor->getChildren())
        if (auto* found = dynamic_cast<q394p::MidiMapManagePanel*> (child))
            panel = found;

    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    // 500 by 303, centred in 910 by 505: (910 - 500) / 2 = 205 and (505 - 303) / 2 = 101.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (205, 101, 500, 303));

    // Calls the panel's own closing callback. It is the last overlay, so the surface, hidden since
    // the first one opened, is shown again.
    panel->onClose();
    EXPECT_TRUE (surface().isVisible());
    EXPECT_FALSE (editor->isOverlayUp());
}

TEST_F (Window, TheTipsIconSwitchesHelpAndShowsIt)
{
    setHelp (false);
    auto& tips = *editor->getHeadIcons().tips;
    robot.moveAway();
    tick();
    const auto off = robot.look (tips);

    // Help switched elsewhere, as by another instance: the icon follows at the next tick.
    setHelp (true);
    tick();
    const auto on = robot.look (tips);
    EXPECT_GT (changedShare (off, on, on.getBounds()), 0.1f);

    robot.click (tips);
    EXPECT_EQ (tooltipsEnabled.load(), 0);
    robot.moveAway();
    tick();
    EXPECT_LT (changedShare (off, robot.look (tips), off.getBounds()), 0.01f);
}

TEST_F (Window, HelpStripExplainsAndTogglesOnAClick)
{
    setHelp (true);
    robot.moveTo (knobCentre (surface().driveKnob, surface::drive));
    tick (6);
    EXPECT_EQ (strip(), liveText (paramId::drive));
    robot.keepScreenshot (*editor, "help-910");

    // A drag keeps explaining the control on which it started.
    robot.press (knobCentre (surface().driveKnob, surface::drive));
    robot.glideTo (test::Spot (editor->getMeters().getDepthFace()));
    tick();
    EXPECT_EQ (strip(), liveText (paramId::drive));
    // Releasing is enough to move the help on to the depth face, now under the mouse; no further
    // mouse move is needed.
    robot.release();
    tick();
    EXPECT_EQ (strip(), liveText (helpKey::depthFace));

    robot.moveTo (*editor->getHeadIcons().bypass);
    tick();
    EXPECT_EQ (strip(), liveText (helpKey::bypassIcon));
    robot.moveTo (surface().powerSwitch);
    tick();
    EXPECT_EQ (strip(), liveText (paramId::bypass));

    // A right click leaves help as it was; a left click switches it.
    robot.rightClick (helpStripSpot());
    EXPECT_EQ (tooltipsEnabled.load(), 1);
    robot.click (helpStripSpot());
    EXPECT_EQ (tooltipsEnabled.load(), 0);
    EXPECT_EQ (strip(), "");

    // A second click within 250 ms does nothing.
    test::advanceClock (200);
    robot.click (helpStripSpot());
    EXPECT_EQ (tooltipsEnabled.load(), 0);
    // 200 + 100 ms after the click that switched help off, more than 250, so this one counts. The
    // refused click in between did not start the 250 ms again.
    test::advanceClock (100);
    robot.click (helpStripSpot());
    EXPECT_EQ (tooltipsEnabled.load(), 1);
}

TEST_F (Window, HelpFollowsTheMouseWhateverTheCounterReads)
{
    setHelp (true);
    const auto drive = knobCentre (surface().driveKnob, surface::drive);
    const auto sag = knobCentre (surface().sagKnob, surface::sag);

    // The millisecond counter is past half its range after 25 days of uptime.
    uiClock::set (0x80000000u + 5000u);
    robot.moveTo (drive);
    tick();
    EXPECT_EQ (strip(), liveText (paramId::drive));

    // A sentence that ran out 25 days ago holds nothing either.
    editor->showStatus ("The preset folder is not there yet.");
    tick (46);
    EXPECT_EQ (strip(), liveText (paramId::drive));
    // Half the counter's range further on, the end of the old sentence lies more than 2^31 ms
    // back, where a signed 32-bit difference turns negative. A check made that way would take the
    // sentence as still held.
    uiClock::set (uiClock::now() + 0x80000000u);
    robot.moveTo (sag);
    tick();
    EXPECT_EQ (strip(), liveText (paramId::sag));
}

TEST_F (Window, ResizingByTheCornerKeepsTheProportions)
{
    auto* corner = [&]() -> juce::Component*
    {
        for (auto* child : editor->getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
                return child;

        return nullptr;
    }();
    ASSERT_NE (corner, nullptr);

    const auto from = test::Spot (*corner);
    // Asks for 1210 by 805, which is not the 910 to 505 shape, so one side has to give way. The
    // test fixes the ratio and a width above 1100, not the exact size.
    robot.drag (from, from.movedBy (300, 300));
    EXPECT_GT (editor->getWidth(), 1100);
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 910.0 / 505.0, 0.01);
    EXPECT_EQ (processor.windowWidth.load(), editor->getWidth());

    // Every control keeps its proportional place, truncated to whole pixels.
    const auto width = editor->getWidth(), height = editor->getHeight();
    // The numbers are in units of an 1820 by 1010 window. At 910 by 505 the knob would start at
    // 451 * 910 / 1820 = 225 and 529 * 505 / 1010 = 264.
    EXPECT_EQ (surface().driveKnob.getBounds(),
               juce::Rectangle<int> (451 * width / 1820, 529 * height / 1010, 141 * width / 1820, 184 * height / 1010));
}

TEST_F (Window, SetDefaultSizeTellsTheWidth)
{
    editor->setSize (1200, 666);
    editor->handleMenuResult (menuId::setDefaultSize);
    EXPECT_EQ (strip(), "SIZE - a new instance will open at 1200 px wide.");
    EXPECT_EQ (readDefaultWindowWidth(), 1200);
    EXPECT_EQ (hostLog.stateChanges, 1);

    editor.reset();
    PluginProcessor fresh;
    // A separate processor has not been resized, so 1200 must come from the stored default. Its
    // window is declared after it and is therefore destroyed before it.
    const std::unique_ptr<juce::AudioProcessorEditor> another (fresh.createEditor());
    EXPECT_EQ (another->getWidth(), 1200);
}

TEST_F (Window, SetDefaultSizeSaysWhenTheDefaultCannotBeWritten)
{
    ASSERT_TRUE (getDefaultPresetFile().replaceWithText ("not a preset"));
    editor->setSize (1200, 666);
    tick();
    hostLog.take();

    editor->handleMenuResult (menuId::setDefaultSize);
    EXPECT_EQ (strip(), "SIZE - could not write the Default preset. The default size was NOT changed.");
    EXPECT_EQ (getDefaultPresetFile().loadFileAsString(), "not a preset");
    EXPECT_EQ (hostLog.stateChanges, 1);

    // Held for 4 s, and nothing for the host to save.
    tick (100);
    EXPECT_EQ (strip(), "SIZE - could not write the Default preset. The default size was NOT changed.");
    EXPECT_EQ (hostLog.take(), "");
}

// Works without the fixture, because the obstacle has to be in place before the processor is
// built.
TEST (StartupWindow, SaysWhyTheDefaultCouldNotBeWrittenForEightSeconds)
{
    // A file where the bank's folder belongs.
    const auto bank = platform::commonDocumentsFolder().getChildFile ("Vantrel/Q394 Halvern/Presets");
    ASSERT_TRUE (bank.getParentDirectory().createDirectory());
    ASSERT_TRUE (bank.replaceWithText ("in the way"));

    PluginProcessor processor;
    PluginEditor editor (processor);
    const auto message = editor.getHelpStrip().getText();
    EXPECT_TRUE (message.startsWith ("The startup Default could not be written: ")) << message;

    // 240 ticks of 33 ms are 7920 ms, just short of the 8 s; the 200 ms added afterwards make 8120
    // and end the message.
    for (int tick = 0; tick < 240; ++tick)
    {
        test::advanceClock (33);
        editor.uiTick();
    }

    EXPECT_EQ (editor.getHelpStrip().getText(), message);
    test::advanceClock (200);
    editor.uiTick();
    EXPECT_NE (editor.getHelpStrip().getText(), message);

    // Once is enough: the next window opens without it.
    PluginEditor another (processor);
    EXPECT_FALSE (another.getHelpStrip().getText().startsWith ("The startup"));
}

class MonoWindow : public test::EditorFixture
{
protected:
    MonoWindow() : EditorFixture (Artwork::embedded(), 1) {}
};

TEST_F (MonoWindow, HasNoSideLampAndKeepsItsScopeView)
{
    ASSERT_EQ (processor.getTotalNumInputChannels(), 1);
    processor.scopeView = 0;
    tick();
    auto& scope = editor->getMeters().getGoniometer();
    const auto [centre, radius] = scope.scopeGeometry();
    // In stereo a click here would change the view from 0 to 2.
    robot.click (test::Spot (scope, (centre * ((float) scope.getWidth() / 425.0f)).toInt()));
    EXPECT_EQ (processor.scopeView.load(), 0);

    // No side lamp in mono, and Bias speaks of the whole signal.
    auto& lamps = editor->getMeters().getLimitLamps();
    // Lamp 3 in layout units, scaled to the component's present width. The point is worked out
    // once and serves again after the change to stereo, since the window keeps its size.
    const auto sideLamp = (toRectangle (layout::lamps::lamp[3]).getCentre()
                           * ((float) lamps.getWidth() / (float) layout::window.limitLamps.w))
                              .roundToInt();
    EXPECT_EQ (lamps.helpAt (sideLamp), "");

    setHelp (true);
    robot.moveTo (knobCentre (surface().biasKnob, surface::bias));
    tick();
    EXPECT_TRUE (strip().endsWith (" - the sound of a 1930s transmitter.")) << strip();

    play (40);
    tick (10);
    robot.keepScreenshot (*editor, "mono-910");

    // Turns the processor to stereo under the open window. One tick must bring the side lamp and
    // change the help text, with the mouse still over Bias.
    processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    tick();
    EXPECT_NE (lamps.helpAt (sideLamp), "");
    EXPECT_TRUE (strip().endsWith (". The stereo sides stay clean.")) << strip();
}

// One empty artwork for the whole run; being static, it outlives the fixtures that are given a
// reference to it.
const Artwork& noArtwork()
{
    static const Artwork none;
    return none;
}

class DrawnWindow : public test::EditorFixture
{
protected:
    DrawnWindow() : EditorFixture (noArtwork()) {}
};

TEST_F (DrawnWindow, WorksWithoutItsPictures)
{
    EXPECT_FALSE (editor->hasArtwork());
    // The head icons are missing without pictures, while the rotator button stays and keeps its
    // parameter.
    EXPECT_EQ (editor->getHeadIcons().bypass, nullptr);
    EXPECT_EQ (editor->getControlParameterIndex (editor->getRotatorButton()),
               processor.getParameters().indexOf (processor.apvts.getParameter (paramId::rotator)));

    const auto drive = test::Spot (surface().driveKnob);
    robot.drag (drive, drive.movedBy (0, -40));
    EXPECT_GT (value (paramId::drive), 1.0f);
    EXPECT_EQ (hostLog.take(), HostLog::gesture ("Drive"));

    robot.click (editor->getMenuButton());
    EXPECT_TRUE (editor->getInlineMenu().isVisible());
    robot.key (juce::KeyPress::escapeKey);

    play (40);
    tick (10);
    robot.keepScreenshot (*editor, "drawn-910");

    editor->setSize (1820, 1010);
    setHelp (true);
    robot.moveTo (knobCentre (surface().mixKnob, surface::mix));
    tick (6);
    EXPECT_EQ (strip(), liveText (paramId::mix));
    robot.keepScreenshot (*editor, "drawn-1820");
}
} // namespace
