#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace host
{
struct Sound
{
    juce::AudioBuffer<double> samples;
    double sampleRate = 48000.0;
};

/** Four seconds that loop: a kick, a bass line and a wide chord. The same on every system. */
Sound generateSound (int numChannels);

/** Both throw a Refusal. A file ending in .f64 is written as bare interleaved doubles, any other as a 32-bit WAV. */
Sound readSound (const juce::File&);
void writeSound (const Sound&, const juce::File&);

/** Passes the sound through the plug-in in double precision, offline, and takes the latency out. */
Sound render (juce::AudioPluginInstance&, const Sound&);
} // namespace host
