#include "engine/PluginProcessor.h"

// For programs that link the engine without the window.
juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return nullptr;
}
