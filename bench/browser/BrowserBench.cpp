// The bank browser over 10,000 presets in 100 folders: how long a keystroke in the search box takes to be answered
// (the search, the list and a paint of the whole browser), with the favourites-only star dark and lit, what the star
// check of every preset costs against folding every name for search, and how much longer the plug-in's window takes
// to open over that bank than over an empty one. Prints the figures and ratios at the end.

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "presets/browser/VTBankBrowser.h"
#include "presets/store/Favourites.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/SearchText.h"
#include "tests/common/Testing.h"

#include "platform/Platform.h"
#include "support/JuceCompat.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>

namespace
{
constexpr int folderCount = 100;
constexpr int presetsPerFolder = 100;
constexpr double frameMs = 33.0;

juce::File emptyRoot, fullRoot;

void useFolders (const juce::File& root)
{
    platform::redirectUserFolders (root);
}

/** Presets of the kind users keep, a sentence and two tags each: written safely once per pair of tags, then copied. */
void makeFullBank()
{
    useFolders (fullRoot);
    const auto bank = getPresetBankFolder();
    static const char* const tags[] = { "warm", "bright", "dark", "vintage", "broadcast", "lofi", "clean" };
    std::vector<juce::File> models;

    for (int pair = 0; pair < 49; ++pair)
    {
        PresetRecord record;
        record.description = "A transmitter sound for vocals and drums, kind " + juce::String (pair) + ".";
        record.tags = { tags[pair % 7], tags[pair / 7] };
        record.values = { { "vt_q394_drive_s", (float) (pair % 12) }, { "vt_q394_depth_s", 50.0f } };
        models.push_back (bank.getChildFile ("models/" + juce::String (pair) + ".Q394Preset"));
        writePresetFile (models.back(), record);
    }

    for (int folder = 0; folder < folderCount; ++folder)
    {
        bank.getChildFile ("Folder " + juce::String (folder)).createDirectory();

        for (int i = 0; i < presetsPerFolder; ++i)
        {
            const auto number = folder * presetsPerFolder + i;
            models[(size_t) (number % 49)].copyFileTo (bank.getChildFile ("Folder " + juce::String (folder) + "/Preset "
                                                                          + juce::String (number) + ".Q394Preset"));
        }
    }

    bank.getChildFile ("models").deleteRecursively();

    // One preset in a hundred is starred.
    juce::StringArray starred;

    for (int number = 0; number < folderCount * presetsPerFolder; number += 100)
        starred.add ("Folder " + juce::String (number / presetsPerFolder) + "/Preset " + juce::String (number)
                     + ".Q394Preset");

    saveFavourites (starred);
}

/** Milliseconds per iteration of each benchmark, by name: the least of its repetitions, which the machine's other work
    disturbed least. */
std::map<std::string, double> millisecondsPer;

/** Runs `body` for every iteration and keeps its mean time under `name`. */
template <typename Body>
void timeEach (benchmark::State& state, const std::string& name, Body&& body)
{
    double total = 0;
    int count = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        body();
        total += juce::Time::getMillisecondCounterHiRes() - start;
        ++count;
    }

    if (count > 0)
    {
        const auto mean = total / count;
        const auto known = millisecondsPer.find (name);
        millisecondsPer[name] = known == millisecondsPer.end() ? mean : std::min (known->second, mean);
    }
}

/** A window's life: made, laid out and painted once, then closed. The processor, like the host's, stays. */
void openAndCloseWindow (PluginProcessor& processor)
{
    auto editor = std::make_unique<PluginEditor> (processor);
    auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    benchmark::DoNotOptimize (picture.getWidth());
    editor.reset();
    test::pumpMessages();
}

void windowOverEmptyBank (benchmark::State& state)
{
    useFolders (emptyRoot);
    PluginProcessor processor;
    timeEach (state, "window, empty bank", [&] { openAndCloseWindow (processor); });
}

void windowOverFullBank (benchmark::State& state)
{
    useFolders (fullRoot);
    PluginProcessor processor;
    timeEach (state, "window, 10000 presets", [&] { openAndCloseWindow (processor); });
}

