/*
 * Checks how bank-relative keys map to files and back, how files are renamed, compared and sorted,
 * and how a save is planned. Real files are made below the bank folder, and paths that must not
 * leave it are judged by a separate text check instead of the code under test. The SaveTarget
 * tests pass in a loaded file with the modification time noted for it and inspect the resulting
 * plan: where to write, which file that replaces, or an error. Expectations differ by platform
 * where letter case or backslashes do.
 */
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/SaveTarget.h"

#include "platform/Platform.h"
#include "tests/common/Testing.h"

#ifndef _WIN32
    #include <fcntl.h>
    #include <sys/stat.h>
#endif

namespace
{
juce::File bank()
{
    return getPresetBankFolder();
}

// Uses EXPECT_TRUE because ASSERT_TRUE returns without a value and so does not compile in a
// function that returns one. Distinct texts let the rename tests tell which file survived.
juce::File makeFile (const juce::File& file, const juce::String& text = "x")
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

/** Whether the path lies below the bank root, by its text alone, after resolving "." and "..". */
bool liesInBank (const juce::File& file)
{
    // Compared with forward slashes, the one separator that both systems take.
    const auto slashed = [] (const juce::File& item) { return item.getFullPathName().replaceCharacter ('\\', '/'); };
    // Works as a stack of folder names. With the root /r/bank, the path /r/bank/a/../../b pushes
    // r, bank and a, pops a and bank, then pushes b. The result /r/b fails the test at the end.
    juce::StringArray pieces;

    for (const auto& piece : juce::StringArray::fromTokens (slashed (file), "/", ""))
    {
        // On an empty stack the index is -1, which StringArray::remove ignores, so steps above the
        // root stay at the root.
        if (piece == "..")
            pieces.remove (pieces.size() - 1);
        else if (piece != "." && piece.isNotEmpty())
            pieces.add (piece);
    }

    auto root = slashed (bank());

    // A Windows root starts with a drive letter, while the joined pieces below always get a
    // leading slash.
    if (! root.startsWith ("/"))
        root = "/" + root;

    // The slash after the root keeps out siblings such as Presets2, and also the bank folder
    // itself.
    return ("/" + pieces.joinIntoString ("/")).startsWith (root + "/");
}

void setModificationTime (const juce::File& file, juce::int64 milliseconds)
{
#ifdef _WIN32
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (milliseconds)));
#else
    // utimensat takes seconds and nanoseconds, so the milliseconds survive: 1'700'000'000'123
    // becomes 1'700'000'000 s and 123'000'000 ns. The first entry is the access time, the second
    // the modification time.
    const timespec times[2] = { { milliseconds / 1000, (milliseconds % 1000) * 1'000'000 },
                                { milliseconds / 1000, (milliseconds % 1000) * 1'000'000 } };
    ASSERT_EQ (utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
#endif
}
} // namespace

TEST (PresetBank, LivesBelowTheCommonDocumentsFolder)
{
    EXPECT_EQ (bank(), platform::commonDocumentsFolder().getChildFile ("Vantrel/Q394 Halvern/Presets"));
    EXPECT_TRUE (bank().isDirectory()) << "made on first use";
    EXPECT_EQ (getDefaultPresetFile(), bank().getChildFile ("Default.Q394Preset"));
}

TEST (PresetBank, KeysUseSlashesBelowTheBank)
{
    EXPECT_EQ (bankRelativeKey (bank().getChildFile ("Warm.Q394Preset")), "Warm.Q394Preset");
    EXPECT_EQ (bankRelativeKey (bank().getChildFile ("Pads/Soft/Warm.Q394Preset")), "Pads/Soft/Warm.Q394Preset");
    // Built with childOf because getChildFile takes a leading ~ as an absolute path on POSIX
    // systems.
    EXPECT_EQ (bankRelativeKey (platform::childOf (bank(), "~")), "~");

    // An empty key is the answer for whatever cannot be named. Presets2 only shares the bank's
    // first letters, a line break would split a line-based list, and the last path goes down one
    // folder and up two, so it ends beside the bank.
    for (const auto& noKey :
         { bank(), bank().getParentDirectory(), bank().getSiblingFile ("Presets2/x.Q394Preset"),
           juce::File ("/etc/passwd"), juce::File(), bank().getChildFile ("a\nb.Q394Preset"),
#ifndef _WIN32
           // On Windows this is a folder and a file in it, which may well have a key.
           bank().getChildFile ("back\\slash.Q394Preset"),
#endif
           bank().getChildFile ("c:d"), juce::File (bank().getFullPathName() + "/Pads/../../x.Q394Preset") })
        EXPECT_EQ (bankRelativeKey (noKey), "") << noKey.getFullPathName();
}

