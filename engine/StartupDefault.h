#pragma once

#include <juce_core/juce_core.h>

class PluginProcessor;

inline constexpr auto startupDefaultName = "Default";

/** Gives a bank that has no Default one with the values of this new instance. Never replaces a file, not even one that
    another instance or the user puts there meanwhile. Empty on success, else a sentence for the user. */
juce::String writeStartupDefaultIfMissing (const PluginProcessor&);
