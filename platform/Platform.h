#pragma once

#include <juce_core/juce_core.h>

#include <limits>
#include <string_view>
#include <vector>

/** What differs between Windows and Linux, and what the framework does not do safely on one of them.
    Everything here may be called from any thread, except redirectUserFolders. */
namespace platform
{
/** Whether the framework's strings can hold the C string `text`: UTF-8 with every character in its shortest form.
    They overrun their buffers on an over-long form or a stray byte, which the framework decodes to something shorter,
    and they read such a byte as ASCII, so it could spell a character that a check before them missed. */
inline bool isSoundUtf8 (const char* text)
{
    for (juce::CharPointer_UTF8 next (text); ! next.isEmpty();)
    {
        const auto* const start = next.getAddress();
        const auto character = next.getAndAdvance();

        char shortest[4] {};
        juce::CharPointer_UTF8 end (shortest);
        end.write (character);

        if (std::string_view (start, next.getAddress()) != std::string_view (shortest, end.getAddress()))
            return false;
    }

    return juce::CharPointer_UTF8::isValidString (text, std::numeric_limits<int>::max());
}

/** Where the preset bank and the user guides live. */
juce::File commonDocumentsFolder();

/** Where the settings and the MIDI mappings live. */
juce::File userApplicationDataFolder();

/** Points both folders (and the Linux Trash) below `root`, so that a test never touches the user's own files.
    Child processes and a loaded plug-in bundle follow. */
void redirectUserFolders (const juce::File& root);

//==============================================================================
/** Whether two paths name one place. Letter case is ignored on Windows; on Linux "Warm" and "warm" are one place only
    where the disk says so. Touches the disk only for paths that differ in nothing but case. */
bool samePath (const juce::File& a, const juce::File& b);

/** The entry called `name` in `folder`. Use it for every name that a user chose: juce::File::getChildFile and
    getSiblingFile take one that starts with "~" for a path in somebody's home. */
inline juce::File childOf (const juce::File& folder, const juce::String& name)
{
    return juce::File::addTrailingSeparator (folder.getFullPathName()) + name;
}

/** False for a folder, a pipe or a device, and where nothing is. Follows links. */
bool isRegularFile (const juce::File& file);

/** Reads all of a regular file of at most `maxBytes`. False for a folder, a pipe, a device or a larger file, and when
    it cannot be read whole: the type is checked on what was opened, so a pipe put in its place meanwhile cannot
    hang the caller. */
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents);

/** The read-only attribute (on Linux: nobody has write permission), whatever this process's rights are. */
bool isReadOnly (const juce::File& file);

/** The last write, in whole milliseconds since 1970; 0 when it cannot be read. Always use this one: on Linux the
    framework's has only seconds, and would miss a change. */
juce::int64 modificationTime (const juce::File& file);

struct FolderEntry
{
    juce::String name;
    juce::int64 modTime = 0; ///< as modificationTime; of a link, its own
    bool isFolder = false;
    bool isLink = false;   ///< a symbolic link, a junction or another reparse point
    bool isHidden = false; ///< the hidden attribute on Windows, a leading dot on Linux
};

/** Everything directly inside a folder, in the disk's order; empty when it cannot be listed. On Linux, a name that is
    not sound UTF-8 is left out: no string could hold it, nor name its file again. */
std::vector<FolderEntry> listFolder (const juce::File& folder);

//==============================================================================
/** Creates a file that must not exist yet, and returns once all of it is on the disk. A failure leaves no file. */
bool writeNewFile (const juce::File& file, const void* data, size_t size);

/** Puts `source` in the place of `target` in one step: the target is never absent, and stays as it was on failure. */
bool replaceFile (const juce::File& source, const juce::File& target);

/** Renames a file or folder; fails when anything at all is at `to`. */
bool renameWithoutOverwriting (const juce::File& from, const juce::File& to);

/** Moves a file or folder to the system's Trash, from where the user can put it back. True when it has gone there. */
bool moveToTrash (const juce::File& item);

//==============================================================================
/** Opens a file or folder with its default application. No shell ever sees the path. */
bool openDocument (const juce::File& item);

/** Shows a file or folder in the system's file manager. No shell ever sees the path. */
bool revealInFileManager (const juce::File& item);

/** Opens a web page in the default browser. */
bool openUrl (const juce::URL& url);

//==============================================================================
/** `size` bytes, cleared, at the start of pages of their own, which go back to the system the moment they are freed.
    At least `pageSlack` bytes after them belong to no one: under AddressSanitizer (built on Linux only), a read or
    write there is reported as one past the end of a heap block would be. Throws std::bad_alloc when the system gives no
    memory. */
void* allocatePages (size_t size);

/** What follows the bytes of allocatePages(), untouched. */
inline constexpr size_t pageSlack = 16;

/** Gives back what allocatePages() gave for the same `size`. Nothing for null. */
void freePages (void* bytes, size_t size);

//==============================================================================
/** For every alphabet, whatever locale the host runs in; the framework's knows only A to Z in the default one. */
juce::juce_wchar toLowerCase (juce::juce_wchar character);
juce::juce_wchar toUpperCase (juce::juce_wchar character);
} // namespace platform