/** The browser open over the whole bank, its index complete, as after a few seconds of use. */
struct OpenBrowser
{
    OpenBrowser()
    {
        useFolders (fullRoot);
        browser.setBounds (0, 0, 720, 440);
        browser.setOpen (true);

        if (! test::pumpUntil (
                [this] { return browser.getBankIndex() != nullptr && browser.getBankIndex()->unreadCount == 0; },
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
    test::pumpMessages();
    auto picture = browser.createComponentSnapshot (browser.getLocalBounds());
    benchmark::DoNotOptimize (picture.getWidth());
    return juce::Time::getMillisecondCounterHiRes() - start;
}

std::map<std::string, double> slowestKeystrokeMs;
std::unique_ptr<OpenBrowser> openBrowser;

void typeAndDelete (benchmark::State& state, const std::string& name, bool starLit)
{
    if (openBrowser == nullptr)
        openBrowser = std::make_unique<OpenBrowser>();

    auto& open = *openBrowser;
    auto& star = open.browser.children().starButton;

    if (star.getToggleState() != starLit)
        star.triggerClick();

    test::pumpMessages();
    const juce::String typed ("vintage warm 7");
    int keys = 0;

    timeEach (state, name,
              [&]
              {
                  // Typed letter by letter, then deleted letter by letter.
                  const auto length = keys % (2 * typed.length());
                  const auto shown = length < typed.length() ? typed.substring (0, length + 1)
                                                             : typed.substring (0, 2 * typed.length() - length - 1);
                  auto& slowest = slowestKeystrokeMs[name];
                  slowest = std::max (slowest, keystrokeMs (open.browser, shown));
                  ++keys;
              });

    open.browser.children().searchBox.setText ("v", true);
    test::pumpMessages();
    state.counters["matches for 'v'"] = (double) open.browser.getRows().size();
}

void searchKeystrokes (benchmark::State& state)
{
    typeAndDelete (state, "search keystroke", false);
}

void starredSearchKeystrokes (benchmark::State& state)
{
    typeAndDelete (state, "search keystroke, star lit", true);
}

/** What the search spends on each preset of the index, apart from matching: folding a name for the search, and
    checking its star, through a lookup made once for all, or one by one as a single row is checked. */
struct EveryPreset
{
    EveryPreset()
    {
        if (openBrowser == nullptr)
            openBrowser = std::make_unique<OpenBrowser>();

        for (const auto& entry : openBrowser->browser.getBankIndex()->entries)
        {
            paths.add (entry.path);
            names.add (juce::File (entry.path).getFileNameWithoutExtension());
        }
    }

    juce::StringArray paths, names, favourites = loadFavourites();
};

void foldNames (benchmark::State& state)
{
    const EveryPreset every;

    timeEach (state, "fold every name",
              [&]
              {
                  for (const auto& name : every.names)
                      benchmark::DoNotOptimize (foldForSearch (name));
              });
}

void checkStars (benchmark::State& state)
{
    const EveryPreset every;
    int starred = 0;

    timeEach (state, "check every star",
              [&]
              {
                  const StarredFiles lookup (every.favourites);
                  starred = 0;

                  for (const auto& path : every.paths)
                      starred += lookup.contains (path) ? 1 : 0;
              });

    state.counters["starred"] = starred;
}

void checkStarsOneByOne (benchmark::State& state)
{
    const EveryPreset every;

    timeEach (state, "check every star one by one",
              [&]
              {
                  for (const auto& path : every.paths)
                      benchmark::DoNotOptimize (isFavourite (juce::File (path), every.favourites));
              });
}

/** What opening the browser costs over the bank: its folders, the shown folder and the fingerprint walk. */
void relist (benchmark::State& state)
{
    if (openBrowser == nullptr)
        openBrowser = std::make_unique<OpenBrowser>();

    if (auto& star = openBrowser->browser.children().starButton; star.getToggleState())
        star.triggerClick();

    test::pumpMessages();
    timeEach (state, "listing on opening", [] { openBrowser->browser.rebuildView(); });

    state.counters["folders"] = (double) openBrowser->browser.getFolders().size();
}

BENCHMARK (windowOverEmptyBank)
    ->Name ("window, empty bank")
    ->Unit (benchmark::kMillisecond)
    ->MinTime (1.0)
    ->Repetitions (5);
BENCHMARK (windowOverFullBank)
    ->Name ("window, 10000 presets")
    ->Unit (benchmark::kMillisecond)
    ->MinTime (1.0)
    ->Repetitions (5);
BENCHMARK (searchKeystrokes)->Name ("search keystroke")->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (starredSearchKeystrokes)->Name ("search keystroke, star lit")->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (foldNames)->Name ("fold 10000 names")->Unit (benchmark::kMillisecond)->MinTime (1.0)->Repetitions (5);
BENCHMARK (checkStars)->Name ("check 10000 stars")->Unit (benchmark::kMillisecond)->MinTime (1.0)->Repetitions (5);
BENCHMARK (checkStarsOneByOne)
    ->Name ("check 10000 stars one by one")
    ->Unit (benchmark::kMillisecond)
    ->MinTime (1.0)
    ->Repetitions (3);
BENCHMARK (relist)->Name ("listing the bank on opening")->Unit (benchmark::kMillisecond)->MinTime (2.0);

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

    benchmark::RunSpecifiedBenchmarks();
    openBrowser.reset();

    const auto empty = millisecondsPer["window, empty bank"];
    const auto full = millisecondsPer["window, 10000 presets"];

    if (empty > 0 && full > 0)
        std::cout << "\nwindow over 10000 presets / over an empty bank: " << full / empty << " (at most 1.5)\n"
                  << "search keystroke: " << millisecondsPer["search keystroke"] << " ms on average, "
                  << slowestKeystrokeMs["search keystroke"] << " ms at most, against " << frameMs << " ms per frame\n"
                  << "search keystroke with the star lit: " << millisecondsPer["search keystroke, star lit"]
                  << " ms on average, " << slowestKeystrokeMs["search keystroke, star lit"] << " ms at most\n"
                  << "listing the bank when the browser opens: " << millisecondsPer["listing on opening"] << " ms\n";

    const auto folding = millisecondsPer["fold every name"];

    if (folding > 0)
        std::cout << "folding every name: " << folding
                  << " ms; checking every star: " << millisecondsPer["check every star"] << " ms, "
                  << millisecondsPer["check every star"] / folding
                  << " times the folding (at most 3); one by one: " << millisecondsPer["check every star one by one"]
                  << " ms, " << millisecondsPer["check every star one by one"] / folding << " times\n";

    scratch.deleteRecursively();
    return 0;
}
