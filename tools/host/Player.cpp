/*
 * Feeds a looped sound through the plug-in in blocks, on demand. With a device, its callback pulls
 * through the resampler into getNextAudioBlock; without one, a timer calls the same function. The
 * plug-in runs at the sound's own rate either way.
 */
#include "tools/host/Player.h"

#include "tools/host/Loader.h"

namespace host
{
namespace
{
constexpr int blockSize = 256;
constexpr int timerPeriodMs = 10;
} // namespace

Player::Player (juce::AudioPluginInstance& effect, const Sound& source, bool useSoundCard)
    : plugin (effect),
      sound (source),
      block (source.samples.getNumChannels(), blockSize),
      unheard (2, (int) source.sampleRate * timerPeriodMs / 1000)
{
    // Has to precede both the callback and the timer, which process on another thread.
    prepare (plugin, block.getNumChannels(), sound.sampleRate, blockSize, false);

    if (useSoundCard)
        soundCard.initialiseWithDefaultDevices (0, 2);

    if (const auto* device = soundCard.getCurrentAudioDevice())
    {
        // Input samples for each output sample: 44100 into 48000 gives 0.91875.
        atDeviceRate.setResamplingRatio (sound.sampleRate / soundCard.getAudioDeviceSetup().sampleRate);
        output.setSource (&atDeviceRate);
        soundCard.addAudioCallback (&output);
        std::cout << "Playing through " << device->getName() << std::endl;
    }
    else
    {
        startTimer (timerPeriodMs);
    }
}

Player::~Player()
{
    // Both sources of calls must end before the buffers they use are destroyed.
    stopTimer();
    soundCard.removeAudioCallback (&output);
    output.setSource (nullptr);
}

void Player::getNextAudioBlock (const juce::AudioSourceChannelInfo& wanted)
{
    const auto numChannels = block.getNumChannels();

    for (int done = 0; done < wanted.numSamples; done += block.getNumSamples())
    {
        // Stops at the loop's end: with 100 samples left, a request for 480 becomes 100, 256 and
        // 124.
        const auto count = std::min ({ blockSize, wanted.numSamples - done, sound.samples.getNumSamples() - position });
        block.setSize (numChannels, count, false, false, true);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < count; ++i)
                block.setSample (channel, i, (float) sound.samples.getSample (channel, position + i));

        plugin.processBlock (block, noMidi);
        position = (position + count) % sound.samples.getNumSamples();

        // The remainder sends a mono sound to both outputs.
        for (int channel = 0; channel < wanted.buffer->getNumChannels(); ++channel)
            wanted.buffer->copyFrom (channel, wanted.startSample + done, block, channel % numChannels, 0, count);
    }
}

void Player::hiResTimerCallback()
{
    getNextAudioBlock (juce::AudioSourceChannelInfo (unheard));
}
} // namespace host
