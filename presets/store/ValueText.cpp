/*
 * Spells a parameter's value with just as many decimals as its range calls for: the value is
 * snapped to a legal one, and the interval or the start of the range, whichever needs more, sets
 * the decimals.
 */
#include "presets/store/ValueText.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
constexpr int mostDecimals = 6;
}

juce::String formatParameterValue (float value, const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();

    if (range.interval <= 0)
        return formatTrimmed (value);

    const auto legal = range.snapToLegalValue (value);
    const auto intervalDecimals = decimalsFor (range.interval);
    // Legal values are the start plus whole steps, so the start counts too: from 0.25 in steps of
    // 0.5 comes 0.75, which needs two decimals, not one.
    const auto startDecimals = decimalsFor (range.start);

    if (intervalDecimals < 0 || startDecimals < 0)
        return formatTrimmed (legal);

    return formatFixed (legal, std::max (intervalDecimals, startDecimals));
}

juce::String formatFixed (double x, int decimals)
{
    const auto scale = std::pow (10.0, decimals);
    auto rounded = std::round (scale * x) / scale;

    // Drops the sign of a zero: -0.004 at two decimals has just rounded to -0.0.
    if (std::abs (rounded) < 0.5 / scale)
        rounded = 0;

    return decimals > 0 ? juce::String (rounded, decimals) : juce::String ((juce::int64) rounded);
}

juce::String formatTrimmed (double x)
{
    const auto text = formatFixed (x, mostDecimals);
    return text.containsChar ('.') ? text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".") : text;
}

int decimalsFor (double x)
{
    constexpr double nothing = 1e-12;
    constexpr double tolerance = 1e-6;
    const auto size = std::abs (x);

    if (size < nothing)
        return 0;

    for (int decimals = 0; decimals <= mostDecimals; ++decimals)
    {
        const auto scale = std::pow (10.0, decimals);
        const auto rounded = std::round (size * scale);

        // The error allowed is relative to x. A float step of 0.1 is really 0.10000000149; at one
        // decimal it is off by 1.5e-9 where 1e-7 is allowed, so the answer is 1.
        if (rounded >= 1 && size * tolerance >= std::abs (size * scale - rounded) / scale)
            return decimals;
    }

    return -1;
}
