/*
 * Builds small preset banks on disk and checks what scanBank makes of them: which files are listed
 * and in what order, what is read from them, and when a file is read again. A scan can take the
 * previous index, from which it reuses entries whose file hasn't changed, so several tests chain
 * scans and watch readCount and unreadCount. The fingerprint is checked alongside, both as a scan
 * computes it and as bankFingerprint does by itself. File times are set by hand where reuse
 * depends on them.
 */
#include "presets/store/BankIndex.h"
#include "presets/store/PresetBank.h"

#include "tests/common/Testing.h"
#include "tests/support/ChildProcess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>

#ifndef _WIN32
    #include <fcntl.h>
    #include <sys/stat.h>
#endif

namespace
{
/** A preset as the framework's envelope holds one, written without waiting for the disk. */
juce::File writePreset (const juce::File& file, const juce::String& description = {}, const juce::String& tags = {})
{
    juce::XmlElement root ("Q394");
    root.setAttribute ("fmt", 1);

    // Description and tags are stored as EXTRA elements, each with an id and a value; both are
    // written even when empty.
    for (const auto& [id, value] :
         { std::pair { "q394_presetnote", description }, std::pair { "q394_presettags", tags } })
    {
        auto* extra = root.createNewChildElement ("EXTRA");
        extra->setAttribute ("id", id);
        extra->setAttribute ("value", value);
    }

    juce::MemoryBlock bytes;
    // Wraps the XML in the framework's binary form, the one used for plug-in states, so the file
    // is not plain text.
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    file.getParentDirectory().createDirectory();

    auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    EXPECT_NE (out, nullptr);
    std::fwrite (bytes.getData(), 1, bytes.getSize(), out);
    std::fclose (out);
    return file;
}

juce::File writeText (const juce::File& file, const char* text)
{
    file.getParentDirectory().createDirectory();
    auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    std::fputs (text, out);
    std::fclose (out);
    return file;
}

// Sets the time to the exact millisecond, so tests need not wait for the clock to move between two
// writes.
void setModificationTime (const juce::File& file, juce::int64 milliseconds)
{
#ifdef _WIN32
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (milliseconds)));
#else
    // Splits milliseconds into seconds and nanoseconds: 1'600'000'000'001 becomes 1'600'000'000 s
    // and 1'000'000 ns.
    const timespec time { milliseconds / 1000, (milliseconds % 1000) * 1'000'000 };
    // utimensat takes the access time first and the modification time second; both are set alike.
    const timespec times[2] = { time, time };
    ASSERT_EQ (utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
#endif
}

juce::File root()
{
    return getPresetBankFolder();
}

// One pass over the bank without a thread to stop it. Pass the index of an earlier pass to let
// unchanged files be reused.
BankIndex scan (const BankIndex* previous = nullptr)
{
    BankIndex index;
    EXPECT_TRUE (scanBank (root(), nullptr, index, previous));
    return index;
}

// Paths relative to the bank, with forward slashes on each platform, in the order of the index, so
// a comparison checks the sorting too.
juce::StringArray pathsOf (const BankIndex& index)
{
    juce::StringArray paths;

    for (const auto& entry : index.entries)
        paths.add (
            entry.path.fromFirstOccurrenceOf (root().getFullPathName() + juce::File::getSeparatorString(), false, false)
                .replaceCharacter ('\\', '/'));

    return paths;
}

// Returns a reference into the index, so the index must outlive it. For an unknown key it gives a
// shared empty entry, and the caller's expectations fail without reading past the list.
const BankEntry& entryAt (const BankIndex& index, const juce::String& key)
{
    static const BankEntry none;
    const auto found = index.indexByPath.find (fileFromBankKey (key).getFullPathName());
    return found != index.indexByPath.end() ? index.entries[(size_t) found->second] : none;
}
} // namespace

// Zero is the fingerprint of an empty bank, in a scan and in the separate calculation alike.
TEST (BankIndex, AnEmptyBankHasNoEntriesAndFingerprintZero)
{
    const auto index = scan();
    EXPECT_TRUE (index.entries.empty());
    EXPECT_TRUE (index.indexByPath.empty());
    EXPECT_EQ (index.unreadCount, 0);
    EXPECT_EQ (index.fingerprint, 0);
    EXPECT_EQ (bankFingerprint(), 0);
}

TEST (BankIndex, AMissingRootLeavesTheIndexAsItWas)
{
    BankIndex index;
    // A marker: if a failed scan cleared or filled the index, the 7 would be gone. Both a missing
    // folder and a plain file count as no root.
    index.unreadCount = 7;
    EXPECT_FALSE (scanBank (test::scratchFolder().getChildFile ("nowhere"), nullptr, index, nullptr));
    EXPECT_FALSE (scanBank (writeText (test::scratchFolder().getChildFile ("file"), "x"), nullptr, index, nullptr));
    EXPECT_EQ (index.unreadCount, 7);
}

