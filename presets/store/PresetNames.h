#pragma once

#include <juce_core/juce_core.h>

/*  The rules for names, tags and descriptions. A validator returns an empty text for valid input, else a complaint that
    starts in lower case, to follow a prefix or go through capitaliseFirst. Nothing here touches the disk. */

juce::String validatePresetName (const juce::String& name);

/** validatePresetName, and also no name that a save cut short would leave behind ("Pad_temp3fa2c"): the bank hides
    those files, so a preset saved or renamed to such a name would vanish from every list. Folders may have them. */
juce::String validatePresetFileName (const juce::String& name);
juce::String validateTag (const juce::String& tag);
juce::String validateTagList (const juce::String& commaSeparatedTags);
juce::String checkDescriptionLength (const juce::String& description);

juce::String capitaliseFirst (const juce::String& text);

/** Whether any code point is below 32. */
bool hasControlCharacter (const juce::String& text);

/** Split at commas, trimmed, without empty pieces. */
juce::StringArray splitTags (const juce::String& text);

/** The stored form: "warm, bright". */
juce::String joinTags (const juce::StringArray& tags);

/** Makes a text from a project safe to show: no control or direction characters, trimmed, at most 1024 bytes. */
juce::String sanitiseStateText (const juce::String& text);

//==============================================================================
/** "MID", "SIDE", "L" and "R" for 1 to 4, else "NONE". */
const char* channelModeName (int mode);

/** What a name saved in this mode ends with; empty for mode 0. */
juce::String channelModeSuffix (int mode);

/** The suffixes of the four modes. */
const juce::StringArray& channelModeWords();

/** Removes every mode suffix from the end of a name, and with `add` puts that of `mode` there. */
juce::String stripModeWord (const juce::String& name, bool add, int mode);

/** Removes every "Saved in ... mode." from the start of a description, and with `add` puts that of `mode` there. */
juce::String applyModeNote (const juce::String& description, bool add, int mode);
