#pragma once

#include "engine/dsp/Chunk.h"

/** A broadcast phase rotator: four first-order all-pass sections at 347.3 Hz on each of two channels.

    Fading it out sweeps the corner up to 0.45 of the sample rate and only then blends to the input, since a plain
    cross-fade would pass through a comb filter.
*/
class AllpassRotator
{
public:
    /** Also resets. */
    void prepare (double sampleRate);

    /** Clears the sections and tunes them for a rotator that is fully on. */
    void reset();

    /** @param fade from 0 (off) to 1 (on) for each sample, or null while it rests at 1 */
    void process (StereoTrack& audio, const double* fade, int count);

private:
    void update (double fade);

    static constexpr int numSections = 4;

    double corner = 0.0, highestCorner = 1.0; ///< as tan (pi * frequency / sample rate)
    double coefficient = 0.0, blend = 1.0;
    std::array<std::array<double, numSections>, 2> states {};
};
