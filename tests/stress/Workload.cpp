#include "tests/stress/Workload.h"

#include <cmath>

namespace stress
{
int durationMs()
{
    constexpr int fallbackMs = 2000;
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("HALVERN_STRESS_MS", {}).getIntValue();
    return fromEnvironment > 0 ? fromEnvironment : fallbackMs;
}

void Crew::add (std::function<void (int round)> job)
{
    threads.emplace_back (
        [this, work = std::move (job)]
        {
            for (int round = 0; ! stopping; ++round)
                work (round);
        });
}

void Crew::stop()
{
    stopping = true;

    for (auto& thread : threads)
        if (thread.joinable())
            thread.join();

    threads.clear();
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    constexpr float amplitude = 0.25f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
}

bool isSane (const juce::AudioBuffer<float>& buffer)
{
    // The noise peaks at -12 dBFS. With both trims at +12 dB and the transmitter driven past full modulation, the
    // path peaks near +26 dBFS on such noise (measured over 16 runs of 20,000 blocks of random settings), so a sound
    // that has gone wrong is one beyond +36 dBFS, or one that is not finite.
    constexpr float plus36dB = 63.1f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (const auto sample = buffer.getSample (channel, i);
                ! std::isfinite (sample) || std::abs (sample) > plus36dB)
                return false;

    return true;
}

void automate (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

std::vector<juce::AudioProcessorParameter*> controlsOf (juce::AudioProcessor& processor)
{
    std::vector<juce::AudioProcessorParameter*> controls;

    for (auto* parameter : processor.getParameters())
        if (parameter->isAutomatable())
            controls.push_back (parameter);

    return controls;
}
} // namespace stress
