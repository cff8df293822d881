/*
 * Feeds sine tones through a plug-in and turns the output into figures for level, distortion,
 * frequency response and pilot leakage; latency is asked of the instance itself. The tone
 * measurements share one path: loadWith makes an instance, sine builds the input, host::render
 * returns the output, tail picks its end and amplitudeAt reads single frequencies from that. An
 * unusable transfer or response figure throws a host::Refusal through check, so no partial list is
 * returned.
 */
#include "tools/measure/Measurements.h"

#include "tools/host/Loader.h"
#include "tools/host/Sound.h"

#include <complex>
#include <span>

namespace measure
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double toneHertz = 1000.0, pilotHertz = 25.0;
// At 48 kHz the 0.1 s window is 4800 samples: 100 cycles of the 1 kHz tone and whole cycles of its
// harmonics. Lengths that break this let one frequency leak into the reading of another.
constexpr double transferSeconds = 2.0, transferWindowSeconds = 0.1;
constexpr double responseSeconds = 1.5, responseWindowSeconds = 1.0;
constexpr int highestHarmonic = 20;
constexpr int blockSize = 512;

double decibels (double amplitude)
{
    // The floor turns silence into -300 dB instead of minus infinity. With amplitude as the first
    // argument, std::max passes a NaN on, so that check can still catch it.
    return 20.0 * std::log10 (std::max (amplitude, 1.0e-15));
}

double amplitudeOf (double decibelsFullScale)
{
    return std::pow (10.0, decibelsFullScale / 20.0);
}

std::unique_ptr<juce::AudioPluginInstance> loadWith (const Setting& setting)
{
    auto plugin = host::load();

    for (const auto& [name, text] : setting.parameters)
        host::setParameter (*plugin, name, text);

    return plugin;
}

host::Sound sine (int numChannels, double hertz, double peak, double seconds, bool invertRight)
{
    host::Sound sound;
    sound.sampleRate = sampleRate;
    sound.samples.setSize (numChannels, juce::roundToInt (seconds * sampleRate));

    for (int i = 0; i < sound.samples.getNumSamples(); ++i)
    {
        const auto sample = peak * std::sin (twoPi * hertz * i / sampleRate);

        for (int channel = 0; channel < numChannels; ++channel)
            sound.samples.setSample (channel, i, channel == 1 && invertRight ? -sample : sample);
    }

    return sound;
}

/** The last `seconds` of a channel. */
std::span<const double> tail (const host::Sound& sound, int channel, double seconds)
{
    // The span points into the sound's own buffer: the sound must outlive it and hold at least
    // this many samples.
    const auto length = juce::roundToInt (seconds * sound.sampleRate);
    const auto total = sound.samples.getNumSamples();
    return { sound.samples.getReadPointer (channel) + total - length, (size_t) length };
}

/** The peak amplitude of one frequency. Exact for a tone that fits a whole number of cycles into the samples. */
double amplitudeAt (std::span<const double> samples, double hertz)
{
    const auto step = twoPi * hertz / sampleRate;
    std::complex<double> sum;

    for (size_t i = 0; i < samples.size(); ++i)
        sum += samples[i] * std::polar (1.0, -step * (double) i);

    // A sine of peak 0.5 over 4800 samples sums to a magnitude of 1200, and 2 * 1200 / 4800 gives
    // 0.5 back.
    return 2.0 * std::abs (sum) / (double) samples.size();
}

double peakOf (std::span<const double> samples)
{
    double peak = 0.0;

    // A NaN loses this comparison and leaves the peak unchanged; measureTransfer still notices it,
    // because amplitudeAt sums every sample.
    for (const auto sample : samples)
        peak = std::max (peak, std::abs (sample));

    return peak;
}

void check (double value, const juce::String& what)
{
    if (! std::isfinite (value))
        throw host::Refusal ("The plug-in gave no usable " + what + ".");
}
} // namespace

std::vector<TransferPoint> measureTransfer (const Setting& setting, const std::vector<double>& inputLevels)
{
    const auto plugin = loadWith (setting);
    std::vector<TransferPoint> points;

    for (const auto level : inputLevels)
    {
        const auto output = host::render (*plugin, sine (1, toneHertz, amplitudeOf (level), transferSeconds, false));
        const auto window = tail (output, 0, transferWindowSeconds);
        const auto fundamental = amplitudeAt (window, toneHertz);

        double harmonicPower = 0.0;

        for (int harmonic = 2; harmonic <= highestHarmonic; ++harmonic)
            harmonicPower += juce::square (amplitudeAt (window, harmonic * toneHertz));

        // A fundamental of 0.5 with harmonics of 0.003 and 0.004 gives 100 * 0.005 / 0.5, or 1
        // percent. Digital silence gives 0 / 0, a NaN that check refuses.
        const TransferPoint point { level, decibels (peakOf (window)), decibels (fundamental),
                                    100.0 * std::sqrt (harmonicPower) / fundamental };
        check (point.thdPercent, "tone for " + setting.name);
        points.push_back (point);
    }

    return points;
}

std::vector<ResponsePoint> measureResponse (Feed feed, const std::vector<double>& frequencies, double levelDb)
{
    const auto plugin = loadWith ({});
    const auto numChannels = feed == Feed::mono ? 1 : 2;
    std::vector<ResponsePoint> points;

    for (const auto hertz : frequencies)
    {
        const auto input =
            sine (numChannels, hertz, amplitudeOf (levelDb), responseSeconds, feed == Feed::stereoOpposite);
        const auto output = host::render (*plugin, input);
        const auto gain = decibels (amplitudeAt (tail (output, 0, responseWindowSeconds), hertz)) - levelDb;
        check (gain, "tone at " + juce::String (hertz) + " Hz");
        points.push_back ({ hertz, gain });
    }

    return points;
}

double measurePilotLeakDb()
{
    const auto plugin = loadWith ({});
    // The peak of 0.0 makes the input silent whatever its frequency, so what is read at 25 Hz
    // comes from the plug-in.
    const auto output = host::render (*plugin, sine (2, toneHertz, 0.0, responseSeconds, false));
    return decibels (amplitudeAt (tail (output, 0, responseWindowSeconds), pilotHertz));
}

std::vector<LatencyPoint> measureLatency (const std::vector<double>& sampleRates)
{
    const auto plugin = loadWith ({});
    std::vector<LatencyPoint> points;

    for (const auto rate : sampleRates)
    {
        // Latency can depend on the sample rate, so it is read after each prepare and before the
        // resources are released for the next rate.
        host::prepare (*plugin, 2, rate, blockSize, true);
        points.push_back ({ rate, plugin->getLatencySamples() });
        plugin->releaseResources();
    }

    return points;
}
} // namespace measure
