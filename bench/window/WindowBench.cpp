#include "editor/MainMenu.h"
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "platform/Platform.h"

#include <sys/resource.h>

#include <deque>
#include <iostream>

// What the window costs: CPU while it shows each of the scope's three views at 910 and at 1820 wide with music
// playing, beside an empty window of the same size; while the transport delivers silence or nothing; how fast it
// reopens, what a second window adds, and whether 100 openings leak or slow down. Times are CPU seconds from getrusage
// over a wall interval; the audio thread's own time is taken out. A window 1820 wide needs a display at least 2023
// pixels wide (the window keeps to 90 % of it): Xvfb -screen 0 2560x1600x24, with openbox.

namespace
{
constexpr double sampleRate = 48000.0;
// As a host with a 20 ms buffer delivers it.
constexpr int blockSize = 960;
constexpr int measureMs = 6000;
constexpr int settleMs = 1500;

double cpuSeconds (int who)
{
    rusage usage {};
    getrusage (who, &usage);
    const auto seconds = [] (timeval t) { return (double) t.tv_sec + 1e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double residentMegabytes()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    const auto pages = juce::StringArray::fromTokens (statm, " ", "")[1].getLargeIntValue();
    return (double) pages * (double) getpagesize() / (1024.0 * 1024.0);
}

/** What a mix sends through a bus: a bass line under both channels, a different tone on each side and noise that the
    two do not share, all under a slow swell. A sine would keep the needles still and the scope's line short. */
class Music
{
public:
    void fill (juce::AudioBuffer<float>& audio)
    {
        constexpr auto twoPi = juce::MathConstants<double>::twoPi;

        for (int i = 0; i < audio.getNumSamples(); ++i, ++position)
        {
            const auto t = (double) position / sampleRate;
            const auto swell = 0.55 + 0.45 * std::sin (twoPi * 0.2 * t);
            const auto bassNote = std::fmod (t, 2.0) < 1.0 ? 61.0 : 91.5;
            const auto bass = 0.35 * std::sin (twoPi * bassNote * t);
            const double tones[2] { 0.15 * std::sin (twoPi * 440.0 * t), 0.15 * std::sin (twoPi * 587.3 * t) };

            for (int c = 0; c < 2; ++c)
            {
                const auto noise = 0.08 * (2.0 * noiseSources[c].nextDouble() - 1.0);
                audio.setSample (c, i, (float) (swell * (bass + tones[c] + noise)));
            }
        }
    }

    void fillWithSilence (juce::AudioBuffer<float>& audio)
    {
        audio.clear();
        position += audio.getNumSamples();
    }

private:
    juce::int64 position = 0;
    juce::Random noiseSources[2] { juce::Random (1), juce::Random (2) };
};

/** Plays music, silence or nothing in real time, as a host's audio thread would, and keeps its own CPU time. */
class AudioFeeder final : public juce::Thread
{
public:
    enum class Feed
    {
        music,
        silence,
        nothing
    };

    explicit AudioFeeder (PluginProcessor& p) : juce::Thread ("audio"), processor (p) { startThread(); }
    ~AudioFeeder() override { stopThread (1000); }

    std::atomic<Feed> feed { Feed::music };
    std::atomic<double> cpu { 0.0 };

private:
    void run() override
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        Music music;
        auto next = juce::Time::getMillisecondCounterHiRes();

        while (! threadShouldExit())
        {
            next += 1000.0 * blockSize / sampleRate;

            if (feed != Feed::nothing)
            {
                if (feed == Feed::music)
                    music.fill (audio);
                else
                    music.fillWithSilence (audio);

                processor.processBlock (audio, midi);
            }

            cpu = cpuSeconds (RUSAGE_THREAD);
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            if (wait > 0)
                juce::Thread::sleep ((int) wait);
        }
    }

    PluginProcessor& processor;
};

/** A window as a host shows one: on the desktop, painted once before the open counts as done. */
struct OpenWindow
{
    explicit OpenWindow (PluginProcessor& processor)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        editor.reset (processor.createEditor());
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->getPeer()->performAnyPendingRepaintsNow();
        openMs = juce::Time::getMillisecondCounterHiRes() - start;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    double openMs = 0.0;
};

/** Steps that run on the message thread one after another, each after the wait before it. */
class Script final : private juce::Timer
{
public:
    void then (int waitMs, std::function<void()> step) { steps.push_back ({ waitMs, std::move (step) }); }

    void run()
    {
        startNext();
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

private:
    void startNext()
    {
        if (steps.empty())
        {
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }

        startTimer (std::max (1, steps.front().first));
    }

    void timerCallback() override
    {
        stopTimer();
        auto step = std::move (steps.front().second);
        steps.pop_front();
        step();
        startNext();
    }

    std::deque<std::pair<int, std::function<void()>>> steps;
};

/** Starts a measurement, and prints the share of one core that the window took since. */
struct Meter
{
    const AudioFeeder& feeder;
    double wall = 0, process = 0, audio = 0, messageThread = 0;

