#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

/** One preset file as one scan pass saw it. */
struct BankEntry
{
    juce::String path;
    juce::int64 modTime = 0;
    juce::String searchText; ///< name, folder, description and tags, through foldForSearch
    juce::String description;
    juce::StringArray tags;
    juce::StringArray foldedTags;
    bool wasRead = false; ///< false when the pass ran out of reads; only name and folder can then be searched
    bool readable = false;
};

/** The framework's 64-bit hash of a path. Deliberately not noexcept: the standard map then keeps each key's hash beside
    it, and a lookup compares hashes before it compares paths of a hundred characters, instead of hashing every key
    it passes. */
struct BankPathHash
{
    size_t operator() (const juce::String& path) const { return (size_t) path.hashCode64(); }
};

/** A snapshot of the bank. Filled by one thread, and never changed once it is shared. */
struct BankIndex
{
    std::vector<BankEntry> entries; ///< by path, numbers by value, ignoring case
    std::unordered_map<juce::String, int, BankPathHash> indexByPath;
    int unreadCount = 0;
    int readCount = 0; ///< files this pass parsed; those it took from the previous index cost nothing
    juce::int64 fingerprint = 0;
};

/** How many files one pass parses at most; the next pass goes on from there. */
inline constexpr int scanReadBudget = 2000;

/** One pass. Files whose path and time are as in `previous` (may be null, never `index` itself) are not parsed again.
    False when the root is not a folder, or `thread` (may be null) was asked to exit: discard the index then. */
bool scanBank (const juce::File& root, const juce::Thread* thread, BankIndex& index, const BankIndex* previous);

/** A number that changes when anything in the bank is added, removed, renamed or rewritten: the one a pass would
    find, at the cost of a walk. 0 when there is no bank. */
juce::int64 bankFingerprint();

/** Appends the path of every folder below `folder`, each before its own subfolders and otherwise unsorted. Hidden
    folders, names with a leading dot and links are left out with all below them, as in a scan. */
void listSubfolders (const juce::File& folder, juce::StringArray& paths);
