/*
 * Drives real browser windows with simulated mouse and keyboard input, then checks what the user
 * would see and what is left on disk. The usual order is to put presets into the bank folder, make
 * a Robot, and let a Visit open a window over them, so that the browser finds the files when it
 * first reads the bank. Work the window finishes by itself, such as scanning or expiring a status,
 * is awaited by pumping messages until a condition holds or a limit runs out. The bank folder, the
 * help query and the PATH variable outlive a single window, so tests that change the last two put
 * them back.
 */
#include "tests/browser/BrowserRobot.h"

#include "editor/common/HelpSupport.h"
#include "presets/store/BankViews.h"
#include "presets/store/Favourites.h"
#include "presets/store/PresetNames.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"

namespace
{
using namespace test;
using Key = juce::KeyPress;

// One open browser window with its own processor. The constructor opens the browser by a click on
// the preset strip, as a user would, and the end of the scope closes the window. Two Visits can
// share one Robot and one bank, which is how two plugin instances are imitated.
struct Visit
{
    // The position matters only when two windows are open at once: they must not cover each other,
    // or a click meant for one would land on the other.
    Visit (Robot& r, juce::Point<int> at = { 40, 40 }) : robot (r)
    {
        robot.show (window, at);
        robot.click (Spot (window.bar));
        EXPECT_TRUE (browser.isVisible());
    }

    void openFolder (const juce::String& name) { robot.click (rowSpot (c.folderList, folderRowNamed (browser, name))); }
    void clickPreset (const juce::String& name) { robot.click (rowSpot (c.presetList, rowNamed (browser, name))); }
    void button (int index) { robot.click (Spot (*c.bottomButtons[(size_t) index])); }

    /** Waits until the bank's index holds at least `entries` presets, every one of them read. */
    bool waitForBank (size_t entries)
    {
        // The index pointer is null until a first pass has delivered one, hence the test before it
        // is used. The size is a lower bound because the bank may hold more than the test put
        // there, such as the Default preset.
        return pumpUntil (
            [&]
            {
                const auto index = browser.getBankIndex();
                return index != nullptr && index->entries.size() >= entries && index->unreadCount == 0;
            },
            20000);
    }

