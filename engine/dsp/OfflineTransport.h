#pragma once

#include "engine/dsp/ChainControls.h"

/** Notices when an offline render starts or jumps, which is when audio from before must not leak into it. */
class OfflineTransport
{
public:
    /** Call for every host block. Never true in real time. */
    bool needsRealignment (const HostPosition&, int numSamples, double sampleRate);

private:
    bool wasOffline = false;
    std::optional<double> expectedSample, expectedQuarterNote;
};
