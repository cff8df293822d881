// The state that a host hands back: whatever it holds, restoring it gives a state that restores to itself.

#include "tests/fuzz/FuzzTarget.h"

#include "engine/PluginProcessor.h"

#include <cstdio>

/** Kept for the whole run, as a host keeps an instance; never destroyed (see FuzzTarget.h). */
PluginProcessor* stateProcessor = nullptr;

namespace
{
PluginProcessor& processor()
{
    if (stateProcessor == nullptr)
        stateProcessor = new PluginProcessor;

    return *stateProcessor;
}

juce::MemoryBlock stateOf (PluginProcessor& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}
} // namespace

void fuzz::writeSeeds (const juce::File& folder)
{
    auto& plugin = processor();
    folder.getChildFile ("new").replaceWithData (stateOf (plugin).getData(), stateOf (plugin).getSize());

    for (auto* parameter : plugin.getParameters())
        parameter->setValueNotifyingHost (0.7f);

    plugin.scopeView = 2;
    const auto moved = stateOf (plugin);
    folder.getChildFile ("moved").replaceWithData (moved.getData(), moved.getSize());
}

void fuzz::testOne (const std::uint8_t* data, std::size_t size)
{
    auto& plugin = processor();
    plugin.setStateInformation (data, (int) size);

    const auto restored = stateOf (plugin);
    plugin.setStateInformation (restored.getData(), (int) restored.getSize());
    const auto again = stateOf (plugin);

    // The order of attributes is the framework's to choose.
    const auto xml = [] (const juce::MemoryBlock& state)
    { return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()); };
    const auto saved = xml (restored), savedAgain = xml (again);
    require (saved != nullptr && savedAgain != nullptr, "a saved state was not the framework's XML");

    if (! saved->isEquivalentTo (savedAgain.get(), true))
        std::fprintf (stderr, "Saved:\n%s\nRestored and saved again:\n%s\n", saved->toString().toRawUTF8(),
                      savedAgain->toString().toRawUTF8());

    require (saved->isEquivalentTo (savedAgain.get(), true), "a saved state did not restore to itself");
}