    // The order of these members is the order of construction: the window needs the processor, the
    // browser reference needs the window, and the children are taken from the browser. Destruction
    // runs backwards, so the window goes before the processor it was built on.
    Robot& robot;
    PluginProcessor processor;
    BrowserWindow window { processor };
    VTBankBrowser& browser = window.browser;
    VTBankBrowser::Children c = browser.children();
};

// Positions in the browser's row of bottom buttons, counted from 0, so the order here must match
// the order on screen: newFolder is 0 and remove is 4. A button inserted in that row without a
// change here would make the tests press its neighbour.
enum Buttons
{
    newFolder,
    save,
    saveAs,
    rename,
    remove
};

/** Each refusal shows its sentence, keeps the panel open with what the user typed, and changes nothing on disk. */
TEST (BrowserRefusals, KeepTheTypedTextAndTheDisk)
{
    // One way to be refused. The loop below prepares a new bank and window, runs the act, presses
    // OK if a panel is expected, and compares the status line with the sentence given here.
    struct Case
    {
        const char* what;
        std::function<void (Visit&)> act; ///< ends where OK would be pressed, or with the refusal
        juce::String expected;
        // False where the act has already met the refusal and no save panel is left to confirm.
        // The loop then skips the click on OK and the check of the typed text.
        bool panel = true;
    };

    // A file where the Trash folder would be: nothing can be moved into it.
    const auto blockTheTrash = []
    {
        // Whatever stands at that path must go first, since a folder cannot be overwritten with
        // text. The file is returned so that the case can delete it again; left in place, it would
        // block the Trash for the cases and tests that follow.
        const auto trash = platform::commonDocumentsFolder().getChildFile ("Trash");
        trash.deleteRecursively();
        trash.replaceWithText ("not a folder");
        return trash;
    };

    // The click gives the field the keyboard focus. Selecting everything makes the typed text
    // replace what the panel filled in: a rename of "Warm" would otherwise have "Dark" inserted
    // into the old name.
    const auto typeInto = [] (Visit& s, juce::TextEditor& field, const juce::String& text)
    {
        s.robot.click (Spot (field));
        field.selectAll();
        s.robot.type (text);
    };

    // The acts capture the two helpers above by reference, which holds because the vector is used
    // up within this test body.
    const std::vector<Case> cases {
        { "a name taken in this folder",
          [&] (Visit& s)
          {
              s.openFolder ("Pads");
              s.button (saveAs);
              typeInto (s, s.c.savePanel.nameEditor, "Warm");
              typeInto (s, s.c.savePanel.descriptionEditor, "typed words");
          },
          "\"Warm\" is taken here. Pick another name, or rename the other one first." },
        { "a name with a slash",
          [&] (Visit& s)
          {
              // The expected sentence is built from validatePresetName itself, so this case checks
              // that the panel passes on the validator's reason, whatever its wording.
              s.openFolder ("Pads");
              s.button (saveAs);
              typeInto (s, s.c.savePanel.nameEditor, "Warm/Cold");
          },
          capitaliseFirst (validatePresetName ("Warm/Cold")) },
        { "a rename onto another preset",
          [&] (Visit& s)
          {
              s.openFolder ("Pads");
              s.clickPreset ("Warm");
              s.button (rename);
              typeInto (s, s.c.savePanel.nameEditor, "Dark");
          },
          "\"Dark\" already exists there. Nothing was renamed." },
        { "a file another instance changed while RENAME was open",
          [&] (Visit& s)
          {
              s.openFolder ("Pads");
              s.clickPreset ("Warm");
              s.button (rename);
              typeInto (s, s.c.savePanel.nameEditor, "Cool");
              // Lets the clock move on far enough for the rewritten file to get a new modification
              // time. A rewrite that fell on the same time as the original could pass for the file
              // RENAME was opened on.
              waitForNewModificationTime();
              makePreset ("Pads/Warm", "rewritten by another instance");
          },
          "\"Warm\" changed on disk since you opened RENAME (another instance, or the Finder). Nothing was renamed - "
          "close this and reopen RENAME to work from the current contents." },
        { "a file another instance removed while RENAME was open",
          [&] (Visit& s)
          {
              s.openFolder ("Pads");
              s.clickPreset ("Warm");
              s.button (rename);
              typeInto (s, s.c.savePanel.nameEditor, "Cool");
              // The file goes only after the panel is open, so the panel still holds a name for
              // which there is no file when OK is pressed.
              getPresetBankFolder().getChildFile ("Pads/Warm.Q394Preset").deleteFile();
          },
          "\"Warm\" is gone (moved or deleted outside Q394). Nothing was renamed." },
        { "SAVE over a file another instance rewrote since it was loaded",
          [&] (Visit& s)
          {
              s.openFolder ("Pads");
              s.clickPreset ("Warm");
              // The click above loaded the preset. The wait separates the time of that file from
              // the time of the rewrite, so that SAVE can tell the two apart.
              waitForNewModificationTime();
              makePreset ("Pads/Warm", "rewritten by another instance");
              s.button (save);
              typeInto (s, s.c.savePanel.descriptionEditor, "my words");
          },
          "Changed on disk since you loaded it (another instance, or the Finder). Reload it, or use SAVE AS." },
        { "a new folder whose name is taken",
          [&] (Visit& s)
          {
              s.openFolder ("Pads");
              s.button (newFolder);
              typeInto (s, s.c.savePanel.nameEditor, "Soft");
          },
          "Folder \"Soft\" already exists." },
        { "the Default",
          [&] (Visit& s)
          {
              // Row 2 of the folder list is the bank's root, where the Default preset lies. Rows 0
              // and 1 are Favorites and Search.
              s.robot.click (rowSpot (s.c.folderList, 2));
              s.clickPreset ("Default");
              s.button (rename);
          },
          "\"Default\" is the startup preset and cannot be renamed. Every new instance looks for it by that name.",
          false },
        { "a folder into itself",
          [&] (Visit& s)
          {
              // "Soft" was created inside "Pads", so this drop would make the folder its own
              // descendant.
              s.robot.drag (rowSpot (s.c.folderList, folderRowNamed (s.browser, "Pads")),
                            rowSpot (s.c.folderList, folderRowNamed (s.browser, "Soft")));
          },
          "Cannot move \"Pads\" inside itself.", false },
        { "a preset the Trash cannot take",
          [&] (Visit& s)
          {
              const auto trash = blockTheTrash();
              s.openFolder ("Pads");
              s.clickPreset ("Warm");
              s.button (remove);
              // Return answers the warning panel with yes, so the move to the Trash is really
              // attempted and fails on the file that blocks it.
              s.robot.key (Key::returnKey);
              EXPECT_TRUE (getPresetBankFolder().getChildFile ("Pads/Warm.Q394Preset").existsAsFile());
              trash.deleteFile();
          },
          "Could not move that preset to the Trash (permissions?). It was NOT deleted.", false },
        { "a folder the Trash cannot take, and DELETE asks about it again",
          [&] (Visit& s)
          {
              const auto trash = blockTheTrash();
              s.openFolder ("Pads");
              s.button (remove);
              s.robot.key (Key::returnKey);
              EXPECT_TRUE (getPresetBankFolder().getChildFile ("Pads/Warm.Q394Preset").existsAsFile());
              // The failed move must leave the folder as the target: a second press has to ask
              // again. Escape then declines, and the sentence from the first attempt must still be
              // in the status line when the loop reads it.
              s.button (remove);
              EXPECT_TRUE (s.c.warningPanel.isVisible()) << "the folder is still what DELETE acts on";
              s.robot.key (Key::escapeKey);
              trash.deleteFile();
          },
          "Could not move that folder to the Trash.", false },
    };

    Robot robot;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Acts rewrite and delete files, so the bank is built anew for every case. Without this,
        // "Warm" would be missing or altered after the cases that touch it.
        getPresetBankFolder().deleteRecursively();
        makePreset ("Pads/Warm", "pad");
        makePreset ("Pads/Dark");
        bankFolder ("Pads/Soft");

        // Declared inside the loop so that the window closes at the end of the round, before the
        // next round deletes the bank.
        Visit s (robot);
        c.act (s);

        // Keyed by component name plus address, because names alone need not differ between the
        // three editors and equal keys would overwrite one another.
        std::map<juce::String, juce::String> typed;
        for (auto* field : { &s.c.savePanel.nameEditor, &s.c.savePanel.descriptionEditor, &s.c.savePanel.tagsEditor })
            typed[field->getName() + juce::String ((juce::pointer_sized_int) field)] = field->getText();

        // Taken after the act, so that files the act itself rewrote or removed in the role of
        // another instance count as the starting state. What is compared is the bank before and
        // after OK.
        const auto before = snapshotBank();

        if (c.panel)
        {
            // A failed ASSERT leaves the test body, and with it the remaining cases. Without a
            // visible panel the click on OK would have nothing to hit.
            ASSERT_TRUE (s.c.savePanel.isVisible());
            robot.click (Spot (s.c.savePanel.okButton));
            EXPECT_TRUE (s.c.savePanel.isVisible()) << "the panel stays open";

            for (auto* field :
                 { &s.c.savePanel.nameEditor, &s.c.savePanel.descriptionEditor, &s.c.savePanel.tagsEditor })
                EXPECT_EQ (field->getText(), typed[field->getName() + juce::String ((juce::pointer_sized_int) field)]);
        }

        EXPECT_EQ (s.browser.getStatusText(), c.expected);
        EXPECT_EQ (snapshotBank(), before);
    }
}

