#pragma once

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

/** Other processes of this test program, for what one process cannot show: a second instance, a crash, a limit. */
namespace test
{
/** The exit code of a child, or minus the signal that ended it. */
inline int waitForChild (pid_t child)
{
    int status = 0;

    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return -SIGCHLD;

    return WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
}

/** Starts `body` in a copy of this process, which ends with its result and never returns here. */
inline pid_t startChild (const std::function<int()>& body)
{
    const auto child = fork();

    if (child == 0)
    {
        int result = 125;

        try
        {
            result = body();
        }
        catch (...)
        {
        }

        _exit (result);
    }

    return child;
}

inline int runInChild (const std::function<int()>& body)
{
    return waitForChild (startChild (body));
}
} // namespace test
