/*
 * Checks file writes that either replace the whole target or leave its old contents, with no
 * temporary file left in the folder in either case. Each test writes through writeFileSafely or
 * writeXmlFileSafely, then compares the target's text and the full list of names around it.
 * Failures are brought about by a size limit in a child process, a read-only file, a folder in the
 * target's place and an immutable flag. The last test covers the naming of temporary files, where
 * unusedTemporaryFor and isSafeWriteLeftover must agree on one pattern.
 */
#include "support/SafeWrite.h"

#include "platform/Platform.h"
#include "tests/common/Testing.h"
#include "tests/support/AtOnce.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ImmutableFlag.h"

#ifndef _WIN32
    #include <sys/resource.h>
#endif
#include <sys/stat.h>

#include <array>

namespace
{
juce::String contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    return platform::readRegularFile (file, 1 << 24, block) ? block.toString() : "<unreadable>";
}

// The byte count leaves out the terminating zero, so an empty string asks for a file of zero
// bytes.
bool write (const juce::File& target, const juce::String& text)
{
    return writeFileSafely (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Lists folders as well as files, so a leftover of either kind shows. Directory order is not
// defined, hence the sort before comparing.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

/** The mapping file of a map with one controller. */
juce::XmlElement mapping (const char* parameter)
{
    juce::XmlElement root ("Q394MIDIMAP");
    auto* entry = root.createNewChildElement ("map");
    entry->setAttribute ("cc", 7);
    entry->setAttribute ("param", parameter);
    return root;
}
} // namespace

TEST (SafeWrite, ReplacesTheTargetAndLeavesNothingElse)
{
    const auto folder = test::scratchFolder().getChildFile ("New/Deeper");
    const auto target = folder.getChildFile ("Warm.Q394Preset");

    EXPECT_TRUE (write (target, "first")) << "a missing folder is made";
    EXPECT_EQ (contentsOf (target), "first");
    EXPECT_TRUE (write (target, "second, and longer"));
    EXPECT_EQ (contentsOf (target), "second, and longer");
    EXPECT_TRUE (write (target, ""));
    EXPECT_EQ (contentsOf (target), "");
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "Warm.Q394Preset" }));
}

TEST (SafeWrite, WritersThatMakeTheSameNewFoldersAtOnceAllSucceed)
{
    // Instances starting together each write their first file into folders that none of them has made yet.
    constexpr int writers = 8;

    for (int round = 0; round < 40; ++round)
    {
        // A new path for each round leaves six folders to make, "Round n" down to e. A writer may
        // find that another has just made one of them, and that must not count as a failure.
        const auto folder = test::scratchFolder().getChildFile ("Round " + juce::String (round) + "/a/b/c/d/e");
        // Each thread writes an element of its own, which is safe in an array of bool; a
        // std::vector<bool> packs its elements into shared bytes, and the writes would race.
        std::array<bool, writers> written {};

        test::runAtOnce (
            writers, [&] (int i)
            { written[(size_t) i] = write (folder.getChildFile ("Writer " + juce::String (i) + ".q394midi"), "x"); });

        // Checked after all threads have been joined, and on the test's own thread, where
        // ASSERT_TRUE can end the test.
        for (int i = 0; i < writers; ++i)
            ASSERT_TRUE (written[(size_t) i]) << "round " << round << ", writer " << i;
    }
}

TEST (SafeWrite, RefusesWhatMayNotBeWritten)
{
    const auto folder = test::scratchFolder();
    ASSERT_TRUE (folder.getChildFile ("Folder").createDirectory());
    EXPECT_FALSE (write (folder.getChildFile ("Folder"), "x"));
    EXPECT_TRUE (folder.getChildFile ("Folder").isDirectory());
    EXPECT_FALSE (write (juce::File(), "x"));

    // Root may write anything; the read-only attribute is what the user set, and it is kept.
    const auto locked = folder.getChildFile ("Locked.txt");
    ASSERT_TRUE (write (locked, "kept"));
    // Mode 0444 takes the write permission from everyone, the owner included.
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    EXPECT_TRUE (isWriteProtected (locked));
    EXPECT_FALSE (write (locked, "lost"));
    EXPECT_EQ (contentsOf (locked), "kept");

    // A file that does not exist does not count as protected.
    EXPECT_FALSE (isWriteProtected (folder.getChildFile ("nothing")));
    // The refused writes must leave no temporary file behind either.
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "Folder", "Locked.txt" }));
}

