// The cost of the signal path per stereo frame at 48 kHz in blocks of 128, next to the plain model, and the cost of
// the valve tables and of a prepare.

#include "engine/dsp/SignalChain.h"
#include "engine/dsp/TransferTables.h"
#include "tests/dsp/PlainChain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Runs the plain model and the shipped chain through one shared loop, so both meet the same sound,
// controls and block size. Main times the process's first prepare before anything else can run,
// then registers the benchmarks under fixed names. The reporter collects seconds per iteration
// under those names and, once all have run, looks them up again to work out the ratios. A renamed
// benchmark must therefore be renamed in the reporter too, or its row silently drops out of the
// summary.
constexpr double sampleRate = 48000.0;
// The programme must stay a whole number of blocks, here 32768 / 128 = 256, so that a block read
// from any offset ends inside it.
constexpr int blockSize = 128, programmeLength = 1 << 15;

ChainControls benchControls (bool automateDrive, int block)
{
    ChainControls controls;
    // Automated drive swings between 0 and 12 around the still value, one cycle in about 126
    // blocks (2 pi / 0.05). Block 0 gives exactly 6, so both cases are prepared with the same
    // controls.
    controls.drive = automateDrive ? 6.0 + 6.0 * std::sin (block * 0.05) : 6.0;
    controls.sag = 40.0;
    controls.bias = 30.0;
    controls.mismatch = 25.0;
    return controls;
}

// Built on the first call and shared by all later ones. The channel must be 0 or 1, as the index
// is not checked.
const std::vector<double>& programme (int channel)
{
    static const auto audio = []
    {
        std::vector<std::vector<double>> tracks (2, std::vector<double> (programmeLength));

        for (int i = 0; i < programmeLength; ++i)
        {
            const double t = i / sampleRate;
            tracks[0][i] = 0.4 * std::sin (2.0 * std::numbers::pi * 220.0 * t) + 0.1 * std::sin (7.1 * i);
            tracks[1][i] = 0.4 * std::sin (2.0 * std::numbers::pi * 330.0 * t) + 0.1 * std::sin (5.3 * i);
        }

        return tracks;
    }();

    return audio[channel];
}

