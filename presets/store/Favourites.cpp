/*
 * Keeps the starred presets as text in one global setting, one bank key per line. Toggling,
 * moving, forgetting and pruning each load the list afresh, edit that copy and write it back
 * whole. Keys are compared through isSameKey, on which the membership tests and the folder match
 * rely. StarredFiles holds a snapshot instead, and puts a hash test before the full comparison.
 */
#include "presets/store/Favourites.h"

#include "presets/store/PresetBank.h"

#include "platform/Platform.h"
#include "support/GlobalSettings.h"
#include "support/SafeWrite.h"
#include "support/TextConstants.h"

#include <cstring>
#include <unordered_map>

namespace
{
constexpr auto notSavedMessage = "The favorites list could not be saved (the settings file is not writable, or the "
                                 "disk is full). Nothing was changed; the stars are as they were.";

constexpr auto noKeyMessage = "That preset cannot be starred: its name or its folder's name holds a character the "
                              "favorites list cannot store (a line break or a backslash), or it is not inside the "
                              "preset bank. Rename it to star it.";

bool isSameKey (const juce::String& a, const juce::String& b, const juce::File& bank)
{
    return a == b
           || (a.equalsIgnoreCase (b) && platform::samePath (fileFromBankKey (a, bank), fileFromBankKey (b, bank)));
}

bool isSameKey (const juce::String& a, const juce::String& b)
{
    // The bank folder is fetched only for keys that differ in case alone; other pairs are settled
    // by their text.
    return a == b || (a.equalsIgnoreCase (b) && isSameKey (a, b, getPresetBankFolder()));
}

bool holdsKey (const juce::StringArray& keys, const juce::String& key, const juce::File& bank)
{
    return std::any_of (keys.begin(), keys.end(), [&] (const auto& entry) { return isSameKey (entry, key, bank); });
}

bool holdsKey (const juce::StringArray& keys, const juce::String& key)
{
    return std::any_of (keys.begin(), keys.end(), [&] (const auto& entry) { return isSameKey (entry, key); });
}

bool isFavouriteIn (const juce::File& file, const juce::StringArray& favourites, const juce::File& bank)
{
    const auto key = bankRelativeKey (file, bank);
    return key.isNotEmpty() && holdsKey (favourites, key, bank);
}

juce::StringArray dedupeFavourites (const juce::StringArray& keys)
{
    juce::StringArray unique;
    std::unordered_map<juce::String, juce::StringArray> spellings;

    for (const auto& key : keys)
    {
        // Only keys with the same lower-case form can be the same, so each is held against that
        // group alone. The first spelling stays: "Warm" then "warm" leaves "Warm" where the disk
        // takes them for one file.
        if (auto& seen = spellings[key.toLowerCase()]; ! holdsKey (seen, key))
        {
            seen.add (key);
            unique.add (key);
        }
    }

    return unique;
}

int removeMatching (juce::StringArray& keys, const juce::String& key)
{
    return keys.strings.removeIf ([&] (const auto& entry) { return favouriteKeyMatches (entry, key); });
}

bool saveOrExplain (const juce::StringArray& keys, juce::String& message)
{
    if (saveFavourites (keys))
        return true;

    message = notSavedMessage;
    return false;
}
} // namespace

juce::StringArray loadFavourites()
{
    auto keys = juce::StringArray::fromLines (readGlobalSetting (settingKey::favourites).value_or (""));
    keys.removeEmptyStrings();
    return dedupeFavourites (keys);
}

bool saveFavourites (const juce::StringArray& keys)
{
    // One key per line can be split again because bankRelativeKey gives no key for a name with a
    // control character.
    return writeGlobalSetting (settingKey::favourites, keys.joinIntoString (textNewline));
}

bool isFavourite (const juce::File& file)
{
    return isFavourite (file, loadFavourites());
}

bool isFavourite (const juce::File& file, const juce::StringArray& favourites)
{
    return isFavouriteIn (file, favourites, getPresetBankFolder());
}

StarredFiles::StarredFiles (const juce::StringArray& favouriteKeys)
    : favourites (favouriteKeys),
      bank (getPresetBankFolder()),
      prefix (juce::File::addTrailingSeparator (bank.getFullPathName())),
      prefixBytes (prefix.getNumBytesAsUTF8())
{
    // The table must be filled before the first hashOf below, which reads it. Folding to upper
    // case makes the hash agree with equalsIgnoreCase, and the separator becomes "/" so that a
    // path's tail and a stored key hash alike.
    for (size_t c = 0; c < asciiFolded.size(); ++c)
        asciiFolded[c] = c == (size_t) juce::File::getSeparatorChar()
                             ? (juce::juce_wchar) '/'
                             : juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c);

    hashes.reserve ((size_t) favourites.size());

    for (const auto& key : favourites)
        hashes.insert (hashOf (key.toRawUTF8()));
}