TEST (BankIndex, ListsPresetsButNotLeftoversHiddenThingsOrLinks)
{
#ifdef _WIN32
    GTEST_SKIP() << "hidden means a leading dot only on Linux, and Wine makes no symbolic links; platform_tests covers "
                    "both on Windows";
#else
    writePreset (root().getChildFile ("Drums/Kicks/Warm Pad.Q394Preset"), juce::String::fromUTF8 ("Soft \xc3\x86ther"),
                 "Tape, Room");
    writePreset (root().getChildFile ("Top.q394preset"));
    writeText (root().getChildFile ("Broken.Q394Preset"), "not a preset");
    writeText (root().getChildFile ("notes.txt"), "x");

    // Names that end in _temp and one to eight lower-case hex digits are taken as leftovers of
    // unfinished writes and skipped.
    for (const auto* name : { "Warm_temp1a2b", "Warm_temp0", "Warm_tempffffffff" })
        writePreset (root().getChildFile (juce::String (name) + ".Q394Preset"));

    // Near misses that must stay listed: upper-case digits, nine digits, no digits, and nothing
    // before the underscore.
    for (const auto* name : { "Warm_temp1A2B", "Warm_temp123456789", "Warm_temp", "_temp12" })
        writePreset (root().getChildFile (juce::String (name) + ".Q394Preset"));

    writePreset (root().getChildFile (".Dot.Q394Preset"));
    writePreset (root().getChildFile (".Hidden/In.Q394Preset"));
    const auto elsewhere = writePreset (test::scratchFolder().getChildFile ("Elsewhere/Out.Q394Preset"));
    ASSERT_TRUE (elsewhere.createSymbolicLink (root().getChildFile ("Link.Q394Preset"), false));
    ASSERT_TRUE (elsewhere.getParentDirectory().createSymbolicLink (root().getChildFile ("Linked"), false));

    const auto index = scan();
    EXPECT_EQ (pathsOf (index),
               juce::StringArray ({ "_temp12.Q394Preset", "Broken.Q394Preset", "Drums/Kicks/Warm Pad.Q394Preset",
                                    "Top.q394preset", "Warm_temp.Q394Preset", "Warm_temp1A2B.Q394Preset",
                                    "Warm_temp123456789.Q394Preset" }));

    // indexByPath must give each entry's position in the sorted list, so it has to be filled to
    // match the final order.
    for (int i = 0; i < (int) index.entries.size(); ++i)
        EXPECT_EQ (index.indexByPath.at (index.entries[(size_t) i].path), i);

    const auto& warm = entryAt (index, "Drums/Kicks/Warm Pad.Q394Preset");
    // Name, folder, description and tags joined by spaces, in lower case and without the commas;
    // the ligature is folded to ae, so a search typed in plain letters finds it.
    EXPECT_EQ (warm.searchText, "warm pad drums/kicks soft aether tape room");
    EXPECT_EQ (warm.description, juce::String::fromUTF8 ("Soft \xc3\x86ther"));
    EXPECT_EQ (warm.tags, juce::StringArray ({ "Tape", "Room" }));
    EXPECT_EQ (warm.foldedTags, juce::StringArray ({ "tape", "room" }));
    EXPECT_TRUE (warm.wasRead && warm.readable);
    EXPECT_GT (warm.modTime, 0);

    const auto& broken = entryAt (index, "Broken.Q394Preset");
    EXPECT_TRUE (broken.wasRead);
    EXPECT_FALSE (broken.readable);
    EXPECT_EQ (broken.searchText, "broken   ") << "the name, then an empty folder, description and tag list";
    EXPECT_EQ (index.unreadCount, 0);
    // The broken file counts as read: the attempt was made, and it isn't left over for the next
    // pass.
    EXPECT_EQ (index.readCount, 7);
#endif
}

// Digits compare as numbers, so 3 falls between 2 and 10, and the folder is part of the key, so
// A/Z comes before B/A.
TEST (BankIndex, SortsWholePathsNaturallyIgnoringCase)
{
    for (const auto* key :
         { "B/A.Q394Preset", "Bass 10.Q394Preset", "A/Z.Q394Preset", "bass 3.Q394Preset", "Bass 2.Q394Preset" })
        writePreset (fileFromBankKey (key));

    EXPECT_EQ (pathsOf (scan()), juce::StringArray ({ "A/Z.Q394Preset", "B/A.Q394Preset", "Bass 2.Q394Preset",
                                                      "bass 3.Q394Preset", "Bass 10.Q394Preset" }));
}

