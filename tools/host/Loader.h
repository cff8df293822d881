#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <stdexcept>

/** The built VST3 as a DAW meets it, for the host program and for tests. */
namespace host
{
/** Something that the user can put right; the text is one line. */
struct Refusal : std::runtime_error
{
    explicit Refusal (const juce::String& text) : std::runtime_error (text.toStdString()) {}
};

/** Where no display is named, names one that cannot exist. Otherwise the framework, and the copy of it inside the
    plug-in, would join the first local X server, which may be anybody's and may go away with the program in it.
    Call before the framework starts. */
void keepToOwnDisplay();

/** The module inside the bundle of this build. */
juce::File builtModule();

/** What the framework's VST3 format is given for a module: the bundle, or on Windows the file inside it. */
juce::String pathForHosts (const juce::File& module);

/** A new instance. Throws a Refusal. */
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& module = builtModule());

/** Sets the buses to one or two channels and prepares. Parameters set before are in force from the first sample. */
void prepare (juce::AudioPluginInstance&, int numChannels, double sampleRate, int blockSize, bool doublePrecision);

/** Finds a parameter by its name, ignoring case and spaces. Throws a Refusal. */
juce::AudioProcessorParameter& parameterNamed (juce::AudioPluginInstance&, const juce::String& name);

/** Types a value into a parameter, as in a host's generic view. Throws a Refusal. */
void setParameter (juce::AudioPluginInstance&, const juce::String& name, const juce::String& text);

/** The bytes that the plug-in itself saves and restores, without the wrapping that the framework's host adds. */
juce::MemoryBlock getState (juce::AudioPluginInstance&);
void setState (juce::AudioPluginInstance&, const juce::MemoryBlock&);
} // namespace host
