#pragma once

#include "tests/common/Testing.h"
#include "tools/host/Loader.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Keeps the framework inside the bundle away from X servers that other programs start and end. */
class OwnDisplay final : public testing::Environment
{
public:
    void SetUp() override { host::keepToOwnDisplay(); }
};

inline const auto* const ownDisplay = testing::AddGlobalTestEnvironment (new OwnDisplay);

/** The VST3 bundle of this build, loaded as a host loads it. Message thread. */
namespace bundle
{
inline juce::File module()
{
    return juce::File (HALVERN_VST3_MODULE);
}

inline std::unique_ptr<juce::AudioPluginInstance> load()
{
    return host::load (module());
}

/** The first parameters that a host shows: the plug-in's own, before those that stand for MIDI controllers. */
inline juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin, int count = 11)
{
    juce::Array<juce::AudioProcessorParameter*> own;

    for (int i = 0; i < count && i < plugin.getParameters().size(); ++i)
        own.add (plugin.getParameters()[i]);

    return own;
}

/** Runs the audio through the prepared plug-in in blocks, in place. */
template <typename Sample>
void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<Sample>& audio, int blockSize,
              juce::MidiBuffer firstMidi = {})
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<Sample> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                         std::min (blockSize, audio.getNumSamples() - start));
        plugin.processBlock (block, firstMidi);
        firstMidi.clear();
    }
}

/** A sine at 1 kHz. */
template <typename Sample>
juce::AudioBuffer<Sample> sine (int numChannels, int length, double sampleRate, double amplitude = 0.25)
{
    juce::AudioBuffer<Sample> audio (numChannels, length);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < length; ++i)
            audio.setSample (
                channel, i,
                (Sample) (amplitude * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / sampleRate)));

    return audio;
}

/** Half a second of a stereo sine at 48 kHz, through the plug-in prepared afresh, in double precision. */
inline juce::AudioBuffer<double> heardFrom (juce::AudioPluginInstance& plugin, const juce::MidiBuffer& midi = {})
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    auto audio = sine<double> (2, 24000, sampleRate);
    host::prepare (plugin, 2, sampleRate, blockSize, true);
    process (plugin, audio, blockSize, midi);
    return audio;
}

template <typename Sample>
double rms (const juce::AudioBuffer<Sample>& audio, int from)
{
    double sum = 0.0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = from; i < audio.getNumSamples(); ++i)
            sum += juce::square ((double) audio.getSample (channel, i));

    return std::sqrt (sum / (audio.getNumChannels() * (audio.getNumSamples() - from)));
}

template <typename Sample>
double largestDifference (const juce::AudioBuffer<Sample>& a, const juce::AudioBuffer<Sample>& b)
{
    double largest = 0.0;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest =
                std::max (largest, std::abs ((double) a.getSample (channel, i) - (double) b.getSample (channel, i)));

    return largest;
}
} // namespace bundle
