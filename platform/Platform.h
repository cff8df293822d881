#pragma once

#include <juce_core/juce_core.h>

/** What differs between Windows and Linux, and what the framework does not do safely on one of them. */
namespace platform
{
/** Where the preset bank and the user guides live. */
juce::File commonDocumentsFolder();

/** Where the settings and the MIDI mappings live. */
juce::File userApplicationDataFolder();

/** Points both folders (and the Linux Trash) below `root`, so that a test never touches the user's own files. */
void redirectUserFolders (const juce::File& root);
} // namespace platform
