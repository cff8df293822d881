#pragma once

#include <functional>

namespace artwork
{
/** Calls `job` once for each index below `count`, in no fixed order, on a few threads. Called from within a job, it
    stays on that job's thread. Jobs must not throw. */
void parallelFor (int count, const std::function<void (int)>& job);
} // namespace artwork
