#pragma once

#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace test
{
/** Writes `text` into `file`, making its folder first. */
inline juce::File makeFile (const juce::File& file, const juce::String& text = "x")
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
    return file;
}

/** What the platform layer reads of a file, or "<unreadable>". */
inline juce::String contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    return platform::readRegularFile (file, 1 << 20, block) ? block.toString() : "<unreadable>";
}
} // namespace test