TEST (BankIndex, APassReadsAtMost2000FilesAndTheNextGoesOn)
{
    // 25 folders of 100 presets make 2500 files, 500 more than one pass reads.
    for (int folder = 0; folder < 25; ++folder)
        for (int i = 0; i < 100; ++i)
            writePreset (root().getChildFile ("F" + juce::String (folder) + "/P" + juce::String (i) + ".Q394Preset"),
                         "described");

    const auto first = scan();
    EXPECT_EQ (first.entries.size(), 2500u);
    EXPECT_EQ (first.readCount, 2000);
    EXPECT_EQ (first.unreadCount, 500);

    const auto unread = std::count_if (first.entries.begin(), first.entries.end(),
                                       [] (const BankEntry& e) { return ! e.wasRead && ! e.readable; });
    EXPECT_EQ (unread, 500);

    // An entry that still waits to be read is already searchable by its name and folder, so the
    // list is complete after the first pass.
    for (const auto& entry : first.entries)
    {
        if (! entry.wasRead)
        {
            EXPECT_TRUE (entry.searchText.startsWith ("p") && entry.searchText.contains (" f")) << entry.searchText;
        }
    }

    // The second pass keeps the 2000 entries already read and spends its reads on the other 500.
    // The fingerprint stays the same because no file has changed, whatever has been read so far.
    const auto second = scan (&first);
    EXPECT_EQ (second.readCount, 500);
    EXPECT_EQ (second.unreadCount, 0);
    EXPECT_EQ (second.fingerprint, first.fingerprint);

    const auto third = scan (&second);
    EXPECT_EQ (third.readCount, 0);
    EXPECT_EQ (third.unreadCount, 0);
    EXPECT_EQ (pathsOf (third), pathsOf (first));
}

TEST (BankIndex, AnUnchangedFileIsNeverParsedAgain)
{
    const auto file = writePreset (root().getChildFile ("Warm.Q394Preset"), "old words");
    const auto broken = writeText (root().getChildFile ("Broken.Q394Preset"), "garbage");
    // Both times are fixed before the first scan so that the rewrite below can put back exactly
    // the same ones.
    setModificationTime (file, 1'600'000'000'000);
    setModificationTime (broken, 1'600'000'000'000);
    const auto first = scan();

    // Rewritten behind the scan's back with the old time: a pass that parsed it would see the new words.
    writePreset (file, "new words");
    writePreset (broken, "mended");
    setModificationTime (file, 1'600'000'000'000);
    setModificationTime (broken, 1'600'000'000'000);

    // The broken file now holds a valid preset of another size, yet it isn't read again: a change
    // in size alone doesn't trigger a read.
    const auto second = scan (&first);
    EXPECT_EQ (second.readCount, 0);
    EXPECT_EQ (entryAt (second, "Warm.Q394Preset").description, "old words");
    EXPECT_FALSE (entryAt (second, "Broken.Q394Preset").readable) << "unreadable stays unreadable until touched";

    // One millisecond later is enough to have both files read again, so times must be kept to at
    // least that precision.
    setModificationTime (file, 1'600'000'000'001);
    setModificationTime (broken, 1'600'000'000'001);
    const auto third = scan (&second);
    EXPECT_EQ (third.readCount, 2);
    EXPECT_EQ (entryAt (third, "Warm.Q394Preset").description, "new words");
    EXPECT_TRUE (entryAt (third, "Broken.Q394Preset").readable);

    // Renaming keeps the modification time, but the new path has no earlier entry, so this file is
    // read while the other one is reused.
    ASSERT_TRUE (file.moveFileTo (root().getChildFile ("Renamed.Q394Preset")));
    const auto fourth = scan (&third);
    EXPECT_EQ (fourth.readCount, 1);
    EXPECT_EQ (pathsOf (fourth), juce::StringArray ({ "Broken.Q394Preset", "Renamed.Q394Preset" }));
}