size_t StarredFiles::hashOf (const char* text) const
{
    auto hash = (size_t) 14695981039346656037ull;

    while (*text != 0)
    {
        juce::juce_wchar folded;

        // A byte below 128 is a whole character in UTF-8. Anything else is decoded as a character
        // of several bytes, and the pointer moves past all of them.
        if (const auto byte = (unsigned char) *text; byte < asciiFolded.size())
        {
            folded = asciiFolded[byte];
            ++text;
        }
        else
        {
            juce::CharPointer_UTF8 character (text);
            folded = juce::CharacterFunctions::toUpperCase (character.getAndAdvance());
            text = character.getAddress();
        }

        hash = (hash ^ (size_t) folded) * (size_t) 1099511628211ull;
    }

    return hash;
}

bool StarredFiles::contains (const juce::String& path) const
{
    if (bank == juce::File())
        return false;

    // A path spelt as the bank is, as the bank's own listings are, is told apart by the hash of its key in most cases.
    // Any other, and every one that the hash lets through, takes the whole test.
    const auto* text = path.toRawUTF8();

    // strncmp stops at the end of a shorter path, so text + prefixBytes is reached only when the
    // whole prefix is there. With the prefix "/Bank/" of 6 bytes, "/Bank/Drums/Kick.x" is hashed
    // from "Drums" on.
    if (std::strncmp (text, prefix.toRawUTF8(), prefixBytes) == 0 && ! hashes.contains (hashOf (text + prefixBytes)))
        return false;

    return isFavouriteIn (juce::File (path), favourites, bank);
}

bool toggleFavourite (const juce::File& file, juce::String& message)
{
    message.clear();
    const auto key = bankRelativeKey (file);

    if (key.isEmpty())
    {
        message = noKeyMessage;
        return false;
    }

    auto keys = loadFavourites();
    const auto wasStarred = keys.strings.removeIf ([&] (const auto& entry) { return isSameKey (entry, key); }) > 0;

    if (! wasStarred)
        keys.add (key);

    // After a failed save the answer is the old state.
    return saveOrExplain (keys, message) ? ! wasStarred : wasStarred;
}

int forgetFavouritesUnder (const juce::File& item, juce::String& message)
{
    message.clear();
    auto keys = loadFavourites();
    const auto removed = removeMatching (keys, bankRelativeKey (item));

    // The count is returned even when the save fails; the message tells the difference.
    if (removed > 0)
        saveOrExplain (keys, message);

    return removed;
}

int moveFavourites (const juce::File& from, const juce::File& to, juce::String& message)
{
    message.clear();
    const auto fromKey = bankRelativeKey (from);
    const auto toKey = bankRelativeKey (to);

    if (fromKey == toKey)
        return 0;

    auto keys = loadFavourites();
    int moved = 0;

    for (auto& entry : keys)
    {
        if (favouriteKeyMatches (entry, fromKey))
        {
            // Only the front is exchanged: moving "Drums" to "Perc" turns "Drums/Kicks/A.x" into
            // "Perc/Kicks/A.x".
            entry = toKey + entry.substring (fromKey.length());
            ++moved;
        }
    }

    // The new place has no key, so nothing is saved and the stored stars keep their old keys; 3
    // matches give -3.
    if (toKey.isEmpty())
        return -moved;

    // The new key may already be in the list, so duplicates are dropped before saving.
    if (moved > 0)
        saveOrExplain (dedupeFavourites (keys), message);

    return moved;
}

int pruneMissingFavourites (bool enabled)
{
    if (! enabled)
        return 0;

    auto keys = loadFavourites();
    const auto total = keys.size();
    const auto missing =
        keys.strings.removeIf ([] (const auto& key) { return ! fileFromBankKey (key).existsAsFile(); });
    // One missing file is always believed, more only when they are under half: of 10 stars, 4
    // missing are dropped (8 < 10) and 5 are kept (10 < 10 fails).
    const auto isPlausible = missing == 1 || 2 * missing < total;

    return missing > 0 && isPlausible && saveFavourites (keys) ? missing : 0;
}

juce::Array<juce::File> listFavouriteFiles()
{
    juce::Array<juce::File> files;

    for (const auto& key : loadFavourites())
        if (const auto file = fileFromBankKey (key);
            file.existsAsFile() && ! isSafeWriteLeftover (file.getFileNameWithoutExtension()))
            files.add (file);

    sortByPath (files);
    return files;
}

bool favouriteKeyMatches (const juce::String& entry, const juce::String& key)
{
    const auto length = key.length();
    // The character after the key must be a separator, so "Drums" takes in "Drums/Kick" and not
    // "Drumsticks".
    const auto endsAtAPiece = entry.length() == length || (entry.length() > length && entry[length] == '/');
    return length > 0 && endsAtAPiece && isSameKey (entry.substring (0, length), key);
}
