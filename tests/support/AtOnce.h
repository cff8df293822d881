#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace test
{
/** Runs `body (i)` for each i below `count`, each on a thread of its own, all let go at the same moment, as instances
    that start together are; returns when all have ended. */
template <typename Body>
void runAtOnce (int count, Body body)
{
    std::atomic<int> waiting { count };
    std::vector<std::thread> threads;
    threads.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
        threads.emplace_back (
            [&waiting, &body, i]
            {
                waiting.fetch_sub (1);

                while (waiting.load() > 0)
                    std::this_thread::yield();

                body (i);
            });

    for (auto& thread : threads)
        thread.join();
}
} // namespace test
