/*
 * Turns plain parameter values into the text shown for them, and typed text back into plain
 * values. The functions keep no state and come as a way out and a way back, with readNumber as the
 * way back for plain numbers. Only readBiasVolts clamps what was typed; the other number readers
 * hand on whatever they read.
 */
#include "engine/ParameterTexts.h"

namespace
{
constexpr float highestBiasVolts = 8.0f, lowestBiasVolts = -12.0f;
constexpr float biasAtZeroVolts = 25.0f, fullBias = 100.0f;

/** Anything smaller disappears at one decimal. */
constexpr float halfOfOneDecimal = 0.05f;
} // namespace

juce::String parameterText::oneDecimal (float value)
{
    return { value, 1 };
}

juce::String parameterText::twoDecimals (float value)
{
    const auto isZero = value > -0.00001f && value < 0.000001f;
    return { isZero ? 0.0f : value, 2 };
}

float parameterText::readNumber (const juce::String& text)
{
    return text.trim().getFloatValue();
}

// Two straight lines meet at 0 V: bias 10 gives 8 - 3.2, "+4.8 V", and bias 40 gives 15/75 of -12,
// "-2.4 V".
juce::String parameterText::biasVolts (float value)
{
    const auto bias = juce::jlimit (0.0f, fullBias, value);
    auto volts = bias <= biasAtZeroVolts ? juce::jmap (bias, 0.0f, biasAtZeroVolts, highestBiasVolts, 0.0f)
                                         : juce::jmap (bias, biasAtZeroVolts, fullBias, 0.0f, lowestBiasVolts);

    // Bias 25.1 is -0.016 V, which would otherwise show a minus sign before a zero.
    if (std::abs (volts) < halfOfOneDecimal)
        volts = 0.0f;

    return (volts > 0.0f ? "+" : "") + oneDecimal (volts) + " V";
}

float parameterText::readBiasVolts (const juce::String& text)
{
    // "-6" gives bias 62.5, and "20" is clamped to 8 V, which gives bias 0.
    const auto volts = juce::jlimit (lowestBiasVolts, highestBiasVolts, readNumber (text));

    return volts >= 0.0f ? juce::jmap (volts, 0.0f, highestBiasVolts, biasAtZeroVolts, 0.0f)
                         : juce::jmap (volts, 0.0f, lowestBiasVolts, biasAtZeroVolts, fullBias);
}

juce::String parameterText::dryPercent (float value)
{
    // 49.97 is within 0.05 of 50 and shows as "50% D"; 37.5 keeps its decimal.
    const auto whole = std::round (value);
    return (std::abs (value - whole) < halfOfOneDecimal ? juce::String ((int) whole) : oneDecimal (value)) + "% D";
}

float parameterText::readDryPercent (const juce::String& text)
{
    return readNumber (text.upToFirstOccurrenceOf ("%", false, false));
}

juce::String parameterText::onOrOff (float value)
{
    return value >= 0.5f ? "On" : "Off";
}

float parameterText::readOnOrOff (const juce::String& text)
{
    // The number is read as a whole one, so "2" is on and "0.7" is off.
    const auto isOn = juce::StringArray { "on", "yes", "true" }.contains (text, true) || text.getIntValue() != 0;
    return isOn ? 1.0f : 0.0f;
}
