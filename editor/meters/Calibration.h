#pragma once

#include "editor/common/Layout.h"

#include <span>

/** Sorted by value. A view: the tables themselves are the constants of layout::dial. */
using CalibrationTable = std::span<const layout::CalibrationPoint>;

/** The needle's angle for `value`: linear between the points, held beyond the ends, and 0 for an empty table. */
float calibrationCurve (CalibrationTable, float value);
