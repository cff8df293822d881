#pragma once

#include "presets/store/BankIndex.h"

#include <functional>

/** The entries that match a search, in index order. */
struct SearchResult
{
    juce::StringArray paths; ///< of the first matches only
    int matchCount = 0;      ///< of all
};

/** Finds the entries that match every one of `words` (from searchWords), and lists at most `maxPaths` of them.
    `accept`, when given, is asked about each match and may veto it. */
SearchResult searchBank (const BankIndex& index, const juce::StringArray& words, int maxPaths,
                         const std::function<bool (const BankEntry&)>& accept = {});

struct TagCount
{
    juce::String folded;
    juce::String display; ///< the last spelling met in index order
    int presets = 0;
};

/** Every tag in the bank, the most used first and ties in alphabetical order. */
std::vector<TagCount> tallyTags (const BankIndex& index);