/** The menu remembers what was right-clicked: a list re-read while it is open does not move its actions. */
TEST (BrowserMenus, ActOnTheRightClickedPresetAfterTheListWasReRead)
{
    makePreset ("Pads/Bell", "bell");
    makePreset ("Pads/Choir", "choir");
    Robot robot;
    Visit s (robot);
    s.openFolder ("Pads");

    // The rows shift while the menu is open. The newcomers all begin with "A", so they sort before
    // "Bell" and "Choir", and the row that was clicked now holds "Bell". An action that remembered
    // the row number would hit "Bell". The ASSERT in here leaves only the lambda, not the test.
    const auto rightClickChoirThenReRead = [&] (const juce::String& newcomer)
    {
        const auto choirRow = rowNamed (s.browser, "Choir");
        robot.rightClick (rowSpot (s.c.presetList, choirRow));
        ASSERT_TRUE (s.window.menu.isVisible());
        EXPECT_EQ (menuTexts (s.window.menu)[0], "Choir");

        // Another instance adds a preset that sorts first: every row moves down by one.
        makePreset ("Pads/" + newcomer);
        s.browser.rebuildView();
        EXPECT_EQ (rowNamed (s.browser, "Choir"), choirRow + 1);
    };

    rightClickChoirThenReRead ("Angel");
    chooseFromMenu (robot, s.window.menu, "Rename...");
    ASSERT_TRUE (s.c.savePanel.isVisible());
    EXPECT_EQ (s.c.savePanel.nameEditor.getText(), "Choir");
    // Escape cancels the panel, so the next round starts from the list with nothing renamed.
    robot.key (Key::escapeKey);

    rightClickChoirThenReRead ("Aria");
    chooseFromMenu (robot, s.window.menu, "Edit description and tags...");
    ASSERT_TRUE (s.c.savePanel.isVisible());
    EXPECT_EQ (s.c.savePanel.nameEditor.getText(), "Choir");
    EXPECT_EQ (s.c.savePanel.descriptionEditor.getText(), "choir");
    robot.key (Key::escapeKey);

    rightClickChoirThenReRead ("Alto");
    chooseFromMenu (robot, s.window.menu, "Delete");
    ASSERT_TRUE (s.c.warningPanel.isVisible());
    EXPECT_EQ (s.c.warningPanel.message, "Delete \"Choir\"?");
    robot.key (Key::returnKey);
    // Both files are checked because "Bell" now stands in the row where "Choir" was clicked: a
    // delete by row number would have taken it instead.
    EXPECT_FALSE (getPresetBankFolder().getChildFile ("Pads/Choir.Q394Preset").exists());
    EXPECT_TRUE (getPresetBankFolder().getChildFile ("Pads/Bell.Q394Preset").existsAsFile());

    // "Load preset" finds its row again by path, and reports a preset that has gone since.
    robot.rightClick (rowSpot (s.c.presetList, rowNamed (s.browser, "Bell")));
    // "Amen" also sorts before "Bell" and pushes it down a row while the menu is open, so only a
    // lookup by path still finds the right preset.
    makePreset ("Pads/Amen");
    s.browser.rebuildView();
    chooseFromMenu (robot, s.window.menu, "Load preset");
    EXPECT_EQ (s.window.bar.getPresetName(), "Bell");
    EXPECT_FALSE (s.browser.isVisible()) << "loading from the menu closes the browser";

    // Loading from the menu has closed the browser, so the strip is clicked to open it again,
    // still on the "Pads" folder.
    robot.click (Spot (s.window.bar));
    robot.rightClick (rowSpot (s.c.presetList, rowNamed (s.browser, "Amen")));
    // The file goes and the list is re-read while the menu is open, so the remembered path no
    // longer has a row when "Load preset" is chosen.
    getPresetBankFolder().getChildFile ("Pads/Amen.Q394Preset").deleteFile();
    s.browser.rebuildView();
    chooseFromMenu (robot, s.window.menu, "Load preset");
    EXPECT_EQ (s.browser.getStatusText(), "That preset moved or vanished; nothing was loaded.");
}

