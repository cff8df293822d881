#pragma once

#include <juce_core/juce_core.h>

/** A space, an em dash and a space. */
inline const juce::String textSeparator = juce::String::fromUTF8 (" \xe2\x80\x94 ");

inline const juce::String textNewline { "\n" };
