/*
 * Carries out the platform functions with Win32 calls and, for the Trash, documents and web pages,
 * with JUCE's own. For the Win32 calls, pathOf turns a juce::File into a wide string; file facts
 * come from attributesOf, whose empty result the callers turn into false or 0. The redirection set
 * by redirectUserFolders lives in the process environment and is looked up again whenever one of
 * the two user folders is asked for.
 */
#include "platform/Platform.h"

#include <cstdio>
#include <new>
#include <optional>

#ifndef NOMINMAX
    #define NOMINMAX
#endif
#include <windows.h>

#include <shlobj.h>

namespace platform
{
namespace
{
/** Set by redirectUserFolders. It is in the environment so that a loaded plug-in and child processes follow. */
constexpr auto redirectVariable = L"HALVERN_USER_FOLDERS";

juce::File userFolder (int identifier, const char* nameWhenRedirected)
{
    wchar_t path[MAX_PATH] {};

    // The call returns 0 for an unset or empty variable, and the needed buffer size when the value
    // does not fit; in both cases the system's folder is used instead.
    if (const auto length = GetEnvironmentVariableW (redirectVariable, path, MAX_PATH); length > 0 && length < MAX_PATH)
        return juce::File (juce::String (path)).getChildFile (nameWhenRedirected);

    return SHGetSpecialFolderPathW (nullptr, path, identifier, FALSE) ? juce::File (juce::String (path)) : juce::File();
}

/** A copy, because juce::String makes its wide form inside a buffer that other threads may share. */
std::wstring pathOf (const juce::File& file)
{
    return juce::String (file.getFullPathName().getCharPointer()).toWideCharPointer();
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> attributesOf (const juce::File& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data {};
    return GetFileAttributesExW (pathOf (file).c_str(), GetFileExInfoStandard, &data) ? std::optional (data)
                                                                                      : std::nullopt;
}

juce::int64 millisecondsOf (const FILETIME& time)
{
    constexpr juce::int64 ticksUntil1970 = 116'444'736'000'000'000;
    constexpr juce::int64 ticksPerMillisecond = 10'000;

    const auto ticks = (juce::uint64) time.dwHighDateTime << 32 | time.dwLowDateTime;
    // The subtraction is unsigned and wraps for a time before 1970; the cast then makes it
    // negative. So 10'000 ticks before 1970 become -1, and 10'000 ticks after it become 1.
    return (juce::int64) (ticks - ticksUntil1970) / ticksPerMillisecond;
}
} // namespace

juce::File commonDocumentsFolder()
{
    const auto folder = userFolder (CSIDL_COMMON_DOCUMENTS, "documents");
    return folder != juce::File() ? folder : userApplicationDataFolder();
}

juce::File userApplicationDataFolder()
{
    return userFolder (CSIDL_APPDATA, "appdata");
}

void redirectUserFolders (const juce::File& root)
{
    SetEnvironmentVariableW (redirectVariable, pathOf (root).c_str());
}

bool samePath (const juce::File& a, const juce::File& b)
{
    return CompareStringOrdinal (pathOf (a).c_str(), -1, pathOf (b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool isRegularFile (const juce::File& file)
{
    const auto data = attributesOf (file);
    return data && (data->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents)
{
    contents.reset();

    // A folder cannot be opened this way; a pipe, a console or another device can, and is told apart by its type.
    auto* const handle =
        CreateFileW (pathOf (file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    LARGE_INTEGER size {};
    // The size check avoids reading a file that is too large from the start. The loop counts
    // again, because the sharing flags let others write to the file meanwhile.
    auto isWhole = GetFileType (handle) == FILE_TYPE_DISK && GetFileSizeEx (handle, &size) && size.QuadPart <= maxBytes;

    for (char chunk[16384]; isWhole;)
    {
        DWORD count = 0;

        if (! ReadFile (handle, chunk, (DWORD) sizeof (chunk), &count, nullptr))
        {
            isWhole = false;
            break;
        }

        // At the end of a file ReadFile succeeds with a count of 0, so this is the one exit that
        // leaves isWhole true.
        if (count == 0)
            break;

        if ((juce::int64) contents.getSize() + (juce::int64) count > maxBytes)
            isWhole = false;
        else
            contents.append (chunk, (size_t) count);
    }

    CloseHandle (handle);

    if (! isWhole)
        contents.reset();

    return isWhole;
}

bool isReadOnly (const juce::File& file)
{
    const auto data = attributesOf (file);
    return data && (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

juce::int64 modificationTime (const juce::File& file)
{
    const auto data = attributesOf (file);
    return data ? millisecondsOf (data->ftLastWriteTime) : 0;
}

std::vector<FolderEntry> listFolder (const juce::File& folder)
{
    std::vector<FolderEntry> entries;

    // childOf would add a separator to the empty path, and the search would then look in a root
    // folder.
    if (folder == juce::File())
        return entries;

    WIN32_FIND_DATAW found {};
    auto* const listing = FindFirstFileW (pathOf (childOf (folder, "*")).c_str(), &found);

    if (listing == INVALID_HANDLE_VALUE)
        return entries;

    do
    {
        if (const std::wstring_view name (found.cFileName); name != L"." && name != L"..")
            entries.push_back ({ .name = found.cFileName,
                                 .modTime = millisecondsOf (found.ftLastWriteTime),
                                 .isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                 .isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
                                 .isHidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0 });
    } while (FindNextFileW (listing, &found));

    FindClose (listing);
    return entries;
}

bool writeNewFile (const juce::File& file, const void* data, size_t size)
{
    const auto path = pathOf (file);
    auto* const handle =
        CreateFileW (path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

    // CREATE_NEW fails when the name is taken. Returning here keeps the existing file away from
    // the deletion below.
    if (handle == INVALID_HANDLE_VALUE)
        return false;

    DWORD written = 0;
    // WriteFile takes a 32-bit count. The cast cuts a larger size, for example 4 GiB + 5 bytes to
    // 5; written == size is then false, and the call fails instead of leaving a shortened file.
    const auto flushed =
        WriteFile (handle, data, (DWORD) size, &written, nullptr) && written == size && FlushFileBuffers (handle);

    // The handle is closed whatever flushed says, and before the deletion, which its exclusive
    // sharing mode would block.
    if (CloseHandle (handle) && flushed)
        return true;

    DeleteFileW (path.c_str());
    return false;
}

bool replaceFile (const juce::File& source, const juce::File& target)
{
    // A scan thread or a virus scanner that has either file open blocks the move for a moment.
    constexpr int attempts = 20;
    constexpr DWORD pauseMs = 10;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (MoveFileExW (pathOf (source).c_str(), pathOf (target).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;

        if (const auto error = GetLastError(); error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            break;

        // At worst the pauses hold the calling thread for about 20 * 10 = 200 ms.
        Sleep (pauseMs);
    }

    return false;
}

bool renameWithoutOverwriting (const juce::File& from, const juce::File& to)
{
    const auto source = pathOf (from), target = pathOf (to);

    // Names that differ in more than case go straight to _wrename, which fails when the target
    // exists; "warm" to "Warm" takes the detour below.
    if (source == target || ! samePath (from, to))
        return _wrename (source.c_str(), target.c_str()) == 0;

    // Only the letter case changes. Some file systems take such a rename as done and change nothing, so it goes
    // through a name of its own beside it.
    const auto step = pathOf (childOf (from.getParentDirectory(), "~rename-" + juce::Uuid().toString()));

    if (_wrename (source.c_str(), step.c_str()) != 0)
        return false;

    if (_wrename (step.c_str(), target.c_str()) == 0)
        return true;

    // Tries to give the item its old name back, so that it does not stay under the temporary one.
    _wrename (step.c_str(), source.c_str());
    return false;
}

bool moveToTrash (const juce::File& item)
{
    // A missing item gives false, and the second look confirms that the item has left its place.
    return item.exists() && item.moveToTrash() && ! item.exists();
}

bool openDocument (const juce::File& item)
{
    return item.startAsProcess();
}

bool revealInFileManager (const juce::File& item)
{
    item.revealToUser();
    // Tells whether the item exists, not whether a window was opened.
    return item.exists();
}

bool openUrl (const juce::URL& url)
{
    return url.launchInDefaultBrowser();
}

namespace
{
juce::juce_wchar convertCase (juce::juce_wchar character, DWORD (WINAPI* convert) (LPWSTR, DWORD))
{
    // A wchar_t holds one UTF-16 unit here, so a character above 0xFFFF, such as U+10400, does not
    // fit and comes back unchanged.
    if (character > WCHAR_MAX)
        return character;

    auto unit = (wchar_t) character;
    convert (&unit, 1);
    return unit;
}
} // namespace

juce::juce_wchar toLowerCase (juce::juce_wchar character)
{
    return convertCase (character, CharLowerBuffW);
}

juce::juce_wchar toUpperCase (juce::juce_wchar character)
{
    return convertCase (character, CharUpperBuffW);
}
namespace
{
size_t pagesFor (size_t size)
{
    static const auto page = []
    {
        SYSTEM_INFO system {};
        GetSystemInfo (&system);
        return static_cast<size_t> (system.dwPageSize);
    }();

    // Rounds up to whole pages with the slack included. With pages of 4096 bytes, a size of 4080
    // fits in one page, 4081 needs two, and 0 still gets one.
    return (size + pageSlack + page - 1) / page * page;
}
} // namespace

void* allocatePages (size_t size)
{
    // Committed pages come cleared.
    auto* bytes = VirtualAlloc (nullptr, pagesFor (size), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);

    if (bytes == nullptr)
        throw std::bad_alloc();

    return bytes;
}

void freePages (void* bytes, size_t)
{
    // MEM_RELEASE gives back the whole reservation and demands a size of 0, so the size parameter
    // is not needed.
    if (bytes != nullptr)
        VirtualFree (bytes, 0, MEM_RELEASE);
}

} // namespace platform
