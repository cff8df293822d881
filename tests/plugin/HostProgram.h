#pragma once

#include <juce_core/juce_core.h>

/** The host program, run as a user runs it. */
namespace hostProgram
{
struct Outcome
{
    int exitCode = -1;
    juce::StringArray lines;
};

/** Runs the host program; unless this process has a display of its own, without one, as on a server or in CI. */
inline Outcome run (const juce::StringArray& arguments, [[maybe_unused]] bool withDisplay = false)
{
#if ! JUCE_WINDOWS
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

    if (! withDisplay)
        unsetenv ("DISPLAY");
#endif

    juce::StringArray command { HALVERN_HOST_PROGRAM };
    command.addArray (arguments);

    juce::ChildProcess program;
    Outcome outcome;
    const auto hasStarted = program.start (command);

#if ! JUCE_WINDOWS
    if (display.isNotEmpty())
        setenv ("DISPLAY", display.toRawUTF8(), 1);
#endif

    if (! hasStarted)
        return outcome;

    outcome.lines = juce::StringArray::fromLines (program.readAllProcessOutput().trim());
    outcome.exitCode = program.waitForProcessToFinish (60000) ? (int) program.getExitCode() : -1;
    return outcome;
}
} // namespace hostProgram