// The folder list begins with three fixed rows: 0 is Favorites, 1 is Search, 2 is the bank's root.
// User folders are found by name, since their rows depend on what the bank holds.
TEST (BrowserMenus, FolderMenusOfferWhatTheRowAllows)
{
    makePreset ("Pads/Bell");
    bankFolder ("Empty");
    Robot robot;
    Visit s (robot);

    // Escape closes the menu again without choosing, so the next right-click starts from a closed
    // menu. The first text is the menu's heading and "---" stands for a separator.
    const auto menuOf = [&] (int row)
    {
        robot.rightClick (rowSpot (s.c.folderList, row));
        const auto texts = menuTexts (s.window.menu);
        robot.key (Key::escapeKey);
        return texts;
    };

    EXPECT_EQ (menuOf (2), juce::StringArray ({ "Preset bank", "New folder...", "---", "Reveal in Finder" }));
    EXPECT_EQ (menuOf (1), juce::StringArray ({ "Search", "Reveal preset bank in Finder" }));
    EXPECT_EQ (menuOf (folderRowNamed (s.browser, "Pads")),
               juce::StringArray ({ "Pads", "New folder...", "Rename folder...", "Delete folder (1 presets)...", "---",
                                    "Reveal in Finder" }));
    // Index 3 is the delete entry, after the heading, "New folder..." and "Rename folder...". An
    // empty folder gets it without a count, while "Pads" with its one preset shows "(1 presets)".
    EXPECT_EQ (menuOf (folderRowNamed (s.browser, "Empty"))[3], "Delete folder...");

    // In Favorites, "Save here..." is there but cannot be chosen.
    robot.click (rowSpot (s.c.folderList, 0));
    // Ten pixels above the lower edge lies below the last row, so the menu belongs to the folder
    // on show and not to a preset.
    robot.rightClick (Spot (s.c.presetList, { 40, s.c.presetList.getHeight() - 10 }));
    const auto& items = s.window.menu.getItems();
    // An ASSERT, because the lines below index up to 11 and would read past the end of a shorter
    // menu.
    ASSERT_EQ (items.size(), 12u);
    EXPECT_EQ (items[0].text, "Favorites");
    EXPECT_FALSE (items[3].enabled);
    EXPECT_TRUE (items[9].enabled);
    EXPECT_TRUE (items[11].enabled);
}

/** Two windows on one bank: each sees what the other changed. */
TEST (BrowserInstances, SeeEachOthersChanges)
{
    makePreset ("Organ");
    Robot robot;
    // Both windows are on screen together, 980 pixels apart, each with a processor of its own.
    // They share only the files on disk.
    Visit first (robot, { 20, 20 });
    Visit second (robot, { 1000, 20 });

    // The second window waits in Favorites, which is still empty, so a row appearing there can
    // come only from the star set in the first window.
    robot.click (rowSpot (second.c.folderList, 0));
    EXPECT_TRUE (second.browser.getRows().isEmpty());

    robot.click (starSpot (first.c.presetList, rowNamed (first.browser, "Organ")));
    EXPECT_EQ (first.browser.getStatusText(), "\"Organ\" starred.");
    EXPECT_TRUE (pumpUntil ([&] { return second.browser.getRows().size() == 1; }, 10000))
        << "the second window's Favorites shows the first one's star";

    // Back to the bank's root, as Favorites is no folder to save into. The first window is still
    // showing that root, so the new preset must turn up in its list.
    robot.click (rowSpot (second.c.folderList, 2));
    second.button (saveAs);
    // No click into the name field is needed: the panel opens with the focus there, and Return in
    // it presses OK.
    robot.type ("From The Other Window");
    robot.key (Key::returnKey);
    EXPECT_EQ (second.browser.getStatusText(), "Saved From The Other Window");

    EXPECT_TRUE (pumpUntil ([&] { return rowNamed (first.browser, "From The Other Window") >= 0; }, 10000));
    EXPECT_EQ (first.browser.getStatusText(), "The bank changed on disk; the list has been re-read.");
}

/** A window that closes while the bank is read, a menu is open or a question waits leaves nothing behind. */
TEST (BrowserLifetime, ClosingDuringAScanAMenuOrAQuestionIsClean)
{
    // Many files keep the first pass busy, so that the window below closes while the scan is still
    // running. The check of isScanning fails if the pass was quicker.
    fillBankFolder ("Many", 10000);

    Robot robot;
    // One processor serves all three windows, as in a host that opens and closes the editor while
    // the plugin stays loaded.
    PluginProcessor processor;

    {
        BrowserWindow window (processor);
        robot.show (window);
        robot.click (Spot (window.bar));
        EXPECT_TRUE (window.browser.isScanning());
    }
    // The window is gone by now. Messages it left in the queue are delivered here, so a callback
    // that still referred to it would show up at this point.
    pumpMessages();

    {
        BrowserWindow window (processor);
        robot.show (window);
        robot.click (Spot (window.bar));
        robot.rightClick (rowSpot (window.browser.children().presetList, 0));
        EXPECT_TRUE (window.menu.isVisible());
    }
    pumpMessages();

    const auto organ = makePreset ("Organ");
    {
        BrowserWindow window (processor);
        robot.show (window);
        robot.click (Spot (window.bar));
        auto c = window.browser.children();
        robot.click (rowSpot (c.presetList, rowNamed (window.browser, "Organ")));
        // This only raises the question. The block ends with no answer given, and the file must
        // survive the closing window.
        robot.click (Spot (*c.bottomButtons[remove]));
        EXPECT_TRUE (c.warningPanel.isVisible());
    }
    pumpMessages();
    EXPECT_TRUE (organ.existsAsFile()) << "an unanswered question changes nothing";
}

