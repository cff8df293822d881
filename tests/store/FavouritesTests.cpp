/*
 * Exercises the stored list of starred presets through its whole life: starring, loading,
 * following a moved folder, pruning, listing and bulk lookup. The stars live in one global setting
 * as text, one bank-relative key per line. A test therefore either plants that text and checks
 * what the functions make of it, or calls the functions and compares the text they leave behind.
 * Preset files are made on disk through the same keys, because pruning and listing depend on which
 * files exist.
 */
#include "presets/store/Favourites.h"
#include "presets/store/PresetBank.h"

#include "platform/Platform.h"
#include "support/GlobalSettings.h"
#include "support/SafeWrite.h"
#include "tests/common/Testing.h"

#include <map>

namespace
{
// The key must be one that fileFromBankKey accepts, since a refused key yields an empty
// juce::File.
juce::File preset (const juce::String& key)
{
    auto file = fileFromBankKey (key);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("x");
    return file;
}

// Writes the setting directly, so a test can plant blank lines, duplicates and foreign paths. A
// failed ASSERT_TRUE returns from this helper only; the calling test runs on.
void storeFavourites (const juce::String& text)
{
    ASSERT_TRUE (writeGlobalSetting (settingKey::favourites, text));
}

// The fallback keeps a setting that was never written distinct from one that holds empty text.
juce::String storedFavourites()
{
    return readGlobalSetting (settingKey::favourites).value_or ("<none>");
}

constexpr auto notSaved = "The favorites list could not be saved (the settings file is not writable, or the disk is "
                          "full). Nothing was changed; the stars are as they were.";
} // namespace

TEST (Favourites, StarringTwiceRestoresTheFirstState)
{
    const auto warm = preset ("Pads/Warm.Q394Preset");
    // Starts filled, so the check below proves that a successful toggle clears the message.
    juce::String message = "stale";

    // The result is the new state of the star, not success: the toggle that removes the star
    // returns false with nothing wrong.
    EXPECT_TRUE (toggleFavourite (warm, message));
    EXPECT_EQ (message, "");
    EXPECT_EQ (storedFavourites(), "Pads/Warm.Q394Preset");
    EXPECT_TRUE (isFavourite (warm));

    // Cold is starred second and stored second, although it sorts before Pads, so the list keeps
    // the order of starring.
    EXPECT_TRUE (toggleFavourite (preset ("Cold.Q394Preset"), message));
    EXPECT_EQ (storedFavourites(), "Pads/Warm.Q394Preset\nCold.Q394Preset") << "one line feed, none after the last";

    EXPECT_FALSE (toggleFavourite (warm, message));
    EXPECT_EQ (storedFavourites(), "Cold.Q394Preset");
    EXPECT_FALSE (isFavourite (warm));
}

TEST (Favourites, AFileWithoutAKeyCannotBeStarred)
{
    const auto outside = test::scratchFolder().getChildFile ("Outside.Q394Preset");
    juce::String message;
    // False alone could also mean that a star was taken away; the message marks this one as a
    // refusal.
    EXPECT_FALSE (toggleFavourite (outside, message));
    EXPECT_EQ (message, "That preset cannot be starred: its name or its folder's name holds a character the favorites "
                        "list cannot store (a line break or a backslash), or it is not inside the preset bank. Rename "
                        "it to star it.");
    EXPECT_EQ (storedFavourites(), "<none>");
}

TEST (Favourites, StoredListsAreReadWithoutBlanksOrDuplicates)
{
    preset ("Pads/Warm.Q394Preset");
    // CR LF, a lone LF and a lone CR each end a line. The blank pieces go, and the second
    // Pads/Warm is a duplicate of the first, which leaves two keys in their first order. No file
    // is made here for Cold, and its key still loads.
    storeFavourites ("Pads/Warm.Q394Preset\r\n\r\n   \nCold.Q394Preset\rPads/Warm.Q394Preset\n");
    EXPECT_EQ (loadFavourites(), juce::StringArray ({ "Pads/Warm.Q394Preset", "Cold.Q394Preset" }));

#ifndef _WIN32
    // On this disk Warm and warm are two files, and each keeps its own star.
    preset ("Pads/warm.Q394Preset");
    storeFavourites ("Pads/Warm.Q394Preset\nPads/warm.Q394Preset");
    EXPECT_EQ (loadFavourites().size(), 2);
#endif
}

