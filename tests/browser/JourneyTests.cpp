/*
 * Drives the browser and its strip through one long session with simulated mouse and keyboard
 * input, and compares the screen, the processor and the files after each stage. The stages build
 * on each other: the two presets saved early on are the ones later tagged, starred, searched,
 * renamed, moved and deleted, so a stage cannot be reordered or dropped alone. Where a stage
 * depends on the background scan, it first waits for the index to hold the expected entry.
 */
#include "tests/browser/BrowserRobot.h"

#include "presets/store/Favourites.h"
#include "support/Strings.h"

namespace
{
using namespace test;
using Key = juce::KeyPress;

/** One user's whole afternoon with the bank, through the mouse and the keyboard, checked on the disk as it goes. */
TEST (BrowserJourney, FoldersSavingTagsStarsSearchLoadingSteppingRenamingDraggingAndTrash)
{
    // The window keeps a reference to the processor, so the processor is declared first and
    // destroyed after it.
    PluginProcessor processor;
    BrowserWindow window (processor);
    Robot robot;
    robot.show (window);
    auto& browser = window.browser;
    // The bottom buttons are addressed by index: 0 is NEW FOLDER, 1 SAVE, 2 SAVE AS, 3 RENAME and
    // 4 DELETE.
    auto c = browser.children();
    const auto bank = getPresetBankFolder();
    const auto status = [&] { return browser.getStatusText(); };

    // The name box opens the browser on the bank's root, where the processor wrote the Default.
    robot.click (Spot (window.bar));
    ASSERT_TRUE (browser.isVisible());
    EXPECT_EQ (rowNamed (browser, "Default"), 0);

    // NEW FOLDER
    robot.click (Spot (*c.bottomButtons[0]));
    ASSERT_TRUE (c.savePanel.isVisible());
    EXPECT_EQ (c.savePanel.nameLabel.getText(), "FOLDER NAME");
    EXPECT_EQ (c.savePanel.hintLine,
               "The new folder goes inside the top of the bank. Right-click a folder to create one "
               "inside that folder instead.");
    robot.type ("Pads");
    robot.key (Key::returnKey);
    const auto pads = bank.getChildFile ("Pads");
    EXPECT_TRUE (pads.isDirectory());
    EXPECT_EQ (status(), "Folder \"Pads\" ready; Save will put presets in it.");
    EXPECT_FALSE (c.savePanel.isVisible());
    // The new folder becomes the selected one, which is why both presets saved next land in Pads.
    EXPECT_EQ (browser.getFolders()[browser.getSelectedFolder()], pads.getFullPathName());

    // SAVE AS, twice, with the sound of the moment
    const auto saveAs = [&] (const juce::String& name, const juce::String& description, const juce::String& tags)
    {
        // An ASSERT that fails in here ends only this lambda, and the test carries on with the
        // next call.
        robot.click (Spot (*c.bottomButtons[2]));
        ASSERT_TRUE (c.savePanel.isVisible());
        // The name is typed without a click first, so the panel has to open with the focus in the
        // name field.
        EXPECT_TRUE (c.savePanel.nameEditor.hasKeyboardFocus (true));
        robot.type (name);
        robot.click (Spot (c.savePanel.descriptionEditor));
        robot.type (description);
        robot.click (Spot (c.savePanel.tagsEditor));
        robot.type (tags);
        robot.click (Spot (c.savePanel.okButton));
        EXPECT_EQ (status(), "Saved " + name);
    };

    // The two presets get different drive values, 6 and 2, so that a later check can tell from the
    // drive alone which one was loaded.
    setParameter (processor, paramId::drive, 6.0f);
    saveAs ("Warm Pad", "Soft edge, slow attack", "warm, dark");
    setParameter (processor, paramId::drive, 2.0f);
    saveAs ("Bright Lead", "Cuts through", "bright");

    const auto warm = pads.getChildFile ("Warm Pad.Q394Preset");
    PresetRecord stored;
    ASSERT_TRUE (readPresetFile (warm, stored));
    EXPECT_EQ (stored.description, "Soft edge, slow attack");
    EXPECT_EQ (stored.tags, juce::StringArray ({ "warm", "dark" }));
    EXPECT_NEAR (stored.values.at (paramId::drive), 6.0f, 1e-4f);
    EXPECT_EQ (window.bar.getPresetName(), "Bright Lead");
    EXPECT_EQ (processor.getLoadedPresetFile(), pads.getChildFile ("Bright Lead.Q394Preset"));
    // Pads lists just its own two presets; Default stays at the top of the bank and is not
    // counted.
    EXPECT_EQ (browser.getRows().size(), 2);

    // TAGS offers the bank's tags once the scan has read them
    ASSERT_TRUE (waitForIndexOf (browser, "Bright Lead"));
    robot.click (rowSpot (c.presetList, rowNamed (browser, "Warm Pad")));
    robot.click (Spot (c.tagsButton));
    ASSERT_TRUE (window.menu.isVisible());
    // Warm Pad's own tags come first, then the one that only Bright Lead has. The number is how
    // many presets carry the tag, which is one for each at this point.
    EXPECT_EQ (menuTexts (window.menu),
               juce::StringArray ({ "Warm Pad - tags", "warm  (1)", "dark  (1)", "bright  (1)", "---", "New tag..." }));
    chooseFromMenu (robot, window.menu, "bright  (1)");
    EXPECT_EQ (status(), "\"bright\" added to \"Warm Pad\".");
    ASSERT_TRUE (readPresetFile (warm, stored));
    EXPECT_EQ (stored.tags, juce::StringArray ({ "warm", "dark", "bright" }));

    // A star
    robot.click (starSpot (c.presetList, rowNamed (browser, "Warm Pad")));
    EXPECT_EQ (status(), "\"Warm Pad\" starred.");
    EXPECT_TRUE (isFavourite (warm));

    // Search by a word of the description, then by a tag, once the scan has read the new tag
    ASSERT_TRUE (waitForIndex (browser, [&] (const BankEntry& e)
                               { return e.path == warm.getFullPathName() && e.foldedTags.contains ("bright"); }));
    // The status line reports the new tag before the index is sure to hold it; without the wait
    // above, the tag search could miss Warm Pad.
    robot.click (Spot (c.searchBox));
    robot.type ("slow");
    EXPECT_EQ (browser.getView(), VTBankBrowser::BrowserView::Search);
    EXPECT_EQ (browser.getRows(), juce::StringArray ({ warm.getFullPathName() }));
    EXPECT_EQ (browser.getMatchCountText(), "1 / 1");
    // With the old text selected, typing replaces "slow" instead of adding to it.
    c.searchBox.selectAll();
    robot.type ("#BRIGHT");
    // Bright Lead was saved with the tag and Warm Pad got it from the menu, so both match; the
    // capitals show that case does not matter.
    EXPECT_EQ (browser.getRows().size(), 2);
    // Escape works in layers: here it ends the search and leaves the browser open, and a further
    // one with no search active closes the browser.
    robot.key (Key::escapeKey);
    EXPECT_EQ (browser.getView(), VTBankBrowser::BrowserView::Folder);
    EXPECT_TRUE (browser.isVisible());

    // Load by a click
    robot.click (rowSpot (c.presetList, rowNamed (browser, "Warm Pad")));
    EXPECT_NEAR (parameterValue (processor, paramId::drive), 6.0f, 1e-4f);
    EXPECT_EQ (window.bar.getPresetName(), "Warm Pad");
    EXPECT_EQ (processor.getLoadedPresetFile(), warm);

    // Escape closes; the strip's arrow steps, wrapping round
    robot.key (Key::escapeKey);
    EXPECT_FALSE (browser.isVisible());
    // An x of 4 hits the arrow at the strip's left end. Two steps the same way through the two
    // presets of Pads return to Warm Pad, so one of the steps must wrap.
    robot.click (Spot (window.bar, { 4, window.bar.getHeight() / 2 }));
    EXPECT_EQ (window.bar.getPresetName(), "Bright Lead");
    robot.click (Spot (window.bar, { 4, window.bar.getHeight() / 2 }));
    EXPECT_EQ (window.bar.getPresetName(), "Warm Pad");
    EXPECT_EQ (window.messages[window.messages.size() - 1], "Soft edge, slow attack");

    // The dot
    setParameter (processor, paramId::drive, 9.0f);
    // This window has no timer of its own, so the comparison of drive 9 with the baseline's 6 has
    // to be asked for.
    window.refreshDot();
    EXPECT_TRUE (window.bar.isModified());

    // SAVE keeps the name and takes the new sound; the dot goes
    robot.click (Spot (window.bar));
    robot.click (Spot (*c.bottomButtons[1]));
    ASSERT_TRUE (c.savePanel.isVisible());
    EXPECT_TRUE (c.savePanel.nameEditor.isReadOnly());
    EXPECT_EQ (c.savePanel.nameEditor.getText(), "Warm Pad");
    EXPECT_EQ (c.savePanel.descriptionEditor.getText(), "Soft edge, slow attack");
    EXPECT_EQ (c.savePanel.tagsEditor.getText(), "warm, dark, bright");
    robot.click (Spot (c.savePanel.okButton));
    EXPECT_EQ (status(), "Saved Warm Pad");
    // No refreshDot is needed: onPresetLoaded stores the saved settings as the new baseline and
    // clears the dot.
    EXPECT_FALSE (window.bar.isModified());
    ASSERT_TRUE (readPresetFile (warm, stored));
    EXPECT_NEAR (stored.values.at (paramId::drive), 9.0f, 1e-4f);

    // RENAME the loaded preset: the strip, the processor and the star follow
    robot.click (Spot (*c.bottomButtons[3]));
    ASSERT_TRUE (c.savePanel.isVisible());
    // The old name is neither clicked nor selected here; the panel opens so that typing replaces
    // it.
    robot.type ("Velvet Pad");
    robot.key (Key::returnKey);
    const auto velvet = pads.getChildFile ("Velvet Pad.Q394Preset");
    EXPECT_EQ (status(), "Renamed to Velvet Pad");
    EXPECT_FALSE (warm.exists());
    EXPECT_TRUE (velvet.existsAsFile());
    EXPECT_EQ (window.bar.getPresetName(), "Velvet Pad");
    EXPECT_EQ (processor.getLoadedPresetFile(), velvet);
    EXPECT_TRUE (isFavourite (velvet));

    // Drag it to the top of the bank, then drag the other onto Favorites
    robot.drag (rowSpot (c.presetList, rowNamed (browser, "Velvet Pad")), rowSpot (c.folderList, 2));
    const auto moved = bank.getChildFile ("Velvet Pad.Q394Preset");
    EXPECT_EQ (status(), "Moved \"Velvet Pad\" to the top of the bank.");
    EXPECT_TRUE (moved.existsAsFile());
    EXPECT_EQ (processor.getLoadedPresetFile(), moved);
    EXPECT_TRUE (isFavourite (moved));

    // Bright Lead is still in Pads, so that folder must be showing for rowNamed to find it.
    robot.click (rowSpot (c.folderList, folderRowNamed (browser, "Pads")));
    ASSERT_TRUE (pumpUntil ([&] { return ! browser.isDragAndDropActive(); })) << "the last drag's picture has faded";
    robot.drag (rowSpot (c.presetList, rowNamed (browser, "Bright Lead")), rowSpot (c.folderList, 0));
    EXPECT_EQ (status(), "\"Bright Lead\" is now a favorite; the file did not move.");
    EXPECT_TRUE (isFavourite (pads.getChildFile ("Bright Lead.Q394Preset")));

    // Press and hold opens the row's menu, and the release that ends it loads nothing
    const auto leadRow = rowNamed (browser, "Bright Lead");
    robot.click (rowSpot (c.presetList, leadRow));
    // Drive 4 is a marker. Bright Lead was saved with 2, so if the release loaded the preset
    // again, the value below would be 2 instead of 4.
    setParameter (processor, paramId::drive, 4.0f);
    robot.press (rowSpot (c.presetList, leadRow));
    // The menu appears only after the button has been held for a while, so the message loop has to
    // run between press and release.
    EXPECT_TRUE (pumpUntil ([&] { return window.menu.isVisible(); }, 5000));
    robot.release();
    EXPECT_EQ (menuTexts (window.menu)[0], "Bright Lead");
    EXPECT_EQ (menuTexts (window.menu)[1], "Load preset");
    EXPECT_NEAR (parameterValue (processor, paramId::drive), 4.0f, 1e-4f);
    robot.key (Key::escapeKey);
    EXPECT_FALSE (window.menu.isVisible());

    // DELETE asks first; OK moves the loaded preset to the Trash and forgets it
    robot.click (rowSpot (c.folderList, 2));
    robot.click (rowSpot (c.presetList, rowNamed (browser, "Velvet Pad")));
    robot.click (Spot (*c.bottomButtons[4]));
    ASSERT_TRUE (c.warningPanel.isVisible());
    EXPECT_EQ (c.warningPanel.message, "Delete \"Velvet Pad\"?");
    EXPECT_TRUE (moved.existsAsFile()) << "nothing happens before OK";
    robot.click (Spot (c.warningPanel.okButton));
    EXPECT_EQ (status(), "Deleted (moved to the Trash).");
    EXPECT_FALSE (moved.exists());
    EXPECT_TRUE (platform::commonDocumentsFolder().getChildFile ("Trash/files/Velvet Pad.Q394Preset").existsAsFile());
    // An empty File means that no preset counts as loaded any more.
    EXPECT_EQ (processor.getLoadedPresetFile(), juce::File());
    EXPECT_FALSE (isFavourite (moved));
    EXPECT_EQ (rowNamed (browser, "Velvet Pad"), -1);
}
} // namespace