TEST (SafeWrite, AMappingFileKeepsItsOldContentsWhenAWriteFails)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on the size of a file a process may write (RLIMIT_FSIZE)";
#else
    const auto target = test::scratchFolder().getChildFile ("Current.q394midi");
    ASSERT_TRUE (writeXmlFileSafely (target, mapping ("vt_q394_drive_s")));
    const auto before = contentsOf (target);

    juce::XmlElement large ("Q394MIDIMAP");

    for (int i = 0; i < 2000; ++i)
        large.addChildElement (new juce::XmlElement (mapping ("vt_q394_mix_s")));

    // Each of the 2000 entries takes more than 30 bytes, so the text passes 60000 bytes and cannot
    // fit into 4096. The limit stays in the child; ignoring SIGXFSZ there makes the write fail
    // with an error instead of ending the process.
    const auto result = test::runInChild (
        [&]
        {
            signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { 4096, 4096 };
            setrlimit (RLIMIT_FSIZE, &limit);
            return writeXmlFileSafely (target, large) ? 1 : 0;
        });

    EXPECT_EQ (result, 0) << "the failure is reported";
    EXPECT_EQ (contentsOf (target), before);
    EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ({ "Current.q394midi" }));

    // This process has no size limit, so the large text can be written and the failure comes when
    // the target is to be replaced. The flag has to be a named object: its destructor clears the
    // flag at the end of the test, and until then the file cannot be removed.
    const test::ImmutableFlag flag (target);

    // Setting the flag takes a file system that has it and sufficient rights; elsewhere this part
    // is passed over.
    if (flag.isSet)
    {
        EXPECT_FALSE (writeXmlFileSafely (target, large)) << "a replace that fails is reported";
        EXPECT_EQ (contentsOf (target), before);
        EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ({ "Current.q394midi" }));
    }
#endif
}

TEST (SafeWrite, XmlIsInTheFrameworksTextFormat)
{
    const auto target = test::scratchFolder().getChildFile ("Default.q394midi");
    ASSERT_TRUE (writeXmlFileSafely (target, mapping ("vt_q394_drive_s")));
    // The line ends are CR LF on every platform, as XmlElement writes them by default.
    EXPECT_EQ (contentsOf (target), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Q394MIDIMAP>\r\n"
                                    "  <map cc=\"7\" param=\"vt_q394_drive_s\"/>\r\n</Q394MIDIMAP>\r\n");
}

TEST (SafeWrite, TemporaryFilesAreNamedSoThatTheBankCanTellThem)
{
    const auto target = test::scratchFolder().getChildFile ("Warm Pad.Q394Preset");

    // Repeated because names may differ from call to call, and each has to fit the pattern.
    for (int i = 0; i < 50; ++i)
    {
        const auto temporary = unusedTemporaryFor (target);
        EXPECT_EQ (temporary.getParentDirectory(), target.getParentDirectory());
        EXPECT_EQ (temporary.getFileExtension(), ".Q394Preset");
        EXPECT_TRUE (temporary.getFileName().startsWith ("Warm Pad_temp"));
        EXPECT_TRUE (isSafeWriteLeftover (temporary.getFileNameWithoutExtension())) << temporary.getFileName();
        EXPECT_FALSE (temporary.exists());
    }

    // A name near the file system's limit leaves less room for the base, which is cut to fit.
    const auto longTarget = test::scratchFolder().getChildFile (
        juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 120) + ".q394midi");
    // The target's name takes 120 * 2 + 9 = 249 bytes. "_temp" and a single digit bring it to 255,
    // the most that common file systems allow, so any longer number needs a shorter base.
    const auto longTemporary = unusedTemporaryFor (longTarget);
    EXPECT_LE (longTemporary.getFileName().getNumBytesAsUTF8(), 255u);
    EXPECT_TRUE (isSafeWriteLeftover (longTemporary.getFileNameWithoutExtension()));
    EXPECT_TRUE (writeXmlFileSafely (longTarget, mapping ("vt_q394_mix_s")));
    EXPECT_TRUE (longTarget.existsAsFile());

    // A leftover has a base that is not empty, then "_temp", then one to eight lower-case hex
    // digits up to the end. The last "_temp" decides, so "a_temp_tempffffffff" has the base
    // "a_temp". Names that a user might choose, such as "Pad_temp" or "Pad_temp12_x", must not
    // match.
    const std::vector<std::pair<const char*, bool>> names {
        { "Pad_temp3fa2c", true },      { "Pad_temp0", true },    { "a_temp_tempffffffff", true },
        { "Pad_temp", false },          { "_temp12", false },     { "Pad_tempABC", false },
        { "Pad_temp123456789", false }, { "Pad_temp12g", false }, { "Pad_temp1 ", false },
        { "Pad_temp12_x", false },      { "Pad", false },
    };

    for (const auto& [name, isLeftover] : names)
        EXPECT_EQ (isSafeWriteLeftover (name), isLeftover) << name;
}
