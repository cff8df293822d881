/*
 * Creates the window for the host, which owns it from then on.
 */
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}
