#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <ostream>

/** Every test starts with the framework running, its own thread as the message thread, the user's folders pointed
    at an empty scratch folder, and the window's clock held still. */
namespace test
{
/** Removed when the test ends. */
juce::File scratchFolder();

/** Delivers every message that is waiting: asynchronous calls, window events, timers that are due. */
void pumpMessages();

/** As pumpMessages, but gives up after `mostMs` while messages keep coming, as they do from a window that cannot
    keep up with its timer on a slow or loaded machine. */
void pumpMessagesFor (int mostMs);

/** Pumps until `condition` holds, for work that another thread or a real timer does. False when it never did. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000);

/** Moves the held clock on. */
void advanceClock (int milliseconds);
} // namespace test

namespace juce
{
inline void PrintTo (const String& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo (const File& file, std::ostream* out)
{
    PrintTo (file.getFullPathName(), out);
}
} // namespace juce
