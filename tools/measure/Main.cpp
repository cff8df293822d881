/*
 * Runs a fixed set of measurements on the plug-in and turns the results into CSV files, charts and
 * a summary on the console. run collects the figures first, keeping them beside the name and
 * colour of their curve, and then hands them to the write and print functions. Each writer goes
 * over the points once for the table and the axis ranges, and again for the curves. main points
 * the user folders elsewhere before the framework starts and removes the scratch folder on success
 * and on a Refusal.
 */
#include "platform/Platform.h"
#include "support/SafeWrite.h"
#include "tools/host/Loader.h"
#include "tools/measure/Measurements.h"
#include "tools/measure/Plot.h"

#include <iostream>

namespace measure
{
namespace
{
constexpr auto usage = R"(halvern_measure FOLDER

Measures the built VST3 and writes into FOLDER:
  transfer-curves.png, gain.png, distortion.png and transfer-curves.csv: a 1 kHz sine at 48 kHz, mono, at input
      levels from -48 to +6 dBFS, for five settings
  frequency-response.png and frequency-response.csv: sines from 20 Hz to 20 kHz at the defaults, mono and stereo
  latency.csv: the latency that the plug-in reports at each sample rate
)";

// Levels are in dBFS. The usage text repeats these limits in words and has to change with them.
constexpr double lowestInput = -48.0, highestInput = 6.0, responseLevel = -18.0;
constexpr double lowestHertz = 20.0, highestHertz = 20000.0, stepsPerOctave = 12.0;

// One curve of the transfer charts. run starts with no points and fills them in after measuring.
struct MeasuredSetting
{
    Setting setting;
    juce::Colour colour;
    bool isDashed;
    std::vector<TransferPoint> points;
};

struct MeasuredFeed
{
    Feed feed;
    // The name goes into the legend and may contain commas; the key goes into the CSV, where a
    // comma would split the column.
    juce::String name, key;
    juce::Colour colour;
    bool isDashed;
    std::vector<ResponsePoint> points;
};

// Whole decibels, both ends included: 55 levels. printTransfer picks -18, -6 and 0 out of them, so
// a coarser or shifted grid could empty its lines.
std::vector<double> inputLevels()
{
    std::vector<double> levels;

    for (auto level = lowestInput; level <= highestInput; level += 1.0)
        levels.push_back (level);

    return levels;
}

/** Twelve an octave, each rounded to a whole hertz. */
std::vector<double> testFrequencies()
{
    std::vector<double> frequencies;

    for (int step = 0;; ++step)
    {
        // Steps 0 to 3 give 20, 21, 22 and 24 Hz; step 12 gives 40 Hz.
        const auto hertz = std::round (lowestHertz * std::pow (2.0, step / stepsPerOctave));

        // The only way out of the loop. Step 119 gives 19331 Hz and step 120 would give 20480 Hz.
        if (hertz >= highestHertz)
            break;

        // Rounding could make neighbours equal at the low end; the test keeps the list strictly
        // rising.
        if (frequencies.empty() || hertz > frequencies.back())
            frequencies.push_back (hertz);
    }

    // The steps miss the upper limit, so it is added as the exact last point. printResponse relies
    // on that when it labels the last point 20 kHz.
    frequencies.push_back (highestHertz);
    return frequencies;
}

juce::String number (double value, int decimals)
{
    return juce::String (value, decimals);
}

// Multiples of step within the range, not steps counted from its lower end: from -7 to 3 in threes
// gives -6, -3, 0 and 3. The step must be above zero, or the loop would not end.
std::vector<double> stepsBetween (double lowest, double highest, double step)
{
    std::vector<double> ticks;

    // The small allowance keeps the top tick when repeated addition has drifted just above it.
    for (auto tick = std::ceil (lowest / step) * step; tick <= highest + 1.0e-9; tick += step)
        ticks.push_back (tick);

    return ticks;
}

juce::String decibelText (double value)
{
    // The same drift must not turn a whole tick into one with a decimal: 6 becomes "+6", -1.5
    // stays "-1.5" and 0 has no sign.
    const auto isWhole = std::abs (value - std::round (value)) < 1.0e-9;
    return (value > 0.0 ? "+" : "") + (isWhole ? juce::String (juce::roundToInt (value)) : juce::String (value, 1));
}

Axis levelAxis (const juce::String& label, double lowest, double highest)
{
    return { label, lowest, highest, false, stepsBetween (lowest, highest, 6.0), decibelText };
}

Axis frequencyAxis()
{
    // Ticks follow the usual 1, 2, 5 pattern of a logarithmic scale, and labels from 1000 up are
    // in thousands with a k.
    return { "Frequency (Hz)",
             lowestHertz,
             highestHertz,
             true,
             { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 },
             [] (double hertz)
             { return hertz >= 1000.0 ? juce::String (hertz / 1000.0) + "k" : juce::String (hertz); } };
}

void writeText (const juce::File& file, const juce::String& text)
{
    const auto bytes = text.toStdString();

    // A failure becomes a Refusal, so main can report it and still remove the scratch folder.
    if (! writeFileSafely (file, bytes.data(), bytes.size()))
        throw host::Refusal ("Cannot write " + file.getFullPathName());
}

//==============================================================================
void writeTransfer (const juce::File& folder, const std::vector<MeasuredSetting>& measured)
{
    juce::String csv = "setting,input_dbfs,output_peak_dbfs,fundamental_dbfs,thd_percent\n";
    // Starting values are also the least extent of the axes: the output axis reaches from 0 or
    // lower to +6 or higher, so the upper end of the reference line fits.
    double quietest = 0.0, loudest = highestInput, leastGain = 0.0;
    // These start at opposite extremes, so that the first points replace them.
    double leastDistortion = 100.0, mostDistortion = 0.0;

    for (const auto& [setting, colour, isDashed, points] : measured)
        for (const auto& point : points)
        {
            csv << setting.name << "," << number (point.inputDb, 1) << "," << number (point.outputPeakDb, 3) << ","
                << number (point.fundamentalDb, 3) << "," << number (point.thdPercent, 4) << "\n";
            // The lower limit follows the fundamental, which is the plotted value. The upper one
            // follows the output peak, which can lie above it.
            quietest = std::min (quietest, point.fundamentalDb);
            // Gain is output minus input in decibels: -20 out for -18 in is -2 dB.
            leastGain = std::min (leastGain, point.fundamentalDb - point.inputDb);
            loudest = std::max (loudest, point.outputPeakDb);
            leastDistortion = std::min (leastDistortion, point.thdPercent);
            mostDistortion = std::max (mostDistortion, point.thdPercent);
        }

    writeText (folder.getChildFile ("transfer-curves.csv"), csv);

    const auto note = juce::String ("1 kHz sine, 48 kHz, mono; the last 100 ms of 2 s from song position 0; other "
                                    "controls at their defaults");
    // Limits widen to multiples of 6 dB, to match the ticks: -50.3 becomes -54, and 7.1 becomes
    // 12.
    Chart levels { "Transfer curves",
                   note,
                   levelAxis ("Input level (dBFS, sine peak)", lowestInput, highestInput),
                   levelAxis ("Output level of the 1 kHz fundamental (dBFS)", std::floor (quietest / 6.0) * 6.0,
                              std::ceil (loudest / 6.0) * 6.0),
                   {},
                   Corner::lowerRight };

    // Room below the curves for the legend.
    const auto lowestGain = std::floor (leastGain / 6.0) * 6.0 - 6.0, highestGain = 3.0;
    // For a least gain of -4.2 dB the axis starts at -12: down to -6, and 6 more for the legend.
    // The top stays at +3.
    Chart gains { "Gain against input level",
                  note,
                  levelAxis ("Input level (dBFS, sine peak)", lowestInput, highestInput),
                  { "Gain of the 1 kHz fundamental (dB)", lowestGain, highestGain, false,
                    stepsBetween (lowestGain, highestGain, 3.0), decibelText },
                  {},
                  Corner::lowerRight };

    // A logarithmic axis that spans whole decades: distortion between 0.03 and 4 % gives an axis
    // from 0.01 to 10 %. The ticks stay empty here because they depend on these limits.
    Chart distortion { "Harmonic distortion",
                       note + "; harmonics 2 to 20",
                       levelAxis ("Input level (dBFS, sine peak)", lowestInput, highestInput),
                       { "THD (%)",
                         std::pow (10.0, std::floor (std::log10 (leastDistortion))),
                         std::pow (10.0, std::ceil (std::log10 (mostDistortion))),
                         true,
                         {},
                         [] (double percent) { return juce::String (percent); } },
                       {},
                       Corner::upperLeft };

    // One tick a decade. The factor allows for the rounding of repeated multiplication, which
    // could otherwise lose the last tick.
    for (auto decade = distortion.y.lowest; decade <= distortion.y.highest * 1.0001; decade *= 10.0)
        distortion.y.ticks.push_back (decade);

    // Unity gain is a straight line in decibels, so two points are enough. Curves below it show a
    // loss, curves above it a gain.
    levels.series.push_back ({ "Output = input",
                               chartColour::grey,
                               { { lowestInput, lowestInput }, { highestInput, highestInput } },
                               true });

    for (const auto& [setting, colour, isDashed, points] : measured)
    {
        // The copies are made while the list of points is still empty, so the three curves share
        // name, colour and dashes but no data.
        Series level { setting.name, colour, {}, isDashed }, gain = level, thd = level;

        for (const auto& point : points)
        {
            level.points.push_back ({ point.inputDb, point.fundamentalDb });
            gain.points.push_back ({ point.inputDb, point.fundamentalDb - point.inputDb });
            thd.points.push_back ({ point.inputDb, point.thdPercent });
        }

        levels.series.push_back (level);
        gains.series.push_back (gain);
        distortion.series.push_back (thd);
    }

    writePng (draw (levels), folder.getChildFile ("transfer-curves.png"));
    writePng (draw (gains), folder.getChildFile ("gain.png"));
    writePng (draw (distortion), folder.getChildFile ("distortion.png"));
}

void writeResponse (const juce::File& folder, const std::vector<MeasuredFeed>& measured)
{
    juce::String csv = "feed,hertz,gain_db\n";
    // Starting from zero keeps the 0 dB line inside the chart even if all the gains lie on one
    // side of it.
    double lowest = 0.0, highest = 0.0;

    for (const auto& feed : measured)
        for (const auto& point : feed.points)
        {
            csv << feed.key << "," << number (point.hertz, 0) << "," << number (point.gainDb, 4) << "\n";
            lowest = std::min (lowest, point.gainDb);
            highest = std::max (highest, point.gainDb);
        }

    writeText (folder.getChildFile ("frequency-response.csv"), csv);

    // Whole decibels with at least one to spare on both sides. Gains from -0.4 to 0.1 dB give -2
    // to 2, a span of 4, and so ticks every 0.5 dB; wider spans get coarser ticks.
    const auto bottom = std::floor (lowest) - 1.0, top = std::ceil (highest) + 1.0;
    const auto step = top - bottom > 12.0 ? 3.0 : top - bottom > 4.0 ? 1.0 : 0.5;
    Chart chart { "Frequency response at the defaults",
                  "Sines at " + decibelText (responseLevel)
                      + " dBFS peak, 48 kHz; the last second of 1.5 s from song "
                        "position 0; the left output",
                  frequencyAxis(),
                  { "Gain (dB)", bottom, top, false, stepsBetween (bottom, top, step), decibelText },
                  {},
                  Corner::lowerLeft };

    for (const auto& feed : measured)
    {
        Series series { feed.name, feed.colour, {}, feed.isDashed };

        for (const auto& point : feed.points)
            series.points.push_back ({ point.hertz, point.gainDb });

        chart.series.push_back (series);
    }

    writePng (draw (chart), folder.getChildFile ("frequency-response.png"));
}

void writeLatency (const juce::File& folder, const std::vector<LatencyPoint>& measured)
{
    juce::String csv = "sample_rate_hz,latency_samples,latency_ms\n";

    // Samples divided by the rate, times 1000: 48 samples at 48000 Hz are 1.000 ms.
    for (const auto& [rate, samples] : measured)
        csv << number (rate, 0) << "," << samples << "," << number (1000.0 * samples / rate, 3) << "\n";

    writeText (folder.getChildFile ("latency.csv"), csv);
}

//==============================================================================
void printTransfer (const std::vector<MeasuredSetting>& measured)
{
    // The console gets three of the levels; the CSV has them all.
    for (const auto& [setting, colour, isDashed, points] : measured)
    {
        std::cout << setting.name << ":";

        for (const auto& point : points)
            if (juce::approximatelyEqual (point.inputDb, -18.0) || juce::approximatelyEqual (point.inputDb, -6.0)
                || juce::approximatelyEqual (point.inputDb, 0.0))
                std::cout << "  at " << point.inputDb << " dBFS gain "
                          << number (point.fundamentalDb - point.inputDb, 2) << " dB, THD "
                          << number (point.thdPercent, 2) << " %";

        std::cout << std::endl;
    }
}

void printResponse (const std::vector<MeasuredFeed>& measured)
{
    for (const auto& feed : measured)
    {
        // Yields iterators into the points, which must not be empty, as they are dereferenced
        // below. The first and last points are printed as 20 Hz and 20 kHz, so the order of
        // testFrequencies matters here.
        const auto [lowest, highest] = std::minmax_element (
            feed.points.begin(), feed.points.end(), [] (const auto& a, const auto& b) { return a.gainDb < b.gainDb; });
        std::cout << feed.name << ": " << number (feed.points.front().gainDb, 3) << " dB at 20 Hz, "
                  << number (feed.points.back().gainDb, 3) << " dB at 20 kHz; from " << number (lowest->gainDb, 3)
                  << " dB at " << lowest->hertz << " Hz to " << number (highest->gainDb, 3) << " dB at "
                  << highest->hertz << " Hz" << std::endl;
    }
}

void run (const juce::File& folder)
{
    // The first entry changes nothing and is the reference; each of the others names a single
    // control. The order here is also that of the CSV rows, the legend and the summary.
    std::vector<MeasuredSetting> settings {
        { { "Defaults", {} }, chartColour::black, false, {} },
        { { "Drive +12 dB", { { "Drive", "12" } } }, chartColour::vermilion, false, {} },
        { { "Bias 100 (-12 V)", { { "Bias", "-12" } } }, chartColour::blue, false, {} },
        { { "Tube Mismatch 100", { { "Tube Mismatch", "100" } } }, chartColour::green, false, {} },
        // Dashed, since its distortion lies on that of the defaults.
        { { "Sag 100", { { "Sag", "100" } } }, chartColour::orange, true, {} },
    };

    // Taken by reference, so the points stay in the list for the writers below.
    for (auto& measured : settings)
    {
        std::cout << "Transfer curve: " << measured.setting.name << std::endl;
        measured.points = measureTransfer (measured.setting, inputLevels());
    }

    // The same sines in three arrangements, so that differences between mono, equal and opposite
    // channels show up as separate curves.
    std::vector<MeasuredFeed> feeds {
        { Feed::mono, "Mono track", "mono", chartColour::black, false, {} },
        { Feed::stereoSame, "Stereo, same on both channels", "stereo_same", chartColour::vermilion, true, {} },
        { Feed::stereoOpposite, "Stereo, right inverted", "stereo_opposite", chartColour::blue, false, {} },
    };

    for (auto& feed : feeds)
    {
        std::cout << "Frequency response: " << feed.name << std::endl;
        feed.points = measureResponse (feed.feed, testFrequencies(), responseLevel);
    }

    // The rates are 44.1 and 48 kHz with their doubles and quadruples.
    const auto latency = measureLatency ({ 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 });

    // Writing starts after the three series are complete, so a Refusal while they are measured
    // leaves the folder without a partial set of results.
    writeTransfer (folder, settings);
    writeResponse (folder, feeds);
    writeLatency (folder, latency);

    printTransfer (settings);
    printResponse (feeds);

    for (const auto& [rate, samples] : latency)
        std::cout << "Latency at " << rate << " Hz: " << samples << " samples" << std::endl;

    // Measured here, while the line is being printed, and reported on the console only.
    std::cout << "Pilot tone in the left output of stereo silence: " << number (measurePilotLeakDb(), 1) << " dBFS"
              << std::endl;
    std::cout << "Wrote the plots and figures into " << folder.getFullPathName() << std::endl;
}
} // namespace
} // namespace measure

int main (int argc, char** argv)
{
    // The count is tested first, so argv[1] is read only when it exists. A request for help
    // returns 0, a wrong number of arguments 1.
    if (argc != 2 || juce::String (argv[1]) == "--help")
    {
        std::cout << measure::usage;
        return argc == 2 ? 0 : 1;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    // A Default preset or a mapping in the user's own folders would change what a new instance sounds like.
    const auto scratch = juce::File::createTempFile ("halvern-measure");

    try
    {
        // Display and folders are settled before the framework starts and before a plug-in is
        // loaded, since both may look at them early on.
        host::keepToOwnDisplay();
        platform::redirectUserFolders (scratch);
        const juce::ScopedJuceInitialiser_GUI framework;
        measure::run (folder);
        scratch.deleteRecursively();
        return 0;
    }
    catch (const host::Refusal& refusal)
    {
        // The framework has already shut down here, as it was local to the try block.
        scratch.deleteRecursively();
        std::cerr << refusal.what() << std::endl;
        return 1;
    }
}
