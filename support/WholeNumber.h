#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** The decimal number that a text starts with, or 0. One that is too large stops at the type's limit, where the
    framework's readers would wrap it round into the valid range. */
inline juce::int64 readWholeNumber (const juce::String& text)
{
    return std::strtoll (text.toRawUTF8(), nullptr, 10);
}
