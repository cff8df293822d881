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
    #include <chrono>
    #include <fcntl.h>
    #include <spawn.h>
    #include <sys/wait.h>
    #include <thread>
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
/** The exit code in a status from waitpid, or minus the signal that ended the child. */
inline int exitCodeOf (int status)
{
    return WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
}

/** The exit code of a child, or minus the signal that ended it. */
inline int waitForChild (pid_t child)
{
    int status = 0;

    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return -SIGCHLD;

    return exitCodeOf (status);
}

/** Pointers to `strings` followed by a null, as exec and posix_spawn take them; valid while `strings` is unchanged. */
inline std::vector<char*> pointersTo (std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve (strings.size() + 1);

    for (auto& string : strings)
        pointers.push_back (string.data());

    pointers.push_back (nullptr);
    return pointers;
}

/** How a program run by `runProgram` ended. */
struct ProgramRun
{
    bool started = false, finished = false;
    int exitCode = -1; ///< or minus the signal that ended it; meaningful when finished
};

/** Runs `arguments` (the first is the program's path) in a process group of its own, with its output and errors
    written to the file `log` rather than a pipe, so that a child it leaves behind cannot keep the caller waiting.
    When it has not finished within `timeoutMs`, it and all it started are killed. */
inline ProgramRun runProgram (std::vector<std::string> arguments, const std::string& log, int timeoutMs)
{
    auto argv = pointersTo (arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);

    pid_t child = 0;
    const auto spawned = posix_spawn (&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);

    if (spawned != 0)
        return {};

    ProgramRun run;
    run.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    int status = 0;

    while (! run.finished && std::chrono::steady_clock::now() < deadline)
    {
        run.finished = waitpid (child, &status, WNOHANG) == child;

        if (! run.finished)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    kill (-child, SIGKILL); // what it left behind, or all of it when it ran over
    run.exitCode = run.finished ? exitCodeOf (status) : waitForChild (child);
    return run;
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

    pid_t child = 0;
    return posix_spawn (&child, program, nullptr, nullptr, arguments, pointersTo (environment).data()) == 0
               ? waitForChild (child)
               : -1;
}
#endif
} // namespace test
