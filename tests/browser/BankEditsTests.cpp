/*
 * Checks the preset bank's edits on real files in a scratch bank, then the lists, labels and
 * messages drawn from that bank. An edit test writes presets, calls one BankEditor, and compares
 * the returned status text with the disk, the loaded record, the stars and the stale marks. Editor
 * and test share the loaded record and the marks, so a change made by one is seen by the other.
 * Order matters: a preset must be on disk before it is set as loaded, because its modification
 * time is read at that moment and SAVE later compares it with the disk. Renaming takes two steps,
 * with a ticket from openRename handed to renamePreset.
 */
#include "tests/browser/BankFixture.h"

#include "presets/store/BankEdits.h"
#include "presets/store/BankViews.h"
#include "presets/store/Favourites.h"
#include "presets/store/PresetNames.h"

#include "support/SafeWrite.h"

namespace
{
using test::makePreset;

// Stands in for the capture of the current sound that savePreset asks for through a callback. The
// drive of 7.5 differs from the 3.0 that makePreset writes by default, so a test can tell from a
// stored file whether its sound came from a capture or was kept from the file.
PresetRecord captureWithDrive (const juce::String& name, const juce::String& description)
{
    PresetRecord record;
    record.name = stripModeWord (name, false, 0);
    record.description = applyModeNote (description, false, 0);
    record.values["vt_q394_drive_s"] = 7.5f;
    return record;
}

// Holds one editor with the state it works on, and wraps its calls so that a test names only what
// matters to it. The members are public because the lambdas in the refusal table reach them
// through a BankEdits reference, which C++ would not allow for protected members, even from a test
// class derived from this one.
class BankEdits : public testing::Test
{
public:
    // The bank as it should still look after a refused edit. A case that changes the disk itself
    // has to take this again afterwards, or its own change would count as the editor's.
    std::map<juce::String, juce::String> snapshot;
    test::LoadedRecord loaded;
    StaleMarks stale;
    // Declared after loaded and stale because members are built in the order of declaration and
    // the editor is constructed from both.
    BankEditor editor { loaded, stale };

    // A failed read is reported with the path but does not stop the test, so the caller then
    // compares against whatever the record holds.
    PresetRecord read (const juce::File& file)
    {
        PresetRecord record;
        EXPECT_TRUE (readPresetFile (file, record)) << file.getFullPathName();
        return record;
    }

    BankEditOutcome saveAs (const juce::String& name, const juce::File& folder, const juce::String& description = {},
                            const juce::String& tags = {})
    {
        return editor.savePreset (true, name, description, tags, folder, captureWithDrive);
    }

    // Plain SAVE: the target comes from the loaded record, so the name and the empty folder passed
    // here must have no effect. A status of "Saved ignored" would show that the name had been
    // used.
    BankEditOutcome save (const juce::String& description = {}, const juce::String& tags = {})
    {
        return editor.savePreset (false, "ignored", description, tags, {}, captureWithDrive);
    }

