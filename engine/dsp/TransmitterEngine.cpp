#include "engine/dsp/TransmitterEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double pilotHertz = 25.0, pilotAmplitude = 0.05;
constexpr double defaultRampMs = 5.0;

/** Host samples within which every filter on the way up and down forgets its input: 99 and 24 going up, 25 and 100
    coming down at four times the rate, with room to spare.
*/
constexpr int filterMemory = 512;
} // namespace

TransmitterEngine::TransmitterEngine (q394::core::TransmitterStage* carrierStage, Readouts& published,
                                      const Kernels& kernelSet)
    : stage (carrierStage),
      readouts (published),
      kernels (kernelSet),
      samplesAlike (filterMemory)
{
    // The decoder divides by these to the end of a chunk's last vector.
    depthTrack.fill (1.0);
    gainTrack.fill (1.0);
}

void TransmitterEngine::setParameters (double depth, double driveDecibels, bool stereo)
{
    pilotOn = exciterSaturation = stereo;
    depthRamp.setTarget (depth);
    driveRamp.setTarget (driveDecibels);
}

void TransmitterEngine::prepare (double sampleRate)
{
    leftOversampler.prepare (sampleRate);
    rightOversampler = leftOversampler;
    prepareAtOversampledRate (sampleRate * leftOversampler.factor());
}

void TransmitterEngine::prepareAtOversampledRate (double carrierRate)
{
    depthRamp.prepare (carrierRate, defaultRampMs);
    driveRamp.prepare (carrierRate, defaultRampMs);
    pilotIncrement = twoPi * pilotHertz / carrierRate;

    for (int i = 0; i < maxCarrierChunk; ++i)
    {
        pilotSines[i] = std::sin (i * pilotIncrement);
        pilotCosines[i] = std::cos (i * pilotIncrement);
    }

    if (stage != nullptr)
        stage->prepare (carrierRate);

    resetCarrier();
}

void TransmitterEngine::resetCarrier()
{
    encoderPhase = decoderPhase = 0.0;
    depthRamp.jumpToTarget();

    if (stage != nullptr)
    {
        decoderPhase = -pilotIncrement * stage->latency();
        stage->reset();
    }
}

void TransmitterEngine::reset()
{
    resetCarrier();
    leftOversampler.clear();
    rightOversampler.clear();
    samplesAlike = filterMemory; // both sides remember the same silence
}

void TransmitterEngine::process (double* left, double* right, int count, bool mono)
{
    const bool alike = mono && std::equal (left, left + count, right);
    const bool skipRight = alike && samplesAlike >= filterMemory;
    samplesAlike = alike ? std::min (samplesAlike + count, filterMemory) : 0;

    // The channels were the same meanwhile, so the left filters hold what the right ones missed.
    if (rightWasSkipped && ! skipRight)
        rightOversampler = leftOversampler;

    rightWasSkipped = skipRight;
    leftOversampler.upsample (kernels, left, scratchLeft, count);

    if (! skipRight)
        rightOversampler.upsample (kernels, right, scratchRight, count);

    processAtOversampledRate (scratchLeft, skipRight ? scratchLeft : scratchRight, count * leftOversampler.factor());
    leftOversampler.decimate (kernels, scratchLeft, left, count);

    // A mono carrier has no quadrature, so both channels decode to the same samples.
    if (skipRight)
        std::copy_n (left, count, right);
    else
        rightOversampler.decimate (kernels, scratchRight, right, count);
}

void TransmitterEngine::processAtOversampledRate (CarrierTrack& left, CarrierTrack& right, int count)
{
    // Silence in the rest of the last vector lights no lamp.
    for (int i = count; i % widestVector != 0; ++i)
        left[i] = right[i] = 0.0;

    depthRamp.fill (depthTrack.data(), count);
    driveRamp.fillGains (gainTrack.data(), count);

    CodecChunk chunk { .left = left.data(),
                       .right = right.data(),
                       .inPhase = inPhase.data(),
                       .quadrature = quadrature.data(),
                       .depth = depthTrack.data(),
                       .gain = gainTrack.data(),
                       .pilot = nextPilot (encoderPhase, count),
                       .count = count };

    const auto events = kernels.encode (chunk, exciterSaturation);
    raiseIf (events.modulationLow, readouts.modulationLowFlag);
    raiseIf (events.sideOverload, readouts.sideOverloadFlag);

    if (stage != nullptr)
    {
        CarrierBlock carrier { inPhase, quadrature, count };
        stage->process (carrier);
    }

    chunk.pilot = nextPilot (decoderPhase, count);
    kernels.decode (chunk);
}

PilotChunk TransmitterEngine::nextPilot (double& phase, int count) const
{
    PilotChunk pilot { pilotSines.data(), pilotCosines.data(), 0.0, 0.0 };

    if (pilotOn)
    {
        pilot.startSine = pilotAmplitude * std::sin (phase);
        pilot.startCosine = pilotAmplitude * std::cos (phase);
    }

    phase += pilotIncrement * count;

    while (phase >= twoPi)
        phase -= twoPi;

    return pilot;
}
