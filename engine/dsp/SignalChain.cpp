/*
 * Takes the host's audio through trims, phase rotation, the engine, the dry mix and bypass, in
 * place. A host block is cut into pieces no longer than the prepared size, for which controls and
 * ramp targets are set, and each piece into chunks that fit the work buffers. The dry signal runs
 * alongside with the engine's delay, and meters and scope are fed on the way. Until prepare() has
 * run, process() leaves the buffers as they are.
 */
#include "engine/dsp/SignalChain.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double bypassFadeSeconds = 0.005, rotatorFadeSeconds = 0.25;
constexpr double lowestSampleRate = 1000.0, highestSampleRate = 1.0e7, fallbackSampleRate = 48000.0;

/** +100 dBFS. No programme comes near it, and nothing that the path or the meters make of it can overflow. */
constexpr double loudestSample = 1.0e5;

template <typename Sample>
void loadInputBlock (const Sample* input, HostTrack& track, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const double x = input[i];
        // NaN fails the comparison and is not finite, so it becomes 0, as do infinities. A finite
        // -3.0e5 becomes -1.0e5. This keeps bad input out of the filters' histories, where it
        // would linger.
        track[i] = std::abs (x) <= loudestSample ? x : std::isfinite (x) ? std::copysign (loudestSample, x) : 0.0;
    }
}

template <typename Sample>
void storeOutputBlock (const HostTrack& track, Sample* output, int count)
{
    std::transform (track.data(), track.data() + count, output, [] (double x) { return static_cast<Sample> (x); });
}

/** The wet fraction that each block aims the wet ramp at. */
double wetFraction (const ChainControls& controls)
{
    // The control is the dry share in percent: 25 gives 0.75 wet.
    return 1.0 - 0.01 * controls.mix;
}

/** The wet fraction that a prepare starts from. For some settings it differs from wetFraction() in the last bit; the
    first block then restarts the ramp's glide clock, and a move that follows within 100 ms glides over that block.
*/
double preparedWetFraction (const ChainControls& controls)
{
    return 1.0 - controls.mix / 100.0;
}

/** Moves the audio towards the other signal by the given amounts, and lands on it exactly at 1. */
void crossFade (StereoTrack& audio, const StereoTrack& other, const HostTrack& amounts, int count)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < count; ++i)
            audio[channel][i] = audio[channel][i] * (1.0 - amounts[i]) + other[channel][i] * amounts[i];
}
} // namespace

// The modulator stage holds a reference to this object's readouts, and the engine is given the
// stage's address, so these members have to stay where they are while in use.
SignalChain::SignalChain (const Kernels& kernels)
    : modulatorStage (readouts, kernels),
      engine (&modulatorStage, readouts, kernels)
{
}

void SignalChain::prepare (double newSampleRate, int maximumBlockSize, const ChainControls& newControls)
{
    // NaN fails both comparisons and so also leads to the fallback rate.
    const bool isUsable = newSampleRate >= lowestSampleRate && newSampleRate <= highestSampleRate;
    sampleRate = isUsable ? newSampleRate : fallbackSampleRate;
    preparedBlockSize = maximumBlockSize;
    controls = sanitised (newControls, controls);

    updateEngineParameters (false); // each block says for itself whether it is mono
    engine.prepare (sampleRate);
    // Asked for once the engine is prepared. The dry path must be late by exactly as much as the
    // wet one, or mixing them would comb.
    dryDelay.setLength (engine.latency());
    wetRotator.prepare (sampleRate);
    dryRotator.prepare (sampleRate);
    scope.prepare (sampleRate);

    // The ramps start at their settings; otherwise the first block would glide there from wherever
    // they last stood.
    inputTrimRamp.jumpTo (controls.inputTrim);
    outputTrimRamp.jumpTo (controls.outputTrim);
    wetRamp.jumpTo (preparedWetFraction (controls));
    bypassFade.prepare (sampleRate, bypassFadeSeconds);
    rotatorFade.prepare (sampleRate, rotatorFadeSeconds);

    // Comes after the controls are stored and the delay has its length, as it clears that delay
    // and sets the fades from those controls.
    realign();
    isPrepared = true;
}

