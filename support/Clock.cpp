/*
 * Answers with the framework's millisecond counter unless a held time is stored in its place, in
 * one atomic.
 */
#include "support/Clock.h"

#include <juce_core/juce_core.h>

namespace uiClock
{
namespace
{
// Outside the 32-bit range, so no held time can equal it.
constexpr std::int64_t running = -1;
std::atomic<std::int64_t> heldAt { running };
} // namespace

std::uint32_t now()
{
    const auto held = heldAt.load();
    return held == running ? juce::Time::getMillisecondCounter() : (std::uint32_t) held;
}

bool hasReached (std::uint32_t deadline)
{
    // Read as signed, the difference survives the wrap: from deadline 0xfffffff0 to now 0x10 it is
    // 32, so the deadline is reached.
    return (std::int32_t) (now() - deadline) >= 0;
}

void set (std::optional<std::uint32_t> milliseconds)
{
    heldAt = milliseconds ? (std::int64_t) *milliseconds : running;
}
} // namespace uiClock