// The keyboard alone moves from the search box into the list and back, and Escape steps back one
// level at a time: it clears the search first, cancels a panel, and closes the browser only when
// neither is left.
TEST (BrowserKeys, MoveBetweenSearchListsAndPanels)
{
    makePreset ("Pads/Bell", "bright bell");
    makePreset ("Pads/Choir", "bright voices");
    Robot robot;
    Visit s (robot);
    // The word typed below stands in the descriptions and not in the names, so the search can
    // match only once the bank's index has read the files.
    ASSERT_TRUE (waitForIndexOf (s.browser, "Choir"));

    robot.click (Spot (s.c.searchBox));
    robot.type ("bright");
    EXPECT_EQ (s.browser.getRows().size(), 2);
    robot.key (Key::downKey);
    EXPECT_TRUE (s.c.presetList.hasKeyboardFocus (true));
    EXPECT_EQ (s.c.presetList.getSelectedRow(), 0);
    robot.key (Key::downKey);
    EXPECT_EQ (s.window.bar.getPresetName(), "Choir") << "the keys load every preset they pass";
    // The first Up goes from row 1 to row 0. The second finds no row above and hands the focus
    // back to the search box.
    robot.key (Key::upKey);
    robot.key (Key::upKey);
    EXPECT_TRUE (s.c.searchBox.hasKeyboardFocus (true));

    robot.key (Key::escapeKey);
    EXPECT_TRUE (s.c.searchBox.getText().isEmpty());
    EXPECT_TRUE (s.browser.isVisible());

    // With the save panel up, the browser's keys do nothing and Escape cancels.
    robot.click (rowSpot (s.c.folderList, folderRowNamed (s.browser, "Pads")));
    s.clickPreset ("Bell");
    s.button (rename);
    robot.key (Key::deleteKey);
    EXPECT_FALSE (s.c.warningPanel.isVisible());
    robot.key (Key::escapeKey);
    EXPECT_FALSE (s.c.savePanel.isVisible());

    // Delete in the folder list asks about the folder; Ctrl+S saves over the loaded preset.
    robot.click (rowSpot (s.c.folderList, folderRowNamed (s.browser, "Pads")));
    robot.key (Key::deleteKey);
    ASSERT_TRUE (s.c.warningPanel.isVisible());
    EXPECT_TRUE (s.c.warningPanel.message.startsWith ("Move the folder \"Pads\" to the Trash?"));
    robot.key (Key::escapeKey);
    EXPECT_FALSE (s.c.warningPanel.isVisible());
    s.clickPreset ("Bell");
    // Saving over the loaded preset keeps its name, hence the read-only name field and the focus
    // in the description.
    robot.key ('s', juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (s.c.savePanel.isVisible());
    EXPECT_TRUE (s.c.savePanel.nameEditor.isReadOnly());
    EXPECT_TRUE (s.c.savePanel.descriptionEditor.hasKeyboardFocus (true));
    robot.key (Key::returnKey);
    EXPECT_EQ (s.c.savePanel.descriptionEditor.getText(), "bright bell\n") << "Return starts a line in the description";
    // Return confirms from the single-line tags field, whereas in the description it has just
    // added a line break. The focus then returns to the list, where the last Escape closes the
    // browser.
    robot.click (Spot (s.c.savePanel.tagsEditor));
    robot.key (Key::returnKey);
    EXPECT_EQ (s.browser.getStatusText(), "Saved Bell");
    EXPECT_TRUE (s.c.presetList.hasKeyboardFocus (true));

    robot.key (Key::escapeKey);
    EXPECT_FALSE (s.browser.isVisible());
}

/** After a click on the folder already shown, DELETE asks about the folder, also when the list was re-read before the
    button was pressed. */
TEST (BrowserTargets, AReReadListKeepsTheFolderClickedLastAsDeletesTarget)
{
    struct Case
    {
        const char* what;
        std::function<void (Visit&)> reRead;
    };

    const std::vector<Case> cases {
        { "the window re-reads the list, as after a host restored its state",
          [] (Visit& s) { s.browser.rebuildView(); } },
        { "another instance adds a preset and the scan re-reads the list",
          [] (Visit& s)
          {
              // "From Elsewhere" sorts before "Warm" and moves it down a row. The selection is
              // therefore compared with a row looked up afresh, not with a remembered number.
              makePreset ("Pads/From Elsewhere");
              EXPECT_TRUE (pumpUntil ([&] { return rowNamed (s.browser, "From Elsewhere") >= 0; }, 20000));
              EXPECT_EQ (s.browser.getStatusText(), "The bank changed on disk; the list has been re-read.");
          } },
    };

    Robot robot;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        getPresetBankFolder().deleteRecursively();
        const auto warm = makePreset ("Pads/Warm");

        Visit s (robot);
        s.openFolder ("Pads");
        // "Warm" is selected first and the folder clicked again after it, so two targets compete:
        // the selected preset and the folder clicked last. A re-read restores the selection, and
        // that must not make the preset the target again.
        s.clickPreset ("Warm");
        s.openFolder ("Pads");
        ASSERT_EQ (s.c.presetList.getSelectedRow(), rowNamed (s.browser, "Warm")) << "the preset stays selected";

        c.reRead (s);
        // If the re-read had dropped the selection, DELETE would ask about the folder for lack of
        // a preset and the check below would prove nothing.
        ASSERT_EQ (s.c.presetList.getSelectedRow(), rowNamed (s.browser, "Warm"));
        s.button (remove);
        ASSERT_TRUE (s.c.warningPanel.isVisible());
        EXPECT_TRUE (s.c.warningPanel.message.startsWith ("Move the folder \"Pads\" to the Trash?"))
            << s.c.warningPanel.message;
        robot.key (Key::escapeKey);
        EXPECT_TRUE (warm.existsAsFile());
    }
}

