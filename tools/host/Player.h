#pragma once

#include "tools/host/Sound.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace host
{
/** Loops a sound through the plug-in for as long as it lives: into the sound card, or in real time into nothing. */
class Player : private juce::AudioSource, private juce::HighResolutionTimer
{
public:
    /** Throws a Refusal. */
    Player (juce::AudioPluginInstance&, const Sound&, bool useSoundCard);
    ~Player() override;

private:
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo&) override;
    void hiResTimerCallback() override;

    juce::AudioPluginInstance& plugin;
    const Sound& sound;
    int position = 0;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer noMidi;

    juce::ResamplingAudioSource atDeviceRate { this, false };
    juce::AudioSourcePlayer output;
    juce::AudioDeviceManager soundCard;
    juce::AudioBuffer<float> unheard;
};
} // namespace host
