/*
 * Checks and normalises names, tags, descriptions and the channel mode marks in them. The
 * validators work on trimmed text and return the first complaint they meet, so the order of their
 * tests decides which sentence the user reads. splitTags is the shared reading of a tag list, used
 * both for checking and for storing. Old mode marks are stripped repeatedly before at most one is
 * added, so saving again does not pile them up.
 */
#include "presets/store/PresetNames.h"

#include "platform/Platform.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"
#include "support/TextConstants.h"

namespace
{
/** Leaves room, within the file systems' 255, for what a safe write adds to the name. */
constexpr size_t longestFileNameBytes = 242;
// What the extension leaves for the name itself, in UTF-8 bytes.
constexpr size_t longestNameBytes = longestFileNameBytes - std::string_view (product::presetExtension).size();

constexpr int mostTags = 12;
constexpr int longestTag = 24;
constexpr int longestDescription = 200;
constexpr size_t longestStateTextBytes = 1024;
// Has to match the names in channelModeName and the four suffixes in channelModeWords.
constexpr int lastChannelMode = 4;

bool isReservedOnWindows (const juce::String& name)
{
    // Windows looks at the part before the first dot, so "com1.old" is refused like "COM1". "COM0"
    // and "COM10" pass.
    const auto stem = name.toUpperCase().upToFirstOccurrenceOf (".", false, false).trim();

    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
        return stem[3] >= '1' && stem[3] <= '9';

    return stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL";
}

juce::String characterCount (int count)
{
    return juce::String (count) + (count == 1 ? " character" : " characters");
}

// Wider than hasControlCharacter: it also covers 127 to 159, the marks that change text direction,
// and the byte order mark. Tabs and line breaks count too, and sanitiseStateText drops them
// without putting a space in their place.
bool isControlOrDirectionMark (juce::juce_wchar c)
{
    return c < 32 || (c >= 127 && c <= 159) || c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e)
           || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

juce::String modeSentence (int mode)
{
    return juce::String ("Saved in ") + channelModeName (mode) + " mode.";
}

/** Empty when there is none. */
juce::String modeWordAtEndOf (const juce::String& name)
{
    for (const auto& word : channelModeWords())
        if (name.endsWith (word))
            return word;

    return {};
}

/** Empty when there is none. */
juce::String modeSentenceAtStartOf (const juce::String& description)
{
    for (int mode = 1; mode <= lastChannelMode; ++mode)
        if (description.startsWith (modeSentence (mode)))
            return modeSentence (mode);

    return {};
}
} // namespace

juce::String validatePresetName (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return "the name is empty.";

    if (trimmed.containsAnyOf ("/\\:*?\"<>|"))
        return "names cannot contain  / \\ : * ? \" < > |";

    if (trimmed.getNumBytesAsUTF8() > longestNameBytes)
        return "that name is too long (the limit is " + juce::String (longestNameBytes)
               + " bytes - accented or emoji characters cost 2-4 bytes each).";

    if (hasControlCharacter (trimmed))
        return "names cannot contain control characters.";

    if (trimmed.startsWithChar ('.'))
        return "a leading dot makes a hidden file the browser cannot show.";

    // Windows drops a dot at the end of a name, so a folder made as "Pads." would not get the name
    // that was asked for.
    if (trimmed.endsWithChar ('.'))
        return "names cannot end with a dot.";

    if (isReservedOnWindows (trimmed))
        return "that name is reserved on Windows.";

    return {};
}

juce::String validatePresetFileName (const juce::String& name)
{
    if (auto error = validatePresetName (name); error.isNotEmpty())
        return error;

    if (isSafeWriteLeftover (name.trim()))
        return "a name that ends in _temp and up to eight digits or letters a to f is what an interrupted save leaves "
               "behind, which the browser does not show.";

    return {};
}

juce::String validateTag (const juce::String& tag)
{
    const auto trimmed = tag.trim();

    if (trimmed.isEmpty())
        return "a tag cannot be empty.";

    if (trimmed.containsChar (','))
        return "a tag cannot contain a comma - the comma is what separates one tag from the next.";

    if (hasControlCharacter (trimmed))
        return "a tag cannot contain control characters.";

    if (trimmed.startsWithChar ('#'))
        return "a tag cannot start with # - typing #warm in the search box means \"the tag warm\", so a tag that "
               "started with one could never be searched for.";

    // Counts characters, not bytes: a tag of 27 is reported as "3 characters too long".
    if (const auto excess = trimmed.length() - longestTag; excess > 0)
        return "that tag is " + characterCount (excess) + " too long (the limit is " + juce::String (longestTag) + ").";

    return {};
}

