#pragma once

#include "engine/PluginProcessor.h"
#include "tests/common/Testing.h"

#include <gtest/gtest.h>

namespace test
{
using Mappings = std::vector<std::pair<int, juce::String>>;

/** A real instance, whose map has read whatever mapping files the scratch folder holds. */
struct MapFixture : ::testing::Test
{
    PluginProcessor processor;
    MidiMap& map = processor.midiMap;

    float valueOf (const juce::String& id) const { return processor.apvts.getParameter (id)->getValue(); }

    /** Binds as a user would: arm, then a controller arrives. */
    void learn (const juce::String& id, int cc, int value = 0)
    {
        ASSERT_TRUE (map.armLearn (id));
        map.handleController (cc, value);
    }

    /** True when the map had changed since the last call; the current mapping file then follows it. */
    bool takeChange() { return map.saveCurrentIfChanged(); }
};

inline juce::String mappingText (const juce::String& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + body;
}
} // namespace test
