/*
 * Pins down the rules for the text a user types for a preset: its name, tags and description, and
 * the channel mode words added to them. The validators answer with an empty string when the text
 * is accepted and otherwise with the complete sentence to show, so rewording a message means
 * changing it here too. Other functions do not judge but return a tidied text, such as split tags,
 * a name without its mode word or state text without control characters. Several limits are tried
 * with two-byte letters, which tells limits in bytes from limits in characters.
 */
#include "presets/store/PresetNames.h"

#include "tests/common/Testing.h"

namespace
{
// Repeats a whole UTF-8 sequence, so `times` counts characters. The length in bytes is larger when
// the character takes more than one.
juce::String repeated (const char* utf8, int times)
{
    return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times);
}

const auto emDash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
} // namespace

// The first rule broken decides the message, so the order is part of what is tested: 300 letters
// and a colon are reported for the colon, ".both." for its leading dot, and "NUL." for its final
// dot and not as a reserved name.
TEST (PresetNames, NamesAreCheckedInOrder)
{
    const auto forbidden = juce::String ("names cannot contain  / \\ : * ? \" < > |");
    const auto tooLong = juce::String (
        "that name is too long (the limit is 231 bytes - accented or emoji characters cost 2-4 bytes each).");

    // The limit counts bytes: 116 two-byte letters make 232 and fail, 115 make 230 and pass.
    // Reserved names are compared without regard to case and only up to the dot, with spaces
    // trimmed, so "LPT9 .x" is caught while "COM10" and "COM0" are not.
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "   ", "the name is empty." },
        { "", "the name is empty." },
        { "a:b", forbidden },
        { repeated ("x", 300) + ":", forbidden },
        { "say \"hi\"", forbidden },
        { "a|b", forbidden },
        { repeated ("x", 231), "" },
        { repeated ("x", 232), tooLong },
        { repeated ("\xc3\xa9", 116), tooLong },
        { repeated ("\xc3\xa9", 115), "" },
        { "tab\there", "names cannot contain control characters." },
        { ".hidden", "a leading dot makes a hidden file the browser cannot show." },
        { ".", "a leading dot makes a hidden file the browser cannot show." },
        { ".both.", "a leading dot makes a hidden file the browser cannot show." },
        { "ends.", "names cannot end with a dot." },
        { "NUL.", "names cannot end with a dot." },
        { "con", "that name is reserved on Windows." },
        { "Con.txt", "that name is reserved on Windows." },
        { "LPT9 .x", "that name is reserved on Windows." },
        { "  aux  ", "that name is reserved on Windows." },
        { "COM1", "that name is reserved on Windows." },
        { "CONSOLE", "" },
        { "COM10", "" },
        { "COM0", "" },
        { "  Warm Pad  ", "" },
    };

    for (const auto& [name, error] : cases)
        EXPECT_EQ (validatePresetName (name), error) << name;
}

TEST (PresetNames, APresetFileNameIsNoneThatTheBankHidesAsASavesLeftover)
{
    const auto leftover = juce::String ("a name that ends in _temp and up to eight digits or letters a to f is what an "
                                        "interrupted save leaves behind, which the browser does not show.");

    // A leftover needs text before "_temp" and one to eight digits or small letters a to f after
    // it. A capital A, a ninth digit or nothing in front makes it an ordinary name. The last case
    // shows that the general name rules are applied first.
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "Vox_temp1", leftover },
        { " Pad_temp3fa2c ", leftover },
        { "Pad_temp12345678", leftover },
        { "Pad_temp", "" },
        { "Pad_temp1A", "" },
        { "Pad_temp123456789", "" },
        { "_temp12", "" },
        { "Tempo 120", "" },
        { "a:b_temp1", validatePresetName ("a:b") },
    };

    for (const auto& [name, error] : cases)
        EXPECT_EQ (validatePresetFileName (name), error) << name;
}

TEST (PresetNames, TagsAndTagLists)
{
    EXPECT_EQ (validateTag (" "), "a tag cannot be empty.");
    EXPECT_EQ (validateTag ("a,b"),
               "a tag cannot contain a comma - the comma is what separates one tag from the next.");
    EXPECT_EQ (validateTag ("a\nb"), "a tag cannot contain control characters.");
    EXPECT_EQ (validateTag ("#warm"),
               "a tag cannot start with # - typing #warm in the search box means \"the tag warm\", so a tag that "
               "started with one could never be searched for.");
    // The message gives the excess and not the length, with the noun in the singular for exactly
    // one.
    EXPECT_EQ (validateTag (repeated ("x", 25)), "that tag is 1 character too long (the limit is 24).");
    EXPECT_EQ (validateTag (repeated ("x", 27)), "that tag is 3 characters too long (the limit is 24).");
    EXPECT_EQ (validateTag (repeated ("\xc3\xa9", 24)), "") << "characters, not bytes";
    EXPECT_EQ (validateTag ("  warm  "), "");

    juce::StringArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve.add ("t" + juce::String (i));

    EXPECT_EQ (validateTagList (twelve.joinIntoString (",")), "");
    EXPECT_EQ (validateTagList (twelve.joinIntoString (",") + ",t12"), "that is 13 tags; the limit is 12.");
    // Tags that differ only in case are duplicates; the message names the later one first, each as
    // it was typed.
    EXPECT_EQ (validateTagList ("Warm, bright, warm"),
               "\"warm\" and \"Warm\" are the same tag (case does not make two). Remove one.");
    // "#bad" stands before the second "ok", so its fault is reported and not the duplicate.
    EXPECT_EQ (validateTagList ("ok, #bad, ok"), validateTag ("#bad")) << "the first fault in order wins";
    EXPECT_EQ (validateTagList (" , ,"), "");
}

