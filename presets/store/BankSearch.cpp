/*
 * Answers searches over a BankIndex and counts its tags, walking the entries in index order and
 * changing nothing in the index, so both functions depend on their arguments alone.
 */
#include "presets/store/BankSearch.h"

#include "presets/store/SearchText.h"

#include <map>

SearchResult searchBank (const BankIndex& index, const juce::StringArray& words, int maxPaths,
                         const std::function<bool (const BankEntry&)>& accept)
{
    SearchResult result;

    for (const auto& entry : index.entries)
    {
        const auto matches = [&] (const auto& word)
        { return matchesSearchTerm (word, entry.searchText, entry.foldedTags); };

        // No words at all match every entry, so the list is then ruled by accept alone.
        if (! std::all_of (words.begin(), words.end(), matches) || (accept && ! accept (entry)))
            continue;

        // Counting goes on past the limit: with maxPaths 2 and 5 matches, 2 paths are listed and
        // matchCount is 5.
        if (++result.matchCount <= maxPaths)
            result.paths.add (entry.path);
    }

    return result;
}

std::vector<TagCount> tallyTags (const BankIndex& index)
{
    std::map<juce::String, TagCount> counts;

    for (const auto& entry : index.entries)
    {
        for (int i = 0; i < entry.foldedTags.size(); ++i)
        {
            const auto& folded = entry.foldedTags[i];
            auto& count = counts[folded];
            count.folded = folded;
            // foldedTags and tags run in parallel, index for index.
            count.display = entry.tags[i];

            // A preset with two spellings of one tag is still one preset.
            if (entry.foldedTags.indexOf (folded) == i)
                ++count.presets;
        }
    }

    std::vector<TagCount> tally;

    for (const auto& [folded, count] : counts)
        if (folded.isNotEmpty())
            tally.push_back (count);

    std::ranges::stable_sort (
        tally, [] (const TagCount& a, const TagCount& b)
        { return a.presets != b.presets ? a.presets > b.presets : a.folded.compareIgnoreCase (b.folded) < 0; });

    return tally;
}