// Works with any type that has matching prepare and process methods, which is how the model and
// the shipped chain share it. Prepare runs before the loop and is not timed.
template <typename Chain>
void runChain (benchmark::State& state, Chain& chain, bool automateDrive)
{
    std::vector<double> left (blockSize), right (blockSize);
    double* channels[2] { left.data(), right.data() };
    chain.prepare (sampleRate, blockSize, benchControls (automateDrive, 0));
    int block = 0;
    double seconds = 10.0;

    for (auto _ : state)
    {
        // Steps through the programme and wraps: block 255 starts at 32640 and ends at 32768, and
        // block 256 starts at 0 again.
        const int offset = (block * blockSize) % programmeLength;
        // The same two buffers go to process every time, so each block is filled afresh. The
        // copying is timed, equally for both chains.
        std::copy_n (programme (0).data() + offset, blockSize, left.data());
        std::copy_n (programme (1).data() + offset, blockSize, right.data());

        HostPosition position;
        position.timeInSeconds = seconds;
        chain.process (channels, 2, blockSize, benchControls (automateDrive, block), position);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();

        ++block;
        // Keeps the host's clock continuous, about 2.67 ms further per block.
        seconds += blockSize / sampleRate;
    }

    // One item is a stereo frame, not a single sample.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void model (benchmark::State& state, bool automateDrive)
{
    const auto chain = std::make_unique<plain::Chain>();
    runChain (state, *chain, automateDrive);
}

void shipped (benchmark::State& state, const Kernels* kernels, bool automateDrive)
{
    // Returning here keeps the null pointer from being dereferenced below. The run is marked as
    // failed, so the reporter leaves it out.
    if (kernels == nullptr)
    {
        state.SkipWithError ("this processor has no AVX2");
        return;
    }

    const auto chain = std::make_unique<SignalChain> (*kernels);
    runChain (state, *chain, automateDrive);
}

void buildTables (benchmark::State& state)
{
    // Each iteration covers the tables' construction and their destruction.
    for (auto _ : state)
    {
        TransferTables tables { ValveCoefficients {} };
        benchmark::DoNotOptimize (tables.data());
    }
}

void prepareAgain (benchmark::State& state)
{
    const auto chain = std::make_unique<SignalChain>();
    chain->prepare (sampleRate, 512, {});
    bool toggle = false;

    for (auto _ : state)
    {
        // Alternating rates, so that every prepare designs its filters afresh.
        chain->prepare (toggle ? 44100.0 : 48000.0, 512, {});
        toggle = ! toggle;
    }
}

/** Of the process's first prepare, which builds what every instance shares; in seconds. */
double firstPrepareSeconds = 0.0;

/** Keeps each run's time per iteration, and prints the ratios once all have run. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        // With repetitions, the median of each stands for it.
        for (const auto& run : runs)
        {
            const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";

            // The time arrives in the benchmark's own unit and is stored in seconds: 2.56 us / 1e6
            // = 2.56e-6. When single runs and a median share a name, the value reported last
            // stays.
            if (! run.error_occurred && run.iterations > 0 && (run.run_type == Run::RT_Iteration || isMedian))
                seconds[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier (run.time_unit);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Seconds per block become nanoseconds per frame: 2.56e-6 * 1e9 / 128 = 20. A benchmark
        // that was filtered out or skipped gives 0, which suppresses its row.
        const auto perFrame = [this] (const std::string& name)
        { return seconds.count (name) != 0 ? seconds[name] * 1.0e9 / blockSize : 0.0; };

        std::printf ("\nStereo, 48 kHz, blocks of %d, Drive +6, Sag 40, Bias 30, Tube Mismatch 25:\n", blockSize);
        const double plainStill = perFrame ("model/still"), plainMoving = perFrame ("model/drive_automated");

        // Each shipped figure is set against the model under the same drive: 60 ns for the model
        // and 20 ns shipped print as 3.00 times.
        for (const auto& [name, reference] :
             { std::pair { "shipped/avx2/still", plainStill }, std::pair { "shipped/baseline/still", plainStill },
               std::pair { "shipped/avx2/drive_automated", plainMoving },
               std::pair { "shipped/baseline/drive_automated", plainMoving } })
        {
            if (const double ns = perFrame (name); ns > 0.0 && reference > 0.0)
                std::printf ("  %-34s %8.1f ns/frame   %5.2f times faster than the model (%.1f ns/frame)\n", name, ns,
                             reference / ns, reference);
        }

        if (seconds.count ("tables/build") != 0 && seconds.count ("prepare/again") != 0)
            std::printf ("  valve tables built in %.2f ms; a later prepare takes %.1f us, %.4f of that\n",
                         seconds["tables/build"] * 1.0e3, seconds["prepare/again"] * 1.0e6,
                         seconds["prepare/again"] / seconds["tables/build"]);

        std::printf ("  the process's first prepare, which builds the tables and the regulator's steps: %.2f ms\n",
                     firstPrepareSeconds * 1.0e3);
    }

private:
    std::map<std::string, double> seconds;
};
} // namespace

int main (int argc, char** argv)
{
    {
        // Constructed before the clock starts, so only prepare is measured. This block has to stay
        // ahead of every other prepare in the process.
        const auto chain = std::make_unique<SignalChain>();
        const auto start = std::chrono::steady_clock::now();
        chain->prepare (sampleRate, blockSize, {});
        firstPrepareSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    benchmark::RegisterBenchmark ("model/still", model, false)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("model/drive_automated", model, true)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("shipped/avx2/still", shipped, avx2Kernels(), false)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("shipped/baseline/still", shipped, &baselineKernels(), false)
        ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("shipped/avx2/drive_automated", shipped, avx2Kernels(), true)
        ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("shipped/baseline/drive_automated", shipped, &baselineKernels(), true)
        ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("tables/build", buildTables)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("prepare/again", prepareAgain)->Unit (benchmark::kMicrosecond);

    // Other work on the machine comes and goes: by default each figure is the median of several runs, taken in a
    // shuffled order so that the model and the shipped path share the machine's good and bad moments alike.
    std::vector<char*> arguments (argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=7", interleaving = "--benchmark_enable_random_interleaving=true",
                aggregatesOnly = "--benchmark_report_aggregates_only=true";

    // Any argument at all drops all three defaults, so a filter given alone also means single
    // runs. The strings are declared outside this branch because the vector only points into them.
    if (argc == 1)
        arguments.insert (arguments.end(), { repetitions.data(), interleaving.data(), aggregatesOnly.data() });

    int count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
