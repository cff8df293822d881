/*
 * Keeps one shared tooltip query, empty until assigned, and formats signed numbers.
 */
#include "editor/common/HelpSupport.h"

#include <cmath>

std::function<bool()>& tooltipsEnabledQuery()
{
    static std::function<bool()> query;
    return query;
}

juce::String formatSignedOneDecimal (double value)
{
    // Rounding before the sign test makes -0.04 read "+0.0" instead of "-0.0".
    const auto rounded = std::round (value * 10.0) / 10.0;
    return (rounded < 0.0 ? "-" : "+") + juce::String (std::abs (rounded), 1);
}
