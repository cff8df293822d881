#pragma once

#include "engine/dsp/ChainControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The eleven parameters, in the order that hosts show and store them. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Those of a tree made from that layout, in the same order. */
std::vector<juce::RangedAudioParameter*> rangedParametersOf (const juce::AudioProcessorValueTreeState&);

/** The plain value of every parameter that shapes the sound, each one atomic word that any thread may read. */
class ParameterMirrors
{
public:
    explicit ParameterMirrors (const juce::AudioProcessorValueTreeState&);

    /** The controls that are not parameters are left neutral. */
    ChainControls read() const;

private:
    using Mirror = const std::atomic<float>&;

    Mirror paramDepth, paramDrive, paramSag, paramBias, paramMismatch;
    Mirror paramInputTrim, paramOutputTrim, paramMix, paramBypass, paramRotator;
};