TEST (BankIndex, TheFingerprintSeesEverythingTheScanSees)
{
    writePreset (root().getChildFile ("Pads/Warm.Q394Preset"));
    const auto start = scan().fingerprint;
    EXPECT_NE (start, 0);
    EXPECT_EQ (bankFingerprint(), start);

    // Makes a change and tells whether the fingerprint is still the first one. The changes pile
    // up, so each call also covers those before it.
    const auto unchangedBy = [&] (const std::function<void()>& change)
    {
        change();
        return bankFingerprint() == start;
    };

    EXPECT_TRUE (unchangedBy ([] { writeText (root().getChildFile (".dotfile"), "x"); }));
    EXPECT_TRUE (unchangedBy ([] { writeText (root().getChildFile (".dotfolder/inside.txt"), "x"); }));
    EXPECT_TRUE (unchangedBy ([] { test::scratchFolder().createSymbolicLink (root().getChildFile ("link"), false); }));
    EXPECT_TRUE (unchangedBy ([] { writeText (test::scratchFolder().getChildFile ("beside.txt"), "x"); }));

    // A file that is no preset changes the fingerprint though it adds no entry to the index.
    const auto text = writeText (root().getChildFile ("Pads/notes.txt"), "x");
    const auto withText = bankFingerprint();
    EXPECT_NE (withText, start) << "any file counts, not only presets";
    EXPECT_EQ (scan().fingerprint, withText);
    EXPECT_EQ (scan().entries.size(), 1u);

    setModificationTime (text, 1'000);
    EXPECT_NE (bankFingerprint(), withText);
    const auto touched = bankFingerprint();

    // The time stays the same in a rename, so the name itself must go into the fingerprint.
    ASSERT_TRUE (text.moveFileTo (root().getChildFile ("Pads/renamed.txt")));
    EXPECT_NE (bankFingerprint(), touched);
}

TEST (BankIndex, SubfoldersAreListedParentsFirst)
{
#ifdef _WIN32
    GTEST_SKIP() << "hidden means a leading dot only on Linux, and Wine makes no symbolic links; platform_tests covers "
                    "both on Windows";
#else
    for (const auto* folder : { "A/B/C", "A/D", "E", ".dot/F", "E/.hidden" })
        ASSERT_TRUE (root().getChildFile (folder).createDirectory());

    ASSERT_TRUE (root().getChildFile ("A").createSymbolicLink (root().getChildFile ("Link"), false));

    // The list starts with an entry to show that listSubfolders appends and doesn't clear what the
    // caller has.
    juce::StringArray folders { "kept" };
    listSubfolders (root(), folders);
    // The first entry plus A, A/B, A/B/C, A/D and E; the hidden folders, what lies in them, and
    // the link are left out.
    ASSERT_EQ (folders.size(), 6);
    EXPECT_EQ (folders[0], "kept");

    // indexOf gives -1 for a missing folder, so a position above 0 shows that it is listed, after
    // the first entry. The order among siblings is left open.
    const auto at = [&] (const char* key) { return folders.indexOf (fileFromBankKey (key).getFullPathName()); };
    EXPECT_GT (at ("A"), 0);
    EXPECT_GT (at ("A/B"), at ("A"));
    EXPECT_GT (at ("A/B/C"), at ("A/B"));
    EXPECT_GT (at ("A/D"), at ("A"));
    EXPECT_GT (at ("E"), 0);
#endif
}

TEST (BankIndex, APassAskedToStopPostsNothing)
{
    writePreset (root().getChildFile ("Warm.Q394Preset"));

    // Runs the scan on its own thread, since a scan is stopped through the exit flag of the thread
    // passed to it.
    struct Stopped final : juce::Thread
    {
        Stopped() : juce::Thread ("stopped scan") {}

        void run() override
        {
            // Raises the flag before the scan begins, so the outcome doesn't depend on timing.
            signalThreadShouldExit();
            completed = scanBank (root(), this, index, nullptr);
        }

        BankIndex index;
        // Starts as true, so the check below passes only if the scan ran and returned false.
        std::atomic<bool> completed { true };
    } thread;

    thread.startThread();
    ASSERT_TRUE (thread.waitForThreadToExit (10'000));
    EXPECT_FALSE (thread.completed);
}

// Opening a named pipe for reading normally waits until something opens it for writing, which
// would stall a scan that treats it as a file.
TEST (BankIndex, APipeNamedLikeAPresetNeverHoldsUpAPass)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no named pipe among files";
#else
    const auto pipe = root().getChildFile ("Pipe.Q394Preset");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0666), 0);
    writePreset (root().getChildFile ("Warm.Q394Preset"));

    // A pass that waited for a writer would be ended by the alarm.
    EXPECT_EQ (test::runInChild (
                   []
                   {
                       // The signal ends the process that receives it, which is why the scan runs
                       // in a child: a hang becomes a failed check and the other tests go on.
                       alarm (10);
                       BankIndex index;
                       // The pipe is still listed, as an entry that can't be read, and the real
                       // preset beside it must be read as usual. Exit code 0 reports success to
                       // the parent.
                       return scanBank (root(), nullptr, index, nullptr) && index.entries.size() == 2
                                      && ! entryAt (index, "Pipe.Q394Preset").readable
                                      && entryAt (index, "Warm.Q394Preset").readable
                                  ? 0
                                  : 1;
                   }),
               0);
#endif
}
