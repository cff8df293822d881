#pragma once

#include <cstdint>
#include <optional>

/** The one clock behind every fade, hold, blink and expiry in the window. */
namespace uiClock
{
/** Milliseconds; wraps after 49 days, so compare differences, not values. */
std::uint32_t now();

/** True from `deadline` on, across the wrap. */
bool hasReached (std::uint32_t deadline);

/** Holds the clock at a time of a test's choosing; std::nullopt lets it run again. */
void set (std::optional<std::uint32_t> milliseconds);
} // namespace uiClock