TEST (PresetBank, NoKeyNamesAPlaceOutsideTheBank)
{
    EXPECT_EQ (fileFromBankKey ("Pads/Warm.Q394Preset"), bank().getChildFile ("Pads").getChildFile ("Warm.Q394Preset"));
    // Dots are allowed while the path stays inside: Pads, Pads/Soft, back to Pads, then Pads/Warm.
    EXPECT_EQ (fileFromBankKey ("Pads/./Soft/../Warm.Q394Preset"),
               bank().getChildFile ("Pads").getChildFile ("Warm.Q394Preset"));

    // What another system, an old project or a hand-edited settings file might hold.
    const char* const spellings[] = { "",
                                      "..",
                                      "../x",
                                      "a/../../b",
                                      "a/../..",
                                      "a/./../../b",
                                      "a/.. /../b",
                                      "a/... /b",
                                      ".. /b",
                                      "/etc/passwd",
                                      "//server/share/x",
                                      "\\\\server\\share\\x",
                                      "a\\..\\..\\b",
                                      "..\\b",
                                      "C:\\Windows\\win.ini",
                                      "C:x",
                                      "a/C:/b",
                                      "~",
                                      "~/x",
                                      "~root/x",
                                      "Pads/Warm.Q394Preset:stream",
                                      "a/\n/b",
                                      ".",
                                      "./",
                                      "a/.." };

    for (const auto* spelling : spellings)
    {
        const auto file = fileFromBankKey (spelling);
        // Refusal and a file below the bank are both accepted here, since a spelling may be an
        // ordinary name on one system and special on the other.
        EXPECT_TRUE (file == juce::File() || liesInBank (file)) << spelling << " gives " << file.getFullPathName();
    }

    // These must be refused outright, not bent into some file inside. "." and "a/.." stay within
    // the bank but name the bank itself. "a/.. /../b" would come to a/b if the name with the space
    // were an ordinary folder, and is refused all the same.
    for (const auto* climbs : { "..", "../x", "a/../../b", "a/.. /../b", "/etc/passwd", "//server/share/x",
                                "\\\\server\\share\\x", "a\\..\\..\\b", "C:\\Windows\\win.ini", "C:x", ".", "a/.." })
        EXPECT_EQ (fileFromBankKey (climbs), juce::File()) << climbs;

    EXPECT_EQ (fileFromBankKey ("~/x"), platform::childOf (platform::childOf (bank(), "~"), "x"))
        << "a folder named ~, not the home folder";
}

TEST (PresetBank, ACaseChangeNeverDestroysTheOtherFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "a Windows disk holds no two names that differ only in case";
#else
    const auto upper = makeFile (bank().getChildFile ("Warm.Q394Preset"), "upper");
    const auto lower = makeFile (bank().getChildFile ("warm.Q394Preset"), "lower");

    // On this disk they are two presets; the framework's move would delete the second.
    EXPECT_FALSE (renameWithCaseChange (upper, lower));
    EXPECT_EQ (upper.loadFileAsString(), "upper");
    EXPECT_EQ (lower.loadFileAsString(), "lower");

    // An occupied target is refused for any name, not just for one that differs in case.
    const auto other = makeFile (bank().getChildFile ("Cold.Q394Preset"), "cold");
    EXPECT_FALSE (renameWithCaseChange (upper, other));
    EXPECT_EQ (other.loadFileAsString(), "cold");

    // With the second file gone the same rename goes through, so it was the occupied target that
    // stopped it.
    ASSERT_TRUE (lower.deleteFile());
    EXPECT_TRUE (renameWithCaseChange (upper, lower));
    // Asks for the spelling on the disk, because a plain existence check cannot tell the two names
    // apart on a disk that ignores case.
    EXPECT_EQ (onDiskFileName (lower), "warm.Q394Preset");
    EXPECT_FALSE (upper.exists());
    EXPECT_EQ (lower.loadFileAsString(), "upper");

    // A rename onto itself succeeds, although the target exists.
    EXPECT_TRUE (renameWithCaseChange (lower, lower));
    EXPECT_FALSE (renameWithCaseChange (upper, bank().getChildFile ("gone.Q394Preset"))) << "nothing to rename";

    const auto folder = bank().getChildFile ("Pads");
    ASSERT_TRUE (folder.createDirectory());
    makeFile (folder.getChildFile ("In.Q394Preset"));
    // Folders take the same route, and their contents come along.
    EXPECT_TRUE (renameWithCaseChange (folder, bank().getChildFile ("PADS")));
    EXPECT_TRUE (bank().getChildFile ("PADS/In.Q394Preset").existsAsFile());
#endif
}

