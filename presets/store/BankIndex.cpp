/*
 * Walks the preset bank on disk and builds a sorted, searchable index of it, reusing what an
 * earlier index already knew. One recursive walk serves the full scan, the bare fingerprint and
 * the folder list, so all three agree on which entries count. During a scan, files go to a builder
 * that keeps unchanged entries and reads new or changed presets until a read budget runs out. The
 * builder merges its results into the new index only after the walk has finished.
 */
#include "presets/store/BankIndex.h"

#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/SearchText.h"

#include "platform/Platform.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"

namespace
{
bool belongsToBank (const platform::FolderEntry& entry)
{
    // Skipping links also keeps the recursion finite: a link to a folder above itself would be
    // walked without end.
    return ! entry.isHidden && ! entry.isLink && ! entry.name.startsWithChar ('.');
}

bool wasAskedToExit (const juce::Thread* thread)
{
    return thread != nullptr && thread->threadShouldExit();
}

/** Calls `visit (path, entry)` for everything in the bank below `folder`, and returns its fingerprint.
    Stops early, with a number that means nothing, when the thread is asked to exit. */
template <typename Visitor>
juce::uint64 scanFolder (const juce::File& folder, const juce::Thread* thread, const Visitor& visit)
{
    const auto prefix = juce::File::addTrailingSeparator (folder.getFullPathName());
    juce::uint64 sum = 0;

    for (const auto& entry : platform::listFolder (folder))
    {
        if (wasAskedToExit (thread))
            break;

        if (! belongsToBank (entry))
            continue;

        const auto path = prefix + entry.name;
        // Unsigned addition wraps and ignores order, so the sum does not depend on how the disk
        // lists its entries. Folders and files other than presets count too.
        sum += (juce::uint64) path.hashCode64() + (juce::uint64) entry.modTime;
        visit (path, entry);

        if (entry.isFolder)
            sum += scanFolder (juce::File (path), thread, visit);
    }

    return sum;
}

bool comesBefore (const BankEntry& a, const BankEntry& b)
{
    // Natural order puts "Pad 2" before "Pad 10". Paths that differ only in case can tie, and the
    // plain comparison then settles them.
    const auto order = a.path.compareNatural (b.path);
    return order != 0 ? order < 0 : a.path < b.path;
}

/** Collects the presets of one pass. Sorting whole paths costs several times the walk, so those that the previous index
    knew keep their order from it, and only new ones are sorted in. */
class IndexBuilder
{
public:
    IndexBuilder (const juce::File& bankRoot, const BankIndex& previousIndex)
        : root (bankRoot),
          previous (previousIndex),
          known (previousIndex.entries.size())
    {
    }

    void add (const juce::String& path, const platform::FolderEntry& file)
    {
        if (const auto found = previous.indexByPath.find (path); found != previous.indexByPath.end())
        {
            const auto& old = previous.entries[(size_t) found->second];
            // An entry left unread last time is built again even if its time is unchanged, so
            // presets that missed the budget get another chance.
            known[(size_t) found->second] =
                old.wasRead && old.modTime == file.modTime ? old : makeEntry (path, file.modTime);
        }
        else if (isPresetName (file.name))
        {
            fresh.push_back (makeEntry (path, file.modTime));
        }
    }

    void moveInto (BankIndex& index)
    {
        // Slots that the walk never filled belong to files that have gone. Erasing them keeps the
        // old order, which the merge relies on.
        const auto removed = std::erase_if (known, [] (const BankEntry& entry) { return entry.path.isEmpty(); });
        std::ranges::stable_sort (fresh, comesBefore);

        index.entries.reserve (known.size() + fresh.size());
        std::merge (std::make_move_iterator (known.begin()), std::make_move_iterator (known.end()),
                    std::make_move_iterator (fresh.begin()), std::make_move_iterator (fresh.end()),
                    std::back_inserter (index.entries), comesBefore);

        // The same paths in the same places: the previous map, hashes and all, serves again.
        if (removed == 0 && fresh.empty())
        {
            index.indexByPath = previous.indexByPath;
        }
        else
        {
            // With A, B and C known, B gone and D new, the positions become A 0, C 1, D 2, so the
            // map must be rebuilt.
            index.indexByPath.reserve (index.entries.size());

            for (size_t i = 0; i < index.entries.size(); ++i)
                index.indexByPath.emplace (index.entries[i].path, (int) i);
        }

        index.unreadCount = unreadCount;
        index.readCount = scanReadBudget - readsLeft;
    }

private:
    static bool isPresetName (const juce::String& fileName)
    {
        return fileName.endsWithIgnoreCase (product::presetExtension)
               && ! isSafeWriteLeftover (fileName.upToLastOccurrenceOf (".", false, false));
    }

    BankEntry makeEntry (const juce::String& path, juce::int64 modTime)
    {
        const juce::File file (path);
        const auto folder = file.getParentDirectory();
        auto text = file.getFileNameWithoutExtension() + " "
                    + (folder == root ? juce::String() : folder.getRelativePathFrom (root));

        BankEntry entry;
        entry.path = path;
        entry.modTime = modTime;

        if (readsLeft > 0)
        {
            // Counted before the read, so a file that fails to load uses up budget too.
            --readsLeft;
            readInto (entry, file);
            text << " " << entry.description << " " << entry.tags.joinIntoString (" ");
        }
        else
        {
            ++unreadCount;
        }

        entry.searchText = foldForSearch (text);
        return entry;
    }

    static void readInto (BankEntry& entry, const juce::File& file)
    {
        PresetRecord record;
        // Set even when the read fails, so an unreadable file is not tried again until its
        // modification time changes.
        entry.wasRead = true;
        entry.readable = readPresetFile (file, record);
        entry.description = record.description;
        entry.tags = record.tags;

        for (const auto& tag : record.tags)
            entry.foldedTags.add (foldForSearch (tag));
    }

    const juce::File root;
    const BankIndex& previous;
    std::vector<BankEntry> known; ///< in the previous index's places; without a path where the file has gone
    std::vector<BankEntry> fresh;
    int readsLeft = scanReadBudget;
    int unreadCount = 0;
};
} // namespace

bool scanBank (const juce::File& root, const juce::Thread* thread, BankIndex& index, const BankIndex* previous)
{
    if (! root.isDirectory())
        return false;

    const BankIndex nothing;
    IndexBuilder builder (root, previous != nullptr ? *previous : nothing);

    const auto addFile = [&] (const juce::String& path, const platform::FolderEntry& entry)
    {
        if (! entry.isFolder)
            builder.add (path, entry);
    };

    // Cleared only here, so a missing root leaves `index` as it was. The builder still refers to
    // `previous`, which must therefore be a different object.
    index = {};
    index.fingerprint = (juce::int64) scanFolder (root, thread, addFile);

    // A walk cut short must not be merged, as files it had not reached would look deleted. `index`
    // is then left without entries.
    if (wasAskedToExit (thread))
        return false;

    builder.moveInto (index);
    return true;
}

juce::int64 bankFingerprint()
{
    return (juce::int64) scanFolder (getPresetBankFolder(), nullptr, [] (const auto&, const auto&) {});
}

void listSubfolders (const juce::File& folder, juce::StringArray& paths)
{
    // A folder is added before those inside it. `folder` itself is not added, and what `paths`
    // already held stays.
    scanFolder (folder, nullptr,
                [&] (const juce::String& path, const platform::FolderEntry& entry)
                {
                    if (entry.isFolder)
                        paths.add (path);
                });
}
