#pragma once

#include <array>
#include <atomic>

/** The values of Readouts::scopeMode: what the two coordinates of a scope point are. */
namespace scopePoints
{
inline constexpr int none = -1;        ///< no block has been processed yet
inline constexpr int leftRight = 0;    ///< output left, output right
inline constexpr int midTransfer = 1;  ///< input mid, output mid
inline constexpr int monoTransfer = 2; ///< input, output of a mono track
} // namespace scopePoints

/** Everything the signal path publishes for the window's meters, lamps and scope.

    The audio thread writes single atomic words and never waits. The reader takes a flag or a peak hold by exchanging
    it with zero, so that each event is seen exactly once.
*/
struct Readouts
{
    static constexpr int scopeSize = 4096;

    /** RMS over both channels, averaged over 50 ms; linear. */
    std::atomic<float> inputLevel { 0.0f }, outputLevel { 0.0f };

    /** The largest absolute sample since the value was last taken; linear. */
    std::atomic<float> inputPeakHold { 0.0f }, outputPeakHold { 0.0f };

    /** The gain that would bring the output back to the input's level. Holds its value in silence. */
    std::atomic<float> levelMatchDb { 0.0f };

    /** Set by the reader to restart levelMatchDb from 0 at the end of the next block. */
    std::atomic<bool> levelMatchReset { false };

    /** A ring of points: element 2k is the first and 2k + 1 the second coordinate of point k. */
    std::array<std::atomic<float>, 2 * scopeSize> scopeBuffer {};
    std::atomic<int> scopeWriteIndex { 0 };           ///< the next point; advanced after the point is written
    std::atomic<int> scopeMode { scopePoints::none }; ///< changes only after scopeFillCount went to 0
    std::atomic<int> scopeFillCount { 0 };            ///< points written in this mode, at most scopeSize
    std::atomic<int> scopeDecimation { 8 };           ///< host samples per point

    std::atomic<bool> modulationLowFlag { false }; ///< the encoded sum fell below -98 %
    std::atomic<bool> sideOverloadFlag { false };  ///< the encoded difference exceeded 100 %
    std::atomic<bool> cutoffFlag { false };        ///< the modulator cut the carrier off
    std::atomic<bool> overPeakFlag { false };      ///< the incoming modulation rose above +125 %
    std::atomic<bool> negWarnFlag { false };       ///< the outgoing modulation passed the warning threshold

    std::atomic<float> modulationPeak { 0.0f }; ///< decaying peak of the incoming modulation; 1 is 100 %
    std::atomic<float> supplyFactor { 0.0f };   ///< the fraction of the plate voltage lost to sag and mains drift
};

/** Raises one of the flags. Only the reader lowers it. */
inline void raiseIf (bool condition, std::atomic<bool>& flag)
{
    if (condition)
        flag.store (true, std::memory_order_relaxed);
}