TEST (PresetBank, OnDiskNamesAndChangesOnDisk)
{
    const auto file = makeFile (bank().getChildFile ("Warm.Q394Preset"));
    EXPECT_EQ (onDiskFileName (file), "Warm.Q394Preset");
    // The lookup ignores case and returns the spelling found on the disk, or empty text when
    // nothing matches.
    EXPECT_EQ (onDiskFileName (bank().getChildFile ("WARM.Q394Preset")), "Warm.Q394Preset");
    EXPECT_EQ (onDiskFileName (bank().getChildFile ("Cold.Q394Preset")), "");

    setModificationTime (file, 1'700'000'000'123);
    EXPECT_EQ (platform::modificationTime (file), 1'700'000'000'123);
    EXPECT_FALSE (fileChangedSince (file, 0)) << "nothing recorded";
    EXPECT_FALSE (fileChangedSince (file, 1'700'000'000'123));
    // The file is older than the recorded time here and still counts as changed: the times must be
    // equal, not merely no newer. A missing file counts as changed too.
    EXPECT_TRUE (fileChangedSince (file, 1'700'000'000'124)) << "a millisecond is a change";
    EXPECT_TRUE (fileChangedSince (bank().getChildFile ("Cold.Q394Preset"), 1'700'000'000'123));

    // Renamed to another letter case with its time kept: the loaded name is no longer on the disk.
    const auto renamed = bank().getChildFile ("WARM.Q394Preset");
    ASSERT_TRUE (platform::renameWithoutOverwriting (file, renamed));
    EXPECT_TRUE (fileChangedSince (file, 1'700'000'000'123));
}

TEST (PresetBank, PathsSortPieceByPieceNaturally)
{
    const auto in = [] (const char* path) { return bank().getChildFile (path); };

    // The first piece that differs decides, so A/Z comes before B/A, and a folder comes before
    // what it holds. Case is ignored, which makes Warm and WARM equal.
    EXPECT_LT (comparePaths (in ("Warm 2"), in ("Warm 10")), 0);
    EXPECT_EQ (comparePaths (in ("Warm"), in ("WARM")), 0);
    EXPECT_LT (comparePaths (in ("Pads"), in ("Pads/A")), 0);
    EXPECT_LT (comparePaths (in ("A/Z"), in ("B/A")), 0);
    EXPECT_GT (comparePaths (in ("b"), in ("A")), 0);

    juce::Array<juce::File> files { in ("b/x"), in ("Warm 10"), in ("warm 2"), in ("A"), in ("Warm 2") };
    sortByPath (files);
    // comparePaths ignores case, and "warm 2" came first in the input, yet "Warm 2" leads here.
    // sortByPath therefore has to settle such ties itself and not leave them in input order.
    EXPECT_EQ (files, (juce::Array<juce::File> { in ("A"), in ("b/x"), in ("Warm 2"), in ("warm 2"), in ("Warm 10") }));
}

TEST (PresetBank, FolderHelpers)
{
    const auto folder = bank().getChildFile ("Count");
    makeFile (folder.getChildFile ("a.Q394Preset"));
    makeFile (folder.getChildFile ("b.q394preset"));
    makeFile (folder.getChildFile ("notes.txt"));
    makeFile (folder.getChildFile ("Deeper/c.Q394Preset"));
    makeFile (folder.getChildFile (".hidden.Q394Preset"));
    makeFile (folder.getChildFile (".hiddenFolder/d.Q394Preset"));

    // Start at -1, so a count that was never written shows up.
    int presets = -1, others = -1;
    countFolderFiles (folder, presets, others);
    // The three are a, b with its lower-case extension, and Deeper/c. Hidden files count as
    // neither kind, nor does a file with a plain name in a hidden folder.
    EXPECT_EQ (presets, 3);
    EXPECT_EQ (others, 1);

    // A file in place of a folder must reset both numbers, which still hold 3 and 1 from the call
    // above.
    countFolderFiles (folder.getChildFile ("a.Q394Preset"), presets, others);
    EXPECT_EQ (presets + others, 0);

    // Empty text means success, also when the folder is already there. Other text is an error, as
    // for a folder below the file notes.txt.
    EXPECT_EQ (ensureFolderExists (bank().getChildFile ("New/Deeper")), "");
    EXPECT_TRUE (bank().getChildFile ("New/Deeper").isDirectory());
    EXPECT_EQ (ensureFolderExists (bank().getChildFile ("New/Deeper")), "");
    EXPECT_NE (ensureFolderExists (folder.getChildFile ("notes.txt/x")), "");
}

