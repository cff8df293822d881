#pragma once

#include "engine/dsp/ChainControls.h"
#include "engine/dsp/Readouts.h"

/** The whole path from the host's buffer back to the host's buffer, in double precision.

    prepare() runs while audio is stopped and is the only call that allocates. process() and reset() belong to the audio
    thread; any thread may use the readouts. Until a prepare() has succeeded, process() leaves the audio as it is.
*/
class SignalChain
{
public:
    /** The latency at 44.1 and 48 kHz, which is also the one reported before the first prepare(). */
    static constexpr int initialLatency = 123;

    SignalChain();

    /** Starts afresh with every control at its value. A rate or size that is not positive leaves the chain unprepared.
     */
    void prepare (double sampleRate, int maximumBlockSize, const ChainControls& controls);

    /** Forgets the audio in flight, and ends the Bypass and Rotator fades at the switches' positions. */
    void reset (const ChainControls& controls);

    /** Processes one whole host block of any length in place: one channel as mono, else the first two as stereo.
        A control that is not finite keeps its previous value.
    */
    void process (float* const* channels, int numChannels, int numSamples, const ChainControls&, const HostPosition&);
    void process (double* const* channels, int numChannels, int numSamples, const ChainControls&, const HostPosition&);

    /** In host samples. */
    int latency() const;

    Readouts readouts;
};
