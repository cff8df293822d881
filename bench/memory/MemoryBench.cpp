#include "support/JuceCompat.h"
#include "tools/host/Loader.h"
#include "tools/host/Player.h"

#include <sys/resource.h>
#include <unistd.h>

#include <iostream>
#include <vector>

// What the window's pictures hold, measured from outside as a DAW meets the plug-in: the built VST3 loaded into this
// host, music playing through it, and the resident memory of this whole process. Each width runs in a process of
// its own, so that every first opening is a real first one. Needs a display: under Xvfb, start openbox first.
//
//   memory_bench [--module FILE]                every width in turn, each in a child process
//   memory_bench --width 910 [--module FILE]    one width, in this process
//   memory_bench --pair [--module FILE]         two instances' windows at once, 910 and 1365 wide, in this process
//
// --module loads that module (the file inside a bundle) instead of the one built here, such as another build's.

namespace
{
constexpr int widths[] = { 910, 1365, 1820 };

double residentMegabytes()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    const auto pages = juce::StringArray::fromTokens (statm, " ", "")[1].getLargeIntValue();
    return (double) pages * (double) getpagesize() / (1024.0 * 1024.0);
}

/** Of the resident memory, what is no file's: the heap and other anonymous pages, where pictures live. Pages of code
    and of fonts that the window's first opening reads in are the rest. */