TEST (Favourites, StarsFollowAMovedFolderAndAreForgottenWithIt)
{
    const auto pads = fileFromBankKey ("Pads");
    preset ("Pads/Warm.Q394Preset");
    preset ("Pads/Soft/Air.Q394Preset");
    // Shares its first letters with Pads but is another folder; a bare prefix comparison would
    // move this star as well.
    preset ("Padsx/Other.Q394Preset");
    storeFavourites ("Pads/Warm.Q394Preset\nPads/Soft/Air.Q394Preset\nPadsx/Other.Q394Preset\nCold.Q394Preset");

    juce::String message;
    // The result counts the rewritten keys: Pads/Warm and, one level deeper, Pads/Soft/Air. They
    // keep their places in the list. The test moves no folder on disk, so only the keys change.
    EXPECT_EQ (moveFavourites (pads, fileFromBankKey ("Keys/Pads"), message), 2);
    EXPECT_EQ (storedFavourites(),
               "Keys/Pads/Warm.Q394Preset\nKeys/Pads/Soft/Air.Q394Preset\nPadsx/Other.Q394Preset\nCold.Q394Preset");

    // A refused move must leave the text untouched. Its negative result differs from the 0 of a
    // move onto the same place, which changes nothing although two keys lie there.
    const auto before = storedFavourites();
    EXPECT_EQ (moveFavourites (fileFromBankKey ("Keys/Pads"), test::scratchFolder().getChildFile ("Out"), message), -2)
        << "the new place has no key";
    EXPECT_EQ (storedFavourites(), before);
    EXPECT_EQ (moveFavourites (fileFromBankKey ("Keys/Pads"), fileFromBankKey ("Keys/Pads"), message), 0);

    EXPECT_EQ (forgetFavouritesUnder (fileFromBankKey ("Keys"), message), 2);
    EXPECT_EQ (storedFavourites(), "Padsx/Other.Q394Preset\nCold.Q394Preset");
    // The scratch folder has no key, and an empty key must not match every star.
    EXPECT_EQ (forgetFavouritesUnder (test::scratchFolder(), message), 0);
}

TEST (Favourites, PruningDropsFewMissingStarsButNotHalfTheList)
{
    // Creates files for the present keys only. Files left from an earlier row do no harm, because
    // no "Gone" file is ever made.
    const auto list = [] (int present, int missing)
    {
        juce::StringArray keys;

        for (int i = 0; i < present; ++i)
            keys.add (bankRelativeKey (preset ("Here " + juce::String (i) + ".Q394Preset")));

        for (int i = 0; i < missing; ++i)
            keys.add ("Gone " + juce::String (i) + ".Q394Preset");

        return keys;
    };

    // Each row holds present, missing and removed. Missing stars go while they are under half the
    // list: 4 of 10 go, but 5 of 10 and 2 of 3 stay. A single missing star goes even when it is
    // the whole list.
    for (const auto& [present, missing, removed] :
         std::vector<std::tuple<int, int, int>> { { 6, 4, 4 }, { 5, 5, 0 }, { 0, 1, 1 }, { 3, 0, 0 }, { 1, 2, 0 } })
    {
        ASSERT_TRUE (saveFavourites (list (present, missing)));
        // Must come before the call with true, which shortens the list that this one has to leave
        // alone.
        EXPECT_EQ (pruneMissingFavourites (false), 0);
        EXPECT_EQ (pruneMissingFavourites (true), removed) << present << " present, " << missing << " missing";
        EXPECT_EQ (loadFavourites().size(), present + missing - removed);
    }

    fileFromBankKey ("Folder.Q394Preset").createDirectory();
    ASSERT_TRUE (saveFavourites (
        { "Folder.Q394Preset", bankRelativeKey (preset ("A.Q394Preset")), bankRelativeKey (preset ("B.Q394Preset")) }));
    EXPECT_EQ (pruneMissingFavourites (true), 1) << "a folder is not a preset";
}

TEST (Favourites, ListedFilesExistInPathOrderAndNeverOutsideTheBank)
{
    const auto outside = test::scratchFolder().getChildFile ("secret.Q394Preset");
    outside.replaceWithText ("x");
    // Six steps up and then an absolute path, so merely appending the key to the bank folder could
    // reach a file that does exist.
    const auto climb = "../../../../../.." + outside.getFullPathName();

    preset ("b/Two.Q394Preset");
    preset ("A.Q394Preset");
    preset ("Warm 10.Q394Preset");
    preset ("Warm 2.Q394Preset");
    // Exists and is starred like the others, but a temporary name must not show up as a preset.
    const auto leftover = unusedTemporaryFor (fileFromBankKey ("Warm 2.Q394Preset"));
    leftover.replaceWithText ("x");
    storeFavourites ("Warm 10.Q394Preset\nb/Two.Q394Preset\nGone.Q394Preset\n" + climb + "\nx/../" + climb
                     + "\nWarm 2.Q394Preset\nA.Q394Preset\n" + outside.getFullPathName() + "\n"
                     + bankRelativeKey (leftover));

    // Four of the nine stored lines survive, sorted by path and not by star order: A before b
    // whatever the case, and Warm 2 before Warm 10 because numbers compare by value.
    EXPECT_EQ (
        listFavouriteFiles(),
        (juce::Array<juce::File> { fileFromBankKey ("A.Q394Preset"), fileFromBankKey ("b/Two.Q394Preset"),
                                   fileFromBankKey ("Warm 2.Q394Preset"), fileFromBankKey ("Warm 10.Q394Preset") }));
}

