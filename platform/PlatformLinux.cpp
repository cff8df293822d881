#include "platform/Platform.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <new>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// What lies beside the bytes of allocatePages() is poisoned for AddressSanitizer, as its own heap's redzones are.
#if defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define HALVERN_ADDRESS_SANITIZER 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HALVERN_ADDRESS_SANITIZER)
    #include <sanitizer/asan_interface.h>
#else
    #define ASAN_POISON_MEMORY_REGION(address, size) ((void) (address), (void) (size))
    #define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void) (address), (void) (size))
#endif

namespace platform
{
namespace
{
juce::File xdgFolder (const char* variable, const char* belowHome)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});

    // The convention tells programs to ignore a relative path.
    if (path.startsWithChar ('/'))
        return juce::File (path);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (belowHome);
}

using Status = struct stat;

const char* pathOf (const juce::File& file)
{
    return file.getFullPathName().toRawUTF8();
}

std::optional<Status> statusOf (const juce::File& file, int flags = 0)
{
    Status status {};
    return fstatat (AT_FDCWD, pathOf (file), &status, flags) == 0 ? std::optional (status) : std::nullopt;
}

juce::int64 millisecondsOf (const timespec& time)
{
    // Unsigned, because a file can be given any time at all.
    return (juce::int64) ((juce::uint64) time.tv_sec * 1000 + (juce::uint64) time.tv_nsec / 1'000'000);
}

bool writeAll (int descriptor, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = write (descriptor, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        size -= (size_t) written;
    }

    return true;
}

/** Makes a rename in the folder survive a power cut, where the file system can. */
void flushFolder (const juce::File& folder)
{
    if (const auto descriptor = open (pathOf (folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC); descriptor >= 0)
    {
        fsync (descriptor);
        close (descriptor);
    }
}

//==============================================================================
/** One of the freedesktop Trash folders: the user's own, or the one at the top of another volume. */
struct Trash
{
    juce::File folder;
    juce::File volume; ///< what the recorded paths are relative to; empty for the user's own
};

bool makePrivateFolder (const juce::File& folder)
{
    mkdir (pathOf (folder), S_IRWXU);

    // On a shared volume someone else may have put a link or a folder of theirs there first.
    const auto status = statusOf (folder, AT_SYMLINK_NOFOLLOW);
    return status && S_ISDIR (status->st_mode) && status->st_uid == geteuid();
}

bool isOnDevice (const juce::File& file, dev_t device)
{
    const auto status = statusOf (file);
    return status && status->st_dev == device;
}

std::optional<Trash> findTrashFor (const juce::File& realFolder, dev_t device)
{
    const auto ownTrash = commonDocumentsFolder().getChildFile ("Trash");
    commonDocumentsFolder().createDirectory();
    mkdir (pathOf (ownTrash), S_IRWXU);

    if (isOnDevice (ownTrash, device))
        return Trash { ownTrash, {} };

    auto volume = realFolder;

    while (! volume.isRoot() && isOnDevice (volume.getParentDirectory(), device))
        volume = volume.getParentDirectory();

    const auto user = juce::String (geteuid());
    const auto shared = volume.getChildFile (".Trash");

    if (const auto status = statusOf (shared, AT_SYMLINK_NOFOLLOW);
        status && S_ISDIR (status->st_mode) && (status->st_mode & S_ISVTX) != 0)
        if (const auto folder = shared.getChildFile (user); makePrivateFolder (folder))
            return Trash { folder, volume };

    if (const auto folder = volume.getChildFile (".Trash-" + user); makePrivateFolder (folder))
        return Trash { folder, volume };

    return std::nullopt;
}

juce::String percentEncoded (const juce::String& path)
{
    constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/";
    juce::String result;

    for (const auto byte : std::string_view (path.toRawUTF8()))
    {
        if (plain.find (byte) != std::string_view::npos)
            result << byte;
        else
            result << juce::String::formatted ("%%%02X", (unsigned) (unsigned char) byte);
    }

    return result;
}

/** "Warm.Q394Preset", then "2.Warm.Q394Preset" and so on, cut to leave room for ".trashinfo". */
juce::String nameInTrash (const juce::String& name, int attempt)
{
    constexpr size_t longestName = NAME_MAX - std::string_view (".trashinfo").size();
    auto result = attempt == 1 ? name : juce::String (attempt) + "." + name;

    while (result.getNumBytesAsUTF8() > longestName)
        result = result.dropLastCharacters (1);

    return result;
}

bool moveIntoTrash (const juce::File& item, const Trash& trash)
{
    const auto files = trash.folder.getChildFile ("files");
    const auto infos = trash.folder.getChildFile ("info");
    mkdir (pathOf (files), S_IRWXU);
    mkdir (pathOf (infos), S_IRWXU);

    const auto origin = trash.volume == juce::File() ? item.getFullPathName() : item.getRelativePathFrom (trash.volume);
    const auto record = "[Trash Info]\nPath=" + percentEncoded (origin)
                        + "\nDeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";

    for (int attempt = 1;; ++attempt)
    {
        const auto name = nameInTrash (item.getFileName(), attempt);
        const auto place = childOf (files, name);
        const auto info = childOf (infos, name + ".trashinfo");

        if (statusOf (place, AT_SYMLINK_NOFOLLOW))
            continue;

        // Creating the record claims the name among all programs that use the Trash.
        if (! writeNewFile (info, record.toRawUTF8(), record.getNumBytesAsUTF8()))
        {
            if (statusOf (info, AT_SYMLINK_NOFOLLOW))
                continue;

            return false;
        }

        if (renameWithoutOverwriting (item, place))
            return true;

        unlink (pathOf (info));
        return false;
    }
}

//==============================================================================
/** Runs xdg-open as a grandchild: it may live as long as the program it starts, and the host never has to reap it. */
bool openWithDesktop (const juce::String& absolutePathOrUrl)
{
    std::string program = "xdg-open";
    std::string argument = absolutePathOrUrl.toStdString();
    char* const arguments[] = { program.data(), argument.data(), nullptr };

    // A viewer that inherited the host's descriptors would keep its sound card and files open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);

    const auto child = fork();

    if (child == 0)
    {
        setsid();
        _exit (posix_spawnp (nullptr, arguments[0], &actions, nullptr, arguments, environ) == 0 ? 0 : 1);
    }

    posix_spawn_file_actions_destroy (&actions);
    int status = 0;

    while (child > 0 && waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }

    return child > 0 && status == 0;
}
} // namespace

