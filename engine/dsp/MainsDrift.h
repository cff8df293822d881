#pragma once

#include <cstdint>
#include <vector>

/** The slow wander of the mains voltage that a stepping regulator leaves over.

    It depends on the song position alone, so every pass over a bar sounds the same, and reaching any position costs a
    bounded time. Audio thread only, apart from prepare().
*/
class MainsDrift
{
public:
    /** Where the regulator stands once it has looked at the mains in some whole second. */
    struct Regulator
    {
        /** Looks at the mains at the next second, and steps when they have left the dead band. */
        void checkNextSecond();
        double settingAt (double time) const;

        std::int64_t lastSecond = -1;
        double level = 0.0, fadeFrom = 0.0, lastStepTime = -1.0e9;
    };

    /** Positions up to this many seconds are reached exactly, from the steps of one unbroken run. */
    static constexpr std::int64_t exactSeconds = 86400 + 3600;

    /** The regulator after it has looked at every second from 0 to the given one, for a second up to exactSeconds.
        Built once for the process by the first call, which takes a few milliseconds; later calls only search.
    */
    static Regulator regulatorAfter (std::int64_t second);

    /** Also resets. */
    void prepare (double carrierRate);

    /** Goes back to position 0. */
    void reset();

    /** Moves the clock. A position before 0 counts as 0; one that is not a number is ignored. */
    void setPosition (double seconds);

    /** Advances by count samples and writes the voltage at each, as a fraction of the nominal one. */
    void fill (double* mainsFactors, int count);

private:
    double driftAt (double time);
    void jumpTo (std::int64_t second);

    double sampleRate = 48000.0;
    std::int64_t sampleCount = 0, lastChunk = -1;
    double output = 0.0;
    Regulator regulator;
    Regulator atLastJump; ///< beyond the exact range, a stopped or looping transport keeps coming back to this second
};
