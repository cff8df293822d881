#include "tests/browser/BrowserRobot.h"

#include "editor/PluginEditor.h"
#include "presets/store/Favourites.h"
#include "support/GlobalSettings.h"
#include "support/Strings.h"

namespace
{
using namespace test;
using Key = juce::KeyPress;

template <typename Child>
Child& childOfType (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Child*> (child))
            return *found;

    throw std::runtime_error ("the window has no such child");
}

/** The plug-in's own window, with its strip and its browser. */
struct RealWindow
{
    explicit RealWindow (Robot& r) : robot (r)
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<PluginEditor> (processor);
        robot.show (*editor);
    }

    ~RealWindow() { editor.reset(); }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            advanceClock (33);
            editor->uiTick();
        }

        robot.settle();
    }

    Robot& robot;
    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor;
    VTBankBrowser& browser() { return childOfType<VTBankBrowser> (*editor); }
    VTBankBar& bar() { return childOfType<VTBankBar> (*editor); }
};

/** The same afternoon in the plug-in's window: its strip, its menu, its tick, its help strip and its arrows. */
TEST (EditorJourney, TheWindowShowsWhatTheBrowserDoes)
{
    makePreset ("Pads/Bell", "A bright bell.", { "bright" });
    Robot robot;
    RealWindow window (robot);
    auto& browser = window.browser();
    auto& bar = window.bar();
    auto c = browser.children();

    robot.click (Spot (bar));
    ASSERT_TRUE (browser.isVisible());
    EXPECT_TRUE (window.editor->isOverlayUp());

    // SAVE AS in Pads makes the strip show the new name
    robot.click (rowSpot (c.folderList, folderRowNamed (browser, "Pads")));
    setParameter (window.processor, paramId::drive, 5.0f);
    robot.click (Spot (*c.bottomButtons[2]));
    robot.type (utf8 ("Glocke für Nachrichten"));
    robot.key (Key::returnKey);
    EXPECT_EQ (browser.getStatusText(), utf8 ("Saved Glocke für Nachrichten"));
    EXPECT_EQ (window.editor->getPresetName(), utf8 ("Glocke für Nachrichten"));
    EXPECT_EQ (bar.getPresetName(), utf8 ("Glocke für Nachrichten"));

    // The window's tick lights the dot when the sound moves away from the preset, and a SAVE puts it out
    window.tick();
    EXPECT_FALSE (window.editor->isModifiedDotShown());
    setParameter (window.processor, paramId::drive, 8.0f);
    window.tick();
    EXPECT_TRUE (window.editor->isModifiedDotShown());
    EXPECT_TRUE (bar.isModified());
    robot.key ('s', juce::ModifierKeys::ctrlModifier);
    ASSERT_TRUE (c.savePanel.isVisible());
    robot.click (Spot (c.savePanel.okButton));
    window.tick();
    EXPECT_FALSE (window.editor->isModifiedDotShown());

    // A right-click opens the window's own menu; its Rename goes through the strip too
    robot.rightClick (rowSpot (c.presetList, rowNamed (browser, utf8 ("Glocke für Nachrichten"))));
    ASSERT_TRUE (window.editor->getInlineMenu().isVisible());
    chooseFromMenu (robot, window.editor->getInlineMenu(), "Rename...");
    ASSERT_TRUE (c.savePanel.isVisible());
    robot.type ("News Bell");
    robot.key (Key::returnKey);
    EXPECT_EQ (browser.getStatusText(), "Renamed to News Bell");
    EXPECT_EQ (window.editor->getPresetName(), "News Bell");
    EXPECT_EQ (window.processor.getLoadedPresetFile(),
               getPresetBankFolder().getChildFile ("Pads/News Bell.Q394Preset"));

    // A click outside closes the browser and presses nothing under it
    const auto bypassBefore = window.processor.getParameterValues().at (paramId::bypass);
    robot.click (Spot (*window.editor, { 20, window.editor->getHeight() - 60 }));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (window.processor.getParameterValues().at (paramId::bypass), bypassBefore);
    window.tick (13); // the rest of that click, for 400 ms, still lands on the browser's catcher

    // Stepping with the window's arrows; the loaded preset's description goes to the help strip
    const auto& icons = window.editor->getHeadIcons();
    ASSERT_NE (icons.next, nullptr);
    robot.click (Spot (*icons.next));
    EXPECT_EQ (window.editor->getPresetName(), "Bell");
    window.tick();
    EXPECT_EQ (window.editor->getHelpStrip().getText(), "A bright bell.");
    robot.click (Spot (*icons.previous));
    EXPECT_EQ (window.editor->getPresetName(), "News Bell");

    // DELETE asks inside the browser; the window closes with the question unanswered, and nothing is lost
    robot.click (Spot (bar));
    robot.click (rowSpot (c.presetList, rowNamed (browser, "Bell")));
    robot.click (Spot (*c.bottomButtons[4]));
    EXPECT_TRUE (c.warningPanel.isVisible());
    EXPECT_EQ (c.warningPanel.message, "Delete \"Bell\"?");
}

