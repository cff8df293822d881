#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class RangedAudioParameter;
}

/*  How a parameter's value is spelt in a preset file. */

/** The nearest legal value, with as many decimals as the parameter's steps need. */
juce::String formatParameterValue (float value, const juce::RangedAudioParameter& parameter);

/** Exactly `decimals` decimals, halves away from zero, never a negative zero. */
juce::String formatFixed (double x, int decimals);

/** At most six decimals, without trailing zeros. */
juce::String formatTrimmed (double x);

/** How many decimals spell x, to within a millionth of it; -1 when six are not enough. */
int decimalsFor (double x);
