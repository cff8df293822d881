#pragma once

#include "engine/dsp/Chunk.h"
#include "engine/dsp/Readouts.h"

/** Feeds the goniometer's ring with about 6000 points a second. Audio thread, apart from prepare(). */
class ScopeWriter
{
public:
    explicit ScopeWriter (Readouts& published) : readouts (published) {}

    void prepare (double sampleRate);

    /** One of scopePoints. A change starts the count of valid points again. */
    void setMode (int newMode);

    void write (const StereoTrack& input, const StereoTrack& output, int count);

private:
    void writePoint (double first, double second);

    Readouts& readouts;
    int mode = scopePoints::none, decimation = 1;
    int samplesSincePoint = 0, writeIndex = 0, fillCount = 0;
};