void SignalChain::reset (const ChainControls& newControls)
{
    controls = sanitised (newControls, controls);
    // The trim and wet ramps are not touched here: they carry on from where they are and glide to
    // the new controls in the next block.
    realign();
    meters.reset();
}

// Drops the audio held from before and lands both switches at their settings without a fade. It
// also runs in the middle of process(), when an offline render starts or jumps, and leaves meters,
// scope and gain ramps alone.
void SignalChain::realign()
{
    engine.reset();
    dryDelay.clear();
    wetRotator.reset();
    dryRotator.reset();
    bypassFade.jumpTo (controls.bypass);
    rotatorFade.jumpTo (controls.rotator);
}

void SignalChain::process (float* const* channels, int numChannels, int numSamples, const ChainControls& newControls,
                           const HostPosition& position)
{
    // Stored first, because a realignment further on reads the switches from here.
    controls = sanitised (newControls, controls);
    processHostBlock (channels, numChannels, numSamples, position);
}

void SignalChain::process (double* const* channels, int numChannels, int numSamples, const ChainControls& newControls,
                           const HostPosition& position)
{
    controls = sanitised (newControls, controls);
    processHostBlock (channels, numChannels, numSamples, position);
}

template <typename Sample>
void SignalChain::processHostBlock (Sample* const* channels, int numChannels, int numSamples,
                                    const HostPosition& position)
{
    if (! isPrepared)
        return;

    // Asked before empty blocks are turned away, so that the predicted position keeps up with them
    // too.
    if (offlineTransport.needsRealignment (position, numSamples, sampleRate))
        realign();

    if (numChannels <= 0 || numSamples <= 0)
        return;

    // The position is that of the block's first sample: the drift clock runs on from there through all the pieces.
    if (position.timeInSeconds.has_value())
        modulatorStage.setSongPosition (*position.timeInSeconds);

    for (int done = 0; done < numSamples;)
    {
        // With a prepared size of 512, a block of 1200 is rendered as 512, 512 and 176. A prepared
        // size of 0 or less means no cutting.
        const int piece = preparedBlockSize > 0 ? std::min (preparedBlockSize, numSamples - done) : numSamples;
        renderBlock (channels[0] + done, numChannels > 1 ? channels[1] + done : nullptr, piece);
        done += piece;
    }
}

template <typename Sample>
void SignalChain::renderBlock (Sample* left, Sample* right, int numSamples)
{
    const bool mono = right == nullptr;
    // The channel count may change from one block to the next, so the engine is told each time.
    updateEngineParameters (mono);
    setRampTargets (numSamples);

    const int stereoScopeMode = controls.scopeView == 1 ? scopePoints::midTransfer : scopePoints::leftRight;
    scope.setMode (mono ? scopePoints::monoTransfer : stereoScopeMode);

    BlockLevel inputLevel, outputLevel;

    for (int done = 0; done < numSamples;)
    {
        const int count = std::min (maxChunk, numSamples - done);
        loadInputBlock (left + done, workBuffer[0], count);
        // Mono fills both work channels from the left one, so the steps that follow can treat them
        // alike. Loading comes before storing, as the host's buffers are input and output at once.
        loadInputBlock ((mono ? left : right) + done, workBuffer[1], count);

        // The input is measured as loaded, before its trim; the output is measured after the
        // bypass, as it is heard.
        inputLevel.add (workBuffer, count);
        renderChunk (count, mono);
        outputLevel.add (workBuffer, count);

        storeOutputBlock (workBuffer[0], left + done, count);

        if (! mono)
            storeOutputBlock (workBuffer[1], right + done, count);

        done += count;
    }

    meters.publish (inputLevel, outputLevel, numSamples, sampleRate);
}

void SignalChain::updateEngineParameters (bool mono)
{
    const auto heard = withDefeatsApplied (controls);
    engine.setParameters (heard.depth, heard.drive, ! mono);
    // The controls are percentages and the stage takes fractions: a sag of 50 is passed as 0.5.
    modulatorStage.setParameters (
        { heard.sag / 100.0, heard.bias / 100.0, heard.mismatch / 100.0, heard.negWarn / 100.0 });
}

