#pragma once

#include <juce_core/juce_core.h>

/** Which preset the sound came from. */
struct LoadedPreset
{
    juce::File file;       ///< none for a sound that has no file, or whose file has gone
    juce::int64 mtime = 0; ///< the file's when it was loaded, in milliseconds since 1970; 0 when not known
    juce::String name;

    /** The file that a restored state named but that did not exist, and the name that came with it. */
    juce::File missingFile;
    juce::String missingName;
};
