/*
 * Delivers waiting messages until none is left, a time is up or a condition holds, and moves the
 * held clock by hand.
 */
#include "tests/common/Testing.h"

#include "support/Clock.h"
#include "support/JuceCompat.h"

namespace test
{
void pumpMessages()
{
    while (compat::dispatchPendingMessage())
    {
    }
}

void pumpMessagesFor (int mostMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + mostMs;

    // The time is checked between messages, so one slow handler can overrun it.
    while (juce::Time::getMillisecondCounterHiRes() < deadline && compat::dispatchPendingMessage())
    {
    }
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    // The condition is tested before the time, so it gets at least one try even with a timeout of
    // 0.
    for (pumpMessages(); ! condition(); pumpMessages())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

void advanceClock (int milliseconds)
{
    uiClock::set (uiClock::now() + (std::uint32_t) milliseconds);
}
} // namespace test
