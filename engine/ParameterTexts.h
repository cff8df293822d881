#pragma once

#include <juce_core/juce_core.h>

/** How the parameters' plain values are shown, and how what a user types is read. */
namespace parameterText
{
juce::String oneDecimal (float value);

/** Never shows minus zero. */
juce::String twoDecimals (float value);

/** A text that starts with no number reads as 0. A unit after the number does no harm. */
float readNumber (const juce::String& text);

/** Bias 0, 25 and 100 are a grid voltage of "+8.0 V", "0.0 V" and "-12.0 V". */
juce::String biasVolts (float value);
float readBiasVolts (const juce::String& text);

/** "50% D" and "37.5% D", for the share of dry signal. Read from what comes before the first "%". */
juce::String dryPercent (float value);
float readDryPercent (const juce::String& text);

juce::String onOrOff (float value);
float readOnOrOff (const juce::String& text);
} // namespace parameterText
