/*
 * Checks the platform layer's file functions on Windows against what Win32 itself reports or is
 * told to do. Small helpers set attributes and write times directly through Win32, so a mistake in
 * the platform code cannot hide behind its own setter. The file tests build their entries under
 * test::scratchFolder(), call a platform function, then look at both the result and what is left
 * on the disk, since a refused operation must also leave its files unchanged. User folder
 * redirection is shared by the whole process, so the test that lifts it has to put it back.
 */
#include "platform/Platform.h"

#include "tests/common/Testing.h"
#include "tests/platform/Files.h"

#include <atomic>
#include <thread>

#ifndef NOMINMAX
    #define NOMINMAX
#endif
#include <windows.h>

#include <shlobj.h>

namespace
{
using test::contentsOf;
using test::makeFile;

// Returns a copy on purpose: the pointer belongs to the temporary string from getFullPathName()
// and dies with it. Callers that pass widePath (x).c_str() straight into a Win32 call are fine,
// because the returned string lives until that full expression ends.
std::wstring widePath (const juce::File& file)
{
    return file.getFullPathName().toWideCharPointer();
}

// Adds to the attributes already set instead of replacing them, so hidden and read-only can be
// combined. The failure value has every bit set, so it must be ruled out before it is merged and
// written back.
bool addAttribute (const juce::File& file, DWORD attribute)
{
    const auto path = widePath (file);
    const auto old = GetFileAttributesW (path.c_str());
    return old != INVALID_FILE_ATTRIBUTES && SetFileAttributesW (path.c_str(), old | attribute);
}

// The counterpart of addAttribute: only the given bits are dropped, and a file whose attributes
// cannot be read gives false.
bool clearAttribute (const juce::File& file, DWORD attribute)
{
    const auto path = widePath (file);
    const auto old = GetFileAttributesW (path.c_str());
    return old != INVALID_FILE_ATTRIBUTES && SetFileAttributesW (path.c_str(), old & ~attribute);
}

/** Sets the last write time straight through Win32, to the tick. */
bool setWriteTime (const juce::File& file, juce::int64 millisecondsSince1970)
{
    // FILETIME counts steps of 100 ns from 1601, so a millisecond is 10,000 ticks and the added
    // constant is the distance from 1601 to 1970. For example 1709212455678 becomes
    // 17092124556780000 + 116444736000000000 = 133536860556780000.
    const auto ticks = (juce::uint64) (millisecondsSince1970 * 10'000 + 116'444'736'000'000'000);
    // The low half comes first in FILETIME; the cast to DWORD keeps just the lower 32 bits.
    const FILETIME time { (DWORD) ticks, (DWORD) (ticks >> 32) };
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder; without it the helper
    // would work for files but fail for the subfolder in the time test.
    auto* const handle = CreateFileW (widePath (file).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    // The two null pointers leave the creation and last access times as they are.
    const auto done = SetFileTime (handle, nullptr, nullptr, &time);
    CloseHandle (handle);
    return done;
}

// Sorted with case respected, because the order in which a folder is listed is not something to
// compare against. Expected lists must be sorted the same way.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : platform::listFolder (folder))
        names.add (entry.name);

    names.sort (false);
    return names;
}

// The name must match exactly, case included. The result points into the given vector, so that
// vector has to be a named variable that outlives the pointer, never a temporary listing. Gives
// null when no entry matches.
const platform::FolderEntry* entryNamed (const std::vector<platform::FolderEntry>& entries, const juce::String& name)
{
    for (const auto& entry : entries)
        if (entry.name == name)
            return &entry;

    return nullptr;
}

// Asks the shell for the folder without creating it (the final FALSE). On failure the result is an
// empty juce::File, which cannot equal a real folder path.
juce::File systemFolder (int identifier)
{
    wchar_t path[MAX_PATH] {};
    return SHGetSpecialFolderPathW (nullptr, path, identifier, FALSE) ? juce::File (juce::String (path)) : juce::File();
}
} // namespace

