/*
 * Finds the first point that is not below the value and interpolates between it and its
 * predecessor.
 */
#include "editor/meters/Calibration.h"

#include <algorithm>

float calibrationCurve (CalibrationTable table, float value)
{
    if (table.empty())
        return 0.0f;

    const auto above = std::ranges::find_if (table, [value] (const auto& point) { return point.value >= value; });

    if (above == table.begin())
        return table.front().degrees;

    if (above == table.end())
        return table.back().degrees;

    // The predecessor exists and lies strictly below the value, so the divisor is above zero.
    const auto& below = *std::prev (above);
    const auto share = (value - below.value) / (above->value - below.value);
    return below.degrees + (above->degrees - below.degrees) * share;
}