    // Runs both steps of a rename as one. A refusal to open the prompt is returned as the status,
    // so a test can compare one text whichever step refused. The name in the loaded record is
    // passed as the one the browser shows.
    BankEditOutcome rename (const juce::File& file, const juce::String& name, const juce::String& description = {},
                            const juce::String& tags = {})
    {
        RenameTicket ticket;
        // An empty string means that the prompt may open and the ticket can be used; other text is
        // the reason for refusing.
        if (const auto refusal = editor.openRename (file, ticket); refusal.isNotEmpty())
        {
            BankEditOutcome outcome;
            outcome.status = refusal;
            return outcome;
        }

        return editor.renamePreset (ticket, name, description, tags, loaded.name);
    }
};

TEST_F (BankEdits, SaveAsAndSaveOverMakeTheSavedFileTheLoadedOne)
{
    const auto drums = test::bankFolder ("Drums");

    // The blanks around the name must be trimmed before it becomes a file name, and the tag text
    // must be split at the comma: "warm, dark" is stored as the two tags "warm" and "dark".
    const auto first = saveAs ("  Warm  ", drums, "Soft edge", "warm, dark");
    EXPECT_EQ (first.status, "Saved Warm");
    EXPECT_TRUE (first.accepted && first.announceLoaded);

    const auto file = drums.getChildFile ("Warm.Q394Preset");
    EXPECT_EQ (loaded.file, file);
    EXPECT_EQ (loaded.name, "Warm");
    EXPECT_EQ (read (file).description, "Soft edge");
    EXPECT_EQ (read (file).tags, juce::StringArray ({ "warm", "dark" }));

    const auto second = save ("Softer edge", "warm");
    EXPECT_EQ (second.status, "Saved Warm");
    EXPECT_EQ (read (file).description, "Softer edge");
    // The record must take the time of the file just written. With the older time kept, the next
    // SAVE would take the editor's own write for a change by another instance.
    EXPECT_EQ (loaded.time, platform::modificationTime (file));

    // The host restored a state without a loaded preset while the panel was open: the panel closes.
    loaded.clearLoaded();
    // clearLoaded empties the file and the time but keeps the name, so the loaded name is still
    // "Warm" here. The editor must therefore go by the file, not the name, to know that nothing is
    // loaded.
    const auto third = save();
    EXPECT_EQ (third.status, "There is nothing loaded to overwrite any more (the host restored this session's state). "
                             "Use SAVE AS.");
    // Accepted does not mean saved: the outcome is accepted so that the panel closes, while the
    // file keeps the description of the second save.
    EXPECT_TRUE (third.accepted);
    EXPECT_EQ (read (file).description, "Softer edge");
}

TEST_F (BankEdits, SaveOfAModeSuffixedFileRenamesItAndTheStarFollows)
{
    // The file name carries the mode suffix while the loaded name is plain "Lead". Saving writes
    // the plain file name and removes the suffixed file, so one preset remains, not two.
    const auto suffixed = makePreset ("Lead" + channelModeSuffix (1));
    loaded.setLoaded (suffixed, "Lead");
    juce::String message;
    ASSERT_TRUE (toggleFavourite (suffixed, message));

    const auto outcome = save();
    const auto target = getPresetBankFolder().getChildFile ("Lead.Q394Preset");
    EXPECT_EQ (outcome.status, "Saved Lead");
    EXPECT_FALSE (suffixed.exists());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (loaded.file, target);
    EXPECT_TRUE (isFavourite (target));
    // The old path is marked so that a listing made before the save does not go on offering a file
    // that is gone.
    EXPECT_TRUE (stale.isStale (suffixed.getFullPathName()));
}

TEST_F (BankEdits, SaveOverADefaultCopyKeepsTheStartupDefault)
{
    // A real Default has to exist beside the copy, as the longer status promises that it is kept.
    makePreset ("Default");
    const auto copy = makePreset ("Default copy");
    loaded.setLoaded (copy, "Default copy");
    EXPECT_EQ (save().status, "Saved Default copy - your startup Default is kept unchanged");

    // With the Default itself loaded, the same SAVE does change the startup preset, so the status
    // must drop the remark about keeping it.
    loaded.setLoaded (getDefaultPresetFile(), "Default");
    EXPECT_EQ (save().status, "Saved Default");
}

/** Each refusal says why, and leaves every file of the bank as it was. */
TEST_F (BankEdits, RefusalsLeaveTheDiskAsItWas)
{
    // One refused action. An empty prepare means that the common bank layout is enough. Where the
    // expected text comes from a validator, the test checks that the editor passes on that
    // validator's reason with a capital first letter, not the wording itself.
    struct Case
    {
        const char* what;
        std::function<void (BankEdits&)> prepare;
        std::function<BankEditOutcome (BankEdits&)> act;
        juce::String expected;
    };

    const auto bank = [] { return getPresetBankFolder(); };
    const auto warm = [bank] { return bank().getChildFile ("Pads/Warm.Q394Preset"); };
    // Run as a preparation and not while the table is built, because setLoaded reads the file's
    // modification time and the file is written only inside the loop below.
    const auto loadWarm = [warm] (BankEdits& t) { t.loaded.setLoaded (warm(), "Warm"); };

    const std::vector<Case> cases {
        { "save as onto a taken name",
          {},
          [bank] (BankEdits& t) { return t.saveAs ("Warm", bank().getChildFile ("Pads")); },
          "\"Warm\" is taken here. Pick another name, or rename the other one first." },
        { "save as onto the loaded preset", loadWarm,
          [bank] (BankEdits& t) { return t.saveAs ("Warm", bank().getChildFile ("Pads")); },
          "That IS the loaded preset. Use SAVE." },
        { "save over a file another instance rewrote",
          [loadWarm] (BankEdits& t)
          {
              // Load, wait, then rewrite: the record has to hold the older time. Without the pause
              // both writes could fall within one tick of the disk's clock and the rewrite would
              // go unnoticed.
              loadWarm (t);
              test::waitForNewModificationTime();
              makePreset ("Pads/Warm", "written by another instance");
              t.snapshot = test::snapshotBank();
          },
          [] (BankEdits& t) { return t.save(); },
          "Changed on disk since you loaded it (another instance, or the Finder). Reload it, or use SAVE AS." },
        { "save over a removed file",
          [loadWarm, warm] (BankEdits& t)
          {
              // Loading comes before deleting, so that the record holds the time of a file that
              // did exist, as it would when something outside the program removes it.
              loadWarm (t);
              warm().deleteFile();
              t.snapshot = test::snapshotBank();
          },
          [] (BankEdits& t) { return t.save(); },
          "The loaded preset's file is gone (moved or deleted outside Q394). Use SAVE AS." },
        { "a name with a slash",
          {},
          [bank] (BankEdits& t) { return t.saveAs ("A/B", bank()); },
          capitaliseFirst (validatePresetName ("A/B")) },
        { "a name that the bank would hide as a save's leftover",
          {},
          [bank] (BankEdits& t) { return t.saveAs ("Vox_temp1", bank()); },
          capitaliseFirst (validatePresetFileName ("Vox_temp1")) },
        { "a rename to a name that the bank would hide as a save's leftover",
          {},
          [warm] (BankEdits& t) { return t.rename (warm(), "Warm_tempbeef"); },
          capitaliseFirst (validatePresetFileName ("Warm_tempbeef")) },
        { "a description of 201 characters",
          {},
          [bank] (BankEdits& t) { return t.saveAs ("Long", bank(), juce::String::repeatedString ("x", 201)); },
          capitaliseFirst (checkDescriptionLength (juce::String::repeatedString ("x", 201))) },
        { "thirteen tags",
          {},
          [bank] (BankEdits& t) { return t.saveAs ("Tagged", bank(), {}, "a,b,c,d,e,f,g,h,i,j,k,l,m"); },
          capitaliseFirst (validateTagList ("a,b,c,d,e,f,g,h,i,j,k,l,m")) },
        { "rename onto another preset",
          {},
          [warm] (BankEdits& t) { return t.rename (warm(), "Dark"); },
          "\"Dark\" already exists there. Nothing was renamed." },
        { "rename of the Default",
          {},
          [] (BankEdits& t) { return t.rename (getDefaultPresetFile(), "Other"); },
          "\"Default\" is the startup preset and cannot be renamed. Every new instance looks for it by that name." },
        { "rename of a file changed since the prompt opened",
          {},
          [warm] (BankEdits& t)
          {
              // The outside change is made inside the action because the ticket has to live from
              // the opening of the prompt to the rename. The snapshot is taken between the two, so
              // it contains the outside change but nothing the editor does.
              RenameTicket ticket;
              t.editor.openRename (warm(), ticket);
              test::waitForNewModificationTime();
              makePreset ("Pads/Warm", "changed elsewhere");
              t.snapshot = test::snapshotBank();
              return t.editor.renamePreset (ticket, "Cool", {}, {}, "INIT");
          },
          "\"Warm\" changed on disk since you opened RENAME (another instance, or the Finder). Nothing was renamed - "
          "close this and reopen RENAME to work from the current contents." },
        { "rename of a file removed since the prompt opened",
          {},
          [warm] (BankEdits& t)
          {
              // Same order as the case above, with the file deleted instead of rewritten. The
              // snapshot then lacks "Warm", so a rename that wrote "Cool" from the ticket would
              // show up as a difference.
              RenameTicket ticket;
              t.editor.openRename (warm(), ticket);
              warm().deleteFile();
              t.snapshot = test::snapshotBank();
              return t.editor.renamePreset (ticket, "Cool", {}, {}, "INIT");
          },
          "\"Warm\" is gone (moved or deleted outside Q394). Nothing was renamed." },
        { "move of the Default",
          {},
          [bank] (BankEdits& t) { return t.editor.movePreset (getDefaultPresetFile(), bank().getChildFile ("Pads")); },
          "\"Default\" is the startup preset and stays in the bank root. Nothing was moved." },
        { "move onto a folder that has that name",
          {},
          [warm, bank] (BankEdits& t) { return t.editor.movePreset (warm(), bank().getChildFile ("Keys")); },
          "\"Keys\" already has a \"Warm\". Rename one of them first; nothing was moved." },
        { "move into its own folder",
          {},
          [warm, bank] (BankEdits& t) { return t.editor.movePreset (warm(), bank().getChildFile ("Pads")); },
          "\"Warm\" is already in \"Pads\"." },
        { "a folder into itself",
          {},
          [bank] (BankEdits& t)
          { return t.editor.moveFolder (bank().getChildFile ("Pads"), bank().getChildFile ("Pads")); },
          "Cannot move \"Pads\" inside itself." },
        { "a folder into its own subfolder",
          {},
          [bank] (BankEdits& t)
          { return t.editor.moveFolder (bank().getChildFile ("Pads"), bank().getChildFile ("Pads/Soft")); },
          "Cannot move \"Pads\" inside itself." },
        { "a folder onto its parent",
          {},
          [bank] (BankEdits& t)
          { return t.editor.moveFolder (bank().getChildFile ("Pads/Soft"), bank().getChildFile ("Pads")); },
          "\"Soft\" is already in \"Pads\"." },
        { "a folder onto a folder that has that name",
          {},
          [bank] (BankEdits& t)
          { return t.editor.moveFolder (bank().getChildFile ("Keys/Soft"), bank().getChildFile ("Pads")); },
          "\"Pads\" already has a folder called \"Soft\". Rename one of them first; nothing was moved." },
        { "a move onto a folder that left the list",
          {},
          [warm] (BankEdits& t) { return t.editor.movePreset (warm(), {}); },
          "That folder is no longer in the bank. Nothing was moved." },
        { "a new folder whose name is taken",
          {},
          [bank] (BankEdits& t) { return t.editor.createFolder (bank(), "Pads"); },
          "Folder \"Pads\" already exists." },
        { "a folder renamed onto another",
          {},
          [bank] (BankEdits& t) { return t.editor.renameFolder (bank().getChildFile ("Pads"), "Keys", {}); },
          "\"Keys\" already exists." },
    };

    for (const auto& c : cases)
    {
        // Puts the case's description into a failure message, since the checks of all cases share
        // the same lines.
        SCOPED_TRACE (c.what);
        // Files left by one case would otherwise decide the next, so the folder is removed and the
        // layout built again for each.
        test::scratchFolder().getChildFile ("documents").deleteRecursively();
        // Assigned in place, so the editor goes on working with this same object and sees nothing
        // loaded.
        loaded = test::LoadedRecord();
        // The layout holds the collisions that the table needs: "Warm" and "Soft" exist under both
        // "Pads" and "Keys", and "Dark" lies beside "Pads/Warm". Moving "Pads/Warm" to "Keys", for
        // example, must meet "Keys/Warm".
        makePreset ("Default");
        makePreset ("Pads/Warm", "pad");
        makePreset ("Pads/Dark");
        makePreset ("Keys/Warm");
        test::bankFolder ("Pads/Soft");
        test::bankFolder ("Keys/Soft");
        snapshot = test::snapshotBank();

        if (c.prepare)
            c.prepare (*this);

        // Read after the preparation, which may itself load a preset, so that only a change made
        // by the action is caught.
        const auto loadedBefore = loaded.file;
        const auto outcome = c.act (*this);
        EXPECT_EQ (outcome.status, c.expected);
        EXPECT_FALSE (outcome.accepted);
        // Compares paths and file contents, so a leftover temporary file or a half-done move fails
        // here as surely as an overwritten preset.
        EXPECT_EQ (test::snapshotBank(), snapshot);
        EXPECT_EQ (loaded.file, loadedBefore);
    }
}

/** On a disk where "Warm" and "warm" are two files, no action takes one for the other or overwrites it. */
TEST_F (BankEdits, NamesThatDifferOnlyInCaseAreNeverMistakenForEachOther)
{
    const auto upper = makePreset ("Warm", "upper");
    const auto lower = makePreset ("warm", "lower");
    const auto other = makePreset ("Dark", "other");
    ASSERT_TRUE (upper.existsAsFile() && lower.existsAsFile()) << "this disk ignores case";
    loaded.setLoaded (upper, "Warm");
    juce::String message;
    toggleFavourite (upper, message);

    EXPECT_EQ (rename (other, "warm").status, "\"warm\" already exists there. Nothing was renamed.");
    // A change of case alone is normally allowed, but here "warm" is a separate file that the
    // rename would overwrite, so it must be refused.
    EXPECT_EQ (rename (upper, "warm").status, "\"warm\" already exists there. Nothing was renamed.");
    EXPECT_EQ (read (lower).description, "lower");

    // Saving a new "WARM" makes a third file and leaves both others.
    EXPECT_EQ (saveAs ("WARM", getPresetBankFolder()).status, "Saved WARM");
    EXPECT_EQ (read (upper).description, "upper");
    EXPECT_EQ (read (lower).description, "lower");
    // SAVE AS made "WARM" the loaded preset. "Warm" is loaded again so that the steps below can
    // show that edits to "warm" leave it alone.
    loaded.setLoaded (upper, "Warm");

    // Moving "warm" into a folder that holds "Warm" lands beside it.
    const auto pads = test::bankFolder ("Pads");
    makePreset ("Pads/Warm", "pads upper");
    EXPECT_EQ (editor.movePreset (lower, pads).status, "Moved \"warm\" to \"Pads\".");
    EXPECT_EQ (read (pads.getChildFile ("warm.Q394Preset")).description, "lower");
    EXPECT_EQ (read (pads.getChildFile ("Warm.Q394Preset")).description, "pads upper");
    EXPECT_EQ (loaded.file, upper) << "the loaded preset is not the one that moved";

    // Trashing the other spelling leaves the loaded preset and its star.
    makePreset ("warm", "lower again");
    // The first "warm" has moved to "Pads", so a new one was written to be trashed. Matching paths
    // without regard to case would clear the loaded record or drop the star of "Warm".
    EXPECT_TRUE (editor.trashPreset (getPresetBankFolder().getChildFile ("warm.Q394Preset")).accepted);
    EXPECT_EQ (loaded.file, upper);
    EXPECT_TRUE (isFavourite (upper));
    EXPECT_TRUE (upper.existsAsFile());
}

TEST_F (BankEdits, RenameTakesTheLoadedPresetTheStarAndTheContentsAlong)
{
    const auto warm = makePreset ("Pads/Warm", "pad", { "soft" });
    loaded.setLoaded (warm, "Warm");
    juce::String message;
    toggleFavourite (warm, message);

    // The new name is given a mode suffix, which must be stripped: the file, the loaded name and
    // the announced name all become plain "Velvet".
    const auto outcome = rename (warm, "Velvet" + channelModeSuffix (2), "new words", "silk, soft");
    const auto velvet = warm.getSiblingFile ("Velvet.Q394Preset");
    EXPECT_EQ (outcome.status, "Renamed to Velvet");
    EXPECT_TRUE (outcome.announceRenamed);
    EXPECT_EQ (outcome.announcedName, "Velvet");
    EXPECT_EQ (loaded.file, velvet);
    EXPECT_EQ (loaded.name, "Velvet");
    EXPECT_TRUE (isFavourite (velvet));
    EXPECT_FALSE (isFavourite (warm));
    EXPECT_TRUE (stale.isStale (warm.getFullPathName()));
    EXPECT_EQ (read (velvet).description, "new words");
    EXPECT_EQ (read (velvet).tags, juce::StringArray ({ "silk", "soft" }));
    // makePreset stored 3.0 and a capture would give 7.5, so 3.0 shows that a rename rewrites the
    // words and the tags but not the sound.
    EXPECT_EQ (read (velvet).values.at ("vt_q394_drive_s"), 3.0f) << "the sound is the file's, not the settings'";

    // Only the letter case changes: the file is renamed all the same.
    EXPECT_EQ (rename (velvet, "velvet").status, "Renamed to velvet");
    // Asks for the spelling stored on disk. Where file names ignore case, both spellings lead to
    // the same file, so finding it would not prove that it was renamed.
    EXPECT_EQ (onDiskFileName (warm.getSiblingFile ("velvet.Q394Preset")), "velvet.Q394Preset");

    // With nothing loaded, the browser's shown name decides whether the window hears of it.
    loaded.clearLoaded();
    RenameTicket ticket;
    editor.openRename (warm.getSiblingFile ("velvet.Q394Preset"), ticket);
    // The last argument is the name the browser shows. It equals the old name "velvet", so the
    // rename is announced although no file is loaded.
    EXPECT_TRUE (editor.renamePreset (ticket, "Satin", {}, {}, "velvet").announceRenamed);
    // A ticket belongs to the file it was opened for, which has just become "Satin", so the prompt
    // is opened again before the next rename.
    editor.openRename (warm.getSiblingFile ("Satin.Q394Preset"), ticket);
    EXPECT_FALSE (editor.renamePreset (ticket, "Silk", {}, {}, "something else").announceRenamed);
}

TEST_F (BankEdits, FoldersCarryTheLoadedPresetAndStarsAlong)
{
    const auto warm = makePreset ("Pads/Soft/Warm");
    loaded.setLoaded (warm, "Warm");
    juce::String message;
    toggleFavourite (warm, message);
    const auto bank = getPresetBankFolder();

    // The last argument is the selected preset. Its path is carried over to the new folder name,
    // from "Pads/Soft/Warm" to "Layers/Soft/Warm", and comes back in selectPreset so that the
    // selection can follow.
    auto outcome = editor.renameFolder (bank.getChildFile ("Pads"), "Layers", warm);
    EXPECT_EQ (outcome.status, "Folder renamed to \"Layers\".");
    const auto renamed = bank.getChildFile ("Layers/Soft/Warm.Q394Preset");
    EXPECT_EQ (loaded.file, renamed);
    EXPECT_EQ (outcome.selectPreset, renamed);
    EXPECT_TRUE (isFavourite (renamed));
    EXPECT_TRUE (stale.isStale (bank.getChildFile ("Pads/Soft/Warm.Q394Preset").getFullPathName()));

    test::bankFolder ("Keys");
    outcome = editor.moveFolder (bank.getChildFile ("Layers/Soft"), bank.getChildFile ("Keys"));
    EXPECT_EQ (outcome.status, "Moved folder \"Soft\" to \"Keys\", with everything in it.");
    EXPECT_EQ (loaded.file, bank.getChildFile ("Keys/Soft/Warm.Q394Preset"));
    EXPECT_TRUE (isFavourite (loaded.file));

    // The bank root has its own wording in the status, "the top of the bank", in place of a folder
    // name.
    outcome = editor.moveFolder (bank.getChildFile ("Keys/Soft"), bank);
    EXPECT_EQ (outcome.status, "Moved folder \"Soft\" to the top of the bank, with everything in it.");

    outcome = editor.renameFolder (bank.getChildFile ("Soft"), "Soft", {});
    EXPECT_TRUE (outcome.accepted);
    EXPECT_TRUE (outcome.status.isEmpty()) << "renaming a folder to its own name closes the prompt silently";

    juce::String question;
    // Asking only builds the question; the folder stays until trashFolder is called. With one
    // preset inside, the text must use the singular forms "1 preset" and "goes".
    editor.askToTrashFolder (bank.getChildFile ("Soft"), question);
    EXPECT_EQ (question,
               "Move the folder \"Soft\" to the Trash?\n\nIt contains 1 preset, which goes with it. You can put "
               "them back from the Trash.");

    outcome = editor.trashFolder (bank.getChildFile ("Soft"));
    EXPECT_EQ (outcome.status, "Folder \"Soft\" moved to the Trash.");
    // Trashing the folder must clear a loaded file that lay inside it and remove its star, as the
    // path no longer leads to a preset.
    EXPECT_EQ (loaded.file, juce::File());
    EXPECT_EQ (loaded.name, "Warm") << "the shown name stays";
    EXPECT_TRUE (loadFavourites().isEmpty());
}

/** The Trash is the freedesktop one, so that the file manager puts an item back where it was. */
TEST_F (BankEdits, TrashedItemsCanBePutBackAlsoWhenTheTrashHoldsTheirName)
{
    const auto trash = platform::commonDocumentsFolder().getChildFile ("Trash");
    // Restores an item as a file manager would: it reads the original path from the item's
    // .trashinfo file, undoes the percent escapes and moves the item there. A line
    // "Path=/a/My%20Bank", for example, gives "/a/My Bank". An empty file is returned when the
    // move fails.
    const auto putBack = [&trash] (const juce::String& nameInTrash)
    {
        const auto info = trash.getChildFile ("info/" + nameInTrash + ".trashinfo").loadFileAsString();
        const auto path = juce::URL::removeEscapeChars (
            info.fromFirstOccurrenceOf ("Path=", false, false).upToFirstOccurrenceOf ("\n", false, false));
        return trash.getChildFile ("files/" + nameInTrash).moveFileTo (juce::File (path)) ? juce::File (path)
                                                                                          : juce::File();
    };

    auto warm = makePreset ("Pads/Warm", "first");
    EXPECT_EQ (editor.trashPreset (warm).status, "Deleted (moved to the Trash).");
    EXPECT_FALSE (warm.exists());

    warm = makePreset ("Pads/Warm", "second");
    EXPECT_TRUE (editor.trashPreset (warm).accepted);

    // The names are read from the Trash because the second "Warm" cannot keep its name there. Two
    // entries show that it did not replace the first.
    juce::StringArray inTrash;
    for (const auto& entry : juce::RangedDirectoryIterator (trash.getChildFile ("files"), false))
        inTrash.add (entry.getFile().getFileName());
    inTrash.sort (false);
    ASSERT_EQ (inTrash.size(), 2);

    for (const auto& name : inTrash)
    {
        const auto restored = putBack (name);
        // Both entries must lead back to the same original path, whatever name they were given in
        // the Trash.
        ASSERT_EQ (restored, warm) << name;
        const auto description = read (restored).description;
        EXPECT_TRUE (description == "first" || description == "second");
        // Moves the restored preset aside under its description, so that the path is free when the
        // other one is put back.
        restored.moveFileTo (restored.getSiblingFile (description + ".Q394Preset"));
    }

    // A folder goes with everything in it, and comes back whole.
    makePreset ("Keys/Soft/Organ");
    EXPECT_TRUE (editor.trashFolder (getPresetBankFolder().getChildFile ("Keys")).accepted);
    EXPECT_TRUE (putBack ("Keys").isDirectory());
    EXPECT_TRUE (getPresetBankFolder().getChildFile ("Keys/Soft/Organ.Q394Preset").existsAsFile());
}

TEST_F (BankEdits, GoneItemsAreReportedAndMarkedStale)
{
    const auto gone = getPresetBankFolder().getChildFile ("Gone.Q394Preset");
    // Nothing of that name was ever written, which to the editor looks the same as a preset
    // deleted elsewhere. The outcome asks for a new listing, so that the dead row goes away.
    auto outcome = editor.trashPreset (gone);
    EXPECT_EQ (outcome.status,
               "\"Gone\" is already gone (deleted or moved outside Q394). It was NOT moved to the Trash.");
    EXPECT_TRUE (outcome.relist);
    EXPECT_TRUE (stale.isStale (gone.getFullPathName()));

    // Taken after the first mark and before the next ones. The count must rise with a new mark
    // even though this path was already marked.
    const auto generation = stale.generation();
    outcome = editor.movePreset (gone, getPresetBankFolder());
    EXPECT_EQ (outcome.status, "\"Gone\" is gone (deleted or moved outside Q394). Nothing was moved.");
    EXPECT_GT (stale.generation(), generation);

    const auto folder = getPresetBankFolder().getChildFile ("Lost");
    outcome = editor.moveFolder (folder, getPresetBankFolder());
    EXPECT_EQ (outcome.status,
               "The folder \"Lost\" is gone (renamed, moved or deleted outside Q394). Nothing was moved.");
    // Marking a folder covers whatever lies below it, including paths that were never listed. The
    // match must end at a folder boundary: "LostAndFound" begins with "Lost" but is a sibling and
    // stays unmarked.
    EXPECT_TRUE (stale.isStale (folder.getChildFile ("Inside.Q394Preset").getFullPathName()));
    EXPECT_FALSE (stale.isStale (folder.getSiblingFile ("LostAndFound.Q394Preset").getFullPathName()));

    // A scan that started at this generation may have read the disk before the later marks were
    // made, so clearing with it must remove nothing. Only the current generation clears them.
    stale.clearIfUnchangedSince (generation);
    EXPECT_FALSE (stale.isEmpty()) << "a pass that began before the marks does not clear them";
    stale.clearIfUnchangedSince (stale.generation());
    EXPECT_TRUE (stale.isEmpty());
}

TEST_F (BankEdits, TagsToggleAndTheThirteenthIsRefused)
{
    // Eleven tags to start with: "l" makes twelve and is accepted, "m" would be the thirteenth and
    // is refused.
    const auto warm = makePreset ("Warm", "pad", { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k" });
    loaded.setLoaded (warm, "Warm");

    EXPECT_EQ (editor.toggleTag (warm, "l").status, "\"l\" added to \"Warm\".");
    EXPECT_EQ (loaded.time, platform::modificationTime (warm)) << "SAVE must not see its own rewrite as foreign";
    const auto before = warm.loadFileAsString();
    EXPECT_EQ (editor.toggleTag (warm, "m").status, capitaliseFirst (validateTagList ("a,b,c,d,e,f,g,h,i,j,k,l,m")));
    // Compares the whole text, so a refused tag must not even cause the file to be written again
    // in another form.
    EXPECT_EQ (warm.loadFileAsString(), before);
    // Tags match without regard to case: "A" removes the stored "a" instead of being added, which
    // leaves 12 - 1 = 11 tags. The status repeats the spelling that was asked for.
    EXPECT_EQ (editor.toggleTag (warm, "A").status, "\"A\" removed from \"Warm\".");
    EXPECT_EQ (read (warm).tags.size(), 11);
}

TEST_F (BankEdits, TheStartupDefaultKeepsItsTagsAndDescription)
{
    makePreset ("Default", "Mine", { "init" });
    auto record = captureWithDrive ("Default", "Loaded on every new instance of Q394.");
    // The record brings another description, no tags and a drive of 7.5. The existing Default must
    // keep "Mine" and "init" and take only the sound.
    const auto outcome = editor.saveStartupDefault (record, nullptr);
    EXPECT_EQ (outcome.status, "Saved as the startup default (in the bank root); every new insert of Q394 starts here. "
                               "Save over it again to change it.");
    const auto stored = read (getDefaultPresetFile());
    EXPECT_EQ (stored.description, "Mine");
    EXPECT_EQ (stored.tags, juce::StringArray ({ "init" }));
    EXPECT_EQ (stored.values.at ("vt_q394_drive_s"), 7.5f);
    EXPECT_EQ (loaded.file, juce::File()) << "which preset is loaded does not change";
}

//==============================================================================
TEST (BankViews, StepsWrapAndFallBackOnTheRememberedNeighbours)
{
    // A step through a list, with -1 for no row. With an anchor, the step goes one row on and
    // wraps: row 4 of 5 and +1 gives 0. Without one, the remembered neighbour in that direction is
    // taken, or else the one on the other side is stepped from: next 3 and direction -1 gives 2,
    // previous 4 and +1 wraps to 0. With no neighbours, the step enters at the end it comes from,
    // and an empty list gives -1.
    struct Case
    {
        int rows, anchor, previous, next, direction, expected;
    };

    for (const auto& c : { Case { 5, 0, -1, -1, -1, 4 }, Case { 5, 4, -1, -1, +1, 0 }, Case { 5, 2, -1, -1, +1, 3 },
                           Case { 5, -1, 1, 3, -1, 1 }, Case { 5, -1, 1, 3, +1, 3 }, Case { 5, -1, -1, 3, -1, 2 },
                           Case { 5, -1, 1, -1, +1, 2 }, Case { 5, -1, -1, -1, -1, 4 }, Case { 5, -1, -1, -1, +1, 0 },
                           Case { 5, -1, 4, -1, +1, 0 }, Case { 0, -1, -1, -1, +1, -1 } })
        EXPECT_EQ (chooseStepRow (c.rows, c.anchor, c.previous, c.next, c.direction), c.expected)
            << c.rows << " rows, anchor " << c.anchor << ", neighbours " << c.previous << "/" << c.next;
}

TEST (BankViews, FolderQuestionCountsWhatGoesWithIt)
{
    // The wording follows the counts: two zeros give "It is empty.", one other file is singular,
    // and zero presets are still named when other files are present.
    EXPECT_EQ (folderTrashQuestion ("A", 0, 0), "Move the folder \"A\" to the Trash?\n\nIt is empty.");
    EXPECT_EQ (folderTrashQuestion ("A", 2, 1), "Move the folder \"A\" to the Trash?\n\nIt contains 2 presets and 1 "
                                                "other file, which go with it. You can put them back from the Trash.");
    EXPECT_EQ (folderTrashQuestion ("A", 0, 3), "Move the folder \"A\" to the Trash?\n\nIt contains 0 presets and 3 "
                                                "other files, which go with it. You can put them back from the Trash.");
}

TEST (BankViews, AFolderListsTheDefaultFirstAndNoResourceForksOrLeftovers)
{
    // A preset the disk calls hidden is still a preset of the folder; a resource fork is not, nor what a save that
    // was cut short left behind, readable as it is.
    for (const auto& name : { "Bass 10", "bass 3", "Bass 2", "Default", "._Bass 1", ".Quiet" })
        makePreset (name);

    const auto bass = getPresetBankFolder().getChildFile ("Bass 2.Q394Preset");
    // The leftover is a complete copy that reads as a valid preset, so the listing has to leave it
    // out by its name, not because reading it fails.
    ASSERT_TRUE (bass.copyFileTo (unusedTemporaryFor (bass)));

    juce::StringArray names;
    for (const auto& path : listFolderPresets (getPresetBankFolder()))
        names.add (presetNameOf (path));

    // After "Default" the order ignores case and compares numbers by value: "bass 3" stands
    // between "Bass 2" and "Bass 10", where plain text order would put "Bass 10" first.
    EXPECT_EQ (names, juce::StringArray ({ "Default", ".Quiet", "Bass 2", "bass 3", "Bass 10" }));

    test::bankFolder ("Drums/Kicks");
    test::bankFolder ("Drums/.hidden");
    const auto folders = listBankFolders (getPresetBankFolder());
    ASSERT_EQ (folders.size(), 3);
    // The label joins the folder names below the root with a middle dot, written here as its two
    // UTF-8 bytes. "Drums/Kicks" lies two levels down, hence the depth of 2.
    EXPECT_EQ (folderLabelBelow (getPresetBankFolder(), juce::File (folders[2])), "Drums \xc2\xb7 Kicks");
    EXPECT_EQ (folderDepthBelow (getPresetBankFolder(), juce::File (folders[2])), 2);
    EXPECT_EQ (folderLabelBelow (getPresetBankFolder(), getPresetBankFolder()), "All / root");
}

TEST (BankViews, TheIdleStripAnswersTheSearch)
{
    // The facts build up from step to step and are not reset, so each text also shows which fact
    // outranks those set before it.
    IdleStripFacts facts;
    EXPECT_EQ (idleStripText (facts),
               "hover a preset to read what it does. Click loads; double-click loads and closes.");

    facts.searching = true;
    facts.query = "warm";
    EXPECT_EQ (idleStripText (facts),
               "still reading the bank - \"warm\" will be answered as soon as the first pass finishes.");

    // With an index but 500 presets unread, "nothing matches" would be premature, so the text says
    // "no match yet" and gives the progress.
    facts.hasIndex = true;
    facts.entries = 2500;
    facts.unread = 500;
    EXPECT_EQ (idleStripText (facts), "no match yet for \"warm\" - still reading 500 of 2500 presets.");

    // Only when no preset is left unread may the strip say that nothing matches. It then mentions
    // the lit star, since that narrows the search too.
    facts.unread = 0;
    facts.starOnly = true;
    EXPECT_EQ (idleStripText (facts), "nothing matches \"warm\". Descriptions and tags are searched too; type #tag to "
                                      "search tags only. The star is lit, so only favorites were considered.");

    facts.matches = 1;
    EXPECT_EQ (idleStripText (facts), "1 match for \"warm\" - the folder each one lives in is on the right.");

    // At most 500 matches are shown, so 1234 gives the text about the first 500 and a hint to
    // narrow the search. The star is still lit but goes unmentioned once there are matches.
    facts.matches = 1234;
    EXPECT_EQ (idleStripText (facts), "showing the first 500 of 1234 matches - type another word.");
}
} // namespace