TEST (SaveTarget, SaveAsAndSaveOver)
{
    const auto pads = bank().getChildFile ("Pads");
    const auto loaded = makeFile (pads.getChildFile ("Warm.Q394Preset"));
    const auto loadedTime = platform::modificationTime (loaded);
    makeFile (pads.getChildFile ("Cold.Q394Preset"));

    // Every plan starts from the same loaded file and time. The folder matters for a new name;
    // without one, saving over stays in the loaded file's own folder.
    const auto plan = [&] (bool saveAsNew, const char* name, const juce::File& folder = {})
    { return planSaveTarget (loaded, loadedTime, folder, saveAsNew, name); };

    EXPECT_EQ (plan (true, " ").error, "The name is empty.");
    EXPECT_EQ (plan (true, "a?").error, "Names cannot contain  / \\ : * ? \" < > |");

    auto target = plan (true, "New", pads);
    EXPECT_EQ (target.target, pads.getChildFile ("New.Q394Preset"));
    EXPECT_EQ (target.replaces, juce::File());
    EXPECT_EQ (target.error, "");

    // On an error the target stays empty, so a caller has to look at the error before using the
    // target.
    target = plan (true, "Cold", pads);
    EXPECT_EQ (target.target, juce::File());
    EXPECT_EQ (target.error, "\"Cold\" is taken here. Pick another name, or rename the other one first.");
    // The name is taken here as well, but by the loaded preset itself, so the more specific
    // message must win.
    EXPECT_EQ (plan (true, "Warm", pads).error, "That IS the loaded preset. Use SAVE.");

    // The same name writes in place, and with no second file involved there is nothing to replace.
    target = plan (false, "Warm");
    EXPECT_EQ (target.target, loaded);
    EXPECT_EQ (target.replaces, juce::File());

    // On a disk that ignores case, WARM already exists as the loaded file itself. That must count
    // as a rename and not as a clash.
    target = plan (false, "WARM");
    EXPECT_EQ (target.target, pads.getChildFile ("WARM.Q394Preset"));
    EXPECT_EQ (target.replaces, loaded);

    target = plan (false, "Renamed");
    EXPECT_EQ (target.target, pads.getChildFile ("Renamed.Q394Preset"));
    EXPECT_EQ (target.replaces, loaded);

    EXPECT_EQ (plan (false, "Cold").error,
               "Renaming to \"Cold\" would overwrite an existing preset. Rename or delete it first.");

    EXPECT_EQ (planSaveTarget ({}, 0, {}, false, "x").error,
               "Nothing loaded to overwrite. Use SAVE AS (or load a preset first).");
    // One millisecond off stands for a change made since loading; the name is unchanged, so only
    // the time can cause the error.
    EXPECT_EQ (planSaveTarget (loaded, loadedTime + 1, {}, false, "Warm").error,
               "Changed on disk since you loaded it (another instance, or the Finder). Reload it, or use SAVE AS.");

    const auto defaultFile = makeFile (getDefaultPresetFile());
    target = planSaveTarget (defaultFile, platform::modificationTime (defaultFile), {}, false, "Mine");
    EXPECT_EQ (target.target, bank().getChildFile ("Mine.Q394Preset"));
    EXPECT_EQ (target.replaces, juce::File()) << "the Default is never renamed away";
}

TEST (SaveTarget, AMissingLoadedPresetIsExplained)
{
    const auto pads = bank().getChildFile ("Pads");
    const auto loaded = pads.getChildFile ("Warm.Q394Preset");

    // Pads has not been created yet, so the parent folder itself is missing, and that case has its
    // own message.
    EXPECT_EQ (describeMissingLoadedPreset (loaded),
               "The folder that held the loaded preset was renamed, moved or deleted outside Q394. Q394 does not "
               "guess which folder it became. Open the preset again, or use SAVE AS.");
    // A missing file also counts as changed since loading, so the planner has to test for it first
    // to give this explanation.
    EXPECT_EQ (planSaveTarget (loaded, 5, {}, false, "Warm").error, describeMissingLoadedPreset (loaded));

    // Creates Pads as well. Deleting the inner folder afterwards leaves Pads standing, which sets
    // up the last case: the folder is there and only the file is gone.
    ASSERT_TRUE (loaded.createDirectory());
    EXPECT_EQ (describeMissingLoadedPreset (loaded),
               "A folder now has the loaded preset's name. The preset file is gone. Use SAVE AS.");

    ASSERT_TRUE (loaded.deleteRecursively());
    EXPECT_EQ (describeMissingLoadedPreset (loaded),
               "The loaded preset's file is gone (moved or deleted outside Q394). Use SAVE AS.");
}
