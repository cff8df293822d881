#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <unordered_set>

/*  The starred presets: bank keys in the program-wide settings file. Other instances change the list too, so every
    operation reads it first. Keys are compared as the disk compares names: where "Warm" and "warm" are two files, each
    has its own star. A `message` is cleared, and gets a sentence on failure. Message thread. */

juce::StringArray loadFavourites();
bool saveFavourites (const juce::StringArray& keys);

bool isFavourite (const juce::File& file);

/** The same against a list that was loaded before. */
bool isFavourite (const juce::File& file, const juce::StringArray& favourites);

/** A list that was loaded before, for asking about many files at once, as a search with the star lit does: the bank's
    place is taken once, when it is made, and a file that is not starred costs little more than reading its path.
    Gives what isFavourite gives. */
class StarredFiles
{
public:
    explicit StarredFiles (const juce::StringArray& favourites);

    /** For a full path, as juce::File gives it. */
    bool contains (const juce::String& path) const;

private:
    /** The same for every two texts that juce::String::equalsIgnoreCase holds equal, with the system's separator read
        as "/". */
    size_t hashOf (const char* utf8) const;

    juce::StringArray favourites;
    juce::File bank;
    juce::String prefix;
    size_t prefixBytes = 0;
    std::array<juce::juce_wchar, 128> asciiFolded {};
    std::unordered_set<size_t> hashes;
};

/** Whether the file is starred afterwards. */
bool toggleFavourite (const juce::File& file, juce::String& message);

/** Drops the stars of a file, or of everything in a folder; returns how many. */
int forgetFavouritesUnder (const juce::File& item, juce::String& message);

/** Makes stars follow a renamed or moved file or folder. Returns how many did, or minus the number that cannot. */
int moveFavourites (const juce::File& from, const juce::File& to, juce::String& message);

/** Drops the stars of files that are gone, unless so many are that the bank is more likely out of reach for a moment.
    Returns how many were dropped. */
int pruneMissingFavourites (bool enabled);

/** The starred files that exist, in path order, but none that a save cut short left behind. */
juce::Array<juce::File> listFavouriteFiles();

/** Whether `entry` is `key`, or lies in the folder that `key` names. */
bool favouriteKeyMatches (const juce::String& entry, const juce::String& key);
