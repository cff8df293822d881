#pragma once

#include "engine/dsp/AllpassRotator.h"
#include "engine/dsp/ChainControls.h"
#include "engine/dsp/DryDelay.h"
#include "engine/dsp/LevelMeters.h"
#include "engine/dsp/ModulatorStage.h"
#include "engine/dsp/OfflineTransport.h"
#include "engine/dsp/Readouts.h"
#include "engine/dsp/ScopeWriter.h"
#include "engine/dsp/TransmitterEngine.h"

/** The whole path from the host's buffer back to the host's buffer, in double precision:

        input --+-- Input Trim -- rotator -- transmitter --+
                |                                         Mix -- Output Trim --+
                +-- delay --+------------- rotator --------+                 Bypass -- output
                            +--------------------------------------------------+

    prepare() runs while audio is stopped; process() and reset() belong to the audio thread and never allocate. Any
    thread may use the readouts. Before the first prepare(), process() leaves the audio as it is.
*/
class SignalChain
{
public:
    /** The latency at 44.1 and 48 kHz, which is also the one reported before the first prepare(). */
    static constexpr int initialLatency = DryDelay::longestDelay;

    explicit SignalChain (const Kernels& = fastestKernels());

    /** Starts afresh with every control at its value. A rate that no audio can have counts as 48 kHz, and with a size
        that is not positive every host block is rendered in one piece.
    */
    void prepare (double newSampleRate, int maximumBlockSize, const ChainControls&);

    /** Forgets the audio in flight, and ends the Bypass and Rotator fades at the switches' positions. */
    void reset (const ChainControls&);

    /** Processes one whole host block of any length in place: one channel as mono, else the first two as stereo.
        A control that is not finite keeps its previous value.
    */
    void process (float* const* channels, int numChannels, int numSamples, const ChainControls&, const HostPosition&);
    void process (double* const* channels, int numChannels, int numSamples, const ChainControls&, const HostPosition&);

    /** In host samples. */
    int latency() const { return isPrepared ? engine.latency() : initialLatency; }

    Readouts readouts;

private:
    template <typename Sample>
    void processHostBlock (Sample* const* channels, int numChannels, int numSamples, const HostPosition&);

    template <typename Sample>
    void renderBlock (Sample* left, Sample* right, int numSamples);

    void realign();
    void updateEngineParameters (bool mono);
    void setRampTargets (int numSamples);
    void renderChunk (int count, bool mono);
    void applyGain (GainRamp& decibels, int count);
    void rotate (int count);
    void runEngine (int count, bool mono);
    void mixInDry (int count);
    void applyBypass (int count);

    StereoTrack workBuffer {}, dryBuffer {}, rotatedDryBuffer {};
    HostTrack rampTrack {};

    q394::stage::ModulatorStage modulatorStage;
    TransmitterEngine engine;
    DryDelay dryDelay;
    AllpassRotator wetRotator, dryRotator;
    GainRamp inputTrimRamp { 24.0 }, outputTrimRamp { 24.0 }, wetRamp { 1.0 };
    Fade bypassFade, rotatorFade;
    OfflineTransport offlineTransport;
    LevelMeters meters { readouts };
    ScopeWriter scope { readouts };

    ChainControls controls;
    double sampleRate = 48000.0;
    int preparedBlockSize = 0;
    bool isPrepared = false;
};
