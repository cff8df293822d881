// MIDI mapping files from anywhere: what loads binds real parameters to real controllers, and survives a round trip.

#include "tests/fuzz/FuzzTarget.h"

#include "engine/PluginProcessor.h"

/** Kept for the whole run, as a host keeps an instance; never destroyed (see FuzzTarget.h). */
PluginProcessor* mappingProcessor = nullptr;

namespace
{
// Built on first use, because a global instance would be constructed before LLVMFuzzerInitialize
// has started the framework.
PluginProcessor& processor()
{
    if (mappingProcessor == nullptr)
        mappingProcessor = new PluginProcessor;

    return *mappingProcessor;
}
} // namespace

void fuzz::writeSeeds (const juce::File& folder)
{
    auto& map = processor().midiMap;
    map.clearAll();
    int controller = 1;

    for (auto* parameter : processor().getParameters())
    {
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr)
        {
            // Arming a parameter makes the next controller that moves bind to it. The number goes
            // up only for parameters that accept arming, so the seed's controllers run on from 1
            // without gaps.
            if (map.armLearn (ranged->getParameterID()))
                map.handleController (controller++, 64);
        }
    }

    map.writeToFile (folder.getChildFile (juce::String ("full") + midiMapExtension));
    map.clearAll();
    map.writeToFile (folder.getChildFile (juce::String ("empty") + midiMapExtension));
}

void fuzz::testOne (const std::uint8_t* data, std::size_t size)
{
    auto& map = processor().midiMap;

    // Refusing a file is a valid outcome; the checks below are for what was accepted.
    if (! map.loadFromFile (writeInput (juce::String ("input") + midiMapExtension, data, size)))
        return;

    // A copy, because clearAll below empties the map before the two are compared.
    const auto mappings = map.getMappings();

    for (const auto& [controller, id] : mappings)
    {
        require (controller >= 0 && controller < MidiMap::numControllers, "a controller out of range was bound");
        require (map.indexOfParameter (id) != MidiMap::none, "a controller was bound to no learnable parameter");
        // Drives the bound parameter to the controller's top value; nothing is compared, it only
        // has to survive.
        map.handleController (controller, 127);
    }

    const auto copy = scratch().getChildFile (juce::String ("copy") + midiMapExtension);
    require (map.writeToFile (copy), "a mapping that loaded could not be written");
    // Without this, a load that changed nothing would still pass the comparison.
    map.clearAll();
    require (map.loadFromFile (copy), "a mapping that was written could not be loaded");
    require (map.getMappings() == mappings, "a mapping loaded back differently from how it was written");
}
