#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

/** What the stress tests have in common: threads that hammer a plug-in until told to stop, and checks on what came
    out of it. */
namespace stress
{
/** How long each stress test runs, in milliseconds: HALVERN_STRESS_MS, else 2000. */
int durationMs();

/** Threads that each run one job over and over until the crew is stopped or destroyed. */
class Crew
{
public:
    ~Crew() { stop(); }

    /** The job gets the number of its round. */
    void add (std::function<void (int round)> job);

    void stop();

    bool isStopping() const { return stopping; }

private:
    std::vector<std::thread> threads;
    std::atomic<bool> stopping { false };
};

/** Noise at about -12 dBFS, different in every call. */
void fillWithNoise (juce::AudioBuffer<float>&, juce::Random&);

/** False when any sample is NaN, infinite, or louder than +24 dBFS. */
bool isSane (const juce::AudioBuffer<float>&);

/** Moves a parameter as a host's automation does: one gesture. */
void automate (juce::AudioProcessorParameter&, float normalisedValue);

/** Those that a user can change: not the stand-ins for MIDI controllers that a VST3 host adds. */
std::vector<juce::AudioProcessorParameter*> controlsOf (juce::AudioProcessor&);
} // namespace stress
