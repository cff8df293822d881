#include "presets/store/BankIndex.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"

#include "platform/Platform.h"
#include "support/SafeWrite.h"
#include "tests/common/Testing.h"
#include "tests/support/AtOnce.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ImmutableFlag.h"

#include <random>

#ifndef _WIN32
    #include <sys/resource.h>
#endif

namespace
{
/** Read from what was opened: the framework's reader also compares with the size at the path, which another writer may
    have changed meanwhile. */
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    return platform::readRegularFile (file, 1 << 24, block)
               ? std::string ((const char*) block.getData(), block.getSize())
               : std::string();
}

PresetRecord recordWith (const juce::String& name, int descriptionLength)
{
    PresetRecord record;
    record.name = name;
    record.description = juce::String::repeatedString (name, descriptionLength / name.length());
    record.tags = { name, "safe" };

    for (int i = 0; i < 11; ++i)
        record.values["vt_q394_p" + juce::String (i) + "_s"] = (float) i * 0.5f;

    return record;
}

/** What `record` looks like on disk, wherever it is saved. */
[[maybe_unused]] std::string bytesFor (const PresetRecord& record)
{
    const auto file = test::scratchFolder().getChildFile ("reference").getChildFile (record.name + ".Q394Preset");
    EXPECT_TRUE (writePresetFile (file, record));
    return bytesOf (file);
}

/** Every name in the folder but the target's. */
juce::StringArray othersBeside (const juce::File& target)
{
    juce::StringArray names;

    for (const auto& entry :
         juce::RangedDirectoryIterator (target.getParentDirectory(), false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile() != target)
            names.add (entry.getFile().getFileName());

    return names;
}

[[maybe_unused]] int write (const juce::File& target, const PresetRecord& record)
{
    return writePresetFile (target, record) ? 0 : 1;
}
} // namespace