juce::File commonDocumentsFolder()
{
    return xdgFolder ("XDG_DATA_HOME", ".local/share");
}

juce::File userApplicationDataFolder()
{
    return xdgFolder ("XDG_CONFIG_HOME", ".config");
}

void redirectUserFolders (const juce::File& root)
{
    // Through the environment, a loaded plug-in bundle and child processes follow as well.
    setenv ("XDG_DATA_HOME", root.getChildFile ("documents").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", root.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
}

bool samePath (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    if (! a.getFullPathName().equalsIgnoreCase (b.getFullPathName()))
        return false;

    // Two hard links to one file are still two names.
    const auto first = statusOf (a, AT_SYMLINK_NOFOLLOW);
    const auto second = statusOf (b, AT_SYMLINK_NOFOLLOW);
    return first && second && first->st_dev == second->st_dev && first->st_ino == second->st_ino
           && (S_ISDIR (first->st_mode) || first->st_nlink == 1);
}

bool isRegularFile (const juce::File& file)
{
    const auto status = statusOf (file);
    return status && S_ISREG (status->st_mode);
}

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents)
{
    contents.reset();

    // Without O_NONBLOCK, opening a pipe would wait for a writer that never comes.
    const auto descriptor = open (pathOf (file), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    Status status {};
    auto isWhole = fstat (descriptor, &status) == 0 && S_ISREG (status.st_mode) && status.st_size <= maxBytes;

    // To the end of what was opened, not to the size at the path: another instance may replace the file meanwhile.
    for (char chunk[16384]; isWhole;)
    {
        const auto count = read (descriptor, chunk, sizeof (chunk));

        if (count < 0 && errno == EINTR)
            continue;

        if (count <= 0)
        {
            isWhole = count == 0;
            break;
        }

        if ((juce::int64) contents.getSize() + count > maxBytes)
            isWhole = false;
        else
            contents.append (chunk, (size_t) count);
    }

    close (descriptor);

    if (! isWhole)
        contents.reset();

    return isWhole;
}

bool isReadOnly (const juce::File& file)
{
    const auto status = statusOf (file);
    return status && (status->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

juce::int64 modificationTime (const juce::File& file)
{
    const auto status = statusOf (file);
    return status ? millisecondsOf (status->st_mtim) : 0;
}

std::vector<FolderEntry> listFolder (const juce::File& folder)
{
    std::vector<FolderEntry> entries;
    auto* const listing = opendir (pathOf (folder));

    if (listing == nullptr)
        return entries;

    while (const auto* found = readdir (listing))
    {
        if (const std::string_view name (found->d_name); name == "." || name == ".." || ! isSoundUtf8 (found->d_name))
            continue;

        auto& entry = entries.emplace_back();
        entry.name = juce::CharPointer_UTF8 (found->d_name);
        entry.isHidden = found->d_name[0] == '.';

        if (Status status {}; fstatat (dirfd (listing), found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        {
            entry.modTime = millisecondsOf (status.st_mtim);
            entry.isFolder = S_ISDIR (status.st_mode);
            entry.isLink = S_ISLNK (status.st_mode);
        }
    }

    closedir (listing);
    return entries;
}

bool writeNewFile (const juce::File& file, const void* data, size_t size)
{
    const auto descriptor = open (pathOf (file), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE);

    if (descriptor < 0)
        return false;

    const auto flushed = writeAll (descriptor, static_cast<const char*> (data), size) && fsync (descriptor) == 0;

    if (close (descriptor) == 0 && flushed)
        return true;

    unlink (pathOf (file));
    return false;
}

bool replaceFile (const juce::File& source, const juce::File& target)
{
    if (rename (pathOf (source), pathOf (target)) != 0)
        return false;

    flushFolder (target.getParentDirectory());
    return true;
}

bool renameWithoutOverwriting (const juce::File& from, const juce::File& to)
{
    // Network and FUSE file systems may not know the flag. Looking first is all that can be done on them.
    const auto renamed = renameat2 (AT_FDCWD, pathOf (from), AT_FDCWD, pathOf (to), RENAME_NOREPLACE) == 0
                         || ((errno == EINVAL || errno == ENOSYS) && ! statusOf (to, AT_SYMLINK_NOFOLLOW)
                             && rename (pathOf (from), pathOf (to)) == 0);

    // The new name is on the disk before this returns, as a replaced file's is.
    if (renamed)
        flushFolder (to.getParentDirectory());

    return renamed;
}

bool moveToTrash (const juce::File& item)
{
    // The bank may be a link to another volume, and each volume has a Trash of its own.
    char resolved[PATH_MAX];
    const auto status = statusOf (item.getParentDirectory());

    if (! status || realpath (pathOf (item.getParentDirectory()), resolved) == nullptr || ! isSoundUtf8 (resolved))
        return false;

    const juce::File realFolder { juce::String (juce::CharPointer_UTF8 (resolved)) };
    const auto trash = findTrashFor (realFolder, status->st_dev);
    return trash && moveIntoTrash (childOf (realFolder, item.getFileName()), *trash);
}

bool openDocument (const juce::File& item)
{
    return item.exists() && openWithDesktop (item.getFullPathName());
}

bool revealInFileManager (const juce::File& item)
{
    return openDocument (item.isDirectory() ? item : item.getParentDirectory());
}

bool openUrl (const juce::URL& url)
{
    return openWithDesktop (url.toString (true));
}

namespace
{
/** The C library's case tables for all of Unicode, whatever locale the host has set. */
locale_t unicodeLocale()
{
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, void (*) (locale_t)> unicode {
        newlocale (LC_CTYPE_MASK, "C.UTF-8", nullptr), freelocale
    };

    return unicode.get();
}
} // namespace

juce::juce_wchar toLowerCase (juce::juce_wchar character)
{
    const auto locale = unicodeLocale();
    return (juce::juce_wchar) (locale != nullptr ? towlower_l ((wint_t) character, locale)
                                                 : towlower ((wint_t) character));
}

juce::juce_wchar toUpperCase (juce::juce_wchar character)
{
    const auto locale = unicodeLocale();
    return (juce::juce_wchar) (locale != nullptr ? towupper_l ((wint_t) character, locale)
                                                 : towupper ((wint_t) character));
}
namespace
{
size_t pagesFor (size_t size)
{
    static const auto page = static_cast<size_t> (sysconf (_SC_PAGESIZE));
    return (size + pageSlack + page - 1) / page * page;
}
} // namespace

void* allocatePages (size_t size)
{
    const auto mapped = pagesFor (size);

    // Anonymous pages come cleared.
    auto* bytes = mmap (nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (bytes == MAP_FAILED)
        throw std::bad_alloc();

    ASAN_POISON_MEMORY_REGION (static_cast<char*> (bytes) + size, mapped - size);
    return bytes;
}

void freePages (void* bytes, size_t size)
{
    if (bytes == nullptr)
        return;

    const auto mapped = pagesFor (size);
    ASAN_UNPOISON_MEMORY_REGION (bytes, mapped);
    munmap (bytes, mapped);
}
} // namespace platform
