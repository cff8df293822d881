// The bank's scan pass and its search, on 10,000 presets in 100 folders, against the cheapest walk of the same tree:
// opendir, readdir and one stat per entry. Prints both ratios at the end.

#include "presets/store/BankIndex.h"
#include "presets/store/BankSearch.h"
#include "presets/store/PresetBank.h"
#include "presets/store/SearchText.h"

#include "platform/Platform.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <iostream>
#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
constexpr int folderCount = 100;
constexpr int presetsPerFolder = 100;

juce::File scratch;
// Filled by makeBank before the benchmarks start. The scan pass takes it as its previous index and
// the search as its data, so neither timing includes building it.
BankIndex fullIndex;

/** A preset of the kind users keep: eleven values, a sentence and a few tags. */
std::string presetBytes (int number)
{
    static const char* const tags[] = { "warm", "bright", "dark", "vintage", "broadcast", "lofi", "clean" };
    juce::XmlElement root ("Q394");
    root.setAttribute ("fmt", 1);

    for (int i = 0; i < 11; ++i)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", "vt_q394_param" + juce::String (i) + "_s");
        // Spreads the values over 0 to 49.5 in steps of 0.5, the same on each run. Preset 13 gets
        // 47.5 for parameter 4 (91 + 4 = 95, halved) and 0 for parameter 9, where 100 wraps.
        param->setAttribute ("value", (number * 7 + i) % 100 * 0.5);
    }

    const auto extra = [&] (const char* id, const juce::String& value)
    {
        auto* element = root.createNewChildElement ("EXTRA");
        element->setAttribute ("id", id);
        element->setAttribute ("value", value);
    };

    extra ("q394_presetname", "Preset " + juce::String (number));
    extra ("q394_presetnote", "A transmitter sound for vocals and drums, number " + juce::String (number) + ".");
    // The indices step like two base 7 digits, so 49 presets in a row go through all the pairs:
    // preset 9 gets "dark, bright", preset 8 "bright" twice.
    extra ("q394_presettags", juce::String (tags[number % 7]) + ", " + tags[(number / 7) % 7]);

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    // The length goes along because the block is binary: from the pointer alone, the string would
    // end at the first zero byte.
    return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
}

void makeBank()
{
    const auto root = getPresetBankFolder();

    for (int folder = 0; folder < folderCount; ++folder)
    {
        const auto place = root.getChildFile ("Folder " + juce::String (folder));
        place.createDirectory();

        for (int i = 0; i < presetsPerFolder; ++i)
        {
            // Runs on across the folders, so no two presets share a name or number: folder 3,
            // place 7 is preset 307.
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

    // Each pass parses at most 2000, so a few passes read the whole bank, as a browser left open would.
    for (int pass = 0; pass == 0 || fullIndex.unreadCount > 0; ++pass)
    {
        // The old index has to outlive the scan that reads it, so it moves to a local and the
        // global starts afresh. At 2000 a pass, 10,000 presets take at least five rounds. The
        // first round is forced, since nothing has been counted as unread before it.
        const auto previous = std::move (fullIndex);
        fullIndex = {};
        scanBank (root, nullptr, fullIndex, &previous);
    }
}

/** The least any walk of the tree can cost: names and one stat each. Returns the number of entries seen. */
int walkAndStat (const std::string& folder)
{
    int count = 0;

    if (auto* listing = opendir (folder.c_str()))
    {
        while (const auto* entry = readdir (listing))
        {
            // Leaves out "." and "..", which would send the recursion back into the same folder or
            // its parent, and hidden names with them.
            if (entry->d_name[0] == '.')
                continue;

            struct stat status
            {
            };

            // Looks the name up relative to the open folder, so files need no path string. A
            // symbolic link counts as an entry but is not followed, which keeps the walk inside
            // the tree.
            if (fstatat (dirfd (listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            {
                ++count;

                // Folders count as well as their contents: 100 folders of 100 presets make 10,100
                // entries. The listing stays open meanwhile, one handle per level.
                if (S_ISDIR (status.st_mode))
                    count += walkAndStat (folder + "/" + entry->d_name);
            }
        }

        closedir (listing);
    }

    return count;
}

void bareWalk (benchmark::State& state)
{
    const auto root = getPresetBankFolder().getFullPathName().toStdString();

    for (auto _ : state)
        benchmark::DoNotOptimize (walkAndStat (root));

    // Walks once more outside the timed loop, just for the count.
    state.counters["entries"] = walkAndStat (root);
}

void unchangedPass (benchmark::State& state)
{
    const auto root = getPresetBankFolder();
    // A sum over all iterations, not an average: one preset parsed again in each of 50 passes
    // would show as 50.
    int parsed = 0;

    for (auto _ : state)
    {
        BankIndex index;
        scanBank (root, nullptr, index, &fullIndex);
        parsed += index.readCount;
        benchmark::DoNotOptimize (index.fingerprint);
    }

    state.counters["parsed"] = parsed;
    state.counters["entries"] = (double) fullIndex.entries.size();
}

void searchWholeIndex (benchmark::State& state)
{
    // The two escaped bytes are a UTF-8 "ü", hence fromUTF8. The words are split once, before the
    // timing starts.
    const auto words = searchWords (juce::String::fromUTF8 ("Dr\xc3\xbcms #warm 7"));
    int matches = 0;

    for (auto _ : state)
        matches = searchBank (fullIndex, words, 500).matchCount;

    state.counters["matches"] = matches;
}

// These names are also the keys main looks up in Recorder::seconds, so a change here has to be
// made there too.
BENCHMARK (bareWalk)->Name ("walk and stat")->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (unchangedPass)->Name ("scan pass, nothing changed")->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (searchWholeIndex)->Name ("search of the whole index")->Unit (benchmark::kMillisecond)->MinTime (1.0);

/** Keeps each benchmark's time per iteration for the ratios. */
class Recorder final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        // Skips aggregates such as mean and median, and failed runs. The accumulated time covers
        // all iterations: 1.2 s over 400 gives 0.003 s. With repetitions, the last one stays.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && ! run.error_occurred)
                seconds[run.run_name.function_name] = run.real_accumulated_time / (double) run.iterations;

        // Passes the runs on, or the usual console table would be missing.
        ConsoleReporter::ReportRuns (runs);
    }

    std::map<std::string, double> seconds;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    // The random part of the name keeps two runs at once from sharing a folder, which the first to
    // finish would delete.
    scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("halvern-bench-" + juce::Uuid().toString());
    // Has to come before makeBank, which asks for the bank folder and writes into it.
    platform::redirectUserFolders (scratch);
    makeBank();

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks (&recorder);

    // A benchmark left out by a filter has no entry, and the lookup then yields 0. The check below
    // prints no ratios in that case, which also avoids a division by zero.
    const auto walk = recorder.seconds["walk and stat"];
    const auto pass = recorder.seconds["scan pass, nothing changed"];
    const auto search = recorder.seconds["search of the whole index"];

    if (walk > 0 && pass > 0 && search > 0)
    {
        std::cout << "\n"
                  << fullIndex.entries.size() << " presets in " << folderCount << " folders\n"
                  << "scan pass / walk: " << pass / walk << " (at most 3)\n"
                  << "search / walk:    " << search / walk << " (under 0.5)\n";
    }

    scratch.deleteRecursively();
    benchmark::Shutdown();
    return 0;
}