// The four outer spaces do not count towards the 200, and a two-byte letter counts once.
TEST (PresetNames, DescriptionsCountCharactersAfterTrimming)
{
    EXPECT_EQ (checkDescriptionLength ("  " + repeated ("x", 200) + "  "), "");
    EXPECT_EQ (checkDescriptionLength (repeated ("x", 201)), "description is 1 character over; the strip shows 200.");
    EXPECT_EQ (checkDescriptionLength (repeated ("\xc3\xa9", 205)),
               "description is 5 characters over; the strip shows 200.");
}

TEST (PresetNames, TagsAreSplitAndJoinedTrimmed)
{
    EXPECT_EQ (splitTags ("warm, , bright ,dark,"), juce::StringArray ({ "warm", "bright", "dark" }));
    // Joining does not protect a comma inside a tag: "a, b" would be split into two tags when read
    // back. validateTag() refuses such a tag for that reason.
    EXPECT_EQ (joinTags ({ " warm", "", "a, b", "dark " }), "warm, a, b, dark");
    EXPECT_EQ (joinTags ({}), "");
}

// Modes 1 to 4 are MID, SIDE, L and R; any other number tried here gives "NONE", and 0 gives no
// suffix.
TEST (PresetNames, ModeWordsAndSentences)
{
    EXPECT_STREQ (channelModeName (1), "MID");
    EXPECT_STREQ (channelModeName (4), "R");
    EXPECT_STREQ (channelModeName (0), "NONE");
    EXPECT_STREQ (channelModeName (9), "NONE");
    EXPECT_EQ (channelModeSuffix (0), "");
    EXPECT_EQ (channelModeSuffix (2), emDash + "SIDE");
    EXPECT_EQ (channelModeWords(), juce::StringArray (juce::Array<juce::String> { emDash + "MID", emDash + "SIDE",
                                                                                  emDash + "L", emDash + "R" }));

    // All mode words at the end are removed, not just the last, and then the current one is added
    // if the flag is set and the mode is not 0. Saving again in another mode therefore replaces
    // the word instead of piling up a second. Two hyphens are not the dash and stay.
    const auto name = "Pad" + emDash + "L" + emDash + "MID  ";
    EXPECT_EQ (stripModeWord (name, false, 0), "Pad");
    EXPECT_EQ (stripModeWord (name, true, 2), "Pad" + emDash + "SIDE");
    EXPECT_EQ (stripModeWord (name, true, 0), "Pad");
    EXPECT_EQ (stripModeWord (emDash + "MID", true, 1), "") << "nothing is left to carry the word";
    EXPECT_EQ (stripModeWord ("Pad -- MID", false, 0), "Pad -- MID");

    // The same rule for sentences at the start of a description. "NONE" is not a mode that gets
    // noted, so a sentence with it is taken as the user's own text.
    const juce::String description = "Saved in MID mode. Saved in L mode.  Warm pad";
    EXPECT_EQ (applyModeNote (description, false, 0), "Warm pad");
    EXPECT_EQ (applyModeNote (description, true, 3), "Saved in L mode. Warm pad");
    EXPECT_EQ (applyModeNote ("  ", true, 4), "Saved in R mode.");
    EXPECT_EQ (applyModeNote ("Saved in NONE mode. x", false, 0), "Saved in NONE mode. x");
}

TEST (PresetNames, StateTextIsCleaned)
{
    // Holds a tab, other control characters, marks that change the direction of text and a byte
    // order mark. They are removed without a space in their place, so "pad" and "here" run
    // together.
    const auto text =
        juce::String::fromUTF8 ("  Warm\xe2\x80\xae pad\there\x7f\xc2\x9f\xe2\x81\xa6\xef\xbb\xbf\xd8\x9c  ");
    EXPECT_EQ (sanitiseStateText (text), "Warm padhere");

    // The limit is 1024 bytes: 512 two-byte letters fill it exactly.
    EXPECT_EQ (sanitiseStateText (repeated ("\xc3\xa9", 2000)), repeated ("\xc3\xa9", 512));
    EXPECT_EQ (sanitiseStateText (repeated ("x", 1023) + juce::String::fromUTF8 ("\xc3\xa9")), repeated ("x", 1023))
        << "a character that does not fit whole is left out";
    // Characters of two and four bytes pass unchanged, so cleaning works on whole characters and
    // not on single bytes.
    EXPECT_EQ (sanitiseStateText (juce::String::fromUTF8 ("\xf0\x9f\x8e\x9b \xc3\x86")),
               juce::String::fromUTF8 ("\xf0\x9f\x8e\x9b \xc3\x86"));
}

// The validators' sentences start in lower case, and this makes one fit to stand alone. An empty
// text stays empty, and letters outside ASCII are raised too.
TEST (PresetNames, CapitaliseFirst)
{
    EXPECT_EQ (capitaliseFirst (""), "");
    EXPECT_EQ (capitaliseFirst ("the name is empty."), "The name is empty.");
    EXPECT_EQ (capitaliseFirst (juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9")),
               juce::String::fromUTF8 ("\xc3\x89t\xc3\xa9"));
}
