// The bank browser over 10,000 presets in 100 folders: how long a keystroke in the search box takes to be answered
// (the search, the list and a paint of the whole browser), and how much longer the plug-in's window takes to open
// over that bank than over an empty one. Prints the figures and ratios at the end.

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "presets/browser/VTBankBrowser.h"
#include "presets/store/PresetBank.h"

#include "platform/Platform.h"
#include "support/JuceCompat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>

namespace
{
constexpr int folderCount = 100;
constexpr int presetsPerFolder = 100;
constexpr double frameMs = 33.0;

juce::File emptyRoot, fullRoot;

void pumpMessages()
{
    while (compat::dispatchPendingMessage())
    {
    }
}

bool pumpUntil (const std::function<bool()>& condition, double timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (pumpMessages(); ! condition(); pumpMessages())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

/** A preset of the kind users keep: eleven values, a sentence and a few tags. */
std::string presetBytes (int number)
{
    static const char* const tags[] = { "warm", "bright", "dark", "vintage", "broadcast", "lofi", "clean" };
    juce::XmlElement root ("Q394");
    root.setAttribute ("fmt", 1);

    for (const auto* id : { "vt_q394_depth_s", "vt_q394_drive_s", "vt_q394_sag_s", "vt_q394_bias_s" })
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", (number * 7) % 100 * 0.1);
    }

    const auto extra = [&] (const char* id, const juce::String& value)
    {
        auto* element = root.createNewChildElement ("EXTRA");
        element->setAttribute ("id", id);
        element->setAttribute ("value", value);
    };

    extra ("q394_presetnote", "A transmitter sound for vocals and drums, number " + juce::String (number) + ".");
    extra ("q394_presettags", juce::String (tags[number % 7]) + ", " + tags[(number / 7) % 7]);

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

void useFolders (const juce::File& root)
{
    platform::redirectUserFolders (root);
}

void makeFullBank()
{
    useFolders (fullRoot);
    const auto bank = getPresetBankFolder();

    for (int folder = 0; folder < folderCount; ++folder)
    {
        const auto place = bank.getChildFile ("Folder " + juce::String (folder));
        place.createDirectory();

        for (int i = 0; i < presetsPerFolder; ++i)
        {
            const auto number = folder * presetsPerFolder + i;
            const auto bytes = presetBytes (number);
            const auto file = place.getChildFile ("Preset " + juce::String (number) + ".Q394Preset");

            if (auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb"))
            {
                std::fwrite (bytes.data(), 1, bytes.size(), out);
                std::fclose (out);
            }
        }
    }
}

/** A window's life: made, laid out and painted once, then closed. The processor, like the host's, stays. */
void openAndCloseWindow (PluginProcessor& processor)
{
    auto editor = std::make_unique<PluginEditor> (processor);
    auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    benchmark::DoNotOptimize (picture.getWidth());
    editor.reset();
    pumpMessages();
}

void windowOverEmptyBank (benchmark::State& state)
{
    useFolders (emptyRoot);
    PluginProcessor processor;

    for (auto _ : state)
        openAndCloseWindow (processor);
}

void windowOverFullBank (benchmark::State& state)
{
    useFolders (fullRoot);
    PluginProcessor processor;

    for (auto _ : state)
        openAndCloseWindow (processor);
}

/** The browser open over the whole bank, its index complete, as after a few seconds of use. */
struct OpenBrowser
{
    OpenBrowser()
    {
        useFolders (fullRoot);
        browser.setBounds (0, 0, 720, 440);
        browser.setOpen (true);

        if (! pumpUntil ([this]
                         { return browser.getBankIndex() != nullptr && browser.getBankIndex()->unreadCount == 0; },
                         120000))
            std::cerr << "the scan did not finish\n";
    }

    PluginProcessor processor;
    VTBankBrowser browser { processor };
};

/** One key: the text changes, the browser answers on the message thread, and the whole browser is painted. */
double keystrokeMs (VTBankBrowser& browser, const juce::String& text)
{
    auto& box = browser.children().searchBox;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    box.setText (text, true);
    pumpMessages();
    auto picture = browser.createComponentSnapshot (browser.getLocalBounds());
    benchmark::DoNotOptimize (picture.getWidth());
    return juce::Time::getMillisecondCounterHiRes() - start;
}

double slowestKeystrokeMs = 0;
std::unique_ptr<OpenBrowser> openBrowser;

void searchKeystrokes (benchmark::State& state)
{
    if (openBrowser == nullptr)
        openBrowser = std::make_unique<OpenBrowser>();

    auto& open = *openBrowser;
    const juce::String typed ("vintage warm 7");
    int keys = 0;

    for (auto _ : state)
    {
        // Typed letter by letter, then deleted letter by letter.
        const auto length = keys % (2 * typed.length());
        const auto shown = length < typed.length() ? typed.substring (0, length + 1)
                                                   : typed.substring (0, 2 * typed.length() - length - 1);
        slowestKeystrokeMs = std::max (slowestKeystrokeMs, keystrokeMs (open.browser, shown));
        ++keys;
    }

    state.counters["matches for 'vintage'"] = (double) open.browser.getRows().size();
}

/** What opening the browser costs over the bank: its folders, the shown folder and the fingerprint walk. */
void relist (benchmark::State& state)
{
    if (openBrowser == nullptr)
        openBrowser = std::make_unique<OpenBrowser>();

    for (auto _ : state)
        openBrowser->browser.rebuildView();

    state.counters["folders"] = (double) openBrowser->browser.getFolders().size();
}

BENCHMARK (windowOverEmptyBank)->Name ("window, empty bank")->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (windowOverFullBank)->Name ("window, 10000 presets")->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (searchKeystrokes)->Name ("search keystroke")->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (relist)->Name ("listing the bank on opening")->Unit (benchmark::kMillisecond)->MinTime (2.0);

/** Keeps each benchmark's time per iteration for the ratios. */
class Recorder final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && ! run.error_occurred)
                seconds[run.run_name.function_name] = run.real_accumulated_time / (double) run.iterations;

        ConsoleReporter::ReportRuns (runs);
    }

    std::map<std::string, double> seconds;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;

    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("halvern-bench-" + juce::Uuid().toString());
    emptyRoot = scratch.getChildFile ("empty");
    fullRoot = scratch.getChildFile ("full");
    makeFullBank();

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks (&recorder);
    openBrowser.reset();

    for (const auto& [name, seconds] : recorder.seconds)
        std::cout << name << ": " << seconds * 1000.0 << " ms\n";

    const auto find = [&recorder] (const std::string& name)
    {
        for (const auto& [recorded, seconds] : recorder.seconds)
            if (recorded.rfind (name, 0) == 0)
                return seconds;

        return 0.0;
    };

    const auto empty = find ("window, empty bank");
    const auto full = find ("window, 10000 presets");
    const auto key = find ("search keystroke");

    if (empty > 0 && full > 0 && key > 0)
        std::cout << "\nwindow over 10000 presets / over an empty bank: " << full / empty
                  << " (at most 1.5)\nsearch keystroke: " << key * 1000.0 << " ms on average, " << slowestKeystrokeMs
                  << " ms at most, " << frameMs << " ms per frame\n";

    scratch.deleteRecursively();
    return 0;
}