// The strip line has several sources: the hovered preset, the help for a button, a status sentence
// and an idle line. The test moves between them and waits after each move, since the line changes
// only while messages are pumped.
TEST (BrowserHelp, HoverExplainsAndStatusExpires)
{
    makePreset ("Bell", "Soft edge", { "warm", "dark" });
    makePreset ("Plain");
    Robot robot;
    Visit s (robot);

    robot.moveTo (rowSpot (s.c.presetList, rowNamed (s.browser, "Bell")));
    EXPECT_TRUE (
        pumpUntil ([&] { return s.browser.getStripLine() == utf8 ("Bell  ·  warm, dark  ·  Soft edge"); }, 3000))
        << s.browser.getStripLine();
    robot.moveTo (rowSpot (s.c.presetList, rowNamed (s.browser, "Plain")));
    EXPECT_TRUE (pumpUntil ([&] { return s.browser.getStripLine() == "Plain  (no description)"; }, 3000));

    // Index 5 is the button after the five named in Buttons; it closes the browser.
    robot.moveTo (Spot (*s.c.bottomButtons[5]));
    EXPECT_TRUE (pumpUntil (
        [&] { return s.browser.getStripLine() == "Closes the browser. Nothing is saved or discarded by closing."; },
        3000));

    // The pointer still rests on the close button, so switching help off must replace its text
    // with the idle line. Preset descriptions are content rather than help and go on showing, as
    // the next hover proves.
    tooltipsEnabledQuery() = [] { return false; };
    EXPECT_TRUE (pumpUntil ([&] { return s.browser.getStripLine().startsWith ("hover a preset"); }, 3000))
        << "with help off, the idle line shows instead";
    robot.moveTo (rowSpot (s.c.presetList, rowNamed (s.browser, "Plain")));
    EXPECT_TRUE (pumpUntil ([&] { return s.browser.getStripLine() == "Plain  (no description)"; }, 3000));
    // The query is shared by the whole program, so later tests would run without help if it stayed
    // set. The checks above are EXPECTs, which let the test reach this line even when one fails.
    tooltipsEnabledQuery() = nullptr;

    // A status holds the line for four seconds of the window's clock, then yields.
    robot.click (starSpot (s.c.presetList, rowNamed (s.browser, "Plain")));
    EXPECT_EQ (s.browser.getStripLine(), "\"Plain\" starred.");
    advanceClock (3999);
    // The condition is never true, so this pumps for the full 300 and gives the window time to
    // drop the status wrongly. Those 300 must not count on the window's clock, which stands at
    // 3999 until the next step takes it to 4001, past the limit of 4000.
    pumpUntil ([] { return false; }, 300);
    EXPECT_EQ (s.browser.getStripLine(), "\"Plain\" starred.");
    advanceClock (2);
    EXPECT_TRUE (pumpUntil ([&] { return s.browser.getStripLine() == "Plain  (no description)"; }, 3000));

    // While closed, a status goes to the window's help strip.
    robot.key (juce::KeyPress::escapeKey);
    s.browser.stepPreset (+1);
    s.browser.showStatus ("for the help strip");
    // Only the last message is compared, because the step before it may have left one of its own.
    EXPECT_EQ (s.window.messages[s.window.messages.size() - 1], "for the help strip");
}

// The preset strip is tested with the browser closed for the most part. Its outer pixels act as
// arrows, 3 from the left edge for back and 3 from the right for forward, and the rest opens the
// browser.
TEST (PresetStrip, ShowsTheDotAndTheDeletedFileAndSteps)
{
    const auto bell = makePreset ("Bell");
    makePreset ("Choir");
    bankFolder ("Empty");
    Robot robot;
    Visit s (robot);
    s.clickPreset ("Bell");
    robot.key (Key::escapeKey);

    auto& bar = s.window.bar;
    EXPECT_EQ (bar.getShownText(), "Bell");

    // Removed outside: the strip says so within a second; put back, it stops.
    const auto kept = bell.loadFileAsString();
    bell.deleteFile();
    EXPECT_TRUE (pumpUntil ([&] { return bar.getShownText() == "Bell (deleted)"; }, 3000));
    bell.replaceWithText (kept);
    EXPECT_TRUE (pumpUntil ([&] { return bar.getShownText() == "Bell"; }, 3000));

    // A right-click on the name does nothing; a left click opens.
    robot.rightClick (Spot (bar));
    EXPECT_FALSE (s.browser.isVisible());

    // Stepping while closed re-reads the folder first.
    makePreset ("Bongo");
    // "Bongo" sorts between "Bell" and "Choir". A step through the list as it was last read would
    // go from "Bell" straight to "Choir".
    robot.click (Spot (bar, { bar.getWidth() - 3, bar.getHeight() / 2 }));
    EXPECT_EQ (bar.getPresetName(), "Bongo");

    // An empty folder has nothing to step through, and says so in the window's help strip.
    robot.click (Spot (bar));
    robot.click (rowSpot (s.c.folderList, folderRowNamed (s.browser, "Empty")));
    robot.key (Key::escapeKey);
    robot.click (Spot (bar, { 3, bar.getHeight() / 2 }));
    EXPECT_EQ (s.window.messages[s.window.messages.size() - 1],
               "Nothing to step through: this folder is empty. Open the browser and pick a folder.");

    // With the arrows hidden, the ends of the strip open the browser.
    bar.setArrowsHidden (true);
    // The same point stepped back a moment ago; without arrows it must behave like the rest of the
    // strip. The browser was closed by Escape above, so this click is what opens it.
    robot.click (Spot (bar, { 3, bar.getHeight() / 2 }));
    EXPECT_TRUE (s.browser.isVisible());
}