double anonymousMegabytes()
{
    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
        if (line.startsWith ("RssAnon:"))
            return (double) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;

    return 0.0;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (timeval t) { return (double) t.tv_sec + 1e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** Runs the message loop for a while, as a host's does, and keeps the largest resident size seen on the way. */
double runFor (int milliseconds, double& peak)
{
    const auto end = now() + milliseconds;

    while (now() < end)
    {
        while (compat::dispatchPendingMessage())
        {
        }

        juce::Thread::sleep (5);
        peak = std::max (peak, residentMegabytes());
    }

    return residentMegabytes();
}

/** The plug-in's window in a window of the host's, as a DAW shows it. */
struct OpenWindow
{
    explicit OpenWindow (juce::AudioPluginInstance& plugin)
    {
        const auto start = now();
        editor.reset (plugin.createEditorIfNeeded());
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        openMs = now() - start;
    }

    ~OpenWindow() { editor.reset(); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    double openMs = 0;
};

/** The CPU time that an opening takes: its first two seconds, less two seconds of the same window at rest. */
struct Opening
{
    double wallMs, cpuMs, width, resident, peak;
};

Opening open (juce::AudioPluginInstance& plugin, std::unique_ptr<OpenWindow>& window, double restingCpuPerSecond)
{
    const auto cpu = cpuSeconds();
    auto peak = residentMegabytes();
    window = std::make_unique<OpenWindow> (plugin);
    const auto resident = runFor (2000, peak);
    const auto spent = cpuSeconds() - cpu - 2.0 * restingCpuPerSecond;
    return { window->openMs, 1000.0 * spent, (double) window->editor->getWidth(), resident, peak };
}

/** The plug-in's presets and settings land in a scratch folder, not among the user's own. */
struct ScratchHome
{
    ScratchHome()
    {
        home.getFile().createDirectory();

        for (const auto* variable : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME" })
            setenv (variable, home.getFile().getFullPathName().toRawUTF8(), 1);
    }

    const juce::TemporaryFile home;
};

/** An instance of the module whose window opens `width` wide. */
std::unique_ptr<juce::AudioPluginInstance> loadAtWidth (const juce::File& module, int width)
{
    auto plugin = host::load (module);
    auto state = host::getState (*plugin);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    xml->setAttribute ("vt_q394_wwidth", width);
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    host::setState (*plugin, state);
    return plugin;
}

bool hasDisplay()
{
    if (! juce::Desktop::getInstance().isHeadless())
        return true;

    std::cerr << "memory_bench needs a display." << std::endl;
    return false;
}

int measureOneWidth (int width, const juce::File& module)
{
    const ScratchHome scratch;
    const juce::ScopedJuceInitialiser_GUI framework;

    if (! hasDisplay())
        return 1;

    const auto plugin = loadAtWidth (module, width);
    const auto sound = host::generateSound (2);
    const host::Player player (*plugin, sound, false);

    double peak = 0;
    std::unique_ptr<OpenWindow> window;
    const auto before = runFor (3000, peak);
    const auto anonymousBefore = anonymousMegabytes();

    const auto first = open (*plugin, window, 0.0);

    // The window at rest, to take out of the openings' CPU time.
    auto cpu = cpuSeconds();
    const auto afterSettling = runFor (10000, peak);
    const auto anonymousOpen = anonymousMegabytes();
    const auto restingCpuPerSecond = (cpuSeconds() - cpu) / 10.0;
    peak = std::max (peak, first.peak);

    window.reset();
    const auto justClosed = runFor (500, peak);
    const auto reopened = open (*plugin, window, restingCpuPerSecond);
    window.reset();

    double unused = 0;
    const auto released = runFor (15000, unused);
    const auto anonymousReleased = anonymousMegabytes();
    const auto afterRelease = open (*plugin, window, restingCpuPerSecond);
    window.reset();
    runFor (500, unused);

    const auto mb = [] (double value) { return juce::String (value, 1) + " MB"; };
    const auto ms = [] (double value) { return juce::String (value, 0) + " ms"; };

    std::cout << "window " << width << " wide (the editor is " << first.width << ")\n"
              << "  resident before the first opening  " << mb (before) << "\n"
              << "  2 s after the first opening        +" << mb (first.resident - before) << "\n"
              << "  12 s after it                      +" << mb (afterSettling - before) << ", anonymous +"
              << mb (anonymousOpen - anonymousBefore) << "\n"
              << "  largest while open                 +" << mb (peak - before) << "\n"
              << "  0.5 s after closing                +" << mb (justClosed - before) << "\n"
              << "  15 s after closing again           +" << mb (released - before) << ", anonymous +"
              << mb (anonymousReleased - anonymousBefore) << "\n"
              << "  first opening                      " << ms (first.wallMs) << " to create, " << ms (first.cpuMs)
              << " of CPU\n"
              << "  reopening at once                  " << ms (reopened.wallMs) << " to create, "
              << ms (reopened.cpuMs) << " of CPU\n"
              << "  opening after the release          " << ms (afterRelease.wallMs) << " to create, "
              << ms (afterRelease.cpuMs) << " of CPU\n"
              << std::endl;
    return 0;
}

/** Two instances playing, their windows open at once at two sizes: what the pictures hold then. */
int measurePair (const juce::File& module)
{
    const ScratchHome scratch;
    const juce::ScopedJuceInitialiser_GUI framework;

    if (! hasDisplay())
        return 1;

    const auto narrow = loadAtWidth (module, 910), wide = loadAtWidth (module, 1365);
    const auto sound = host::generateSound (2);
    const host::Player playingNarrow (*narrow, sound, false), playingWide (*wide, sound, false);

    double peak = 0;
    const auto before = runFor (3000, peak);
    const auto anonymousBefore = anonymousMegabytes();
    auto first = std::make_unique<OpenWindow> (*narrow);
    auto second = std::make_unique<OpenWindow> (*wide);
    second->editor->setTopLeftPosition (40, 600);
    const auto open = runFor (12000, peak);
    const auto anonymousOpen = anonymousMegabytes();
    second.reset();
    first.reset();
    const auto released = runFor (15000, peak);
    const auto anonymousReleased = anonymousMegabytes();

    const auto mb = [] (double value) { return juce::String (value, 1) + " MB"; };
    std::cout << "two windows at once, 910 and 1365 wide\n"
              << "  12 s after opening both            +" << mb (open - before) << ", anonymous +"
              << mb (anonymousOpen - anonymousBefore) << "\n"
              << "  15 s after closing both            +" << mb (released - before) << ", anonymous +"
              << mb (anonymousReleased - anonymousBefore) << "\n"
              << std::endl;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);

    const auto moduleAt = arguments.indexOf ("--module");
    const auto module = moduleAt >= 0 ? juce::File::getCurrentWorkingDirectory().getChildFile (arguments[moduleAt + 1])
                                      : host::builtModule();

    if (const auto at = arguments.indexOf ("--width"); at >= 0)
        return measureOneWidth (arguments[at + 1].getIntValue(), module);

    if (arguments.contains ("--pair"))
        return measurePair (module);

    std::cout << "load average " << juce::File ("/proc/loadavg").loadFileAsString().trim() << "\n" << std::endl;
    auto status = 0;

    std::vector<juce::StringArray> runs;

    for (const auto width : widths)
        runs.push_back ({ argv[0], "--width", juce::String (width), "--module", module.getFullPathName() });

    runs.push_back ({ argv[0], "--pair", "--module", module.getFullPathName() });

    for (const auto& run : runs)
    {
        juce::ChildProcess child;

        if (! child.start (run))
            return 1;

        std::cout << child.readAllProcessOutput() << std::flush;
        status |= (int) child.getExitCode();
    }

    return status;
}
