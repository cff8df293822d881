/*
 * Moves values to their targets along straight lines, written out as plain values or as gains.
 * LinearRamp owns the line and its remaining length, and the derived kinds only decide how long a
 * new line is before they call start(). A ramp is advanced by a whole chunk at a time, so one fill
 * must serve every channel that shares it.
 */
#include "engine/dsp/Ramps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double shortestRampMs = 5.0, longestRampMs = 80.0;
constexpr double glideWindowSeconds = 0.1;
// Longer than any glide window, so the first change after construction is not taken for part of a
// glide.
constexpr int longAgo = 1 << 30;

int roundedLength (double samples)
{
    return std::max (1, static_cast<int> (std::lround (samples)));
}

// A quarter of the range takes 20 ms, or 960 samples at 48 kHz. Jumps beyond the range still take
// 80 ms. The range must not be 0.
double samplesForJump (double jump, double range, double sampleRate)
{
    return std::max (std::min (std::abs (jump) / range, 1.0) * longestRampMs, shortestRampMs) * 0.001 * sampleRate;
}

int glideLength (int length, int samplesSinceChange, int window)
{
    // With a window of 4800 samples, a 240-sample ramp set 3000 samples after the last change is
    // stretched to 3000.
    return samplesSinceChange <= window ? std::max (length, samplesSinceChange) : length;
}

double decibelsToGain (double decibels)
{
    return std::exp (decibels * (std::numbers::ln10 / 20.0));
}
} // namespace

void LinearRamp::jumpTo (double newValue)
{
    value = end = newValue;
    remaining = 0;
}

void LinearRamp::start (double newTarget, int length)
{
    end = newTarget;
    // The line starts at the present value, so a new target in mid-ramp causes no step. The length
    // must be at least 1.
    step = (end - value) / length;
    remaining = length;
}

/** Returns how many of the samples lie before the one that lands on the target. */
int LinearRamp::advance (int count)
{
    // A count equal to what remains belongs to the landing below: with 10 left and 10 asked for, 9
    // are under way and the tenth is the target.
    if (count < remaining)
    {
        value += step * count;
        remaining -= count;
        return count;
    }

    const int underWay = std::max (remaining - 1, 0);
    // Sets the target itself, so the rounding of the added steps does not remain in the resting
    // value.
    jumpToTarget();
    return underWay;
}

double LinearRamp::currentGain()
{
    // The exponential is worked out again only when the value has changed. The initial pair, 0 dB
    // and 1, already agrees.
    if (value != cachedDecibels)
    {
        cachedDecibels = value;
        cachedGain = decibelsToGain (value);
    }

    return cachedGain;
}

void LinearRamp::fill (double* values, int count)
{
    // Taken before advance() moves the value on. The first sample written lies one step beyond it.
    const double from = value, slope = step;
    const int underWay = advance (count);

    for (int i = 0; i < underWay; ++i)
        values[i] = from + slope * (i + 1);

    std::fill (values + underWay, values + count, value);
}

void LinearRamp::fillGains (double* gains, int count)
{
    double gain = currentGain();
    const int underWay = advance (count);

    // Equal steps in decibels are equal ratios. Each call starts from an exact gain, so rounding cannot build up.
    if (underWay > 0)
    {
        const double ratio = decibelsToGain (step);

        for (int i = 0; i < underWay; ++i)
        {
            gain *= ratio;
            gains[i] = gain;
        }
    }

    std::fill (gains + underWay, gains + count, currentGain());
}

void Fade::prepare (double sampleRate, double seconds)
{
    // Rounds down: 5 ms at 44.1 kHz is 220 samples.
    length = std::max (1, static_cast<int> (sampleRate * seconds));
}

void Fade::switchTo (bool on)
{
    // Compares with the target and not the present value, so calling this for every block does not
    // restart a fade under way. A reversal in mid-fade takes the full length again.
    if (const double position = on ? 1.0 : 0.0; position != target())
        start (position, length);
}

AdaptiveRamp::AdaptiveRamp (double fullRange, double initialValue) : range (fullRange), samplesSinceChange (longAgo)
{
    jumpTo (initialValue);
}

void AdaptiveRamp::prepare (double newSampleRate, double milliseconds)
{
    sampleRate = newSampleRate;
    defaultLength = roundedLength (milliseconds * 0.001 * sampleRate);
    window = roundedLength (glideWindowSeconds * sampleRate);
    jumpToTarget();
}

void AdaptiveRamp::setTarget (double newTarget)
{
    // A repeated target must not restart the glide clock.
    if (newTarget == target())
        return;

    const int length =
        range > 0.0 ? roundedLength (samplesForJump (newTarget - target(), range, sampleRate)) : defaultLength;
    start (newTarget, glideLength (length, samplesSinceChange, window));
    samplesSinceChange = 0;
}

void AdaptiveRamp::fill (double* values, int count)
{
    countSamples (count);
    LinearRamp::fill (values, count);
}

void AdaptiveRamp::fillGains (double* gains, int count)
{
    countSamples (count);
    LinearRamp::fillGains (gains, count);
}

void AdaptiveRamp::countSamples (int count)
{
    // The count stops just past the window, so it can neither overflow nor come back into it.
    if (samplesSinceChange <= window)
        samplesSinceChange = std::min (samplesSinceChange + count, window + 1);
}

GainRamp::GainRamp (double fullRange) : range (fullRange), samplesSinceChange (longAgo) {}

void GainRamp::beginBlock (double newTarget, double sampleRate, int blockLength)
{
    if (newTarget != target())
    {
        const int length = std::max (1, static_cast<int> (samplesForJump (newTarget - target(), range, sampleRate)));
        start (newTarget, glideLength (length, samplesSinceChange, roundedLength (glideWindowSeconds * sampleRate)));
        samplesSinceChange = 0;
    }

    // The block is counted in advance: a change in the next block, 512 samples on, finds 512 here.
    // The sum stops at longAgo and cannot overflow.
    samplesSinceChange += std::min (blockLength, longAgo - samplesSinceChange);
}