/** A save that was cut short leaves a readable file under a temporary name: no row shows it, and the strip's arrows
   step past it both ways. */
TEST (PresetStrip, NeverStepsOntoWhatAnInterruptedSaveLeftBehind)
{
    const auto bell = makePreset ("Bell");
    makePreset ("Choir");
    // The copy is a complete, loadable preset, so only its file name can keep it out of the list.
    // An ASSERT, because without the copy the rest would pass without testing anything.
    ASSERT_TRUE (bell.copyFileTo (unusedTemporaryFor (bell)));

    Robot robot;
    Visit s (robot);
    juce::StringArray names;
    for (const auto& row : s.browser.getRows())
        names.add (presetNameOf (row));
    EXPECT_EQ (names, juce::StringArray ({ "Default", "Bell", "Choir" }));

    s.clickPreset ("Bell");
    robot.key (Key::escapeKey);
    auto& bar = s.window.bar;
    const auto right = Spot (bar, { bar.getWidth() - 3, bar.getHeight() / 2 });
    const auto left = Spot (bar, { 3, bar.getHeight() / 2 });

    robot.click (right);
    EXPECT_EQ (bar.getPresetName(), "Choir");
    robot.click (left);
    EXPECT_EQ (bar.getPresetName(), "Bell");
    // The file is compared as well as the name, since the leftover holds the same preset as "Bell"
    // under another path.
    EXPECT_EQ (s.processor.getLoadedPresetFile(), bell);
}
} // namespace

namespace
{
/** The search lists at most 500 rows and counts the rest, and leaves out what the browser has just trashed although
    the bank's index, taken before, still holds it. */
TEST (BrowserSearch, ListsFiveHundredAndSkipsWhatWasJustTrashed)
{
    // All 1234 match "many" through their folder's name, while "Lonely Bell" does not. Together
    // they make the 1235 entries awaited below.
    fillBankFolder ("Many", 1234);
    makePreset ("Lonely Bell", "one of a kind");
    Robot robot;
    Visit s (robot);
    ASSERT_TRUE (s.waitForBank (1235));

    robot.click (Spot (s.c.searchBox));
    robot.type ("many");
    EXPECT_EQ (s.browser.getRows().size(), 500);
    EXPECT_EQ (s.browser.getMatchCountText(), "500 / 1234");
    // A hovered row or button would claim the strip line, so the pointer leaves the window to let
    // the idle line with the match count appear.
    robot.moveAway();
    EXPECT_TRUE (pumpUntil (
        [&] { return s.browser.getStripLine() == "showing the first 500 of 1234 matches - type another word."; }, 3000))
        << s.browser.getStripLine();

    s.c.searchBox.selectAll();
    robot.type ("kind");
    ASSERT_EQ (s.browser.getRows().size(), 1);
    // Kept to find out later whether the browser still works from the index taken before the
    // delete.
    const auto index = s.browser.getBankIndex();
    robot.click (rowSpot (s.c.presetList, 0));
    s.button (remove);
    robot.key (Key::returnKey);
    EXPECT_EQ (s.browser.getStatusText(), "Deleted (moved to the Trash).");

    robot.click (Spot (s.c.searchBox));
    s.c.searchBox.selectAll();
    robot.type ("kind");

    // A new pass may have replaced the index in the meantime, and then the old one says nothing
    // about this search. The result below must hold in both cases: the trashed preset is neither
    // listed nor counted.
    if (s.browser.getBankIndex() == index)
    {
        const auto trashed = getPresetBankFolder().getChildFile ("Lonely Bell.Q394Preset").getFullPathName();
        EXPECT_TRUE (index->indexByPath.contains (trashed)) << "the index taken before the trash still lists it";
    }

    EXPECT_TRUE (s.browser.getRows().isEmpty());
    EXPECT_EQ (s.browser.getMatchCountText(), "0 / 0");
}

/** With the star lit, the search lists only starred presets, and finds the bank once for the whole search however
    many presets it checks. */
TEST (BrowserSearch, WithTheStarLitListsTheStarredAndFindsTheBankOnce)
{
    fillBankFolder ("Many", 300);
    const juce::StringArray starred { "Many/Preset 7.Q394Preset", "Many/Preset 123.Q394Preset" };
    // Written before the window opens, so the browser finds the two stars when it first reads
    // them.
    ASSERT_TRUE (saveFavourites (starred));

    Robot robot;
    Visit s (robot);
    ASSERT_TRUE (s.waitForBank (300));

    robot.click (Spot (s.c.starButton));
    ASSERT_TRUE (s.c.starButton.getToggleState());

    // The search itself, as a change of the text runs it, without the paint that follows.
    s.c.searchBox.setText ("many", false);
    const auto before = presetBankFolderRequests();
    s.c.searchBox.onTextChange();
    // Looking up the bank folder for each preset checked would add up to 300 requests here; one,
    // or none at all, is accepted.
    EXPECT_LE (presetBankFolderRequests() - before, 1) << "checked " << s.browser.getBankIndex()->entries.size();

    juce::StringArray keys;
    for (const auto& row : s.browser.getRows())
        keys.add (bankRelativeKey (juce::File (row)));
    EXPECT_EQ (keys, juce::StringArray ({ "Many/Preset 7.Q394Preset", "Many/Preset 123.Q394Preset" }));
    EXPECT_EQ (s.browser.getMatchCountText(), "2 / 2");

    // Putting the star out must run the search again by itself: the text is untouched, yet the
    // count goes from 2 to all 300.
    robot.click (Spot (s.c.starButton));
    EXPECT_EQ (s.browser.getMatchCountText(), "300 / 300");
}
} // namespace