    void start()
    {
        wall = juce::Time::getMillisecondCounterHiRes();
        process = cpuSeconds (RUSAGE_SELF);
        audio = feeder.cpu;
        messageThread = cpuSeconds (RUSAGE_THREAD);
    }

    double seconds() const { return 0.001 * (juce::Time::getMillisecondCounterHiRes() - wall); }

    /** All but the audio thread, since start(). */
    double share() const { return (cpuSeconds (RUSAGE_SELF) - process - (feeder.cpu - audio)) / seconds(); }

    /** With `baseline`, what the window adds to it. */
    void report (const juce::String& what, std::optional<double> baseline = {}) const
    {
        const auto all = share();
        const auto messageShare = (cpuSeconds (RUSAGE_THREAD) - messageThread) / seconds();
        std::cout << what.paddedRight (' ', 34) << juce::String (100.0 * all, 2).paddedLeft (' ', 6)
                  << " % of a core; message thread " << juce::String (100.0 * messageShare, 2) << " %";

        if (baseline)
            std::cout << "; the window " << juce::String (100.0 * (all - *baseline), 2) << " %";

        std::cout << std::endl;
    }
};
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;

    if (juce::Desktop::getInstance().isHeadless())
    {
        std::cerr << "window_bench needs a display." << std::endl;
        return 1;
    }

    // The Default preset and the settings land here, not among the user's own.
    const juce::TemporaryFile folders;
    folders.getFile().createDirectory();
    platform::redirectUserFolders (folders.getFile());

    PluginProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    AudioFeeder feeder (processor);
    Meter meter { feeder };
    Script script;
    std::unique_ptr<OpenWindow> window;
    double rssBefore = 0;

    // The processor's own timer and the framework's timer thread run without a window too.
    double baseline[2] = {};

    for (const auto feed : { AudioFeeder::Feed::music, AudioFeeder::Feed::nothing })
    {
        const auto index = feed == AudioFeeder::Feed::music ? 0 : 1;
        script.then (1, [&, feed] { feeder.feed = feed; });
        script.then (settleMs, [&] { meter.start(); });
        script.then (measureMs,
                     [&, index]
                     {
                         baseline[index] = meter.share();
                         meter.report (index == 0 ? "no window, music playing" : "no window, no audio");
                     });
    }

    // What any window of the framework costs: its peer repaints on a timer at the display's rate.
    std::unique_ptr<juce::Component> emptyWindow;
    double emptyWindowShare = 0;
    const auto measureEmptyWindow = [&] (int width, AudioFeeder::Feed feed, const char* what)
    {
        script.then (1,
                     [&, width, feed]
                     {
                         feeder.feed = feed;
                         emptyWindow = std::make_unique<juce::Component>();
                         emptyWindow->setSize (width, width * 505 / 910);
                         emptyWindow->addToDesktop (0);
                         emptyWindow->setVisible (true);
                     });
        script.then (settleMs, [&] { meter.start(); });
        script.then (measureMs,
                     [&, what, index = feed == AudioFeeder::Feed::music ? 0 : 1]
                     {
                         emptyWindowShare = meter.share();
                         meter.report (what, baseline[index]);
                         emptyWindow.reset();
                     });
    };

    const auto openWindow = [&] (int width)
    {
        script.then (1,
                     [&, width]
                     {
                         feeder.feed = AudioFeeder::Feed::music;
                         processor.storeWindowWidth (width); // as a project saved with that size reopens
                         rssBefore = residentMegabytes();
                         window = std::make_unique<OpenWindow> (processor);
                         std::cout << "opening " << window->editor->getWidth() << " wide"
                                   << juce::String (window->openMs, 1).paddedLeft (' ', 20) << " ms, +"
                                   << juce::String (residentMegabytes() - rssBefore, 1) << " MB" << std::endl;
                     });
    };

    constexpr std::pair<int, const char*> views[] { { 0, "dots" }, { 2, "line" }, { 1, "transfer" } };

    if (argc > 2)
    {
        // One view at one size with music playing, long enough for a profiler: window_bench <view> <width>
        const auto view = juce::String (argv[1]).getIntValue();
        const auto width = juce::String (argv[2]).getIntValue();
        processor.scopeView = view;
        openWindow (width);
        script.then (settleMs, [&] { meter.start(); });
        script.then (20000,
                     [&]
                     {
                         meter.report ("music playing", baseline[0]);
                         window.reset();
                     });
        script.run();
        return 0;
    }

    // Each view against an empty window of the same size, with the same music playing, in this one run.
    for (const auto width : { 910, 1820 })
    {
        measureEmptyWindow (width, AudioFeeder::Feed::music,
                            width == 910 ? "an empty window 910 wide, music" : "an empty window 1820 wide, music");
        openWindow (width);

        for (const auto& [view, name] : views)
        {
            script.then (settleMs,
                         [&, view = view]
                         {
                             processor.scopeView = view;
                             meter.start();
                         });
            script.then (measureMs,
                         [&, name = name, width] {
                             meter.report (juce::String ("music playing, ") + name + ", " + juce::String (width),
                                           emptyWindowShare);
                         });
        }

        script.then (1, [&] { window.reset(); });
    }

