/*
 * Checks how text is folded for searching, how a query splits into words, and how those words and
 * tags select and tally presets. No preset file is read: the tests build a BankIndex in memory
 * from entries whose text and tags go through the same foldForSearch that searchWords is expected
 * to match. The folding tests come first because the later ones rest on it.
 */
#include "presets/store/BankSearch.h"
#include "presets/store/SearchText.h"

#include "tests/common/Testing.h"

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Text and tags are stored folded, while `tags` keeps its spelling: "Bright" stays so in `tags`
// and becomes "bright" at the same index of `foldedTags`.
BankEntry entry (const char* path, const char* text, juce::StringArray tags = {})
{
    BankEntry result;
    result.path = path;
    result.searchText = foldForSearch (text);
    result.tags = tags;

    for (const auto& tag : tags)
        result.foldedTags.add (foldForSearch (tag));

    return result;
}
} // namespace

TEST (SearchText, FoldsAccentsQuotesDashesAndSpaces)
{
    // The literal breaks off after \x9f because a hex escape takes in every hex digit that
    // follows, and the "e" would be read as one.
    EXPECT_EQ (foldForSearch (utf8 ("\xc3\x86r\xc3\xb8 Stra\xc3\x9f"
                                    "e \xe2\x80\x93 \xe2\x80\x9cLive\xe2\x80\x9d")),
               "aero strasse - \"live\"");

    // Rows with equal sides pin down what folding must leave alone.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "\xc5\x92uvre \xc5\x93", "oeuvre oe" },
        { "\xc3\x97\xc3\xb7", "\xc3\x97\xc3\xb7" },              // times and division signs stay
        { "\xe2\x80\x98it\xe2\x80\x99s\xe2\x80\x9b", "'it's'" }, // but U+201A is no apostrophe
        { "\xe2\x80\x9a", "\xe2\x80\x9a" },
        { "a\xc2\xa0"
          "b\xe2\x80\x87"
          "c\xe2\x80\xaf"
          "d",
          "a b c d" },
        { "\xe2\x88\x92\xe2\x80\x90\xe2\x80\x95", "---" },
        { "\xc4\x8c\xc5\xbe\xc4\xb1\xc5\xbf\xc4\xb8\xc3\xbe", "czisk"
                                                              "t" },
        { "\xce\xa3\xd0\x96", "\xcf\x83\xd0\xb6" }, // Greek and Cyrillic lower case in any locale
        { "\xf0\x9f\x8e\x9b", "\xf0\x9f\x8e\x9b" },
        { "MiXeD 123", "mixed 123" },
    };

    for (const auto& [text, folded] : cases)
        EXPECT_EQ (foldForSearch (utf8 (text)), utf8 (folded)) << text;
}

TEST (SearchText, WordsAndTerms)
{
    // Runs of blanks, tabs and line ends separate words without leaving empty ones, and "#" stays
    // on its word.
    EXPECT_EQ (searchWords (" Warm\tPAD\r\n#Bright  "), juce::StringArray ({ "warm", "pad", "#bright" }));
    EXPECT_EQ (searchWords ("   "), juce::StringArray());

    const juce::StringArray tags { "warm", "bright" };
    // An empty term matches even without tags, whereas a lone "#" needs at least one tag. "#righ"
    // finds "bright", so a tag matches from its middle too.
    EXPECT_TRUE (matchesSearchTerm ("", "text", {}));
    EXPECT_TRUE (matchesSearchTerm ("ex", "text", {}));
    EXPECT_FALSE (matchesSearchTerm ("warm", "text", tags)) << "a bare word searches the text only";
    EXPECT_TRUE (matchesSearchTerm ("#", "text", tags));
    EXPECT_FALSE (matchesSearchTerm ("#", "text", {}));
    EXPECT_TRUE (matchesSearchTerm ("#righ", "text", tags));
    EXPECT_FALSE (matchesSearchTerm ("#text", "text", tags));
}

TEST (BankSearch, FindsEveryWordAndCountsBeyondTheListed)
{
    BankIndex index;
    index.entries = { entry ("/b/1", "Warm pad Keys", { "warm" }), entry ("/b/2", "Cold pad", { "cold" }),
                      entry ("/b/3", "Warm lead", { "Bright" }), entry ("/b/4", "warm pad two", {}) };

    // Presets 1 and 4 hold both words, in either order. The limit of 1 cuts the paths but not the
    // count.
    const auto result = searchBank (index, searchWords ("PAD warm"), 1);
    EXPECT_EQ (result.matchCount, 2);
    EXPECT_EQ (result.paths, juce::StringArray ({ "/b/1" }));

    EXPECT_EQ (searchBank (index, searchWords ("#bri"), 10).paths, juce::StringArray ({ "/b/3" }));
    EXPECT_EQ (searchBank (index, {}, 10).matchCount, 4);
    // The filter drops /b/2, which the word alone would have found.
    EXPECT_EQ (searchBank (index, searchWords ("pad"), 10, [] (const BankEntry& e) { return e.path != "/b/2"; }).paths,
               juce::StringArray ({ "/b/1", "/b/4" }));
}

TEST (BankSearch, TagsAreTalliedMostUsedFirst)
{
    BankIndex index;
    index.entries = { entry ("/1", "", { "warm", "Bright" }), entry ("/2", "", { "Warm", "air" }),
                      entry ("/3", "", { "bright", "BRIGHT" }), entry ("/4", "", { "Air" }),
                      entry ("/5", "", { "cold" }) };

    // Air, bright and warm are each in two presets, so their order here is alphabetical; cold, in
    // one, comes last.
    const auto tally = tallyTags (index);
    ASSERT_EQ (tally.size(), 4u);
    EXPECT_EQ (tally[0].folded, "air");
    EXPECT_EQ (tally[0].presets, 2);
    EXPECT_EQ (tally[1].folded, "bright");
    EXPECT_EQ (tally[1].presets, 2) << "two spellings in one preset count once";
    EXPECT_EQ (tally[2].folded, "warm");
    EXPECT_EQ (tally[3].folded, "cold");
    EXPECT_EQ (tally[3].presets, 1);
}