/** A lookup made for many files answers for each as isFavourite does, finds the bank once, and keeps to the bank it was
    made in; one made after the folders moved follows them. */
TEST (Favourites, ALookupForManyFilesAnswersAsEachAloneAndFindsTheBankOnce)
{
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    juce::StringArray paths;

    for (const auto& key : { juce::String ("Pads/Warm.Q394Preset"), juce::String ("Pads/warm.Q394Preset"),
                             juce::String ("Pads/Cold.Q394Preset"), juce::String ("Keys/Bell.Q394Preset"),
                             utf8 ("\xc3\x86r\xc3\xb8.Q394Preset"), juce::String ("Keys/Organ 2.Q394Preset") })
        paths.add (preset (key).getFullPathName());

    const auto outside = test::scratchFolder().getChildFile ("Pads/Warm.Q394Preset");
    // The outside path ends like a starred key. Whether the upper-case spelling matches depends on
    // the platform, so it is only compared with isFavourite below, not with a fixed answer.
    paths.addArray ({ outside.getFullPathName(), getPresetBankFolder().getFullPathName(),
                      getPresetBankFolder().getFullPathName().toUpperCase() + "/PADS/WARM.Q394PRESET" });

    const juce::StringArray favourites { "Pads/Warm.Q394Preset", "keys/bell.Q394Preset",
                                         utf8 ("\xc3\xa6R\xc3\x98.Q394Preset"), "Keys", "Gone.Q394Preset" };

    // Read after the paths are built, because building them asks for the bank too. The answers are
    // likewise collected before isFavourite is called.
    const auto before = presetBankFolderRequests();
    const StarredFiles lookup (favourites);
    std::map<juce::String, bool> answers;

    for (const auto& path : paths)
        answers[path] = lookup.contains (path);

    EXPECT_EQ (presetBankFolderRequests() - before, 1);
    EXPECT_TRUE (answers[paths[0]]);
    EXPECT_FALSE (answers[paths[2]]);
    EXPECT_FALSE (answers[outside.getFullPathName()]);

    for (const auto& path : paths)
        EXPECT_EQ (answers[path], isFavourite (juce::File (path), favourites)) << path;

    // Elsewhere, the same keys name other files.
    const auto firstBank = getPresetBankFolder();
    platform::redirectUserFolders (test::scratchFolder().getChildFile ("elsewhere"));
    // Without a really different bank, the four checks below would prove nothing.
    ASSERT_NE (getPresetBankFolder(), firstBank);
    const auto moved = preset ("Pads/Warm.Q394Preset");

    EXPECT_TRUE (StarredFiles (favourites).contains (moved.getFullPathName()));
    EXPECT_FALSE (StarredFiles (favourites).contains (paths[0]));
    EXPECT_TRUE (lookup.contains (paths[0]));
    EXPECT_FALSE (lookup.contains (moved.getFullPathName()));
}

TEST (Favourites, KeysMatchThemselvesAndWhatTheirFolderHolds)
{
    // A folder matches its own key and keys that go on with a slash after it; Padsx goes on with
    // an x. An empty folder key matches nothing, so a folder without a key cannot claim the whole
    // list.
    EXPECT_TRUE (favouriteKeyMatches ("Pads/Warm.Q394Preset", "Pads"));
    EXPECT_TRUE (favouriteKeyMatches ("Pads", "Pads"));
    EXPECT_FALSE (favouriteKeyMatches ("Padsx/Warm.Q394Preset", "Pads"));
    EXPECT_FALSE (favouriteKeyMatches ("Pads/Warm.Q394Preset", ""));
    EXPECT_FALSE (favouriteKeyMatches ("Pa", "Pads"));
}

TEST (Favourites, AFailedSaveLeavesTheStarsAsTheyWere)
{
    const auto warm = preset ("Warm.Q394Preset");
    storeFavourites ("Cold.Q394Preset");

    // A settings file that cannot be read is not written over.
    const auto settings = getGlobalSettingsFile();
    // Neither element is closed, so this is not well-formed XML, though the favourites text is
    // still in it.
    ASSERT_TRUE (settings.replaceWithText ("<PROPERTIES><VALUE name=\"favourites\" val=\"Cold.Q394Preset\">"));

    juce::String message;
    EXPECT_FALSE (toggleFavourite (warm, message));
    EXPECT_EQ (message, notSaved);
    // Compared as raw text, because the file can no longer be read as settings.
    EXPECT_EQ (settings.loadFileAsString(), "<PROPERTIES><VALUE name=\"favourites\" val=\"Cold.Q394Preset\">");
}