    measureEmptyWindow (910, AudioFeeder::Feed::nothing, "an empty window 910 wide, no audio");
    openWindow (910);

    script.then (1,
                 [&]
                 {
                     processor.scopeView = 0;
                     feeder.feed = AudioFeeder::Feed::silence;
                 });
    script.then (settleMs * 4, [&] { meter.start(); });
    script.then (measureMs, [&] { meter.report ("silence playing, dots", baseline[0]); });
    script.then (1, [&] { feeder.feed = AudioFeeder::Feed::nothing; });
    script.then (settleMs, [&] { meter.start(); });
    script.then (measureMs,
                 [&]
                 {
                     meter.report ("no audio delivered, dots", baseline[1]);
                     meter.report ("  the same, over an empty window", emptyWindowShare);
                 });

    script.then (100,
                 [&]
                 {
                     feeder.feed = AudioFeeder::Feed::music;
                     double total = 0, longest = 0;
                     constexpr int reopenings = 10;

                     for (int i = 0; i < reopenings; ++i)
                     {
                         window.reset();
                         window = std::make_unique<OpenWindow> (processor);
                         total += window->openMs;
                         longest = std::max (longest, window->openMs);
                     }

                     std::cout << "reopening                         " << juce::String (total / reopenings, 1)
                               << " ms on average, " << juce::String (longest, 1) << " ms at most" << std::endl;

                     PluginProcessor other;
                     const auto rss = residentMegabytes();
                     const OpenWindow second (other);
                     std::cout << "second window, other instance     " << juce::String (second.openMs, 1) << " ms, +"
                               << juce::String (residentMegabytes() - rss, 1) << " MB" << std::endl;
                 });

    // A drag of the corner, once the window has been open and playing a while: every step is a new size to scale
    // every picture to.
    script.then (10000,
                 [&]
                 {
                     double total = 0, longest = 0;
                     int steps = 0;

                     for (int width = 1000; width <= 1820; width += 41, ++steps)
                     {
                         const auto start = juce::Time::getMillisecondCounterHiRes();
                         window->editor->setSize (width, width * 505 / 910);
                         // Painted whole at once: the window's own repaint waits for the display's next frame.
                         window->editor->createComponentSnapshot (window->editor->getLocalBounds());
                         const auto took = juce::Time::getMillisecondCounterHiRes() - start;
                         total += took;
                         longest = std::max (longest, took);
                     }

                     std::cout << "resizing, 1000 to 1820 wide       " << juce::String (total / steps, 1)
                               << " ms a step, painted whole, on average; " << juce::String (longest, 1)
                               << " ms at most" << std::endl;
                 });

    // The about window blurs a picture of the whole window behind it, at each display scale.
    for (const auto& [width, scale] : { std::pair (910, 1.5f), std::pair (910, 1.0f), std::pair (1820, 1.0f) })
    {
        script.then (100,
                     [&, width = width, scale = scale]
                     {
                         juce::Desktop::getInstance().setGlobalScaleFactor (scale);
                         window->editor->setSize (width, width * 505 / 910);
                     });
        script.then (
            1000,
            [&, width = width, scale = scale]
            {
                auto& editor = dynamic_cast<PluginEditor&> (*window->editor);
                editor.getPeer()->performAnyPendingRepaintsNow();
                const auto start = juce::Time::getMillisecondCounterHiRes();
                editor.handleMenuResult (menuId::about);
                editor.getPeer()->performAnyPendingRepaintsNow();
                std::cout << "about window at " << width << " wide, scale " << juce::String (scale, 2)
                          << juce::String (juce::Time::getMillisecondCounterHiRes() - start, 1).paddedLeft (' ', 5)
                          << " ms to open";
            });
        // Closed a moment later, as a user reads it first: the window is painted whole again.
        script.then (1000,
                     [&]
                     {
                         auto& editor = dynamic_cast<PluginEditor&> (*window->editor);
                         const auto start = juce::Time::getMillisecondCounterHiRes();
                         editor.getAboutWindow().showRequested = 0;
                         editor.uiTick();
                         editor.getPeer()->performAnyPendingRepaintsNow();
                         std::cout << ", " << juce::String (juce::Time::getMillisecondCounterHiRes() - start, 1)
                                   << " ms to close" << std::endl;
                     });
    }

    script.then (100,
                 [&]
                 {
                     juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
                     window->editor->setSize (910, 505);
                 });

    script.then (100,
                 [&]
                 {
                     constexpr int cycles = 100, sample = 10;
                     const auto rss = residentMegabytes();
                     double first = 0, middle = 0, last = 0;

                     for (int i = 0; i < cycles; ++i)
                     {
                         window.reset();
                         window = std::make_unique<OpenWindow> (processor);
                         (i < sample ? first : i >= cycles - sample ? last : middle) += window->openMs;
                     }

                     std::cout << "100 openings and closings         first ten " << juce::String (first / sample, 1)
                               << " ms, last ten " << juce::String (last / sample, 1) << " ms each; resident memory "
                               << juce::String (residentMegabytes() - rss, 1) << " MB more" << std::endl;
                     window.reset();
                 });

    script.run();
    return 0;
}