TEST (PresetSafety, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewPresetWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs a copy of this process (fork) to kill in the middle of a write";
#else
    const auto small = recordWith ("Small", 10);
    const auto large = recordWith ("Large", 60'000);
    const auto smallBytes = bytesFor (small);
    const auto largeBytes = bytesFor (large);

    const auto target = getPresetBankFolder().getChildFile ("Pads").getChildFile ("Killed.Q394Preset");
    ASSERT_TRUE (writePresetFile (target, small));

    std::mt19937 random (394);
    std::uniform_int_distribution<useconds_t> moment (0, 12'000);
    int sawSmall = 0, sawLarge = 0;

    for (int attempt = 0; attempt < 300; ++attempt)
    {
        const auto writer = test::startChild (
            [&]() -> int
            {
                for (int n = 0;; ++n)
                    writePresetFile (target, n % 2 == 0 ? large : small);
            });

        usleep (moment (random));
        kill (writer, SIGKILL);
        ASSERT_EQ (test::waitForChild (writer), -SIGKILL);

        const auto bytes = bytesOf (target);
        ASSERT_TRUE (bytes == smallBytes || bytes == largeBytes)
            << "attempt " << attempt << ": " << bytes.size() << " bytes";
        ++(bytes == smallBytes ? sawSmall : sawLarge);
    }

    // Only a temporary file that a kill cut short may lie beside it, and the bank does not list one.
    const auto leftovers = othersBeside (target);

    for (const auto& name : leftovers)
        EXPECT_TRUE (isSafeWriteLeftover (name.upToLastOccurrenceOf (".", false, false))) << name;

    BankIndex index;
    ASSERT_TRUE (scanBank (getPresetBankFolder(), nullptr, index, nullptr));
    ASSERT_EQ (index.entries.size(), 1u);
    EXPECT_EQ (index.entries.front().path, target.getFullPathName());

    std::cout << "old " << sawSmall << " times, new " << sawLarge << " times, " << leftovers.size()
              << " writes cut short\n";
    EXPECT_GT (sawSmall, 0);
    EXPECT_GT (sawLarge, 0);
#endif
}

TEST (PresetSafety, AWriteThatRunsOutOfRoomReturnsFalseAndLeavesTheTarget)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on the size of a file a process may write (RLIMIT_FSIZE)";
#else
    const auto target = getPresetBankFolder().getChildFile ("Full.Q394Preset");
    ASSERT_TRUE (writePresetFile (target, recordWith ("Small", 10)));
    const auto before = bytesOf (target);
    const auto large = recordWith ("Large", 200'000);

    const auto result = test::runInChild (
        [&]
        {
            // Past the limit a write fails with EFBIG instead of ending the process.
            signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { 16384, 16384 };
            setrlimit (RLIMIT_FSIZE, &limit);
            return write (target, large);
        });

    EXPECT_EQ (result, 1) << "the write must report its failure";
    EXPECT_EQ (bytesOf (target), before);
    EXPECT_EQ (othersBeside (target), juce::StringArray()) << "no temporary file is left";
#endif
}

TEST (PresetSafety, TwoProcessesSavingOnePresetLeaveOneWholeFile)
{
#ifdef _WIN32
    // Windows has no copy of a running process: the writers are this test again, told what to save and where.
    const auto saver = juce::SystemStats::getEnvironmentVariable ("HALVERN_SAVER", {});

    if (saver.isNotEmpty())
    {
        const juce::File shared (juce::SystemStats::getEnvironmentVariable ("HALVERN_SAVER_TARGET", {}));
        const auto record = recordWith (saver, saver == "First" ? 20'000 : 30'000);

        for (int n = 0; n < 100; ++n)
            ASSERT_TRUE (writePresetFile (shared, record)) << n;

        return;
    }

    const auto first = recordWith ("First", 20'000);
    const auto second = recordWith ("Second", 30'000);
    const auto firstBytes = bytesFor (first);
    const auto secondBytes = bytesFor (second);

    const auto target = getPresetBankFolder().getChildFile ("Shared.Q394Preset");
    ASSERT_TRUE (writePresetFile (target, first));

    const auto place = "HALVERN_SAVER_TARGET=" + target.getFullPathName().toStdString();
    const std::unique_ptr<juce::ChildProcess> writers[] = {
        test::startThisTestInNewProcess ({ "HALVERN_SAVER=First", place }),
        test::startThisTestInNewProcess ({ "HALVERN_SAVER=Second", place })
    };
    ASSERT_TRUE (writers[0] != nullptr && writers[1] != nullptr);
    int reads = 0;

    // While both write, the target is always there and always whole.
    while (writers[0]->isRunning() || writers[1]->isRunning())
    {
        const auto bytes = bytesOf (target);
        ASSERT_TRUE (bytes == firstBytes || bytes == secondBytes)
            << "read " << reads << ": " << bytes.size() << " bytes";
        ++reads;
    }

    EXPECT_EQ (writers[0]->getExitCode(), 0u);
    EXPECT_EQ (writers[1]->getExitCode(), 0u);
    const auto bytes = bytesOf (target);
    EXPECT_TRUE (bytes == firstBytes || bytes == secondBytes);
    EXPECT_EQ (othersBeside (target), juce::StringArray());
    EXPECT_GT (reads, 10);
#else
    const auto first = recordWith ("First", 20'000);
    const auto second = recordWith ("Second", 30'000);
    const auto firstBytes = bytesFor (first);
    const auto secondBytes = bytesFor (second);

    const auto target = getPresetBankFolder().getChildFile ("Shared.Q394Preset");
    ASSERT_TRUE (writePresetFile (target, first));

    const auto saveMany = [&] (const PresetRecord& record)
    {
        return test::startChild (
            [&]
            {
                for (int n = 0; n < 100; ++n)
                    if (! writePresetFile (target, record))
                        return 1;

                return 0;
            });
    };

    pid_t writers[] = { saveMany (first), saveMany (second) };
    int results[] = { -1, -1 };
    int reads = 0;

    // While both write, the target is always there and always whole.
    for (int running = 2; running > 0;)
    {
        const auto bytes = bytesOf (target);
        ASSERT_TRUE (bytes == firstBytes || bytes == secondBytes)
            << "read " << reads << ": " << bytes.size() << " bytes";
        ++reads;

        for (int i = 0; i < 2; ++i)
        {
            int status = 0;

            if (writers[i] > 0 && waitpid (writers[i], &status, WNOHANG) == writers[i])
            {
                results[i] = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
                writers[i] = 0;
                --running;
            }
        }
    }

    EXPECT_EQ (results[0], 0);
    EXPECT_EQ (results[1], 0);
    const auto bytes = bytesOf (target);
    EXPECT_TRUE (bytes == firstBytes || bytes == secondBytes);
    EXPECT_EQ (othersBeside (target), juce::StringArray());
    EXPECT_GT (reads, 10);
#endif
}

TEST (PresetSafety, AReplaceThatFailsReportsIt)
{
    const auto target = getPresetBankFolder().getChildFile ("Fixed.Q394Preset");
    ASSERT_TRUE (writePresetFile (target, recordWith ("Small", 10)));
    const auto before = bytesOf (target);

    {
        // The temporary file is written and measured; only putting it in the target's place fails.
        const test::ImmutableFlag flag (target);

        if (! flag.isSet)
            GTEST_SKIP() << "this file system cannot make a file immutable";

        EXPECT_FALSE (writePresetFile (target, recordWith ("Large", 1000)));
        EXPECT_EQ (bytesOf (target), before);
        EXPECT_EQ (othersBeside (target), juce::StringArray());
    }

    {
        const test::ImmutableFlag flag (target.getParentDirectory());
        EXPECT_FALSE (writePresetFile (target, recordWith ("Large", 1000))) << "no temporary file can be made";
        EXPECT_FALSE (writePresetFile (target.getSiblingFile ("New.Q394Preset"), recordWith ("Large", 1000)));
    }

    EXPECT_EQ (bytesOf (target), before);
    EXPECT_EQ (othersBeside (target), juce::StringArray());
}

/** Two instances that save a new preset under the same name at the same moment: one gets the name, the other is told
    it is taken, and the file holds the first one's preset whole. */
TEST (PresetSafety, TwoNewPresetsSavedUnderOneNameAtOnceNeverReplaceEachOther)
{
    const auto first = recordWith ("First", 20'000);
    const auto second = recordWith ("Second", 30'000);
    const auto firstBytes = bytesFor (first);
    const auto secondBytes = bytesFor (second);

    for (int round = 0; round < 40; ++round)
    {
        const auto target = getPresetBankFolder().getChildFile ("Round " + juce::String (round) + "/Shared.Q394Preset");
        bool saved[2] {};

        // Each instance has its own copies: on Windows the framework rewrites a path's text when it hands it to
        // the system, so one path object must not be used by two threads at once.
        const juce::File places[2] { target, target };
        const PresetRecord records[2] { first, second };

        test::runAtOnce (2, [&] (int who) { saved[who] = writeNewPresetFile (places[who], records[who]); });

        ASSERT_NE (saved[0], saved[1]) << "round " << round << ": exactly one of them gets the name";
        EXPECT_EQ (bytesOf (target), saved[0] ? firstBytes : secondBytes) << "round " << round;
        EXPECT_EQ (othersBeside (target), juce::StringArray()) << "round " << round;
    }

    // A name already taken is refused and left as it was.
    const auto taken = getPresetBankFolder().getChildFile ("Round 0/Shared.Q394Preset");
    const auto before = bytesOf (taken);
    EXPECT_FALSE (writeNewPresetFile (taken, first));
    EXPECT_FALSE (writeNewPresetFile (taken, second));
    EXPECT_EQ (bytesOf (taken), before);
    EXPECT_EQ (othersBeside (taken), juce::StringArray());
}
