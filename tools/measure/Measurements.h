#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Sine measurements of the built VST3, loaded as a host loads it. Levels are sine peaks in dBFS; each tone is rendered
    offline in double precision from song position 0, by a fresh start of the plug-in, with the latency taken out. */
namespace measure
{
inline constexpr double sampleRate = 48000.0;

/** Parameters typed in by name, as a host's generic view would, over the defaults of a new instance. */
struct Setting
{
    juce::String name;
    std::vector<std::pair<juce::String, juce::String>> parameters;
};

struct TransferPoint
{
    double inputDb = 0.0;
    double outputPeakDb = 0.0;
    double fundamentalDb = 0.0; ///< of the output
    double thdPercent = 0.0;    ///< harmonics 2 to 20 against the fundamental
};

/** A mono 1 kHz sine for two seconds at each input level; the last 100 ms are analysed. */
std::vector<TransferPoint> measureTransfer (const Setting&, const std::vector<double>& inputLevels);

/** How a test tone reaches the plug-in. */
enum class Feed
{
    mono,
    stereoSame,    ///< the same tone on both channels
    stereoOpposite ///< the right channel inverted: all difference and no sum
};

struct ResponsePoint
{
    double hertz = 0.0;
    double gainDb = 0.0; ///< of the left output's tone against the input's
};

/** A sine at each whole-hertz frequency for 1.5 seconds; the last second is analysed, so that each tone and the stereo
    pilot fall on exact bins. */
std::vector<ResponsePoint> measureResponse (Feed, const std::vector<double>& frequencies, double levelDb);

/** The peak, in dBFS, of the pilot tone that stereo silence brings out of the left output. */
double measurePilotLeakDb();

struct LatencyPoint
{
    double sampleRate = 0.0;
    int samples = 0;
};

/** What the plug-in reports after preparing at each rate. */
std::vector<LatencyPoint> measureLatency (const std::vector<double>& sampleRates);
} // namespace measure
