/*
 * Finds the preset bank's folder and works out what depends on a path's place: bank keys, path
 * order, renames and file counts. bankRelativeKey and fileFromBankKey are the two directions
 * between a file and its key, which is its path below the bank with "/" between names. Their short
 * forms ask getPresetBankFolder, which keeps the folder in statics behind a mutex; the forms that
 * take the bank do not touch that state.
 */
#include "presets/store/PresetBank.h"

#include "presets/store/PresetNames.h"

#include "platform/Platform.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"

#include <atomic>
#include <mutex>

namespace
{
juce::StringArray piecesOf (const juce::File& file)
{
    return juce::StringArray::fromTokens (file.getFullPathName(), juce::File::getSeparatorString(), "");
}

int comparePieces (const juce::StringArray& a, const juce::StringArray& b)
{
    // Going name by name keeps a folder's contents right behind it: "Drums/Kick" comes before
    // "Drums 2", though a space sorts before "/" as text. When no pair of names decides, the
    // shorter path, the parent, comes first.
    for (int i = 0; i < std::min (a.size(), b.size()); ++i)
        if (a[i] != b[i])
            if (const auto order = a[i].compareNatural (b[i]); order != 0)
                return order;

    return a.size() - b.size();
}

/** False for what either system would read as a path of its own (a root, a drive, a network path, a stream of a
    file) and for what no name may hold. */
bool canBeKey (const juce::String& key)
{
    return key.isNotEmpty() && ! key.startsWith ("..") && ! key.startsWithChar ('/') && ! key.containsAnyOf ("\\:")
           && ! hasControlCharacter (key);
}

/** ".", "..", and what Windows reads as one of them, since it drops trailing dots and spaces. */
bool isDotPiece (const juce::String& piece)
{
    return piece.isNotEmpty() && piece.containsOnly (". ");
}

bool isSpeltOnDiskAs (const juce::File& file)
{
    return onDiskFileName (file) == file.getFileName();
}

/** On a disk that ignores case, a direct rename may be refused, or succeed and change nothing. */
bool renameByWayOfAnotherName (const juce::File& from, const juce::File& to)
{
    // An ordinary name, so that a crash between the two moves leaves the preset in plain sight.
    const auto detour =
        platform::childOf (from.getParentDirectory(), juce::Uuid().toString() + from.getFileExtension());

    if (! platform::renameWithoutOverwriting (from, detour))
        return false;

    if (platform::renameWithoutOverwriting (detour, to))
        return isSpeltOnDiskAs (to);

    // The second move failed, so the file goes back to its old name; the caller is told false
    // either way.
    platform::renameWithoutOverwriting (detour, from);
    return false;
}

void addFolderFiles (const juce::File& folder, int& presets, int& others)
{
    for (const auto& entry : platform::listFolder (folder))
    {
        if (entry.isHidden)
            continue;

        // A link to a folder counts as one entry and is not entered, so a link that leads back up
        // cannot cause endless recursion.
        if (entry.isFolder && ! entry.isLink)
            addFolderFiles (platform::childOf (folder, entry.name), presets, others);
        else
            ++(entry.name.endsWithIgnoreCase (product::presetExtension) ? presets : others);
    }
}

std::atomic<int> bankFolderRequests { 0 };
} // namespace

juce::File getPresetBankFolder()
{
    static std::mutex mutex;
    static juce::File documents, bank;

    bankFolderRequests.fetch_add (1, std::memory_order_relaxed);
    const auto current = platform::commonDocumentsFolder();
    const std::scoped_lock lock (mutex);

    // The folder is worked out and made only when the documents folder differs from last time.
    // Until the platform has named one, bank stays an empty File, which isInsideFolder and
    // fileFromBankKey turn down.
    if (current != documents)
    {
        documents = current;
        bank = documents.getChildFile (product::maker).getChildFile (product::name).getChildFile ("Presets");
        ensureFolderExists (bank);
    }

    return bank;
}

int presetBankFolderRequests()
{
    return bankFolderRequests.load (std::memory_order_relaxed);
}

juce::File getDefaultPresetFile()
{
    return getPresetBankFolder().getChildFile (juce::String ("Default") + product::presetExtension);
}

juce::String bankRelativeKey (const juce::File& file)
{
    return bankRelativeKey (file, getPresetBankFolder());
}

