#pragma once

/** A value on a straight line to its target. The kinds below differ in how they choose the line's length. */
class LinearRamp
{
public:
    double current() const { return value; }
    double target() const { return end; }
    bool isMoving() const { return remaining > 0; }

    void jumpTo (double newValue);
    void jumpToTarget() { jumpTo (end); }

    /** Advances by count samples and writes the value at each. */
    void fill (double* values, int count);

    /** The same for a ramp in decibels, written as linear gains. */
    void fillGains (double* gains, int count);

protected:
    void start (double newTarget, int length);

private:
    int advance (int count);
    double currentGain();

    double value = 0.0, end = 0.0, step = 0.0;
    int remaining = 0;
    double cachedDecibels = 0.0, cachedGain = 1.0;
};

/** The cross-fade of a switch, between 0 (off) and 1 (on). */
class Fade : public LinearRamp
{
public:
    void prepare (double sampleRate, double seconds);
    void switchTo (bool on);
    void jumpTo (bool on) { LinearRamp::jumpTo (on ? 1.0 : 0.0); }

    /** True while the fade rests at 0. */
    bool isOff() const { return ! isMoving() && current() <= 0.0; }

private:
    int length = 1;
};

/** The ramp of a control inside the transmitter: 5 ms for a small step, up to 80 ms across the whole range.

    While targets keep coming less than 100 ms apart, each ramp lasts at least as long as the wait for it did, so a
    control that is being turned glides from one update to the next.
*/
class AdaptiveRamp : private LinearRamp
{
public:
    /** @param fullRange the span of the control, or 0 for ramps that always take the time given to prepare() */
    explicit AdaptiveRamp (double fullRange = 0.0, double initialValue = 0.0);

    /** Also jumps to the target. */
    void prepare (double newSampleRate, double milliseconds);

    void setTarget (double newTarget);
    void fill (double* values, int count);
    void fillGains (double* gains, int count);

    using LinearRamp::jumpToTarget;

private:
    void countSamples (int count);

    double range, sampleRate = 48000.0;
    int defaultLength = 1, window = 1;
    int samplesSinceChange;
};

/** The trims' and Mix's variant of AdaptiveRamp. It rounds lengths down and is told of passing time once a block. */
class GainRamp : public LinearRamp
{
public:
    explicit GainRamp (double fullRange);

    /** Call once for every block, before its samples are taken. */
    void beginBlock (double newTarget, double sampleRate, int blockLength);

private:
    double range;
    int samplesSinceChange;
};