TEST (PlatformWindows, UserFoldersFollowTheRedirectionAndOtherwiseAreTheSystems)
{
    const auto root = test::scratchFolder().getChildFile ("Elsewhere");
    platform::redirectUserFolders (root);
    EXPECT_EQ (platform::commonDocumentsFolder(), root.getChildFile ("documents"));
    EXPECT_EQ (platform::userApplicationDataFolder(), root.getChildFile ("appdata"));

    // With the variable removed, the platform functions are expected to fall back to the real
    // system folders.
    ASSERT_TRUE (SetEnvironmentVariableW (L"HALVERN_USER_FOLDERS", nullptr));
    // Both answers are taken while the redirection is off and checked only after it is back on,
    // which keeps the time spent on the real user folders as short as possible.
    const auto documents = platform::commonDocumentsFolder();
    const auto appData = platform::userApplicationDataFolder();
    platform::redirectUserFolders (test::scratchFolder());

    EXPECT_EQ (documents, systemFolder (CSIDL_COMMON_DOCUMENTS));
    EXPECT_EQ (appData, systemFolder (CSIDL_APPDATA));
    EXPECT_TRUE (documents.isDirectory()) << documents.getFullPathName();
    EXPECT_TRUE (appData.isDirectory()) << appData.getFullPathName();
    // Guards against a leftover redirection: a path still inside the scratch folder would mean the
    // system was not asked.
    EXPECT_FALSE (documents.isAChildOf (test::scratchFolder()));
    EXPECT_EQ (platform::commonDocumentsFolder(), test::scratchFolder().getChildFile ("documents"));
}

TEST (PlatformWindows, SamePathIgnoresCaseInEveryAlphabet)
{
    // Names beyond ASCII are spelled as UTF-8 bytes. A hex escape swallows every hex digit after
    // it, so a new row must not put a letter from a to f, or a digit, directly behind an escape.
    // The last row shows that only case is ignored, not accents: Ä and A stay different.
    const struct
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        { "C:\\Bank\\Warm.Q394Preset", "c:\\BANK\\warm.q394preset", true },
        { "C:\\Bank\\\xc3\x84rger", "C:\\Bank\\\xc3\xa4rger", true },         // Ä, ä
        { "C:\\Bank\\\xce\xa9mega", "C:\\Bank\\\xcf\x89mega", true },         // Ω, ω
        { "C:\\Bank\\\xd0\x94\xd0\xb0", "C:\\Bank\\\xd0\xb4\xd0\x90", true }, // Да, дА
        { "C:\\Bank\\Warm", "C:\\Bank\\Warmer", false },
        { "C:\\Bank\\Warm", "C:\\Pads\\Warm", false },
        { "C:\\Bank\\\xc3\x84rger", "C:\\Bank\\Arger", false },
    };

    for (const auto& item : cases)
    {
        const juce::File a (juce::String::fromUTF8 (item.a)), b (juce::String::fromUTF8 (item.b));
        EXPECT_EQ (platform::samePath (a, b), item.same) << item.a << " / " << item.b;
        // The comparison has to be symmetric, so each pair is also tried the other way round.
        EXPECT_EQ (platform::samePath (b, a), item.same) << item.b << " / " << item.a;
    }

    // Real entries on the disk, named in another case.
    const auto file = makeFile (test::scratchFolder().getChildFile ("Pads/Warm.Q394Preset"));
    EXPECT_TRUE (platform::samePath (file, test::scratchFolder().getChildFile ("PADS/WARM.q394preset")));
}

