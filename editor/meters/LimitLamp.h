#pragma once

/** The four limit lamps, from left to right. */
namespace limitLamp
{
inline constexpr int negativeWarning = 0;
inline constexpr int negativeLimit = 1;
inline constexpr int positiveLimit = 2;
inline constexpr int sideLimit = 3;
inline constexpr int count = 4;
} // namespace limitLamp
