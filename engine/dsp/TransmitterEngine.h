#pragma once

#include "engine/dsp/Kernels.h"
#include "engine/dsp/Oversampler.h"
#include "engine/dsp/Ramps.h"
#include "engine/dsp/Readouts.h"
#include "engine/dsp/TransmitterStage.h"

/** Sends audio through a carrier and back: upsample, encode, the stage, decode, downsample.

    Depth and Drive scale the audio on its way in and are divided out again, so they set how hard the carrier is driven
    and not the level. prepare() comes first, while audio is stopped; the rest belongs to the audio thread.
*/
class TransmitterEngine
{
public:
    /** @param carrierStage must outlive the engine; null leaves the carrier as it is */
    TransmitterEngine (q394::core::TransmitterStage* carrierStage, Readouts&, const Kernels&);

    /** Stereo adds the pilot tone and uses the saturating exciter. */
    void setParameters (double depth, double driveDecibels, bool stereo);

    void prepare (double sampleRate);
    void reset();

    /** Works in place on 1 to maxChunk samples.

        On a mono track, once the right channel has carried the same samples as the left for longer than the filters
        remember, the right filters would only repeat the left ones: then only the left ones run, which halves the
        filters' work, and the right channel gets a copy of the result.
    */
    void process (double* left, double* right, int count, bool mono);

    /** In host samples. */
    int latency() const { return leftOversampler.latency(); }

private:
    void prepareAtOversampledRate (double carrierRate);
    void resetCarrier();
    void processAtOversampledRate (CarrierTrack& left, CarrierTrack& right, int count);
    PilotChunk nextPilot (double& phase, int count) const;

    CarrierTrack scratchLeft {}, scratchRight {}, inPhase {}, quadrature {};
    CarrierTrack depthTrack {}, gainTrack {}; ///< so that the decoder divides out exactly what the encoder applied
    CarrierTrack pilotSines {}, pilotCosines {};
    Oversampler leftOversampler, rightOversampler;

    q394::core::TransmitterStage* stage;
    Readouts& readouts;
    const Kernels& kernels;

    AdaptiveRamp depthRamp { 0.45, 1.0 }, driveRamp { 64.0 };
    double pilotIncrement = 0.0, encoderPhase = 0.0, decoderPhase = 0.0;
    bool pilotOn = true, exciterSaturation = false;
    bool rightWasSkipped = false;
    int samplesAlike; ///< host samples for which the right input has matched the left on a mono track
};
