#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <utility>
#include <vector>

inline constexpr auto midiMapExtension = ".q394midi";

/** Where the mapping files live. Asking creates nothing. */
juce::File getMidiMapFolder();

/** What the user chose for instances that find no current mapping file. */
juce::File getDefaultMidiMapFile();

/** Follows every change to any instance's map; a new instance starts from it. */
juce::File getCurrentMidiMapFile();

/** Which MIDI controller moves which parameter. A controller moves one parameter at most; a file may give a parameter
    several controllers.

    Lock-free: handleController runs on the audio thread and everything else on the message thread, and the two meet
    only on single atomic words. The map is not part of the plug-in's state. */
class MidiMap
{
public:
    static constexpr int numControllers = 128;

    /** Stands for "no parameter" and "no controller". */
    static constexpr int none = -1;

    explicit MidiMap (juce::AudioProcessorValueTreeState&);

    /** Collects the learnable parameters and loads the current mapping file, else the default one. Called once, before
        any audio runs. */
    void initialise();

    /** Binds the controller when a parameter is armed, then moves whatever it is bound to. */
    void handleController (int controller, int value);

    /** The IDs of the learnable parameters, in the processor's order; a parameter's position is its index here. */
    const std::vector<juce::String>& getParameterIds() const { return parameterIds; }

    /** The position among the learnable parameters, or `none`. */
    int indexOfParameter (const juce::String& id) const;

    /** The lowest controller bound to the parameter, or `none`. */
    int ccForParameter (const juce::String& id) const;

    /** (controller, parameter ID), by ascending controller. */
    std::vector<std::pair<int, juce::String>> getMappings() const;

    /** Has the next controller message bind this parameter. False for one that cannot be learnt. */
    bool armLearn (const juce::String& id);
    void disarmLearn() { learnTarget = none; }
    bool isLearnTarget (const juce::String& id) const;

    void forgetParameter (const juce::String& id);
    void clearAll();

    /** Writes the current mapping file. False when nothing had changed, or when the write failed, which is not tried
        again before the next change. */
    bool saveCurrentIfChanged();
    bool saveAsDefault() const;
    bool writeToFile (const juce::File&) const;

    /** Replaces the map, skipping unusable entries. False, and nothing changed, for what is not a mapping file. */
    bool loadFromFile (const juce::File&);
    bool loadFromXml (const juce::XmlElement&);

    /** The window's learn mode, kept here so that it outlives the window. */
    std::atomic<bool> learnActive { false };

private:
    bool unbind (int parameterIndex);

    /** The parameter that a slot's value stands for; null for `none` and for anything else out of range. */
    juce::RangedAudioParameter* parameterAt (int index) const;

    juce::AudioProcessorValueTreeState& parameterTree;
    // Written by initialise() alone, before any audio runs; only read afterwards, by both threads.
    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<juce::String> parameterIds;

    // Each holds a position in `parameters`, or `none`.
    std::array<std::atomic<int>, numControllers> ccToParameter;
    std::atomic<int> learnTarget { none };
    std::atomic<bool> changed { false };
};
