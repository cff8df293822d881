#pragma once

#include "engine/LoadedPreset.h"
#include "support/Strings.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** What the state holds for the window. PluginProcessor's members of the same names give the units. */
struct DisplaySettings
{
    float negWarn = 95.0f;
    float vuCal = -18.0f;
    int scopeView = 0;
    int windowWidth = windowWidthLimit::smallest;
};

/** The state that a host saves with its project: the parameter tree as XML in the framework's envelope, with the
    display settings and the loaded preset as attributes of its root. Nothing here locks or keeps anything. */
namespace stateCodec
{
/** The tree of a new instance. Left to itself, the framework would list the parameters alphabetically. */
juce::ValueTree initialTree (const juce::AudioProcessorValueTreeState&);

/** The window's width goes with the tree, which holds it only once there has been a window. */
void write (const juce::ValueTree& tree, const DisplaySettings&, const LoadedPreset&, juce::MemoryBlock& destination);

/** False for a blob that is empty, too large or too deeply nested to be looked at. */
bool isWithinLimits (const void* data, int sizeInBytes);

struct Restored
{
    juce::ValueTree tree;
    DisplaySettings display;
};

/** Nothing for a blob that is not this plug-in's. Display settings that it leaves out stay as in `current`. */
std::optional<Restored> read (const void* data, int sizeInBytes, const DisplaySettings& current);

/** The preset that a restored tree names, looked up in the bank. */
LoadedPreset loadedPresetOf (const juce::ValueTree& tree);
} // namespace stateCodec