TEST (PlatformWindows, RegularFilesAndTheReadOnlyAttribute)
{
    const auto folder = test::scratchFolder();
    const auto file = makeFile (folder.getChildFile ("Warm.Q394Preset"));
    const auto missing = folder.getChildFile ("Missing.Q394Preset");

    EXPECT_TRUE (platform::isRegularFile (file));
    EXPECT_FALSE (platform::isRegularFile (folder));
    EXPECT_FALSE (platform::isRegularFile (missing));

    EXPECT_FALSE (platform::isReadOnly (file));
    ASSERT_TRUE (addAttribute (file, FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE (platform::isReadOnly (file));
    EXPECT_TRUE (platform::isRegularFile (file));
    ASSERT_TRUE (clearAttribute (file, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE (platform::isReadOnly (file));
    // Win32 answers for a missing file with all attribute bits set, the read-only bit among them,
    // so a check that skipped the failure value would wrongly say true here.
    EXPECT_FALSE (platform::isReadOnly (missing));

    // A hidden file is still a regular file.
    ASSERT_TRUE (addAttribute (file, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE (platform::isRegularFile (file));
}

TEST (PlatformWindows, ModificationTimesHaveMilliseconds)
{
    const auto folder = test::scratchFolder().getChildFile ("Times");
    const auto file = makeFile (folder.getChildFile ("Warm.Q394Preset"));
    const auto sub = folder.getChildFile ("Sub");
    ASSERT_TRUE (sub.createDirectory());

    // 2024-02-29 13:14:15.678 and one millisecond later.
    constexpr juce::int64 moment = 1'709'212'455'678;

    // Two neighbouring milliseconds, .678 and .679, expose any rounding to whole seconds, which
    // would give the same time for both rounds.
    for (const auto when : { moment, moment + 1 })
    {
        ASSERT_TRUE (setWriteTime (file, when));
        // The folder gets a time 5 ms away from the file's, so a mix-up between the two entries
        // cannot pass.
        ASSERT_TRUE (setWriteTime (sub, when + 5));
        EXPECT_EQ (platform::modificationTime (file), when);
        EXPECT_EQ (platform::modificationTime (sub), when + 5);

        // The listing carries its own copy of the time, which must agree with the single query
        // above.
        const auto entries = platform::listFolder (folder);
        ASSERT_NE (entryNamed (entries, "Warm.Q394Preset"), nullptr);
        EXPECT_EQ (entryNamed (entries, "Warm.Q394Preset")->modTime, when);
        ASSERT_NE (entryNamed (entries, "Sub"), nullptr);
        EXPECT_EQ (entryNamed (entries, "Sub")->modTime, when + 5);
    }

    // Zero stands for a time that cannot be read.
    EXPECT_EQ (platform::modificationTime (folder.getChildFile ("Missing")), 0);
}

TEST (PlatformWindows, ListFolderGivesEveryEntryWithItsKind)
{
    const auto folder = test::scratchFolder().getChildFile ("Bank");
    const auto plain = makeFile (folder.getChildFile ("Warm.Q394Preset"));
    const auto hidden = makeFile (folder.getChildFile ("Secret.Q394Preset"));
    ASSERT_TRUE (addAttribute (hidden, FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE (folder.getChildFile ("Pads").createDirectory());
    makeFile (folder.getChildFile ("Pads/Inside.Q394Preset"));
    makeFile (folder.getChildFile (juce::String::fromUTF8 ("\xc3\x84rger \xce\xa9.Q394Preset")));

    // Wine may report a link as made without making one.
    const auto link = folder.getChildFile ("Link.Q394Preset");
    // Making a link needs a privilege or developer mode, so failure is accepted and the link
    // checks are skipped. GetFileAttributesW looks at the link itself and not at its target, which
    // makes it a fair test that the link exists.
    const auto linked = CreateSymbolicLinkW (widePath (link).c_str(), widePath (plain).c_str(), 0) != 0
                        && GetFileAttributesW (widePath (link).c_str()) != INVALID_FILE_ATTRIBUTES;

    juce::StringArray expected { "Pads", "Secret.Q394Preset", "Warm.Q394Preset",
                                 juce::String::fromUTF8 ("\xc3\x84rger \xce\xa9.Q394Preset") };

    if (linked)
        expected.add ("Link.Q394Preset");

    expected.sort (false);
    EXPECT_EQ (namesIn (folder), expected) << "no . or .., and nothing from below";

    const auto entries = platform::listFolder (folder);
    const auto* warm = entryNamed (entries, "Warm.Q394Preset");
    const auto* secret = entryNamed (entries, "Secret.Q394Preset");
    const auto* pads = entryNamed (entries, "Pads");
    // Stops the test before the pointers are used if any of the entries is missing.
    ASSERT_TRUE (warm != nullptr && secret != nullptr && pads != nullptr);

    EXPECT_FALSE (warm->isFolder || warm->isLink || warm->isHidden);
    EXPECT_TRUE (secret->isHidden);
    EXPECT_FALSE (secret->isFolder || secret->isLink);
    EXPECT_TRUE (pads->isFolder);
    EXPECT_FALSE (pads->isLink || pads->isHidden);

    if (linked)
    {
        const auto* linkEntry = entryNamed (entries, "Link.Q394Preset");
        ASSERT_NE (linkEntry, nullptr);
        EXPECT_TRUE (linkEntry->isLink);
        EXPECT_FALSE (linkEntry->isFolder);
    }
    else
    {
        std::cout << "Symbolic links cannot be made here: the link flag is not checked\n";
    }

    // A missing folder, a plain file and an empty path all give an empty list, so a caller cannot
    // tell them from an empty folder by the list alone.
    EXPECT_TRUE (platform::listFolder (folder.getChildFile ("Missing")).empty());
    EXPECT_TRUE (platform::listFolder (plain).empty());
    EXPECT_TRUE (platform::listFolder (juce::File()).empty());
}

TEST (PlatformWindows, WriteNewFileNeverTouchesWhatIsThere)
{
    const auto folder = test::scratchFolder();
    const auto file = folder.getChildFile ("New.Q394Preset");
    const std::string text = "<Q394/>";

    ASSERT_TRUE (platform::writeNewFile (file, text.data(), text.size()));
    EXPECT_EQ (contentsOf (file), "<Q394/>");

    const std::string other = "other";
    // The name is taken now, so the second write must fail and the first text must survive it.
    EXPECT_FALSE (platform::writeNewFile (file, other.data(), other.size()));
    EXPECT_EQ (contentsOf (file), "<Q394/>");

    ASSERT_TRUE (folder.getChildFile ("Pads").createDirectory());
    EXPECT_FALSE (platform::writeNewFile (folder.getChildFile ("Pads"), other.data(), other.size()));
    EXPECT_TRUE (folder.getChildFile ("Pads").isDirectory());

    // The parent folder is not created on the way: the write fails and leaves no trace of it.
    EXPECT_FALSE (platform::writeNewFile (folder.getChildFile ("Missing/New.Q394Preset"), other.data(), other.size()));
    EXPECT_FALSE (folder.getChildFile ("Missing").exists());

    // A null pointer is accepted together with size zero and still makes the file.
    ASSERT_TRUE (platform::writeNewFile (folder.getChildFile ("Empty"), nullptr, 0));
    EXPECT_EQ (folder.getChildFile ("Empty").getSize(), 0);
}

TEST (PlatformWindows, ReplaceFileNeverLeavesTheTargetAbsentAndKeepsItOnFailure)
{
    const auto folder = test::scratchFolder();
    const auto target = makeFile (folder.getChildFile ("Warm.Q394Preset"), "old");

    // While another thread reads the target all the time, it is always there and always whole.
    std::atomic<bool> stop { false };
    // Atomic because the reader thread counts while the main thread replaces.
    std::atomic<int> reads { 0 }, misses { 0 };
    // Until join() below, nothing may leave this function early: destroying a running std::thread
    // ends the whole process. That is why the loop uses EXPECT and never ASSERT.
    std::thread reader (
        [&]
        {
            while (! stop)
            {
                const auto text = contentsOf (target);
                // The conditional picks which counter to increment. Only "old" or a text beginning
                // with "new " counts as a good read; an empty text, as from a target caught
                // halfway, is a miss.
                ++(text == "old" || text.startsWith ("new ") ? reads : misses);
            }
        });

    // Windows refuses to replace a file that another handle holds open without sharing its deletion, as the reader's
    // does now and then: such a replace reports it and leaves both files as they were.
    int lastReplaced = -1;

    for (int n = 0; n < 200; ++n)
    {
        // The source is made afresh each round, as a successful replace uses it up and a refused
        // one leaves the previous text in it.
        const auto source = makeFile (folder.getChildFile ("Warm.tmp"), "new " + juce::String (n));

        if (platform::replaceFile (source, target))
        {
            // Remembers the text the target should hold at the end. If round 198 succeeds and 199
            // is refused, the target must still read "new 198".
            lastReplaced = n;
            EXPECT_FALSE (source.exists());
        }
        else
        {
            EXPECT_EQ (contentsOf (source), "new " + juce::String (n));
        }
    }

    stop = true;
    // The counters are final only after the join, and from here on an ASSERT may return safely
    // from the test.
    reader.join();
    EXPECT_EQ (misses.load(), 0) << "after " << reads.load() << " whole reads";
    // Without a single good read, zero misses would prove nothing.
    EXPECT_GT (reads.load(), 0);
    ASSERT_GE (lastReplaced, 0);
    EXPECT_EQ (contentsOf (target), "new " + juce::String (lastReplaced));
    // Warm.tmp is still there if the last round was refused.
    folder.getChildFile ("Warm.tmp").deleteFile();

    // With nobody reading, a replace always succeeds.
    EXPECT_TRUE (platform::replaceFile (makeFile (folder.getChildFile ("Warm.tmp"), "new 199"), target));
    EXPECT_EQ (contentsOf (target), "new 199");

    // A target that does not exist yet is made.
    const auto fresh = folder.getChildFile ("Fresh.Q394Preset");
    EXPECT_TRUE (platform::replaceFile (makeFile (folder.getChildFile ("Fresh.tmp"), "fresh"), fresh));
    EXPECT_EQ (contentsOf (fresh), "fresh");

    // Failures leave the old target in place.
    EXPECT_FALSE (platform::replaceFile (folder.getChildFile ("Missing.tmp"), target));
    EXPECT_EQ (contentsOf (target), "new 199");

    const auto source = makeFile (folder.getChildFile ("Other.tmp"), "other");
    const auto pads = folder.getChildFile ("Pads");
    // The folder has content, so the check after the refused replace can show that nothing inside
    // it was lost.
    ASSERT_TRUE (makeFile (pads.getChildFile ("Inside.Q394Preset")).existsAsFile());
    EXPECT_FALSE (platform::replaceFile (source, pads));
    EXPECT_TRUE (pads.getChildFile ("Inside.Q394Preset").existsAsFile());
    EXPECT_EQ (contentsOf (source), "other");

    // Held open by a program that shares nothing, the target cannot be replaced, and the source stays.
    auto* const held = CreateFileW (widePath (target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE (held, INVALID_HANDLE_VALUE);
    // The result is stored and the handle closed before anything is checked, since the target
    // cannot be opened for reading while it is held without sharing.
    const auto replacedWhileHeld = platform::replaceFile (source, target);
    CloseHandle (held);

    // Either outcome is accepted, but each must be consistent: the target has the new text, or
    // both files keep their old ones.
    if (replacedWhileHeld)
    {
        std::cout << "This system lets a file that is open without sharing be replaced\n";
        EXPECT_EQ (contentsOf (target), "other");
    }
    else
    {
        EXPECT_EQ (contentsOf (target), "new 199");
        EXPECT_EQ (contentsOf (source), "other");
    }
}

TEST (PlatformWindows, RenameWithoutOverwritingRefusesAnythingAtTheTarget)
{
    const auto folder = test::scratchFolder();
    // This one source goes through several refusals and must keep its name and text until the
    // successful rename near the end.
    const auto from = makeFile (folder.getChildFile ("Warm.Q394Preset"), "warm");

    const auto taken = makeFile (folder.getChildFile ("Taken.Q394Preset"), "taken");
    EXPECT_FALSE (platform::renameWithoutOverwriting (from, taken));
    EXPECT_EQ (contentsOf (taken), "taken");
    EXPECT_EQ (contentsOf (from), "warm");

    // Another case of a name that is taken is the same name on Windows.
    EXPECT_FALSE (platform::renameWithoutOverwriting (from, folder.getChildFile ("TAKEN.q394preset")));
    EXPECT_EQ (contentsOf (taken), "taken");

    const auto pads = folder.getChildFile ("Pads");
    ASSERT_TRUE (pads.createDirectory());
    EXPECT_FALSE (platform::renameWithoutOverwriting (from, pads));
    EXPECT_TRUE (pads.isDirectory());
    EXPECT_EQ (contentsOf (from), "warm");

    ASSERT_TRUE (pads.getChildFile ("Inside").createDirectory());
    // A folder may not take the place of a file either.
    EXPECT_FALSE (platform::renameWithoutOverwriting (pads.getChildFile ("Inside"), taken));
    EXPECT_TRUE (pads.getChildFile ("Inside").isDirectory());

    const auto moved = folder.getChildFile ("Moved.Q394Preset");
    ASSERT_TRUE (platform::renameWithoutOverwriting (from, moved));
    EXPECT_EQ (contentsOf (moved), "warm");
    EXPECT_FALSE (from.exists());

    // A missing source fails and must not leave an empty entry under the new name.
    EXPECT_FALSE (platform::renameWithoutOverwriting (folder.getChildFile ("Missing"), folder.getChildFile ("Else")));
    EXPECT_FALSE (folder.getChildFile ("Else").exists());
}

TEST (PlatformWindows, ACaseOnlyRenameChangesTheNameOnTheDisk)
{
    const auto folder = test::scratchFolder().getChildFile ("Bank");
    const auto file = makeFile (folder.getChildFile ("warm pad.Q394Preset"), "warm");
    ASSERT_TRUE (folder.getChildFile ("pads").createDirectory());

    // On a volume that ignores case the target name already finds the source itself, so a plain
    // "does the target exist" check would refuse this rename. It differs from the TAKEN case
    // above, where the name belongs to another file.
    ASSERT_TRUE (platform::renameWithoutOverwriting (file, folder.getChildFile ("Warm Pad.Q394Preset")));
    ASSERT_TRUE (platform::renameWithoutOverwriting (folder.getChildFile ("pads"), folder.getChildFile ("PADS")));

    // The names are read back from the listing, because a lookup by path would succeed under the
    // old spelling too.
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "PADS", "Warm Pad.Q394Preset" }));
    EXPECT_EQ (contentsOf (folder.getChildFile ("Warm Pad.Q394Preset")), "warm");
}

TEST (PlatformWindows, CaseBeyondAscii)
{
    // Each pair is checked in both directions, so only letters with a one-to-one mapping belong
    // here. Most are 0x20 apart, but Č and č differ by 1, which a fixed offset would get wrong.
    const struct
    {
        juce::juce_wchar upper, lower;
    } pairs[] = {
        { 'A', 'a' },
        { 'Z', 'z' },
        { 0xc4, 0xe4 } /* Ä */,
        { 0xd8, 0xf8 } /* Ø */,
        { 0x3a9, 0x3c9 } /* Ω */,
        { 0x414, 0x434 } /* Д */,
        { 0x10c, 0x10d } /* Č */,
    };

    for (const auto& pair : pairs)
    {
        EXPECT_EQ (platform::toLowerCase (pair.upper), pair.lower) << std::hex << pair.upper;
        EXPECT_EQ (platform::toUpperCase (pair.lower), pair.upper) << std::hex << pair.lower;
    }

    // Characters without case must come back as they are. 0x1f600 does not fit in 16 bits:
    // squeezed through a single wchar_t it would return as 0xf600.
    for (const juce::juce_wchar unchanged :
         { (juce::juce_wchar) '1', (juce::juce_wchar) ' ', (juce::juce_wchar) 0x4e2d, (juce::juce_wchar) 0x1f600 })
    {
        EXPECT_EQ (platform::toLowerCase (unchanged), unchanged) << std::hex << unchanged;
        EXPECT_EQ (platform::toUpperCase (unchanged), unchanged) << std::hex << unchanged;
    }
}
