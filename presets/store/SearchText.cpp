/*
 * Makes searching ignore case, accents and typographic punctuation by folding text to a plain form
 * and comparing bytes. searchWords folds the query itself, but matchesSearchTerm folds nothing, so
 * the text and tags given to it have to be folded with foldForSearch beforehand. Folding goes
 * character by character: ASCII directly, then a table, then the platform's lower-casing.
 */
#include "presets/store/SearchText.h"

#include "platform/Platform.h"

#include <cstring>

namespace
{
// An inclusive range of characters with one replacement. The table has to stay sorted and free of
// overlaps, because appendFolded does a binary search in it.
struct Folding
{
    juce::juce_wchar first, last;
    const char* plain;
};

// clang-format off
constexpr Folding foldings[] = {
    { 0x00a0, 0x00a0, " " },  { 0x00c0, 0x00c5, "a" },  { 0x00c6, 0x00c6, "ae" }, { 0x00c7, 0x00c7, "c" },
    { 0x00c8, 0x00cb, "e" },  { 0x00cc, 0x00cf, "i" },  { 0x00d0, 0x00d0, "d" },  { 0x00d1, 0x00d1, "n" },
    { 0x00d2, 0x00d6, "o" },  { 0x00d8, 0x00d8, "o" },  { 0x00d9, 0x00dc, "u" },  { 0x00dd, 0x00dd, "y" },
    { 0x00de, 0x00de, "t" },  { 0x00df, 0x00df, "ss" }, { 0x00e0, 0x00e5, "a" },  { 0x00e6, 0x00e6, "ae" },
    { 0x00e7, 0x00e7, "c" },  { 0x00e8, 0x00eb, "e" },  { 0x00ec, 0x00ef, "i" },  { 0x00f0, 0x00f0, "d" },
    { 0x00f1, 0x00f1, "n" },  { 0x00f2, 0x00f6, "o" },  { 0x00f8, 0x00f8, "o" },  { 0x00f9, 0x00fc, "u" },
    { 0x00fd, 0x00fd, "y" },  { 0x00fe, 0x00fe, "t" },  { 0x00ff, 0x00ff, "y" },  { 0x0100, 0x0105, "a" },
    { 0x0106, 0x010d, "c" },  { 0x010e, 0x0111, "d" },  { 0x0112, 0x011b, "e" },  { 0x011c, 0x0123, "g" },
    { 0x0124, 0x0127, "h" },  { 0x0128, 0x0131, "i" },  { 0x0132, 0x0135, "j" },  { 0x0136, 0x0138, "k" },
    { 0x0139, 0x0142, "l" },  { 0x0143, 0x014b, "n" },  { 0x014c, 0x0151, "o" },  { 0x0152, 0x0153, "oe" },
    { 0x0154, 0x0159, "r" },  { 0x015a, 0x0161, "s" },  { 0x0162, 0x0167, "t" },  { 0x0168, 0x0173, "u" },
    { 0x0174, 0x0175, "w" },  { 0x0176, 0x0178, "y" },  { 0x0179, 0x017e, "z" },  { 0x017f, 0x017f, "s" },
    { 0x2007, 0x2007, " " },  { 0x2010, 0x2015, "-" },  { 0x2018, 0x2019, "'" },  { 0x201b, 0x201b, "'" },
    { 0x201c, 0x201e, "\"" }, { 0x202f, 0x202f, " " },  { 0x2212, 0x2212, "-" }
};
// clang-format on

void appendFolded (juce::MemoryOutputStream& out, juce::juce_wchar character)
{
    constexpr juce::juce_wchar lastAscii = 0x7f, lastInBasicPlane = 0xffff;

    if (character <= lastAscii)
    {
        out.writeByte ((char) (character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character));
        return;
    }

    // Finds the first range that ends at or after the character, so its start still needs a test.
    // For 0x00e9 that is 0x00e8 to 0x00eb, giving "e"; 0x00d7 lands on the range at 0x00d8, fails
    // the test and goes to lower-casing.
    const auto* const folding = std::ranges::lower_bound (foldings, character, {}, &Folding::last);

    if (folding != std::end (foldings) && character >= folding->first)
        out << folding->plain;
    else
        out.appendUTF8Char (character <= lastInBasicPlane ? platform::toLowerCase (character) : character);
}

/** By bytes, which in UTF-8 finds the same as by characters, many times faster. */
bool occursIn (const juce::String& text, const char* word)
{
    return std::strstr (text.toRawUTF8(), word) != nullptr;
}
} // namespace

// The result can be longer than the input, as "ß" becomes "ss", so positions do not carry over.
juce::String foldForSearch (const juce::String& text)
{
    juce::MemoryOutputStream folded;

    for (auto next = text.getCharPointer(); ! next.isEmpty();)
        appendFolded (folded, next.getAndAdvance());

    return folded.toUTF8();
}

juce::StringArray searchWords (const juce::String& text)
{
    // Folded before splitting, so a no-break space, which folds to a space, separates words too.
    auto words = juce::StringArray::fromTokens (foldForSearch (text), " \t\r\n", "");
    words.trim();
    words.removeEmptyStrings();
    return words;
}

bool matchesSearchTerm (const juce::String& term, const juce::String& text, const juce::StringArray& tags)
{
    const auto* const word = term.toRawUTF8();

    if (word[0] != '#')
        return occursIn (text, word);

    // Skips the "#". A lone "#" leaves an empty word, which occurs in any text, so it matches a
    // preset with at least one tag.
    return std::any_of (tags.begin(), tags.end(), [word] (const auto& tag) { return occursIn (tag, word + 1); });
}
