#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
    #include <juce_core/juce_core.h>

    #include <cstdlib>
    #include <memory>
#else
    #include <spawn.h>
    #include <sys/wait.h>
    #include <unistd.h>
#endif

/** Other processes of this test program, for what one process cannot show: a second instance, a crash, a limit. */
namespace test
{
#ifdef _WIN32
/** Starts the current test again in a new process of this program, with `variables` ("NAME=value") added to its
    environment; null when it could not start. Windows has no copy of a running process, so the variables are set
    here for the child to inherit, and taken away again once it has started. */
inline std::unique_ptr<juce::ChildProcess> startThisTestInNewProcess (const std::vector<std::string>& variables)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto filter = juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name();

    for (const auto& variable : variables)
        _putenv (variable.c_str());

    auto child = std::make_unique<juce::ChildProcess>();
    juce::StringArray arguments;
    arguments.add (program.getFullPathName());
    arguments.add (filter);
    const auto started = child->start (arguments, 0);

    for (const auto& variable : variables)
        _putenv ((variable.substr (0, variable.find ('=')) + "=").c_str());

    return started ? std::move (child) : nullptr;
}

/** Runs the current test again in a new process of this program, with `variables` ("NAME=value") added to its
    environment, and returns its exit code: 0 when it passed. */
inline int runThisTestInNewProcess (const std::vector<std::string>& variables)
{
    const auto child = startThisTestInNewProcess (variables);
    return child != nullptr && child->waitForProcessToFinish (120'000) ? (int) child->getExitCode() : -1;
}

#else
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

/** Runs the current test again in a new process of this program, with `variables` ("NAME=value") added to its
    environment, and returns its exit code: 0 when it passed. */
inline int runThisTestInNewProcess (const std::vector<std::string>& variables)
{
    char program[PATH_MAX] {};

    if (readlink ("/proc/self/exe", program, sizeof (program) - 1) <= 0)
        return -1;

    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    auto filter = std::string ("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char* const arguments[] = { program, filter.data(), nullptr };

    auto environment = variables;

    for (auto** variable = environ; *variable != nullptr; ++variable)
        environment.emplace_back (*variable);

    std::vector<char*> pointers;

    for (auto& variable : environment)
        pointers.push_back (variable.data());

    pointers.push_back (nullptr);

    pid_t child = 0;
    return posix_spawn (&child, program, nullptr, nullptr, arguments, pointers.data()) == 0 ? waitForChild (child) : -1;
}
#endif
} // namespace test
