#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** One preset in memory: what a file stores, the processor captures and applies, and an A/B slot keeps. */
struct PresetRecord
{
    juce::String name; ///< when read from a file, the file's name without its extension
    juce::String description;
    juce::StringArray tags;
    int formatVersion = 1;

    /** The channel mode (see channelModeName) is never stored in a file. */
    bool hasChannelMode = false;
    int channelMode = 0;

    std::map<juce::String, float> values;        ///< parameter ID to plain, not normalised, value
    std::map<juce::String, juce::String> extras; ///< texts under the keys of extraKeyList
};
