#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace test
{
/** Listens to a processor as a host does. Message thread only. */
class HostLog : private juce::AudioProcessorListener
{
public:
    explicit HostLog (juce::AudioProcessor& source) : processor (source) { processor.addListener (this); }
    ~HostLog() override { processor.removeListener (this); }

    /** What the host heard since the last call, such as "begin Drive, set Drive, end Drive". A run of changes to one
        parameter counts once. */
    juce::String take() { return std::exchange (events, {}).joinIntoString (", "); }

    /** What take() gives for one balanced gesture. */
    static juce::String gesture (const juce::String& name)
    {
        return "begin " + name + ", set " + name + ", end " + name;
    }

    /** Gestures begun and not yet ended. */
    int openGestures = 0;

    /** How often the host was told that something other than a parameter needs saving. */
    int stateChanges = 0;

private:
    void note (const juce::String& verb, int index)
    {
        const auto event = verb + " " + processor.getParameters()[index]->getName (64);

        if (verb != "set" || events[events.size() - 1] != event)
            events.add (event);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { note ("set", index); }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++openGestures;
        note ("begin", index);
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        --openGestures;
        note ("end", index);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        stateChanges += details.nonParameterStateChanged ? 1 : 0;
    }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};
} // namespace test
