// What a frame of the scope's line and dots costs to render with music playing, at 910 and at 1820 wide, next to the
// plain description of the line kept with the tests, measured in the same run.

#include "editor/common/Layout.h"
#include "editor/meters/ScopeTrace.h"
#include "tests/meters/PlainScope.h"

#include <benchmark/benchmark.h>

namespace
{
/** Thirty ticks of music, one second, as the window's tick sees them. */
std::vector<ScopeAnalysis> oneSecondOfMusic()
{
    std::vector<ScopeAnalysis> frames;
    ScopeAnalysis analysis;

    for (int tick = 0; tick < 30; ++tick)
    {
        analysis.update (plainScope::music (200 * tick), ScopeAnalysis::numPoints);
        frames.push_back (analysis);
    }

    return frames;
}

void trace (benchmark::State& state, bool plain, bool dots = false)
{
    const auto frames = oneSecondOfMusic();
    const auto width = static_cast<int> (state.range (0));
    const auto line = dots ? makeDotTrace() : makeLineTrace();
    size_t frame = 0;

    for (auto _ : state)
    {
        const auto& analysis = frames[frame++ % frames.size()];
        const auto plot = plainScope::plotAt (width, analysis.getGain());

        const plainScope::Placement placement { plot.imageWidth,         plot.imageHeight, plot.centre.x,
                                                plot.centre.y,           plot.radius,      plot.gain,
                                                plot.pixelsPerDesignUnit };

        if (plain)
            benchmark::DoNotOptimize (dots ? plainScope::dotImage (analysis, placement)
                                           : plainScope::lineImage (analysis, placement));
        else
            line->renderImage (analysis, plot);
    }
}

void lineTrace (benchmark::State& state)
{
    trace (state, false);
}

void plainLine (benchmark::State& state)
{
    trace (state, true);
}

void dotTrace (benchmark::State& state)
{
    trace (state, false, true);
}

void plainDots (benchmark::State& state)
{
    trace (state, true, true);
}
} // namespace

BENCHMARK (dotTrace)->Arg (910)->Arg (1820)->Unit (benchmark::kMicrosecond);
BENCHMARK (plainDots)->Arg (910)->Arg (1820)->Unit (benchmark::kMicrosecond);
BENCHMARK (lineTrace)->Arg (910)->Arg (1820)->Unit (benchmark::kMicrosecond);
BENCHMARK (plainLine)->Arg (910)->Arg (1820)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
