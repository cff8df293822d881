/*
 * Makes, reads, renders and writes the sounds that the host tools use, all held in memory as
 * double samples. generateSound and readSound deliver the input, render passes it through the
 * plug-in offline and writeSound stores the result. The loop, the header fields and the latency
 * compensation rest on exact sample counts.
 */
#include "tools/host/Sound.h"

#include "support/SafeWrite.h"
#include "tools/host/Loader.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace host
{
namespace
{
constexpr auto twoPi = juce::MathConstants<double>::twoPi;

double generatedSample (int channel, double time)
{
    constexpr std::array bassLine { 55.0, 55.0, 82.5, 73.25 };
    const auto sinceBeat = std::fmod (time, 0.5);
    const auto sinceBar = std::fmod (time, 1.0);

    // Phase in cycles. Its slope is 48 + 90 * exp(-30t) hertz, so each kick falls from 138 Hz
    // towards 48 Hz.
    const auto kickPhase = 48.0 * sinceBeat + 3.0 * (1.0 - std::exp (-30.0 * sinceBeat));
    auto sample = 0.3 * std::exp (-14.0 * sinceBeat) * std::sin (twoPi * kickPhase);
    // One note a second. The half-sine envelope is zero at both ends of the second, so the jump to
    // the next note and its restarted phase make no click.
    sample += 0.12 * std::sin (0.5 * twoPi * sinceBar) * std::sin (twoPi * bassLine[(size_t) time % 4] * sinceBar);

    // Each frequency is a multiple of 0.25 Hz and so completes whole cycles in four seconds,
    // 659.25 Hz for one 2637, which closes the loop without a step. The slow phase swing also
    // takes four seconds; it is zero in channel 0 and up to 0.9 radians in channel 1, which makes
    // the width.
    for (const auto hertz : { 220.0, 261.5, 329.5, 440.0, 659.25 })
        sample += 0.035 * std::sin (twoPi * hertz * time + 0.9 * channel * std::sin (hertz + 0.25 * twoPi * time));

    return sample;
}

/** Where each block starts, as a host's transport says while it renders: without it, every block would seem to start
    the song again. */
class RenderPosition final : public juce::AudioPlayHead
{
public:
    explicit RenderPosition (double rate) : sampleRate (rate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setTimeInSamples (samples);
        position.setTimeInSeconds ((double) samples / sampleRate);
        position.setIsPlaying (true);
        return position;
    }

    // render moves this on after each block.
    juce::int64 samples = 0;

private:
    double sampleRate;
};

template <typename Sample>
void writeFrames (juce::OutputStream& stream, const juce::AudioBuffer<double>& samples)
{
    for (int i = 0; i < samples.getNumSamples(); ++i)
    {
        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        {
            const auto sample = (Sample) samples.getSample (channel, i);
            stream.write (&sample, sizeof (sample));
        }
    }
}

// For 192000 stereo frames: 8 bytes a frame and 1536000 bytes of data.
void writeWavHeader (juce::OutputStream& stream, const Sound& sound)
{
    constexpr short floatFormat = 3;
    const auto frameBytes = sound.samples.getNumChannels() * (int) sizeof (float);
    const auto dataBytes = sound.samples.getNumSamples() * frameBytes;

    stream << "RIFF";
    // Everything after this field: 4 bytes for WAVE, 26 for the format chunk with its header and 8
    // for the data chunk's header, plus the samples.
    stream.writeInt (38 + dataBytes);
    stream << "WAVEfmt ";
    // The 16 common bytes and a two-byte extension size, which is the zero written last in this
    // chunk.
    stream.writeInt (18);
    stream.writeShort (floatFormat);
    stream.writeShort ((short) sound.samples.getNumChannels());
    stream.writeInt ((int) sound.sampleRate);
    stream.writeInt ((int) sound.sampleRate * frameBytes);
    stream.writeShort ((short) frameBytes);
    stream.writeShort (32);
    stream.writeShort (0);
    stream << "data";
    stream.writeInt (dataBytes);
}
} // namespace

Sound generateSound (int numChannels)
{
    Sound sound;
    // Four seconds is the period of the chord and the bass line; another length would break the
    // loop.
    sound.samples.setSize (numChannels, 4 * (int) sound.sampleRate);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < sound.samples.getNumSamples(); ++i)
            sound.samples.setSample (channel, i, generatedSample (channel, i / sound.sampleRate));

    return sound;
}

Sound readSound (const juce::File& file)
{
    // Counts all channels together. The limit also keeps the length within an int for the casts
    // below.
    constexpr juce::int64 mostSamples = 1 << 28;

    if (! file.existsAsFile())
        throw Refusal ("There is no file " + file.getFullPathName());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->sampleRate <= 0.0)
        throw Refusal (file.getFullPathName() + " is not a WAV file with sound in it.");

    if (reader->lengthInSamples * reader->numChannels > mostSamples)
        throw Refusal (file.getFullPathName() + " is too long to hold in memory.");

    juce::AudioBuffer<float> floats ((int) reader->numChannels, (int) reader->lengthInSamples);
    // The reader delivers floats, whatever the file's sample format; they are widened to double
    // afterwards.
    reader->read (&floats, 0, floats.getNumSamples(), 0, true, true);

    Sound sound { {}, reader->sampleRate };
    sound.samples.makeCopyOf (floats);
    return sound;
}

void writeSound (const Sound& sound, const juce::File& file)
{
    // The whole file is built first and then handed over in one piece.
    juce::MemoryOutputStream bytes;

    if (file.hasFileExtension ("f64"))
    {
        writeFrames<double> (bytes, sound.samples);
    }
    else
    {
        writeWavHeader (bytes, sound);
        writeFrames<float> (bytes, sound.samples);
    }

    if (file.isDirectory() || ! writeFileSafely (file, bytes.getData(), bytes.getDataSize()))
        throw Refusal ("Cannot write " + file.getFullPathName());
}

Sound render (juce::AudioPluginInstance& plugin, const Sound& input)
{
    constexpr int blockSize = 512;
    const auto numChannels = input.samples.getNumChannels();
    const auto length = input.samples.getNumSamples();

    RenderPosition position (input.sampleRate);
    // Position and offline mode are set before prepare, so they already hold when the plug-in
    // prepares.
    plugin.setPlayHead (&position);
    plugin.setNonRealtime (true);
    prepare (plugin, numChannels, input.sampleRate, blockSize, true);
    // Read only now, since the latency can depend on the sample rate just prepared.
    const auto latency = plugin.getLatencySamples();

    auto work = input.samples;
    // Keeps the sound and adds silence, which pushes the last delayed samples out. With 192000
    // samples and a latency of 100, 192100 are processed.
    work.setSize (numChannels, length + latency, true, true);
    juce::MidiBuffer noMidi;

    for (int start = 0; start < work.getNumSamples(); start += blockSize)
    {
        // Refers to the memory of work, so processing happens in place. The last block may be
        // shorter: 100 samples in that example.
        juce::AudioBuffer<double> block (work.getArrayOfWritePointers(), numChannels, start,
                                         std::min (blockSize, work.getNumSamples() - start));
        plugin.processBlock (block, noMidi);
        position.samples += block.getNumSamples();
    }

    // The play head is a local object, so the plug-in has to let go of it before the return.
    plugin.setPlayHead (nullptr);
    Sound output { { numChannels, length }, input.sampleRate };

    // Skips the first samples by the latency, so the output lines up with the input and has its
    // length.
    for (int channel = 0; channel < numChannels; ++channel)
        output.samples.copyFrom (channel, 0, work, channel, latency, length);

    return output;
}
} // namespace host