void SignalChain::setRampTargets (int numSamples)
{
    const auto heard = withDefeatsApplied (controls);
    // These calls also move the glide clocks on by the whole piece, so they belong here, once per
    // piece, and not in the chunk loop.
    inputTrimRamp.beginBlock (heard.inputTrim, sampleRate, numSamples);
    outputTrimRamp.beginBlock (heard.outputTrim, sampleRate, numSamples);
    wetRamp.beginBlock (wetFraction (heard), sampleRate, numSamples);
    bypassFade.switchTo (heard.bypass);
    rotatorFade.switchTo (heard.rotator);
}

void SignalChain::renderChunk (int count, bool mono)
{
    // The dry signal is taken ahead of the input trim, so full bypass gives back the delayed input
    // without either trim.
    dryDelay.process (workBuffer, dryBuffer, count);
    applyGain (inputTrimRamp, count);
    rotate (count);
    runEngine (count, mono);
    mixInDry (count);
    applyGain (outputTrimRamp, count);
    // After the output trim, so that the trim does not act on the bypassed signal.
    applyBypass (count);
    scope.write (rotatedDryBuffer, workBuffer, count);
}

void SignalChain::applyGain (GainRamp& decibels, int count)
{
    // The ramp moves on once for both channels, which get the same gains. rampTrack is working
    // space shared by several steps; its values hold only until the next of them fills it.
    decibels.fillGains (rampTrack.data(), count);

    for (auto& channel : workBuffer)
        for (int i = 0; i < count; ++i)
            channel[i] *= rampTrack[i];
}

/** The dry side is rotated as well, or mixing the two would comb. */
void SignalChain::rotate (int count)
{
    for (int channel = 0; channel < 2; ++channel)
        std::copy_n (dryBuffer[channel].data(), count, rotatedDryBuffer[channel].data());

    // This is also true when the fade has just been started but has not moved yet, so the rotators
    // begin from a cleared state and not from audio of their last use.
    if (rotatorFade.current() <= 0.0)
    {
        wetRotator.reset();
        dryRotator.reset();
    }

    if (rotatorFade.isOff())
        return;

    // Must be asked before fill(), which can end the ramp within this chunk; the last part of the
    // fade would then lose its amounts. A resting fade that gets here stands at 1, and null stands
    // for that.
    const double* const fade = rotatorFade.isMoving() ? rampTrack.data() : nullptr;
    rotatorFade.fill (rampTrack.data(), count);
    wetRotator.process (workBuffer, fade, count);
    // Both rotators get the same fade, which keeps the wet and dry phases together at every
    // sample.
    dryRotator.process (rotatedDryBuffer, fade, count);
}

void SignalChain::runEngine (int count, bool mono)
{
    auto& [left, right] = workBuffer;
    engine.process (left.data(), right.data(), count, mono);
}

void SignalChain::mixInDry (int count)
{
    wetRamp.fill (rampTrack.data(), count);

    for (int channel = 0; channel < 2; ++channel)
    {
        auto& wet = workBuffer[channel];
        const auto& dry = rotatedDryBuffer[channel];

        // A wet sample of 0.8 and a dry one of 0.2 at a fraction of 0.25 give 0.6 * 0.25 + 0.2 =
        // 0.35. At 0 the result is exactly the dry sample.
        for (int i = 0; i < count; ++i)
            wet[i] = (wet[i] - dry[i]) * rampTrack[i] + dry[i];
    }
}

/** The rotated dry signal, which the scope plots as the input, fades along with the output. */
void SignalChain::applyBypass (int count)
{
    // Only the fade is skipped. The engine runs during bypass as well, so switching back fades
    // into a signal that is already under way.
    if (bypassFade.isOff())
        return;

    bypassFade.fill (rampTrack.data(), count);
    crossFade (workBuffer, dryBuffer, rampTrack, count);
    crossFade (rotatedDryBuffer, dryBuffer, rampTrack, count);
}