namespace
{
/** "Reveal in Finder" hands the path to the file manager as one argument, and no shell ever reads it. */
TEST (BrowserReveal, PassesAPathThatLooksLikeACommandAsOneArgument)
{
    // A small script takes the place of the desktop's opener. It writes the number of its
    // arguments and then each argument on a line of its own, so a path split into pieces would
    // show as a count above 1.
    const auto bin = scratchFolder().getChildFile ("bin");
    const auto record = scratchFolder().getChildFile ("arguments.txt");
    bin.createDirectory();
    const auto opener = bin.getChildFile ("xdg-open");
    // The last argument asks for plain line feeds. JUCE writes carriage returns as well by
    // default, and the first line would then name an interpreter that does not exist.
    opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() + "'\n", false,
                            false, "\n");
    opener.setExecutePermission (true);
    // Copied into a string because the pointer from getenv need not stay valid once setenv has
    // changed the variable. The script's folder goes in front of the old value so that it is found
    // first.
    const auto path = juce::String (getenv ("PATH"));
    setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);

    // A shell would make this file in its working folder.
    const auto witness = juce::File::getCurrentWorkingDirectory().getChildFile ("halvern-reveal-ran");
    // The folder's name contains a command substitution. A shell given this path unquoted or in
    // double quotes would run it and create the witness file.
    const auto folder = bankFolder ("x$(touch halvern-reveal-ran)");
    makePreset (folder.getFileName() + "/Inside");

    Robot robot;
    Visit s (robot);
    robot.rightClick (rowSpot (s.c.folderList, folderRowNamed (s.browser, folder.getFileName())));
    chooseFromMenu (robot, s.window.menu, "Reveal in Finder");
    // Existence is not enough: the script's redirection creates the file empty before anything is
    // printed into it.
    const auto opened =
        pumpUntil ([&] { return record.existsAsFile() && record.loadFileAsString().isNotEmpty(); }, 5000);
    // Restored before the ASSERT, which would leave the test on failure and hand the altered PATH
    // to the tests after it.
    setenv ("PATH", path.toRawUTF8(), 1);
    ASSERT_TRUE (opened);
    juce::StringArray expected;
    expected.add ("1");
    expected.add (folder.getFullPathName());
    // The trailing line break is trimmed first, so that it cannot turn into an extra empty line in
    // the comparison.
    EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()), expected);
    EXPECT_FALSE (witness.exists()) << "no shell ran the name";
}
} // namespace

namespace
{
/** A pass that began before the browser's own save saw the bank without it: its answer is no news, and the save's
    sentence stays. The pass must still be running when the save is made; a fast machine may finish a small bank's
    pass first, so the bank grows until it does not. */
TEST (BrowserScan, APassOlderThanTheUsersOwnSaveTellsOfNoChange)
{
    bool saveFellInsideThePass = false;

    for (const auto count : { 3000, 10000, 30000 })
    {
        fillBankFolder ("Many", count);
        Robot robot;
        Visit s (robot);

        // The pass was over before a save could be tried, so the round proves nothing and the next
        // one uses a bigger bank.
        if (! s.browser.isScanning())
            continue;

        // The count makes the name different in every round. Presets saved in earlier rounds are
        // still in the bank, and SAVE AS refuses a name that is taken.
        const auto name = "Mine " + juce::String (count);
        s.button (saveAs);
        robot.type (name);
        robot.key (Key::returnKey);
        EXPECT_EQ (s.browser.getStatusText(), "Saved " + name);
        // Read straight after the save and before more messages are pumped: if the scan is still
        // running now, the save was made while it ran.
        saveFellInsideThePass = s.browser.isScanning();

        ASSERT_TRUE (
            pumpUntil ([&] { return ! s.browser.isScanning() && s.browser.getBankIndex() != nullptr; }, 60000));
        // Delivers what the end of the pass may still have queued, so that a wrong "changed on
        // disk" sentence would be in place before the status is checked.
        pumpMessages();

        if (! saveFellInsideThePass)
            continue;

        EXPECT_EQ (s.browser.getStatusText(), "Saved " + name);

        // A change made outside after the listing is still news.
        makePreset ("From Elsewhere");
        EXPECT_TRUE (pumpUntil ([&] { return rowNamed (s.browser, "From Elsewhere") >= 0; }, 60000));
        EXPECT_EQ (s.browser.getStatusText(), "The bank changed on disk; the list has been re-read.");
        // One round with the save inside the pass settles the question, so the bigger banks are
        // not built.
        break;
    }

    // Without this the test would pass silently on a machine where no round met the condition.
    EXPECT_TRUE (saveFellInsideThePass) << "every pass ended before the save, even over 30,000 presets";
}
} // namespace