juce::String bankRelativeKey (const juce::File& file, const juce::File& bank)
{
    if (! isInsideFolder (file, bank))
        return {};

    const auto key = file.getFullPathName()
                         .substring (bank.getFullPathName().length() + 1)
                         .replaceCharacter (juce::File::getSeparatorChar(), '/');
    // A key must lead back to the same file, and fileFromBankKey drops or resolves empty and dot
    // names, so a path that has one gets no key.
    const auto pieces = juce::StringArray::fromTokens (key, "/", "");
    const auto isPlain = std::none_of (pieces.begin(), pieces.end(),
                                       [] (const auto& piece) { return piece.isEmpty() || isDotPiece (piece); });

    return isPlain && canBeKey (key) ? key : juce::String();
}

juce::File fileFromBankKey (const juce::String& key)
{
    return fileFromBankKey (key, getPresetBankFolder());
}

juce::File fileFromBankKey (const juce::String& key, const juce::File& bank)
{
    if (bank == juce::File() || ! canBeKey (key))
        return {};

    juce::StringArray pieces;

    for (const auto& piece : juce::StringArray::fromTokens (key, "/", ""))
    {
        if (piece.isEmpty() || piece == ".")
            continue;

        // ".." takes back the name before it: "Drums/../Bass/Kick.x" ends as "Bass/Kick.x". With
        // nothing left to take back it falls through to isDotPiece and the key is refused, so no
        // key leads above the bank.
        if (piece == ".." && ! pieces.isEmpty())
            pieces.remove (pieces.size() - 1);
        else if (isDotPiece (piece))
            return {};
        else
            pieces.add (piece);
    }

    if (pieces.isEmpty())
        return {};

    return platform::childOf (bank, pieces.joinIntoString (juce::File::getSeparatorString()));
}

bool isInsideFolder (const juce::File& item, const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    const auto prefix = juce::File::addTrailingSeparator (folder.getFullPathName());
    const auto& path = item.getFullPathName();
    const auto length = prefix.length();

    // The folder itself is not inside itself. The separator test also stops "/Bank2/A" from
    // passing for "/Bank".
    if (path.length() <= length || path[length - 1] != juce::File::getSeparatorChar())
        return false;

    return path.startsWith (prefix) || platform::samePath (path.substring (0, length), folder);
}

int comparePaths (const juce::File& a, const juce::File& b)
{
    return comparePieces (piecesOf (a), piecesOf (b));
}

void sortByPath (juce::Array<juce::File>& files)
{
    std::vector<std::pair<juce::StringArray, juce::File>> split;
    split.reserve ((size_t) files.size());

    for (const auto& file : files)
        split.emplace_back (piecesOf (file), file);

    // The framework's natural order is not transitive for all names, which only a merge sort is sure to survive.
    std::stable_sort (split.begin(), split.end(),
                      [] (const auto& a, const auto& b)
                      {
                          const auto order = comparePieces (a.first, b.first);
                          // Paths that compare as equal fall back on their full text, so the two
                          // still have a fixed order.
                          return order != 0 ? order < 0 : a.second.getFullPathName() < b.second.getFullPathName();
                      });

    std::transform (split.begin(), split.end(), files.begin(), [] (const auto& item) { return item.second; });
}

juce::String onDiskFileName (const juce::File& file)
{
    auto name = file.getFileName();
    juce::String inAnotherCase;

    for (const auto& entry : platform::listFolder (file.getParentDirectory()))
    {
        if (entry.name == name)
            return name;

        // The search goes on after this, since the exact name may come later where the disk holds
        // both.
        if (entry.name.equalsIgnoreCase (name))
            inAnotherCase = entry.name;
    }

    return inAnotherCase;
}

bool fileChangedSince (const juce::File& file, juce::int64 modTime)
{
    if (modTime == 0)
        return false;

    if (platform::modificationTime (file) != modTime)
        return true;

    // A rename that changes only case can leave the time alone, so the listing is asked too. A
    // name that is not listed at all is no sign of a change here.
    const auto name = onDiskFileName (file);
    return name.isNotEmpty() && name != file.getFileName();
}

bool renameWithCaseChange (const juce::File& from, const juce::File& to)
{
    if (from.getFullPathName() == to.getFullPathName())
        return true;

    // When both paths are already one file, the rename has to pass through a third name.
    return platform::samePath (from, to) ? renameByWayOfAnotherName (from, to)
                                         : platform::renameWithoutOverwriting (from, to);
}

juce::String ensureFolderExists (const juce::File& folder)
{
    if (createFolders (folder))
        return {};

    // Asked again to learn why it cannot be made.
    return folder.createDirectory().getErrorMessage();
}

void countFolderFiles (const juce::File& folder, int& presets, int& others)
{
    // The recursion only adds, so the counts are cleared here, once.
    presets = others = 0;
    addFolderFiles (folder, presets, others);
}