/** Puts an environment variable back when the test ends, also when it fails. */
struct RestoredVariable
{
    explicit RestoredVariable (const char* variable) : name (variable), value (getenv (variable)) {}
    ~RestoredVariable() { setenv (name, value.toRawUTF8(), 1); }

    const char* name;
    juce::String value;
};

/** "Open Preset Folder" hands the bank's folder to the desktop's opener. When no opener starts, the help strip says
    that the folder could not be opened; only when the folder is gone does it say that the folder is not there. Each
    sentence stays for a second and a half. */
TEST (EditorJourney, OpenPresetFolderTellsAFolderThatCouldNotBeOpenedFromOneThatIsNotThere)
{
    const RestoredVariable path ("PATH");
    const auto bin = scratchFolder().getChildFile ("bin");
    const auto record = scratchFolder().getChildFile ("opened.txt");
    bin.createDirectory();
    const auto opener = bin.getChildFile ("xdg-open");
    opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.getFullPathName() + "'\n", false, false,
                            "\n");
    opener.setExecutePermission (true);
    setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);

    if (tooltipsEnabled.load() != 0)
        toggleGlobalTooltips();

    Robot robot;
    RealWindow window (robot);
    auto& editor = *window.editor;
    const auto choose = [&]
    {
        robot.click (editor.getMenuButton());
        chooseFromMenu (robot, editor.getInlineMenu(), "Open Preset Folder");
    };
    const auto strip = [&] { return editor.getHelpStrip().getText(); };

    choose();
    ASSERT_TRUE (pumpUntil ([&] { return record.existsAsFile(); }, 5000));
    EXPECT_EQ (record.loadFileAsString().trimEnd(), getPresetBankFolder().getFullPathName());
    EXPECT_EQ (strip(), "");

    const auto expectHeld = [&] (const juce::String& sentence)
    {
        EXPECT_EQ (strip(), sentence);
        window.tick (42);
        EXPECT_EQ (strip(), sentence) << "after 1.39 s";
        window.tick (4);
        EXPECT_EQ (strip(), "") << "after 1.52 s";
    };

    // The folder is there, but nothing could be started to show it.
    opener.deleteFile();
    choose();
    expectHeld ("The preset folder could not be opened. Nothing was changed.");

    // The folder has gone since it was made.
    ASSERT_TRUE (getPresetBankFolder().deleteRecursively());
    choose();
    expectHeld ("The preset folder is not there yet.");
}

TEST (EditorJourney, ClosingTheWindowWithAMenuOpenOrDuringAScanIsClean)
{
    fillBankFolder ("Many", 10000);

    Robot robot;

    {
        RealWindow window (robot);
        robot.click (Spot (window.bar()));
        EXPECT_TRUE (window.browser().isScanning());
        robot.rightClick (rowSpot (window.browser().children().folderList, 3));
        EXPECT_TRUE (window.editor->getInlineMenu().isVisible());
    }

    pumpMessages();
    RealWindow again (robot);
    robot.click (Spot (again.bar()));
    EXPECT_TRUE (again.browser().isVisible());
}
} // namespace
