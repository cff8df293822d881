/*
 * Shares indices among threads through one atomic counter, with the caller as one of the workers,
 * and returns once all of them are done.
 */
#include "tools/artwork/render/Parallel.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace artwork
{
void parallelFor (int count, const std::function<void (int)>& job)
{
    constexpr int threadCount = 4;
    static thread_local bool insideJob = false;
    std::atomic<int> next { 0 };

    const auto work = [&]
    {
        const auto wasInside = std::exchange (insideJob, true);

        for (auto index = next++; index < count; index = next++)
            job (index);

        insideJob = wasInside;
    };

    // Inside a job this stays empty, so nested calls do not multiply the threads.
    std::vector<std::thread> others (insideJob ? 0 : threadCount - 1);

    for (auto& thread : others)
        thread = std::thread (work);

    work();

    for (auto& thread : others)
        thread.join();
}
} // namespace artwork
