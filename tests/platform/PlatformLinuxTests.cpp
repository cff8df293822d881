/*
 * Tests the platform layer on Linux against real files: user folders, renaming and replacing,
 * reading, listing, the Trash, opening documents, and memory pages. The tests work in a scratch
 * folder and change environment variables only for as long as a ScopedVariable lives. What could
 * block or would change the whole process, such as reading a pipe or mounting a volume, runs in a
 * child process whose exit code carries the result. The disk log shows the order in which files
 * reach the disk.
 */
#include "platform/Platform.h"

#include "tests/common/Testing.h"
#include "tests/platform/DiskLog.h"
#include "tests/platform/Files.h"
#include "tests/support/ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using test::contentsOf;
using test::makeFile;

/** Sets an environment variable for the length of a test. */
class ScopedVariable
{
public:
    // Keeps the name's pointer, so the name has to outlive the object; the literals used here do.
    // The value is only needed during the call, because setenv() copies it. A null value removes
    // the variable.
    ScopedVariable (const char* variableName, const char* value) : name (variableName)
    {
        if (const auto* old = std::getenv (name))
            previous = old;

        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

    ~ScopedVariable()
    {
        // A variable that was not set is removed again and not left empty, since programs can tell
        // the two apart.
        if (previous)
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

/** Puts an xdg-open in front of the real one that writes what it was given, one argument a line, to `record`. */
juce::File fakeDesktopOpener (const juce::File& record)
{
    const auto bin = test::scratchFolder().getChildFile ("bin");
    const auto script = bin.getChildFile ("xdg-open");
    // The script writes the number of its arguments first, then the arguments. It writes to a
    // ".part" file and moves that into place, so whoever waits for the record never finds it half
    // written.
    makeFile (script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".part\"\nmv \""
                          + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n");
    // Without the execute bit the search along PATH would pass over the script and go on to a real
    // xdg-open.
    chmod (script.getFullPathName().toRawUTF8(), 0755);
    return bin;
}

juce::StringArray waitForRecord (const juce::File& record)
{
    // The opener runs as a process of its own, so its record may appear some time after the call
    // that started it has returned.
    test::pumpUntil ([&] { return record.existsAsFile(); }, 10'000);
    auto lines = juce::StringArray::fromLines (record.loadFileAsString());
    // Drops the empty line that the final line break leaves, which would spoil the comparison with
    // the expected arguments.
    lines.removeEmptyStrings (false);
    // Removed so that the next wait sees the next record and not this one again.
    record.deleteFile();
    return lines;
}

juce::String decodePercent (const juce::String& text)
{
    return juce::URL::removeEscapeChars (text);
}
} // namespace

TEST (PlatformLinux, UserFoldersFollowTheDesktopConvention)
{
    const auto home = test::scratchFolder().getChildFile ("home");
    const ScopedVariable homeVariable ("HOME", home.getFullPathName().toRawUTF8());

    {
        // One variable is missing and the other holds a relative path. Both cases must fall back
        // to the folder under HOME.
        const ScopedVariable data ("XDG_DATA_HOME", nullptr);
        const ScopedVariable config ("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ (platform::commonDocumentsFolder(), home.getChildFile (".local/share"));
        EXPECT_EQ (platform::userApplicationDataFolder(), home.getChildFile (".config"));
    }

    platform::redirectUserFolders (test::scratchFolder().getChildFile ("elsewhere"));
    EXPECT_EQ (platform::commonDocumentsFolder(), test::scratchFolder().getChildFile ("elsewhere/documents"));
    EXPECT_EQ (platform::userApplicationDataFolder(), test::scratchFolder().getChildFile ("elsewhere/appdata"));
    // The child compares for itself and reports through its exit code: 0 when the redirected
    // folder holds there too.
    EXPECT_EQ (test::runInChild (
                   [&] {
                       return platform::commonDocumentsFolder()
                                      == test::scratchFolder().getChildFile ("elsewhere/documents")
                                  ? 0
                                  : 1;
                   }),
               0)
        << "child processes follow";
}

TEST (PlatformLinux, RenamingNeverReplacesAnything)
{
    const auto folder = test::scratchFolder();
    // The two names differ only in case and are two files here, so the rename has to be refused
    // and both contents must survive.
    const auto from = makeFile (folder.getChildFile ("Warm"), "warm");
    const auto to = makeFile (folder.getChildFile ("warm"), "other");

    EXPECT_FALSE (platform::renameWithoutOverwriting (from, to));
    EXPECT_EQ (contentsOf (from), "warm");
    EXPECT_EQ (contentsOf (to), "other");

    const auto dangling = folder.getChildFile ("dangling");
    // The link points to nothing, so a check that follows links would take the name for free, and
    // the rename would then destroy the link.
    ASSERT_TRUE (folder.getChildFile ("nowhere").createSymbolicLink (dangling, false));
    EXPECT_FALSE (platform::renameWithoutOverwriting (from, dangling)) << "a link is something";

    const auto moved = folder.getChildFile ("Sub/Moved");
    ASSERT_TRUE (moved.getParentDirectory().createDirectory());
    EXPECT_TRUE (platform::renameWithoutOverwriting (from, moved));
    EXPECT_FALSE (from.exists());
    EXPECT_EQ (contentsOf (moved), "warm");

    // Changing only the case of a folder's name is an ordinary rename, because nothing called
    // "SUB" exists yet.
    EXPECT_TRUE (platform::renameWithoutOverwriting (folder.getChildFile ("Sub"), folder.getChildFile ("SUB")));
    EXPECT_EQ (contentsOf (folder.getChildFile ("SUB/Moved")), "warm");
    EXPECT_FALSE (platform::renameWithoutOverwriting (folder.getChildFile ("gone"), folder.getChildFile ("new")));
}

TEST (PlatformLinux, NewFilesAndReplacements)
{
    const auto folder = test::scratchFolder();
    const auto file = folder.getChildFile ("new.bin");
    // The length is given because the text has a zero in the middle: without it the string would
    // end after "a". A size of 3 on the disk then shows that the bytes are written by count.
    const std::string bytes ("a\0b", 3);

    ASSERT_TRUE (platform::writeNewFile (file, bytes.data(), bytes.size()));
    EXPECT_EQ (file.getSize(), 3);
    EXPECT_FALSE (platform::writeNewFile (file, "zz", 2)) << "it must not exist yet";
    EXPECT_EQ (file.getSize(), 3);
    // The missing parent folder is not created on the way; the call fails.
    EXPECT_FALSE (platform::writeNewFile (folder.getChildFile ("missing/x"), "zz", 2));

    const auto source = makeFile (folder.getChildFile ("source"), "new contents");
    ASSERT_TRUE (platform::replaceFile (source, file));
    EXPECT_FALSE (source.exists());
    EXPECT_EQ (contentsOf (file), "new contents");
    // The first replacement used up the source. A second one has nothing to move and must leave
    // the target as it is.
    EXPECT_FALSE (platform::replaceFile (source, file));
    EXPECT_EQ (contentsOf (file), "new contents");
}

TEST (PlatformLinux, AFileIsOnTheDiskBeforeItTakesTheTargetsPlace)
{
    const auto folder = test::scratchFolder().getChildFile ("flushed");
    const auto target = makeFile (folder.getChildFile ("Warm.Q394Preset"), "old");
    const auto temporary = folder.getChildFile ("Warm_temp1f.Q394Preset");

    diskLog::start();
    // The log is opened only around these two calls, so the files prepared above do not appear in
    // it. If writing fails, the target is not touched.
    const auto written = platform::writeNewFile (temporary, "new", 3) && platform::replaceFile (temporary, target);
    diskLog::stop();

    ASSERT_TRUE (written);
    // Exactly three entries are required before any is read, as reading one by its index checks
    // nothing.
    ASSERT_EQ (diskLog::size(), 3);
    EXPECT_EQ (diskLog::kindAt (0), 's');
    EXPECT_EQ (juce::String (diskLog::pathAt (0)), temporary.getFullPathName()) << "the new file's contents first";
    EXPECT_EQ (diskLog::kindAt (1), 'r');
    EXPECT_EQ (juce::String (diskLog::pathAt (1)), target.getFullPathName()) << "then the replace";
    EXPECT_EQ (diskLog::kindAt (2), 's');
    EXPECT_EQ (juce::String (diskLog::pathAt (2)), folder.getFullPathName()) << "then the folder that records it";
    EXPECT_EQ (contentsOf (target), "new");
}

TEST (PlatformLinux, WhatAFileIs)
{
    const auto folder = test::scratchFolder();
    const auto file = makeFile (folder.getChildFile ("file"), "12345");
    const auto pipe = folder.getChildFile ("pipe");
    // Opening a pipe to read normally waits until someone opens it to write, so the layer has to
    // recognise it without getting stuck.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0666), 0);
    const auto link = folder.getChildFile ("link");
    ASSERT_TRUE (file.createSymbolicLink (link, false));

    EXPECT_TRUE (platform::isRegularFile (file));
    EXPECT_TRUE (platform::isRegularFile (link)) << "links are followed";
    EXPECT_FALSE (platform::isRegularFile (pipe));
    EXPECT_FALSE (platform::isRegularFile (folder));
    EXPECT_FALSE (platform::isRegularFile (juce::File ("/dev/null")));
    EXPECT_FALSE (platform::isRegularFile (folder.getChildFile ("missing")));

    // The block starts with old contents, to show that a read replaces them and that a refused
    // read leaves the block empty instead of stale.
    juce::MemoryBlock contents ("stale", 5);
    EXPECT_TRUE (platform::readRegularFile (file, 5, contents));
    EXPECT_EQ (contents.toString(), "12345");
    // The limit is the largest size accepted: five bytes pass with a limit of 5 and are refused
    // with 4, not cut short.
    EXPECT_FALSE (platform::readRegularFile (file, 4, contents));
    EXPECT_EQ (contents.getSize(), 0u);
    EXPECT_TRUE (platform::readRegularFile (link, 5, contents));
    EXPECT_FALSE (platform::readRegularFile (folder, 5, contents));
    // This device has no end, so it has to be refused for what it is and not for the amount read.
    EXPECT_FALSE (platform::readRegularFile (juce::File ("/dev/zero"), 5, contents));

    // A pipe is refused at once, even with nobody at its other end.
    EXPECT_EQ (test::runInChild (
                   [&]
                   {
                       // If the read did block, the alarm would end the child after ten seconds.
                       // The test would then fail and not hang.
                       alarm (10);
                       juce::MemoryBlock none;
                       return platform::readRegularFile (pipe, 5, none) ? 1 : 0;
                   }),
               0);

    EXPECT_FALSE (platform::isReadOnly (file));
    ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
    // The permission bits decide this. Asking whether the file can be opened for writing would
    // give another answer when the tests run as root.
    EXPECT_TRUE (platform::isReadOnly (file)) << "whatever root may do";
    EXPECT_FALSE (platform::isReadOnly (folder.getChildFile ("missing")));
}

TEST (PlatformLinux, TimesAreInMilliseconds)
{
    const auto file = makeFile (test::scratchFolder().getChildFile ("timed"));
    // The first entry is the access time and the second the modification time. The fraction of
    // 987.654321 ms tells cutting from rounding: the result must end in 987, not 988.
    const timespec times[2] = { { 1'700'000'000, 987'654'321 }, { 1'700'000'000, 987'654'321 } };
    ASSERT_EQ (utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);

    EXPECT_EQ (platform::modificationTime (file), 1'700'000'000'987);
    // Zero stands for a file that is not there, so the caller needs no separate check.
    EXPECT_EQ (platform::modificationTime (test::scratchFolder().getChildFile ("missing")), 0);
}

TEST (PlatformLinux, FoldersAreListedWithWhatTheScanNeeds)
{
    const auto folder = test::scratchFolder().getChildFile ("listed");
    makeFile (folder.getChildFile ("plain"));
    makeFile (folder.getChildFile (".dot"));
    makeFile (folder.getChildFile (juce::String::fromUTF8 ("\xc3\x86ther")));
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("sub").createSymbolicLink (folder.getChildFile ("link"), false));

    std::map<juce::String, platform::FolderEntry> byName;

    for (const auto& entry : platform::listFolder (folder))
        byName[entry.name] = entry;

    // Five entries: the plain file, the hidden one, the one with a letter outside ASCII, the
    // folder and the link. The folder itself and its parent are not among them.
    ASSERT_EQ (byName.size(), 5u);
    EXPECT_TRUE (byName.at ("sub").isFolder);
    EXPECT_FALSE (byName.at ("sub").isLink);
    EXPECT_TRUE (byName.at ("link").isLink);
    EXPECT_FALSE (byName.at ("link").isFolder) << "a link to a folder is not walked into";
    EXPECT_TRUE (byName.at (".dot").isHidden);
    EXPECT_FALSE (byName.at ("plain").isHidden);
    EXPECT_EQ (byName.at ("plain").modTime, platform::modificationTime (folder.getChildFile ("plain")));
    EXPECT_EQ (byName.count (juce::String::fromUTF8 ("\xc3\x86ther")), 1u);

    // Names that the disk holds and no string can: an over-long "5", a stray continuation byte, Latin-1, half a
    // character. The framework's strings overran their buffers on the first two.
    std::vector<std::string> unheld;

    for (const char* name :
         { "Warm\xc0\xb5.Q394Preset", "Soft\x80 and late.Q394Preset", "Caf\xe9.Q394Preset", "Cut\xe2\x82" })
    {
        const auto& path = unheld.emplace_back (folder.getFullPathName().toStdString() + "/" + name);
        // Created through open() with the raw bytes, because a juce::File could not carry such a
        // name.
        const auto descriptor = open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE (descriptor, 0) << name;
        close (descriptor);
    }

    const auto withThem = platform::listFolder (folder);

    // The framework's own listing, which cleans the scratch folder, overruns on them as well.
    for (const auto& path : unheld)
        unlink (path.c_str());

    EXPECT_EQ (withThem.size(), 5u) << "only the names that can be held are listed";

    for (const auto& entry : withThem)
        EXPECT_TRUE (byName.contains (entry.name)) << entry.name;

    // A missing folder and a path that is a file both give an empty list, not an error.
    EXPECT_TRUE (platform::listFolder (folder.getChildFile ("missing")).empty());
    EXPECT_TRUE (platform::listFolder (folder.getChildFile ("plain")).empty());
}

TEST (PlatformLinux, SamePathFollowsTheDisk)
{
    const auto folder = test::scratchFolder();
    const auto upper = makeFile (folder.getChildFile ("Warm"));
    EXPECT_TRUE (platform::samePath (upper, folder.getChildFile ("Warm")));
    // On this disk case matters, so the lower-case name is a path of its own, and here it leads to
    // nothing.
    EXPECT_FALSE (platform::samePath (upper, folder.getChildFile ("warm"))) << "nothing is there";

    const auto lower = makeFile (folder.getChildFile ("warm"));
    EXPECT_FALSE (platform::samePath (upper, lower)) << "two files";

    ASSERT_TRUE (lower.deleteFile());
    // A hard link gives both names the same file number. Comparing file numbers alone would call
    // them one path, and then a rename from one to the other would look like a mere change of
    // case. The earlier file is deleted first because link() refuses an existing name.
    ASSERT_EQ (link (upper.getFullPathName().toRawUTF8(), lower.getFullPathName().toRawUTF8()), 0);
    EXPECT_FALSE (platform::samePath (upper, lower)) << "two names of one file are still two names";
    EXPECT_FALSE (platform::samePath (upper, folder.getChildFile ("Cold")));
}

TEST (PlatformLinux, CaseForEveryAlphabet)
{
    for (const auto& [upper, lower] : std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>> {
             { 'A', 'a' }, { 0xc4, 0xe4 }, { 0x3a3, 0x3c3 }, { 0x416, 0x436 }, { 0x130, 'i' } })
        EXPECT_EQ (platform::toLowerCase (upper), lower) << (int) upper;

    EXPECT_EQ (platform::toUpperCase (0xe9), 0xc9u);
    EXPECT_EQ (platform::toUpperCase (0x3c3), 0x3a3u);
    // Characters without case come back unchanged, including one above 0xffff, which would be
    // damaged if it passed through 16 bits.
    EXPECT_EQ (platform::toLowerCase ('1'), (juce::juce_wchar) '1');
    EXPECT_EQ (platform::toLowerCase (0x1f39b), 0x1f39bu);
}

TEST (PlatformLinux, TheTrashRecordsWhereEachItemCameFrom)
{
    const auto trash = platform::commonDocumentsFolder().getChildFile ("Trash");
    // The folder's name holds spaces, a percent sign and a shell command. It tests the escaping in
    // the record and also whether the name ever passes through a shell.
    const auto folder = test::scratchFolder().getChildFile ("bank/x$(touch y) 100%");
    const auto first = makeFile (folder.getChildFile (juce::String::fromUTF8 ("Warm \xc3\x86.Q394Preset")), "first");

    // The record holds whole seconds, so an item trashed at 5.9 seconds is noted as 5, before it
    // happened. Two seconds of margin on either side absorb that.
    const auto before = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (2);
    ASSERT_TRUE (platform::moveToTrash (first));
    EXPECT_FALSE (first.exists());

    const auto inTrash = trash.getChildFile ("files").getChildFile (first.getFileName());
    EXPECT_EQ (contentsOf (inTrash), "first");

    const auto info = juce::StringArray::fromLines (
        trash.getChildFile ("info").getChildFile (first.getFileName() + ".trashinfo").loadFileAsString());
    ASSERT_GE (info.size(), 3);
    EXPECT_EQ (info[0], "[Trash Info]");
    ASSERT_TRUE (info[1].startsWith ("Path="));
    EXPECT_FALSE (info[1].containsAnyOf (" $()")) << "escaped: " << info[1];
    // Decoding must return the exact path, so the percent sign in the name has to be escaped as
    // well, or "100%" would not survive.
    EXPECT_EQ (decodePercent (info[1].fromFirstOccurrenceOf ("Path=", false, false)), first.getFullPathName());
    ASSERT_TRUE (info[2].startsWith ("DeletionDate="));

    const auto date = info[2].fromFirstOccurrenceOf ("=", false, false);
    ASSERT_EQ (date.length(), 19) << date;
    // The date has fixed positions: four digits for the year, then two for each further part, with
    // one separator between them. juce::Time counts months from 0, so "03" has to become 2.
    const auto deleted = juce::Time (date.substring (0, 4).getIntValue(), date.substring (5, 7).getIntValue() - 1,
                                     date.substring (8, 10).getIntValue(), date.substring (11, 13).getIntValue(),
                                     date.substring (14, 16).getIntValue(), date.substring (17, 19).getIntValue());
    EXPECT_GE (deleted, before);
    EXPECT_LE (deleted, juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2));

    // A second item of the same name does not take the first one's place.
    const auto second = makeFile (first, "second");
    ASSERT_TRUE (platform::moveToTrash (second));
    EXPECT_EQ (contentsOf (inTrash), "first");
    EXPECT_EQ (trash.getChildFile ("files").getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_EQ (trash.getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 2);

    // The folder goes as one item under its own name, with its contents inside.
    ASSERT_TRUE (platform::moveToTrash (folder));
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (trash.getChildFile ("files").getChildFile (folder.getFileName()).isDirectory());
    // A file named "y" would mean that a shell had run the command in the folder's name. It would
    // appear in the working directory or the scratch folder.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("y").exists());
    EXPECT_FALSE (test::scratchFolder().getChildFile ("y").exists());

    EXPECT_FALSE (platform::moveToTrash (folder)) << "nothing is left to trash";
}

TEST (PlatformLinux, ATrashOnAnotherVolumeIsAtItsTop)
{
    // A volume of its own, seen only by a child process, so that no other program's Trash is touched.
    const auto volume = test::scratchFolder().getChildFile ("volume");
    ASSERT_TRUE (volume.createDirectory());
    // Kept apart from 0 for success and 1 to 4 for the step that failed, so that a machine without
    // the rights to mount is told from a failing test.
    constexpr int cannotMount = 77;

    const auto result = test::runInChild (
        [&]
        {
            // The child first gets its own view of the mounts, and making that view private keeps
            // the new volume from spreading back to the rest of the system. The order matters:
            // mounting before this would be seen outside. The volume disappears with the child.
            if (unshare (CLONE_NEWNS) != 0 || mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount ("halvern", volume.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=4m") != 0)
                return cannotMount;

            const auto item = makeFile (volume.getChildFile ("Pads/Warm.Q394Preset"), "warm");
            // On a volume other than the user's own, the Trash is a folder at the top with the
            // user's number in its name.
            const auto shared = volume.getChildFile (".Trash-" + juce::String (geteuid()));

            if (! platform::moveToTrash (item) || item.exists())
                return 1;

            if (shared.getChildFile ("files/Warm.Q394Preset").loadFileAsString() != "warm")
                return 2;

            struct stat status
            {
            };
            // Only the owner may enter: other users can reach the top of the volume, but not what
            // this one has thrown away.
            if (stat (shared.getFullPathName().toRawUTF8(), &status) != 0 || (status.st_mode & 0777) != 0700)
                return 3;

            // Relative to the top of the volume, so that it still names the file when mounted elsewhere.
            const auto info = shared.getChildFile ("info/Warm.Q394Preset.trashinfo").loadFileAsString();
            // The line breaks on both sides make this match the whole line, so an absolute path
            // that merely ends the same way would fail.
            return info.contains ("\nPath=Pads/Warm.Q394Preset\n") ? 0 : 4;
        });

    if (result == cannotMount)
        GTEST_SKIP() << "no private volume can be mounted here";

    EXPECT_EQ (result, 0);
}

TEST (PlatformLinux, DocumentsAndPagesOpenWithThePathAsOneArgument)
{
    const auto record = test::scratchFolder().getChildFile ("opened");
    const auto bin = fakeDesktopOpener (record);
    // The fake comes first and hides a real xdg-open. The rest of the old PATH stays, because the
    // script itself needs mv.
    const ScopedVariable path ("PATH", (bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH"))).toRawUTF8());

    // The names hold command substitutions, quotes, spaces and separators, which a shell would act
    // on and an argument list passes through untouched.
    const auto folder = test::scratchFolder().getChildFile ("x$(touch y)`touch z`");
    const auto file = makeFile (folder.getChildFile ("a \"b\" 'c' $HOME;ls &.pdf"));

    ASSERT_TRUE (platform::openDocument (file));
    // The "1" is the script's count of its arguments. It shows that the path arrived whole and was
    // not split at its spaces.
    EXPECT_EQ (waitForRecord (record), juce::StringArray ("1", file.getFullPathName()));

    ASSERT_TRUE (platform::revealInFileManager (file));
    // For a file the folder around it is opened; for a folder, as below, the folder itself and not
    // its parent.
    EXPECT_EQ (waitForRecord (record), juce::StringArray ("1", folder.getFullPathName()));

    ASSERT_TRUE (platform::revealInFileManager (folder));
    EXPECT_EQ (waitForRecord (record), juce::StringArray ("1", folder.getFullPathName()));

    const juce::URL page ("https://vantrel.example/guide?a=1&b=$(touch y)");
    ASSERT_TRUE (platform::openUrl (page));
    EXPECT_EQ (waitForRecord (record), juce::StringArray ("1", page.toString (true)));

    // Refused before anything is started, so there is no record to wait for.
    EXPECT_FALSE (platform::openDocument (folder.getChildFile ("missing.pdf")));

    for (const auto* name : { "y", "z" })
    {
        // Had any of the calls above gone through a shell, "y" or "z" would now lie in the working
        // directory or beside the folder.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists());
        EXPECT_FALSE (folder.getParentDirectory().getChildFile (name).exists());
    }
}

// A picture's pages come cleared, for every size up to and across a page's end; under AddressSanitizer a read or a
// write one byte past the end is reported, as it would be at the end of a heap block.
TEST (PlatformLinux, PagesComeClearedAndTheirEndIsWatched)
{
    const auto page = (size_t) sysconf (_SC_PAGESIZE);

    // The sizes run from a single byte to more than three pages. With pages of 4096 bytes the last
    // is 12293, which ends just inside a fourth page.
    for (const auto size : { size_t (1), size_t (1004), page - platform::pageSlack, page, 3 * page + 5 })
    {
        auto* bytes = static_cast<unsigned char*> (platform::allocatePages (size));
        ASSERT_NE (bytes, nullptr);
        EXPECT_EQ (std::count (bytes, bytes + size, 0), (std::ptrdiff_t) size) << size << " bytes";
        // Writing the last byte shows that the block can be used to its full size, not only read.
        // It is then released with the size it was allocated with.
        bytes[size - 1] = 1;
        platform::freePages (bytes, size);
    }

#if defined(__SANITIZE_ADDRESS__)
    const auto pastTheEnd = [] (bool write)
    {
        // A picture's rows end on a multiple of four bytes.
        auto* bytes = static_cast<volatile unsigned char*> (platform::allocatePages (1004));

        if (write)
            bytes[1004] = 1;
        else
            std::printf ("%d", bytes[1004]);
    };

    // The access runs in a child process that is expected to die with the sanitizer's message, so
    // the test program itself lives on. Writing and reading are checked separately.
    EXPECT_DEATH (pastTheEnd (true), "AddressSanitizer");
    EXPECT_DEATH (pastTheEnd (false), "AddressSanitizer");
#endif
}
