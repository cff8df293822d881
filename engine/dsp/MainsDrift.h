#pragma once

#include <cstdint>

/** The slow wander of the mains voltage that a stepping regulator leaves over.

    It depends on the song position alone, so every pass over a bar sounds the same, and reaching any position costs a
    bounded time. Audio thread only.
*/
class MainsDrift
{
public:
    /** Also resets. */
    void prepare (double carrierRate);

    /** Goes back to position 0. */
    void reset();

    /** Moves the clock. A position before 0 counts as 0; one that is not a number is ignored. */
    void setPosition (double seconds);

    /** Advances by count samples and writes the voltage at each, as a fraction of the nominal one. */
    void fill (double* mainsFactors, int count);

private:
    /** Looks at the mains once a second, and steps when they have left its dead band. */
    struct Regulator
    {
        void runThrough (std::int64_t second);
        double settingAt (double time) const;

        std::int64_t lastSecond = -1;
        double level = 0.0, fadeFrom = 0.0, lastStepTime = -1.0e9;
    };

    double driftAt (double time);
    void jumpTo (std::int64_t second);

    double sampleRate = 48000.0;
    std::int64_t sampleCount = 0, lastChunk = -1;
    double output = 0.0;
    Regulator regulator;
    Regulator atLastJump; ///< a stopped or looping transport keeps coming back to this second
};