juce::String validateTagList (const juce::String& commaSeparatedTags)
{
    // Split as for storing, so empty pieces do not count towards the limit and an empty list
    // passes.
    const auto tags = splitTags (commaSeparatedTags);

    if (tags.size() > mostTags)
        return "that is " + juce::String (tags.size()) + " tags; the limit is " + juce::String (mostTags) + ".";

    for (int i = 0; i < tags.size(); ++i)
    {
        if (auto error = validateTag (tags[i]); error.isNotEmpty())
            return error;

        // indexOf finds the first match, which is the tag itself unless an equal one came earlier.
        // In "Warm, pad, warm" the third tag has i = 2 and first = 0.
        if (const auto first = tags.indexOf (tags[i], true); first < i)
            return "\"" + tags[i] + "\" and \"" + tags[first]
                   + "\" are the same tag (case does not make two). Remove one.";
    }

    return {};
}

juce::String checkDescriptionLength (const juce::String& description)
{
    if (const auto excess = description.trim().length() - longestDescription; excess > 0)
        return "description is " + characterCount (excess) + " over; the strip shows "
               + juce::String (longestDescription) + ".";

    return {};
}

juce::String capitaliseFirst (const juce::String& text)
{
    if (text.isEmpty())
        return text;

    return juce::String::charToString (platform::toUpperCase (text[0])) + text.substring (1);
}

// Bytes are enough, since UTF-8 builds characters above 127 from bytes of 128 and up. Without the
// cast those bytes would be negative where char is signed, and would count as control characters.
bool hasControlCharacter (const juce::String& text)
{
    return std::ranges::any_of (std::string_view (text.toRawUTF8()),
                                [] (char byte) { return (unsigned char) byte < 32; });
}

juce::StringArray splitTags (const juce::String& text)
{
    auto tags = juce::StringArray::fromTokens (text, ",", "");
    tags.trim();
    tags.removeEmptyStrings();
    return tags;
}

// Splitting the joined text again cleans the pieces: " warm ", "" and "a,b" become "warm, a, b".
juce::String joinTags (const juce::StringArray& tags)
{
    return splitTags (tags.joinIntoString (",")).joinIntoString (", ");
}

juce::String sanitiseStateText (const juce::String& text)
{
    juce::MemoryOutputStream kept;

    for (auto next = text.getCharPointer(); ! next.isEmpty();)
        if (const auto character = next.getAndAdvance(); ! isControlOrDirectionMark (character))
            kept.appendUTF8Char (character);

    // Copies whole code points only; the last byte is for the terminator.
    char prefix[longestStateTextBytes + 1];
    // Trimmed after the filter, because removing a control character can bring a space to the
    // edge.
    kept.toUTF8().trim().copyToUTF8 (prefix, sizeof (prefix));
    return juce::CharPointer_UTF8 (prefix);
}

const char* channelModeName (int mode)
{
    constexpr const char* names[] = { "NONE", "MID", "SIDE", "L", "R" };
    // A mode outside 1 to 4 uses entry 0, so the index stays within the array.
    return names[mode >= 1 && mode <= lastChannelMode ? mode : 0];
}

juce::String channelModeSuffix (int mode)
{
    return mode == 0 ? juce::String() : textSeparator + channelModeName (mode);
}

const juce::StringArray& channelModeWords()
{
    static const juce::StringArray words { channelModeSuffix (1), channelModeSuffix (2), channelModeSuffix (3),
                                           channelModeSuffix (4) };
    return words;
}

juce::String stripModeWord (const juce::String& name, bool add, int mode)
{
    auto bare = name.trimEnd();

    // Each round shortens the name, so the loop ends; a name that collected the suffixes of two
    // modes loses both.
    while (const auto length = modeWordAtEndOf (bare).length())
        bare = bare.dropLastCharacters (length).trimEnd();

    bare = bare.trim();
    // A name made of suffixes alone stays empty rather than becoming a bare suffix.
    return add && bare.isNotEmpty() ? bare + channelModeSuffix (mode) : bare;
}

// With add and mode 2, "Saved in L mode. Saved in MID mode. Soft" becomes "Saved in SIDE mode.
// Soft". The last trimEnd takes off the space when no text follows the sentence.
juce::String applyModeNote (const juce::String& description, bool add, int mode)
{
    auto bare = description.trim();

    while (const auto length = modeSentenceAtStartOf (bare).length())
        bare = bare.substring (length).trim();

    return add && mode != 0 ? (modeSentence (mode) + " " + bare).trimEnd() : bare;
}
