/*
 * Renders one audio block through a transmitter model sample by sample, in plain double arithmetic
 * that a faster path can be compared with. Chain takes the controls, splits the host's block into
 * pieces and runs each through trim, phase rotator, engine, mix, bypass and meters. The engine
 * raises the sample rate, encodes left and right as an in-phase and quadrature carrier pair, lets
 * the valve stage reshape the carrier's envelope, then decodes and comes back down. A dry copy
 * waits in a ring for as long as the engine's filters take, so both paths meet in time.
 * Preparation has to come before processing, and ramps, filters, thermal state and meters carry
 * over from one block to the next.
 */
#include "tests/dsp/PlainChain.h"

#include <algorithm>
#include <cmath>

namespace plain
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

/** The loudest input sample; anything beyond is held at it, so that no square of a sample can overflow. */
constexpr double loudestSample = 1.0e5;

int roundHalfAway (double x)
{
    return static_cast<int> (std::round (x));
}

double clampTo (double x, double lo, double hi)
{
    return std::min (std::max (x, lo), hi);
}
} // namespace

//==============================================================================
void AdaptiveRamp::prepare (double rate, double milliseconds)
{
    // Both lengths are at least one sample, because setTarget() divides by the length.
    length = defaultLength = std::max (1, roundHalfAway (milliseconds * 0.001 * rate));
    window = std::max (1, roundHalfAway (0.1 * rate));
    // Whatever target was set earlier is kept and taken as already reached, so preparing starts no
    // glide.
    current = target;
    step = 0.0;
    remaining = 0;
}

// Glide time grows with the distance moved: the full range takes 80 ms and small moves at least 5
// ms. With a range of 0.45, a move of 0.09 is a fifth of it and takes 16 ms. A range of zero or
// less keeps the prepared length.
void AdaptiveRamp::setTarget (double value)
{
    if (value == target)
        return;

    int len = defaultLength;

    if (range > 0.0)
        len = std::max (1, roundHalfAway (std::max (std::min (std::abs (value - target) / range, 1.0) * 80.0, 5.0)
                                          * 0.001 * sampleRate));

    length = len;

    // Targets that arrive at a steady pace get a glide at least as long as the gap between them,
    // so the value keeps moving instead of stopping and starting. At 192 kHz the 5 ms minimum is
    // 960 samples, but changes 2048 samples apart stretch it to 2048.
    if (samplesSinceChange <= window)
        length = std::max (length, samplesSinceChange);

    target = value;
    samplesSinceChange = 0;
    remaining = length;
    // The step starts from the current value, not the old target, so a change in the middle of a
    // glide causes no jump.
    step = (value - current) / length;
}

double AdaptiveRamp::next()
{
    // Counting stops one past the window, which is all setTarget() needs to know and keeps the
    // counter from overflowing.
    if (samplesSinceChange <= window)
        ++samplesSinceChange;

    if (remaining > 0)
    {
        current += step;

        // The last step lands on the target itself, which removes the rounding that the repeated
        // additions have gathered.
        if (--remaining == 0)
            current = target;
    }

    return current;
}

void AdaptiveRamp::jump()
{
    current = target;
    step = 0.0;
    remaining = 0;
}

//==============================================================================
void GainRamp::setTarget (double value, double range, double rate)
{
    if (value == target || ! std::isfinite (value))
        return;

    int length =
        static_cast<int> (std::max (std::min (std::abs (value - target) / range, 1.0) * 80.0, 5.0) * 0.001 * rate);
    length = std::max (length, 1);
    const int window = std::max (1, roundHalfAway (0.1 * rate));

    if (samplesSinceChange <= window)
        length = std::max (length, samplesSinceChange);

    samplesSinceChange = 0;
    target = value;
    step = (value - current) / length;
    remaining = length;
}

// Meant to be called once a block after setTarget(). A change made in this block then counts the
// block's own length, so with blocks of 512 and a new target each time, glides last at least 512
// samples. Counting stops at 2^29 to stay within an int.
void GainRamp::countBlock (int samples)
{
    if (samplesSinceChange < (1 << 29))
        samplesSinceChange += samples;
}

// Returns false at rest, which lets the caller keep its last gain and skip a power function for
// every sample.
bool GainRamp::advance()
{
    if (remaining <= 0)
        return false;

    current += step;

    if (--remaining == 0)
        current = target;

    return true;
}

void GainRamp::jump (double value)
{
    current = target = value;
    remaining = 0;
    step = 0.0;
}

//==============================================================================
void Fade::reset (int steps)
{
    stepsToTarget = steps;
    setCurrentAndTarget (target);
}

void Fade::setCurrentAndTarget (double value)
{
    current = target = value;
    countdown = 0;
}

// Each fade takes the full number of steps whatever the distance, so one turned back halfway needs
// as long to return as a complete one. With no steps the value jumps.
void Fade::setTarget (double value)
{
    if (value == target)
        return;

    if (stepsToTarget <= 0)
    {
        setCurrentAndTarget (value);
        return;
    }

    target = value;
    countdown = stepsToTarget;
    step = (target - current) / countdown;
}

double Fade::next()
{
    if (! isSmoothing())
        return target;

    --countdown;

    // The countdown has already gone down by one, so the final step takes the else branch and
    // lands on the target exactly.
    if (isSmoothing())
        current += step;
    else
        current = target;

    return current;
}

//==============================================================================
void AllpassRotator::prepare (double rate)
{
    if (rate <= 0.0)
        rate = 48000.0;

    t = std::tan (pi * 347.3 / rate);
    tMax = std::tan (0.45 * pi);
    aMax = (tMax - 1.0) / (tMax + 1.0);
    reset();
}

// Clears the filter memory and sets the coefficients for a rotator that is fully on, the same ones
// update (1.0) gives.
void AllpassRotator::reset()
{
    for (auto& channel : states)
        for (auto& s : channel)
            s = 0.0;

    if (t < tMax)
    {
        a = (t - 1.0) / (t + 1.0);
        blend = 1.0;
    }
    else
    {
        a = aMax;
        blend = tMax / t;
    }
}

// Fades the rotator by moving its corner rather than by crossfading. As v falls from 1 the corner
// climbs, taking the phase shift up out of the way. Once it reaches the highest corner, the
// coefficient stays put and a blend with the input covers what is left. At 48 kHz that happens
// only below v = 0.0036 or so.
void AllpassRotator::update (double v)
{
    // At v = 0 there is no division: the limit is used, and the blend below comes out as 0.
    const double g = v > 0.0 ? t / v : tMax;

    if (tMax > g)
    {
        a = (g - 1.0) / (g + 1.0);
        blend = 1.0;
    }
    else
    {
        a = aMax;
        // At the changeover v equals t / tMax, which makes this blend exactly 1 in principle, so
        // the two ways of fading join without a step.
        blend = v * tMax / t;
    }
}

// A chain of first-order all-pass sections, one state each, every section feeding the next. Their
// gain is 1 at all frequencies and only the phase turns. The states move on even when the blend is
// partial.
double AllpassRotator::process (int channel, double x0)
{
    double x = x0, y = 0.0;

    for (auto& s : states[channel])
    {
        y = a * x + s;
        s = x - a * y;
        x = y;
    }

    return blend >= 1.0 ? y : x0 + (y - x0) * blend;
}

//==============================================================================
void FirSection::setUp (const std::vector<double>& coefficients)
{
    n = static_cast<int> (coefficients.size());
    int nonZero = 0;

    for (int i = 0; i < n; ++i)
    {
        // Remembers where the last tap that is not zero sits. If it turns out to be the only one,
        // output() needs a single multiplication.
        if (std::abs (coefficients[i]) > 1.0e-300)
        {
            ++nonZero;
            singleTapIndex = i;
            singleTapValue = coefficients[i];
        }
    }

    isPureDelay = nonZero == 1;
    // The taps are stored backwards because the history is read from the oldest sample to the
    // newest.
    taps.assign (coefficients.rbegin(), coefficients.rend());
    // The history holds two copies of the last n samples, so that any window of n can be read in
    // one run without wrapping.
    history.assign (2 * std::max (1, n), 0.0);
    position = 0;
}

void FirSection::push (double x)
{
    history[position] = x;
    // The second copy, n places on. After the position moves, the n samples from there on run from
    // the oldest to the newest.
    history[position + n] = x;

    if (++position == n)
        position = 0;
}

double FirSection::output() const
{
    // The newest sample sits at n + position - 1, so going back by the tap's index gives exactly
    // that delay.
    if (isPureDelay)
        return history[n + position - singleTapIndex - 1] * singleTapValue;

    // Four running sums, so that the model's speed is set by its arithmetic rather than by one long chain of
    // additions, each waiting for the last.
    const double* const x = history.data() + position;
    double sums[4] {};
    int m = 0;

    for (; m + 4 <= n; m += 4)
        for (int lane = 0; lane < 4; ++lane)
            sums[lane] += taps[m + lane] * x[m + lane];

    // Taps left over when n is not a multiple of four go into the first sum.
    for (; m < n; ++m)
        sums[0] += taps[m] * x[m];

    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

void FirSection::clear()
{
    std::fill (history.begin(), history.end(), 0.0);
    position = 0;
}

namespace
{
// Picks the even taps (first = 0) or the odd ones (first = 1): the two halves a factor-of-two
// resampler works with. The 199-tap filter splits into 100 and 99 taps.
std::vector<double> everyOther (const std::vector<double>& prototype, int first, double gain)
{
    std::vector<double> result;

    for (size_t i = first; i < prototype.size(); i += 2)
        result.push_back (prototype[i] * gain);

    return result;
}
} // namespace

void FirResampler::setUpAsUpsampler (const std::vector<double>& prototype)
{
    // The gain of 2 makes up for the level lost when each input sample is spread over two output
    // samples.
    a.setUp (everyOther (prototype, 0, 2.0));
    b.setUp (everyOther (prototype, 1, 2.0));
    phase = false;
}

void FirResampler::setUpAsDecimator (const std::vector<double>& prototype)
{
    a.setUp (everyOther (prototype, 0, 1.0));
    b.setUp (everyOther (prototype, 1, 1.0));
    phase = false;
}

// Both halves see the same input; the even taps give the earlier output sample and the odd taps
// the later one.
void FirResampler::upsample (double x, double& first, double& second)
{
    a.push (x);
    b.push (x);
    first = a.output();
    second = b.output();
}

// Takes one sample a call and gives a result on the first of each pair. An even number of calls
// leaves the phase where it was, which is how each block comes out with the right number of
// samples.
bool FirResampler::decimate (double x, double& y)
{
    const bool produces = ! phase;

    if (produces)
    {
        a.push (x);
        // The odd half still holds the previous odd sample here, just as the filter needs: its
        // taps look one sample further back than the even ones.
        y = b.output() + a.output();
    }
    else
    {
        b.push (x);
    }

    phase = ! phase;
    return produces;
}

void FirResampler::clear()
{
    a.clear();
    b.clear();
    phase = false;
}

namespace
{
// Sums the power series of the modified Bessel function of order zero. The terms are all positive,
// so the loop can stop once a term is too small to change the sum.
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;

    for (int j = 1; j <= 39; ++j)
    {
        term = term * (x / (2.0 * j)) * (x / (2.0 * j));
        sum += term;

        if (term < sum * 1.0e-18)
            break;
    }

    return sum;
}
} // namespace

// A windowed sinc of 199 taps, symmetrical about tap 99, so it delays by 99 samples at its own
// rate. The cutoff fc is a fraction of that rate. Dividing by the sum makes the gain at 0 Hz
// exactly 1.
std::vector<double> designKaiserLowpass (double beta, double fc)
{
    std::vector<double> c (199);
    double sum = 0.0;

    for (int i = 0; i < 199; ++i)
    {
        // The middle tap takes the limit of the sinc, where the formula would divide zero by zero.
        const double h = i == 99 ? 2.0 * fc : std::sin (2.0 * pi * fc * (i - 99)) / (pi * (i - 99));
        const double e = 2.0 * i / 198.0 - 1.0;
        // The lower bound of 0 guards the square root against a tiny negative number from rounding
        // at the ends of the window.
        const double w = besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - e * e))) / besselI0 (beta);
        c[i] = w * h;
        sum += c[i];
    }

    for (auto& x : c)
        x /= sum;

    return c;
}

std::vector<double> designHalfBand (double beta)
{
    std::vector<double> c (97);

    for (int i = -48; i <= 48; ++i)
    {
        // Even offsets other than the middle are set to zero outright. Computing the sine would
        // leave a tiny remainder, and FirSection would then no longer see the even half as a pure
        // delay: 49 taps with only number 24 in use.
        const double h = i == 0 ? 0.5 : (i % 2 != 0 ? std::sin (i * pi / 2.0) / (i * pi) : 0.0);
        const double e = 2.0 * (i + 48) / 96.0 - 1.0;
        c[i + 48] = h * besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - e * e))) / besselI0 (beta);
    }

    return c;
}

//==============================================================================
namespace valve
{
constexpr double mu = 45, currentScale = 0.038, kneeSoftness = 6, plateKnee = 440, gridOnset = 0,
                 gridCurrentScale = 0.002, supplyVoltage = 4275, loadScale = 300, driveScale = 100, gridResistance = 10,
                 outputScale = 4275, biasScaleLow = 8, biasScaleHigh = -12, mismatchScale = 0.35;
} // namespace valve

namespace
{
double plateCurrent (double v, double g, double f)
{
    using namespace valve;

    // Without voltage across the valve no current flows; this also keeps the division below away
    // from a zero or negative denominator.
    if (v <= 0.0)
        return 0.0;

    // A soft knee: near zero well below cutoff, close to the plain sum of the two voltage terms
    // well above it, and smooth between.
    const double e = kneeSoftness * std::log1p (std::exp ((v / mu + g) / kneeSoftness));
    return f * currentScale * e * std::sqrt (e) * v / (v + plateKnee);
}

// Expects v at or above the onset, since a negative number to the power of 1.5 is not a number.
double gridCurrent (double v)
{
    return valve::gridCurrentScale * std::pow (v - valve::gridOnset, 1.5);
}

// Finds the grid voltage left after grid current has dropped part of the drive across the
// resistance. Below the onset the drive passes unchanged. A drive of 120 leaves 100, because 100 +
// 10 * 0.002 * 100^1.5 is 120.
double gridConduction (double x)
{
    using namespace valve;

    if (x <= gridOnset)
        return x;

    // The answer lies between the onset and x, as current can only lower the voltage; 60 halvings
    // bring it down to rounding.
    double lower = gridOnset, upper = x;

    for (int i = 0; i < 60; ++i)
    {
        const double mid = 0.5 * (lower + upper);

        if (x > mid + gridResistance * gridCurrent (mid))
            lower = mid;
        else
            upper = mid;
    }

    return 0.5 * (lower + upper);
}
} // namespace

// Finds the output at which the difference of the two valves' currents equals the load current.
// The two grids get the drive with opposite signs, and fA and fB scale the valves' currents to
// unbalance them.
double solvePushPull (double x, double b, double fA, double fB)
{
    using namespace valve;
    // Bias runs in two straight pieces that meet at b = 0.25. At rest, plate and grid terms
    // together come to 8 at b = 0, to 0 at 0.25 and to -12 at 1.
    double eb = b <= 0.25 ? (1.0 - 4.0 * b) * biasScaleLow : (b - 0.25) / 0.75 * biasScaleHigh;
    eb -= supplyVoltage / 45.0;
    const double u = x * driveScale;
    const double gA = gridConduction (eb - u), gB = gridConduction (eb + u);
    double lower = -30.0, upper = 30.0;

    for (int i = 0; i < 90; ++i)
    {
        const double o = 0.5 * (lower + upper);
        const double iA = plateCurrent (supplyVoltage + o * loadScale, gA, fA);
        const double iB = plateCurrent (supplyVoltage - o * loadScale, gB, fB);

        // This expression falls steadily as o rises, since one valve's current grows while the
        // other's shrinks, so there is a single crossing and halving the interval closes in on it.
        if (iB - iA - o > 0.0)
            lower = o;
        else
            upper = o;
    }

    return 0.5 * (lower + upper) * loadScale / outputScale;
}

// Built once, on the first call, and shared from then on. There are five bias rows 0.25 apart, two
// mismatch columns and 4097 points covering inputs from -4 to 4.
const Tables& transferTables()
{
    static const Tables tables = []
    {
        Tables t;

        for (int r = 0; r < 5; ++r)
        {
            for (int j = 0; j < 2; ++j)
            {
                auto& table = t[r][j];
                // One point more than 4096 puts zero input exactly on entry 2048 and gives the
                // last interval an upper neighbour.
                table.resize (4097);

                for (int k = 0; k <= 4096; ++k)
                    table[k] = solvePushPull ((2.0 * k / 4096.0 - 1.0) * 4.0, r * 0.25, 1.0 - j * valve::mismatchScale,
                                              1.0 + j * valve::mismatchScale);

                // The value at zero input is taken off, so that silence gives zero whatever the
                // bias and mismatch.
                const double middle = table[2048];

                for (auto& v : table)
                    v -= middle;
            }
        }

        // One gain serves all tables: it makes the slope around zero 1 for matched valves at bias
        // 0, while the other settings keep their level relative to that.
        const double slope = (solvePushPull (0.001, 0.0, 1.0, 1.0) - solvePushPull (-0.001, 0.0, 1.0, 1.0)) / 0.002;
        const double gain = slope > 1.0e-12 ? 1.0 / slope : 1.0;

        for (auto& row : t)
            for (auto& table : row)
                for (auto& v : table)
                    v *= gain;

        return t;
    }();

    return tables;
}

//==============================================================================
double wander (double t)
{
    const double x = twoPi * t;
    return (std::sin (x / 2820.0 + 0.9) + std::sin (x / 1140.0 + 2.3) + std::sin (x / 438.0 + 4.1)) * 0.012
           + (std::sin (x / 41.0 + 5.2) + std::sin (x / 97.0 + 1.7)) * 0.004;
}

void MainsDrift::reset()
{
    sampleCount = 0;
    // A chunk of -1 forces a fresh value on the next sample, and a second of -1 makes second 0
    // count as the next in line rather than as a jump.
    lastChunk = -1;
    lastSecond = -1;
    level = 0.0;
    fadeFrom = 0.0;
    lastStepTime = -1.0e9;
    output = -0.0083;
}

// The regulator takes 1.5 seconds to move in a straight line from its old setting to its new
// level.
double MainsDrift::settingAt (double time) const
{
    const double blend = (time - lastStepTime) / 1.5;
    return blend >= 1.0 ? level : fadeFrom + (level - fadeFrom) * std::max (blend, 0.0);
}

// Checked once for each whole second, with a dead band of 0.01. A wander of 0.012 against a level
// of 0 steps the level to 0.00625; the 0.00575 still missing is inside the band, so no second step
// follows.
void MainsDrift::stepCheck (std::int64_t second)
{
    const auto s = static_cast<double> (second);
    const double w = wander (s);

    if (w - level > 0.01 || w - level < -0.01)
    {
        // Has to be read before the level and step time change: it catches the setting in
        // mid-move, so that a new step starts from there without a jump.
        fadeFrom = settingAt (s);
        level += w - level > 0.01 ? 0.00625 : -0.00625;
        lastStepTime = s;
    }
}

// The value is worked out every 2048 samples and held in between. Chunks are counted from the
// start of the song, so the host's block size does not shift them.
double MainsDrift::next()
{
    const std::int64_t chunk = sampleCount / 2048;

    if (chunk != lastChunk)
    {
        lastChunk = chunk;
        const double t = static_cast<double> (chunk * 2048) / sampleRate;
        const auto n = static_cast<std::int64_t> (std::floor (t));

        if (n != lastSecond)
        {
            if (n < lastSecond || n > lastSecond + 1)
            {
                // A jump: the regulator is rebuilt through second n itself, as an unbroken run would have it.
                level = 0.0;
                fadeFrom = 0.0;
                lastStepTime = -1.0e9;

                // The regulator's level depends on every earlier step, hence the replay from
                // second 0. Landing on second 3600 takes 3601 checks.
                for (std::int64_t i = 0; i <= n; ++i)
                    stepCheck (i);
            }
            else
            {
                stepCheck (n);
            }

            lastSecond = n;
        }

        output = wander (t) - 0.0083 - settingAt (t);
    }

    ++sampleCount;
    return output;
}

//==============================================================================
void ModulatorStage::prepare (double rate)
{
    // Builds the tables now, so that the first block does not have to wait for them.
    transferTables();

    for (auto* ramp : { &sagRamp, &biasRamp, &mismatchRamp })
    {
        ramp->length = ramp->defaultLength = std::max (1, roundHalfAway (0.05 * rate));
        ramp->window = std::max (1, roundHalfAway (0.1 * rate));
        ramp->sampleRate = rate;
        ramp->jump();
    }

    // The ramps get their targets here from the stored settings, and reset() below then jumps to
    // them, so the stage starts at its settings instead of gliding there.
    setParameters (storedSag, storedBias, storedMismatch, negWarnThreshold);
    // Each coefficient turns a time constant in seconds into the share of the remaining distance
    // covered per sample: 60 ms up and 600 ms down for the follower, 40 s and 180 s for the heat.
    attackCoeff = 1.0 - std::exp (-1.0 / (0.06 * rate));
    releaseCoeff = 1.0 - std::exp (-1.0 / (0.6 * rate));
    slowCoeff = 1.0 - std::exp (-1.0 / (40.0 * rate));
    meanCoeff = 1.0 - std::exp (-1.0 / (180.0 * rate));
    peakDecay = std::exp (-1.0 / (0.6 * rate));
    drift.sampleRate = rate > 0.0 ? rate : 48000.0;
    reset();
}

void ModulatorStage::reset()
{
    drift.reset();
    follower = 0.0;
    // The heat that silence at bias 0 settles at: an idle share of 0.3 times 1.06 and 0.94, and
    // their mean. Starting there avoids a warm-up lasting minutes.
    thermalPos = 0.318;
    thermalNeg = 0.282;
    thermalMean = 0.3;
    peak = 0.0;
    supply = 0.0;
    readouts.modulationPeak = 0.0f;
    readouts.supplyFactor = 0.0f;
    readouts.cutoffFlag = false;
    readouts.overPeakFlag = false;
    readouts.negWarnFlag = false;
    sagRamp.jump();
    biasRamp.jump();
    mismatchRamp.jump();
}

// Sag, bias and mismatch come in as fractions from 0 to 1. They are stored as well as passed to
// the ramps because prepare() needs them again.
void ModulatorStage::setParameters (double sag, double bias, double mismatch, double negWarn)
{
    storedSag = sag;
    storedBias = bias;
    storedMismatch = mismatch;
    negWarnThreshold = negWarn;
    sagRamp.setTarget (sag);
    biasRamp.setTarget (bias);
    mismatchRamp.setTarget (mismatch);
}

// Works on the envelope alone: it measures the size of the carrier, bends its swing around 1
// through the tables, then scales both components by the same factor so that their phase stays as
// it was.
void ModulatorStage::process (double* inPhase, double* quadrature, int count)
{
    const auto& tables = transferTables();

    for (int i = 0; i < count; ++i)
    {
        const double env = std::sqrt (inPhase[i] * inPhase[i] + quadrature[i] * quadrature[i]);
        const double j = env - 1.0;
        const double sag = sagRamp.next(), bias = biasRamp.next(), mismatch = mismatchRamp.next();
        // Idle heat: 0.3 at bias 0, falling to nothing at 0.25. A bias of 0.1 gives 0.18.
        const double k = clampTo (1.0 - 4.0 * bias, 0.0, 1.0) * 0.3;

        // Upward swings heat one valve and downward swings the other, each counted up to 1.2. The
        // difference slowly pulls the mismatch below away from its setting.
        thermalPos += ((std::min (std::max (j, 0.0), 1.2) + k) * 1.06 - thermalPos) * slowCoeff;
        thermalNeg += ((std::min (std::max (-j, 0.0), 1.2) + k) * 0.94 - thermalNeg) * slowCoeff;
        thermalMean += ((thermalPos + thermalNeg) / 2.0 - thermalMean) * meanCoeff;

        peak *= peakDecay;

        if (std::abs (j) > peak)
            peak = std::abs (j);

        if (j > 1.25)
            readouts.overPeakFlag = true;

        // Right after a reset the heat adds 0.06 * (0.036 + 0.036), about 0.0043, to the mismatch
        // set by the user.
        const double m = clampTo (mismatch + 0.06 * (thermalPos - thermalNeg + 0.12 * thermalMean), 0.0, 1.0);
        const double p = 1.0 + drift.next();

        // Dividing by the supply factor here and multiplying by it after the lookup stretches the
        // whole curve with the mains voltage while leaving its slope around zero alone.
        const double x = j / p;
        double pos = 0.0;
        int index = 0;

        if (x > -4.0)
        {
            // With p at 1, a swing of 0.5 lands on 4.5 * 512 = 2304. At the top, 4 gives 4096, and
            // the index stops at 4095 with a fraction of 1, so index + 1 stays inside the table.
            pos = (std::min (x, 4.0) + 4.0) * 512.0;
            index = std::min (static_cast<int> (pos), 4095);
        }

        const double fx = pos - index;
        double bp = 0.0;
        int r = 0;

        if (bias > 0.0)
        {
            // The same scheme for the bias rows: full bias reads row 3 with a fraction of 1, which
            // is row 4.
            bp = std::min (bias, 1.0) * 4.0;
            r = std::min (static_cast<int> (bp), 3);
        }

        const double fb = bp - r;
        double v[2];

        for (int column = 0; column < 2; ++column)
        {
            const auto& lower = tables[r][column];
            const auto& upper = tables[r + 1][column];
            const double a = lower[index] + (lower[index + 1] - lower[index]) * fx;
            const double b = upper[index] + (upper[index + 1] - upper[index]) * fx;
            v[column] = a + (b - a) * fb;
        }

        double y = (v[0] + (v[1] - v[0]) * m) * p;

        // Above 1 the output bends towards 1.25. The curve leaves the straight line with a slope
        // of 1, so there is no corner.
        if (y > 1.0)
            y = 1.0 + 0.25 * std::tanh (4.0 * (y - 1.0));

        if (std::abs (y) > follower)
            follower += (std::abs (y) - follower) * attackCoeff;
        else
            follower += (std::abs (y) - follower) * releaseCoeff;

        // Sag takes off up to 15 % in proportion to the follower, which has already seen this
        // sample before the droop.
        const double droop = 0.15 * sag * follower;
        supply = 1.0 - (1.0 - droop) * p;
        y *= 1.0 - droop;

        // Both flags are tested before the soft floor below, which would lift the value to -0.999
        // or more and hide a cutoff. They stay set until reset() or a reader clears them.
        if (y < -negWarnThreshold)
            readouts.negWarnFlag = true;

        if (y < -0.999)
            readouts.cutoffFlag = true;

        // A parabola rounds off the floor at -0.999. It meets the straight line at z = 0.02 with
        // the same value and a slope of 1, and reaches the floor at z = -0.02 with a slope of 0.
        const double z = y + 0.999;

        if (z < 0.02)
            y = z <= -0.02 ? -0.999 : (z + 0.02) * (z + 0.02) / 0.08 - 0.999;

        // New envelope over old; the lower bound keeps a vanishing carrier from dividing by zero.
        const double s = (1.0 + y) / std::max (0.001, env);
        inPhase[i] *= s;
        quadrature[i] *= s;
    }

    readouts.modulationPeak = static_cast<float> (peak);
    readouts.supplyFactor = static_cast<float> (supply);
}

//==============================================================================
void TransmitterEngine::prepare (double sr, int maximumBlock)
{
    // Brings the usual rates to a carrier rate near 200 kHz: 48 kHz times four and 96 kHz times
    // two both give 192 kHz. From 100 kHz up the engine runs at the host's rate.
    factor = sr < 50000.0 ? 4 : sr < 100000.0 ? 2 : 1;

    double cutoff = 22677.0;

    if (sr < 44100.0)
        cutoff = sr * 20500.0 / 44100.0;
    else if (sr < 46000.0)
        cutoff = 20500.0;
    else if (sr < 50000.0)
        cutoff = 21500.0;
    else if (sr < 90000.0)
        cutoff = 22597.0;

    // The long filter is always the one next to the host's rate and runs at twice that rate, hence
    // the division by 2 * sr. At 48 kHz the fraction is 21500 / 96000, or about 0.224.
    const auto lowpass = designKaiserLowpass (10.0, cutoff / (2.0 * sr));
    const auto halfBand = designHalfBand (10.0);

    for (int c = 0; c < 2; ++c)
    {
        upFirst[c].setUpAsUpsampler (lowpass);
        downFirst[c].setUpAsDecimator (lowpass);
        upSecond[c].setUpAsUpsampler (halfBand);
        downSecond[c].setUpAsDecimator (halfBand);
    }

    scratchLeft.assign (static_cast<size_t> (maximumBlock) * factor, 0.0);
    scratchRight.assign (static_cast<size_t> (maximumBlock) * factor, 0.0);
    prepareAtOversampledRate (factor * sr, factor * maximumBlock);
    // Up and down again, the long filter delays by 99 + 99 samples at the double rate, which is 99
    // at the host's. The half-band pair adds 48 + 48 at four times the rate, 24 more, for a total
    // of 123.
    latency = factor == 4 ? 123 : factor == 2 ? 99 : 0;
}

// Resizes the scratch and carrier buffers together, since process() cuts a block to the smaller
// capacity. The caller asks only for more than it had, as a smaller n would shrink them.
void TransmitterEngine::makeRoom (int n)
{
    const auto carrierSamples = static_cast<size_t> (n) * factor;

    for (auto* buffer : { &scratchLeft, &scratchRight, &inPhase, &quadrature, &depthTrack })
        buffer->resize (carrierSamples, 0.0);

    gainTrack.resize (carrierSamples, 1.0);
}

void TransmitterEngine::prepareAtOversampledRate (double rate, int maximumBlock)
{
    carrierRate = rate;
    inPhase.assign (maximumBlock, 0.0);
    quadrature.assign (maximumBlock, 0.0);
    depthTrack.assign (maximumBlock, 0.0);
    gainTrack.assign (maximumBlock, 1.0);

    depthRamp.sampleRate = rate;
    depthRamp.range = 0.45;
    // The ramp's own rate and range are set first because setTarget() reads them. The drive ramp
    // needs no target here: it jumps to the last one it was given.
    depthRamp.prepare (rate, 5.0);
    depthRamp.setTarget (depth);
    depthRamp.jump();

    driveRamp.sampleRate = rate;
    driveRamp.range = 64.0;
    driveRamp.prepare (rate, 5.0);
    driveRamp.jump();

    pilotIncrement = twoPi * 25.0 / rate;
    stage.prepare (rate);
    resetCarrier();
}

// Both pilot phases go back to zero together. They have to stay in step, because the decoder
// removes the pilot by subtracting its own copy. The drive ramp is left as it is, so a glide under
// way goes on.
void TransmitterEngine::resetCarrier()
{
    encoderPhase = 0.0;
    decoderPhase = 0.0; // the stage has no latency
    depthRamp.jump();
    stage.reset();
}

void TransmitterEngine::reset()
{
    resetCarrier();

    for (int c = 0; c < 2; ++c)
        for (auto* resampler : { &upFirst[c], &upSecond[c], &downFirst[c], &downSecond[c] })
            resampler->clear();
}

void TransmitterEngine::process (double* left, double* right, int n)
{
    if (factor == 1)
    {
        processAtOversampledRate (left, right, n);
        return;
    }

    // No more samples are taken than the scratch buffers can hold at the raised rate.
    n = std::min (n, static_cast<int> (scratchLeft.size()) / factor);
    double* inputs[2] = { left, right };
    std::vector<double>* scratch[2] = { &scratchLeft, &scratchRight };

    for (int c = 0; c < 2; ++c)
    {
        auto& out = *scratch[c];

        for (int i = 0; i < n; ++i)
        {
            double a = 0.0, b = 0.0;
            upFirst[c].upsample (inputs[c][i], a, b);

            if (factor == 2)
            {
                out[2 * i] = a;
                out[2 * i + 1] = b;
            }
            else
            {
                // The two samples at double rate each become two more, giving four in time order.
                upSecond[c].upsample (a, out[4 * i], out[4 * i + 1]);
                upSecond[c].upsample (b, out[4 * i + 2], out[4 * i + 3]);
            }
        }
    }

    processAtOversampledRate (scratchLeft.data(), scratchRight.data(), n * factor);

    // Goes back down in the opposite order, half-band first. Since n * factor is a whole number of
    // groups, exactly n samples are written and the decimators end each block in the phase they
    // began with.
    for (int c = 0; c < 2; ++c)
    {
        int written = 0;

        for (int i = 0; i < n * factor; ++i)
        {
            double x = (*scratch[c])[i], y = 0.0;

            if (factor == 4)
            {
                if (! downSecond[c].decimate (x, y))
                    continue;

                x = y;
            }

            if (downFirst[c].decimate (x, y))
                inputs[c][written++] = y;
        }
    }
}

// Encodes the sum as the carrier's envelope and the difference as its phase, runs the valve stage
// and decodes. With depth 0.8, no drive and inputs 0.5 and 0.25, m is 0.3 and q is 0.1; the
// decoder gets 0.375 and 0.125 back, whose sum and difference are the inputs again.
void TransmitterEngine::processAtOversampledRate (double* left, double* right, int count)
{
    count = std::min (count, static_cast<int> (inPhase.size()));

    for (int i = 0; i < count; ++i)
    {
        const double d = depthRamp.next();
        const double dB = driveRamp.next();
        const double g = std::exp (dB * std::log (10.0) / 20.0);
        // Depth and gain are kept for each sample so that the decoder divides by the very values
        // the encoder used, even while the ramps move.
        depthTrack[i] = d;
        gainTrack[i] = g;
        const double l = left[i], r = right[i];

        if (std::abs (d * 0.5 * (l - r) * g) > 1.0)
            readouts.sideOverloadFlag = true;

        const double p = pilotOn ? 0.05 * std::sin (encoderPhase) : 0.0;
        encoderPhase += pilotIncrement;

        if (encoderPhase >= twoPi)
            encoderPhase -= twoPi;

        double m = d * g * (l + r) / 2.0;

        if (m < -0.98)
            readouts.modulationLowFlag = true;

        // Keeps the envelope from closing: a parabola takes over below -0.98 and settles at -0.99,
        // with no corner at either end.
        if (const double x = m + 0.99; x < 0.01)
            m = x <= -0.01 ? -0.99 : (x + 0.01) * (x + 0.01) / 0.04 - 0.99;

        const double q = d * g * (l - r) / 2.0;

        // Rounds off small envelopes and holds them at 0.000001 or more, so that the magnitude
        // each branch divides by cannot be zero.
        const auto carrierFloor = [] (double a)
        {
            const double y = a - 1.0e-6;

            if (y >= 0.02)
                return a;

            return y <= -0.02 ? 1.0e-6 : (y + 0.02) * (y + 0.02) / 0.08 + 1.0e-6;
        };

        if (! exciterSaturation)
        {
            const double a = carrierFloor (1.0 + m);
            const double c = q + p;
            const double mag = std::sqrt (a * a + c * c);
            // Scaling by a / mag makes the length of the pair exactly a, so the envelope carries
            // the sum alone, while the ratio of quadrature to in-phase still carries the
            // difference and pilot.
            inPhase[i] = a * a / mag;
            quadrature[i] = a * c / mag;
        }
        else
        {
            // Sum and difference are squashed gently here, and a little of the difference leaks
            // into the in-phase part. The envelope still comes out as a.
            const double a = carrierFloor (1.0 + 5.7 * std::tanh (m / 5.7));
            const double qs = 5.7 * 0.955 * std::tanh (q / 5.7);
            const double ip = a + 0.02617 * qs, qp = 0.99966 * qs + p;
            const double mag = std::sqrt (ip * ip + qp * qp);
            inPhase[i] = a * ip / mag;
            quadrature[i] = a * qp / mag;
        }
    }

    stage.process (inPhase.data(), quadrature.data(), count);

    for (int i = 0; i < count; ++i)
    {
        const double p2 = pilotOn ? 0.05 * std::sin (decoderPhase) : 0.0;
        decoderPhase += pilotIncrement;

        if (decoderPhase >= twoPi)
            decoderPhase -= twoPi;

        double in = inPhase[i];
        const double q = quadrature[i];
        const double env = std::sqrt (in * in + q * q);
        // The in-phase part is held at 5 % of the envelope or more, which limits the ratio used
        // for the side signal to 20.
        const double floor = std::max (1.0e-6, 0.05 * env);

        if (in < floor)
            in = floor;

        const double d = depthTrack[i], g = gainTrack[i];
        const double m = (env - 1.0) / d;
        // Undoes the encoder's scaling: envelope times quadrature over in-phase gives back the
        // difference plus pilot, and the pilot's copy is taken off.
        const double s = (env * q / in - p2) / d;
        left[i] = (m + s) / g;
        right[i] = (m - s) / g;
    }
}

//==============================================================================
Chain::Chain()
{
    for (auto& r : ring)
        r.assign (1, 0.0);
}

// Clamps each numeric control to its range. One that is not finite keeps its last accepted value;
// the switches and the mask are copied as they come.
void Chain::takeControls (const ChainControls& incoming)
{
    struct Range
    {
        double ChainControls::*value;
        double lo, hi;
    };

    static constexpr Range ranges[] {
        { &ChainControls::depth, 0.5, 0.95 },        { &ChainControls::drive, -40.0, 24.0 },
        { &ChainControls::sag, 0.0, 100.0 },         { &ChainControls::bias, 0.0, 100.0 },
        { &ChainControls::mismatch, 0.0, 100.0 },    { &ChainControls::inputTrim, -12.0, 12.0 },
        { &ChainControls::outputTrim, -12.0, 12.0 }, { &ChainControls::mix, 0.0, 100.0 },
        { &ChainControls::negWarn, 80.0, 95.0 },
    };

    ChainControls next = incoming;

    for (const auto& range : ranges)
    {
        const double v = incoming.*range.value;
        next.*range.value = std::isfinite (v) ? clampTo (v, range.lo, range.hi) : controls.*range.value;
    }

    controls = next;
}

// Bits of the defeat mask swap single controls for their neutral values without touching the
// stored ones, so clearing a bit brings the setting back. Bits 16, 32 and 64 are handled in
// renderBlock(). Mono turns off the pilot and the exciter's saturation.
void Chain::updateEngineParameters (bool mono)
{
    const auto mask = controls.defeatMask;
    const double drive = (mask & 1u) != 0 ? 0.0 : controls.drive;
    const double sag = (mask & 2u) != 0 ? 0.0 : controls.sag;
    const double bias = (mask & 4u) != 0 ? 0.0 : controls.bias;
    const double mismatch = (mask & 8u) != 0 ? 0.0 : controls.mismatch;
    const double depth = (mask & 128u) != 0 ? 0.95 : controls.depth;

    engine.depth = depth;
    engine.pilotOn = ! mono;
    engine.exciterSaturation = ! mono;
    engine.depthRamp.setTarget (depth);
    stage.setParameters (sag / 100.0, bias / 100.0, mismatch / 100.0, controls.negWarn / 100.0);
    engine.driveRamp.setTarget (drive);
}

void Chain::prepare (double newSampleRate, int maximumBlock, const ChainControls& newControls)
{
    takeControls (newControls);
    // A rate outside this range, or one that is not a number, fails the comparison and becomes 48
    // kHz.
    sampleRate = newSampleRate >= 1000.0 && newSampleRate <= 1.0e7 ? newSampleRate : 48000.0;
    // The size is stored as given, so process() can tell that none was prepared; the buffers get
    // at least one sample.
    preparedBlockSize = maximumBlock;
    maximumBlock = std::max (1, maximumBlock);

    // Comes before the engine's prepare, which jumps its ramps to whatever targets they hold at
    // that point.
    updateEngineParameters (false);
    engine.prepare (sampleRate, maximumBlock);

    for (int c = 0; c < 2; ++c)
    {
        work[c].assign (maximumBlock, 0.0);
        dry[c].assign (maximumBlock, 0.0);
        rotatedDry[c].assign (maximumBlock, 0.0);
    }

    // Every how many samples the scope takes a point, aiming at 6000 a second: 8 at 48 kHz, 7 at
    // 44.1 kHz.
    scopeDecimation = std::max (1, static_cast<int> (std::nearbyint (sampleRate / 6000.0)));
    readouts.scopeDecimation = scopeDecimation;

    rampSampleRate = sampleRate;
    inputTrimRamp.jump (controls.inputTrim);
    outputTrimRamp.jump (controls.outputTrim);
    // The gains are computed here because rendering updates them only while a ramp is moving.
    inputTrimGain = std::pow (10.0, controls.inputTrim / 20.0);
    outputTrimGain = std::pow (10.0, controls.outputTrim / 20.0);
    // Written with a division, unlike the target in renderBlock(). At some settings the two forms
    // differ in the last bit, and the first block then starts a tiny glide that restarts the
    // ramp's clock, so making them alike would change later glides.
    wetRamp.jump (1.0 - controls.mix / 100.0);

    bypassFade.reset (static_cast<int> (std::floor (sampleRate * 0.005)));
    bypassFade.setCurrentAndTarget (controls.bypass ? 1.0 : 0.0);

    // Known only once the engine is prepared. The ring keeps one entry even at zero latency.
    ringLength = engine.latency;

    for (auto& r : ring)
        r.assign (std::max (1, ringLength), 0.0);

    ringIndex = 0;
    wetRotator.prepare (sampleRate);
    dryRotator.prepare (sampleRate);
    rotatorFade.reset (static_cast<int> (std::floor (sampleRate * 0.25)));
    rotatorFade.setCurrentAndTarget (controls.rotator ? 1.0 : 0.0);

    engine.reset();
    prepared = true;
}

// Clears what would ring on from earlier audio. The trim and mix ramps and the slow level-match
// powers keep going.
void Chain::reset (const ChainControls& newControls)
{
    takeControls (newControls);
    engine.reset();
    bypassFade.setCurrentAndTarget (controls.bypass ? 1.0 : 0.0);
    inputPowerFast = outputPowerFast = 0.0;

    for (auto& r : ring)
        std::fill (r.begin(), r.end(), 0.0);

    ringIndex = 0;
    wetRotator.reset();
    dryRotator.reset();
    rotatorFade.setCurrentAndTarget (controls.rotator ? 1.0 : 0.0);
}

// Like reset(), but with the controls already taken, and the meters keep their readings.
void Chain::realign()
{
    engine.reset();
    bypassFade.setCurrentAndTarget (controls.bypass ? 1.0 : 0.0);
    rotatorFade.setCurrentAndTarget (controls.rotator ? 1.0 : 0.0);

    for (auto& r : ring)
        std::fill (r.begin(), r.end(), 0.0);

    ringIndex = 0;
    wetRotator.reset();
    dryRotator.reset();
}

// Tells whether an offline render has just begun or has skipped to another place, by comparing the
// host's position with the one expected from the last block. Sample time is preferred over quarter
// notes; in real time there is no check.
bool Chain::syncOfflineTransport (const HostPosition& position, int numSamples)
{
    bool realignNow = false;

    if (position.isOffline)
    {
        if (! wasOffline)
            realignNow = true;

        if (position.timeInSamples.has_value())
        {
            const auto time = static_cast<double> (*position.timeInSamples);

            // A difference of up to one sample passes as the host's rounding.
            if (hadSampleTime && std::abs (time - expectedSample) > 1.0)
                realignNow = true;

            expectedSample = time + numSamples;
            hadSampleTime = true;
            hadMusicalPosition = false;
        }
        else if (position.ppqPosition.has_value())
        {
            const double tempo = position.bpm.value_or (120.0);
            hadSampleTime = false;

            if (tempo <= 0.0)
            {
                hadMusicalPosition = false;
            }
            else
            {
                if (hadMusicalPosition && std::abs (*position.ppqPosition - expectedPosition) > 0.001)
                    realignNow = true;

                // Seconds times beats per second: 480 samples at 48 kHz and a tempo of 120 move
                // the position on by 0.02 quarter notes.
                expectedPosition = *position.ppqPosition + numSamples / std::max (sampleRate, 1.0) * tempo / 60.0;
                hadMusicalPosition = true;
            }
        }
        else
        {
            // Forgetting the last position keeps a later block from being compared with an
            // outdated one.
            hadSampleTime = hadMusicalPosition = false;
        }
    }
    else
    {
        hadSampleTime = hadMusicalPosition = false;
    }

    wasOffline = position.isOffline;
    return realignNow;
}

void Chain::process (double* const* channels, int numChannels, int numSamples, const ChainControls& newControls,
                     const HostPosition& position)
{
    takeControls (newControls);

    if (! prepared)
        return;

    // Runs before the check for empty blocks, so that the expected position follows those as well.
    if (syncOfflineTransport (position, numSamples))
        realign();

    if (numChannels <= 0 || numSamples <= 0)
        return;

    // Ties the mains drift to the song position, counted at the carrier rate: 2 seconds at 192 kHz
    // is sample 384000. It has to follow realign(), whose reset puts the count back to 0. Without
    // a time from the host the count simply runs on.
    if (position.timeInSeconds.has_value() && ! std::isnan (*position.timeInSeconds))
        stage.drift.sampleCount = std::llround (clampTo (*position.timeInSeconds, 0.0, 1.0e9) * stage.drift.sampleRate);

    for (int done = 0; done < numSamples;)
    {
        // Without a prepared size, the whole block is one piece.
        const int n = preparedBlockSize > 0 ? std::min (preparedBlockSize, numSamples - done) : numSamples;
        renderBlock (channels[0] + done, numChannels > 1 ? channels[1] + done : nullptr, n);
        done += n;
    }
}

// Renders one piece in place. A null right pointer means mono: the left input then feeds both
// lanes, so the side signal is zero, and only the left output is written.
void Chain::renderBlock (double* left, double* right, int n)
{
    const bool mono = right == nullptr;

    // A piece longer than the buffers makes them grow, engine included, rather than leave samples unprocessed.
    if (n > static_cast<int> (work[0].size()))
    {
        for (int c = 0; c < 2; ++c)
        {
            work[c].resize (n);
            dry[c].resize (n);
            rotatedDry[c].resize (n);
        }

        engine.makeRoom (n);
    }

    // Input and conditioning.
    for (int i = 0; i < n; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            double x = c == 0 || mono ? left[i] : right[i];

            // Input is cleaned before anything else sees it, since a single NaN would stay in the
            // filters and meters for good.
            if (! std::isfinite (x))
                x = 0.0;
            else if (std::abs (x) > loudestSample)
                x = std::copysign (loudestSample, x);

            work[c][i] = x;
        }
    }

    // Input meter.
    double inputPeak = 0.0, inputSum = 0.0;

    for (int i = 0; i < n; ++i)
    {
        inputPeak = std::max ({ inputPeak, std::abs (work[0][i]), std::abs (work[1][i]) });
        inputSum += work[0][i] * work[0][i] + work[1][i] * work[1][i];
    }

    // Dry copy and delay.
    for (int i = 0; i < n; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            dry[c][i] = work[c][i];

            // The swap stores the new sample and takes out the one from ringLength samples ago in
            // a single move.
            if (ringLength > 0)
                std::swap (dry[c][i], ring[c][ringIndex]);
        }

        if (ringLength > 0)
            ringIndex = (ringIndex + 1) % ringLength;
    }

    // Ramp targets.
    const auto mask = controls.defeatMask;
    inputTrimRamp.setTarget ((mask & 16u) != 0 ? 0.0 : controls.inputTrim, 24.0, rampSampleRate);
    outputTrimRamp.setTarget ((mask & 32u) != 0 ? 0.0 : controls.outputTrim, 24.0, rampSampleRate);
    // Mix is the dry share, so a defeated Mix of 0 gives a wet ramp of 1.
    wetRamp.setTarget (1.0 - 0.01 * ((mask & 64u) != 0 ? 0.0 : controls.mix), 1.0, rampSampleRate);
    inputTrimRamp.countBlock (n);
    outputTrimRamp.countBlock (n);
    wetRamp.countBlock (n);
    bypassFade.setTarget (controls.bypass ? 1.0 : 0.0);

    // Input Trim.
    for (int i = 0; i < n; ++i)
    {
        if (inputTrimRamp.advance())
            inputTrimGain = inputTrimRamp.current > -100.0 ? std::pow (10.0, inputTrimRamp.current * 0.05) : 0.0;

        work[0][i] *= inputTrimGain;
        work[1][i] *= inputTrimGain;
    }

    // Rotator.
    rotatorFade.setTarget (controls.rotator ? 1.0 : 0.0);

    // While the rotator is off its memory is emptied, so that it starts clean when switched on
    // again.
    if (rotatorFade.current <= 0.0)
    {
        wetRotator.reset();
        dryRotator.reset();
    }

    // Read before the loop: the fade's last step ends the smoothing, yet the filters still need
    // that step's update to reach their final corner.
    const bool fadeWasMoving = rotatorFade.isSmoothing();

    for (int i = 0; i < n; ++i)
    {
        const double v = rotatorFade.next();

        if (fadeWasMoving)
        {
            wetRotator.update (v);
            dryRotator.update (v);
        }

        for (int c = 0; c < 2; ++c)
        {
            if (v > 0.0)
            {
                work[c][i] = wetRotator.process (c, work[c][i]);
                // The dry signal goes through a rotator of its own, so that wet and dry have the
                // same phase and do not cancel when mixed.
                rotatedDry[c][i] = dryRotator.process (c, dry[c][i]);
            }
            else
            {
                rotatedDry[c][i] = dry[c][i];
            }
        }
    }

    // Engine.
    updateEngineParameters (mono);
    engine.process (work[0].data(), work[1].data(), n);

    // Scope mode.
    const int mode = mono ? 2 : controls.scopeView == 1 ? 1 : 0;

    if (mode != scopeLastMode)
    {
        // A new mode starts the fill count again, so that points drawn for the old mode are not
        // counted as part of the new picture.
        scopeLastMode = mode;
        scopeFillShadow = 0;
        readouts.scopeFillCount = 0;
        readouts.scopeMode = mode;
    }

    // Mix, trim, bypass, output meter, scope.
    double outputPeak = 0.0, outputSum = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const double p = (wetRamp.advance(), wetRamp.current);

        if (outputTrimRamp.advance())
            outputTrimGain = outputTrimRamp.current > -100.0 ? std::pow (10.0, outputTrimRamp.current * 0.05) : 0.0;

        double out[2], scopeIn[2];
        const double b = bypassFade.next();

        for (int c = 0; c < 2; ++c)
        {
            double y = ((work[c][i] - rotatedDry[c][i]) * p + rotatedDry[c][i]) * outputTrimGain;

            // Full bypass gives the delayed input itself, without rotator, mix or trim; partway,
            // the two are crossfaded.
            if (b > 0.0)
                y = b >= 1.0 ? dry[c][i] : y + (dry[c][i] - y) * b;

            out[c] = work[c][i] = y;
            scopeIn[c] = rotatedDry[c][i] + (dry[c][i] - rotatedDry[c][i]) * b;
        }

        outputSum += out[0] * out[0] + out[1] * out[1];
        outputPeak = std::max ({ outputPeak, std::abs (out[0]), std::abs (out[1]) });

        if (++scopeCounter >= scopeDecimation)
        {
            scopeCounter = 0;
            double first = out[0], second = out[1];

            // Mono plots input against output, mode 1 the averages of both sides in the same way,
            // and mode 0 the left output against the right.
            if (mode == 2)
                first = scopeIn[0], second = out[0];
            else if (mode == 1)
                first = (scopeIn[0] + scopeIn[1]) / 2.0, second = (out[0] + out[1]) / 2.0;

            readouts.scopeBuffer[2 * scopeWrite] = static_cast<float> (first);
            readouts.scopeBuffer[2 * scopeWrite + 1] = static_cast<float> (second);
            // Wraps after 4096 pairs. The index is published only once the pair is in the buffer.
            scopeWrite = (scopeWrite + 1) & 4095;
            readouts.scopeWriteIndex = scopeWrite;

            if (scopeFillShadow < 4096)
                readouts.scopeFillCount = ++scopeFillShadow;
        }
    }

    // Meters.
    const double sr = sampleRate > 0.0 ? sampleRate : 48000.0;
    const double inPow = inputSum / (2.0 * n), outPow = outputSum / (2.0 * n);
    // The share for a whole block of n samples, which keeps the meters' speed the same at any
    // block size: 480 samples at 48 kHz with 50 ms give 0.18.
    const auto k = [&] (double t) { return 1.0 - std::exp (-n / (sr * t)); };

    inputPowerFast += (inPow - inputPowerFast) * k (0.05);
    outputPowerFast += (outPow - outputPowerFast) * k (0.05);
    readouts.inputLevel = static_cast<float> (std::sqrt (inputPowerFast));
    readouts.outputLevel = static_cast<float> (std::sqrt (outputPowerFast));

    if (static_cast<float> (inputPeak) > readouts.inputPeakHold.load())
        readouts.inputPeakHold.exchange (static_cast<float> (inputPeak));

    if (static_cast<float> (outputPeak) > readouts.outputPeakHold.load())
        readouts.outputPeakHold.exchange (static_cast<float> (outputPeak));

    inputPowerSlow += (inPow - inputPowerSlow) * k (0.4);
    outputPowerSlow += (outPow - outputPowerSlow) * k (0.4);

    // Reading and clearing the request in one step means that each one is acted on once.
    if (readouts.levelMatchReset.exchange (false))
    {
        levelMatchState = 0.0;
        readouts.levelMatchDb = 0.0f;
    }

    // Silence on either side holds the last reading and keeps zero out of the logarithm. An input
    // power of 0.04 against 0.01 at the output heads for 6 dB, the gain that would make them
    // equal.
    if (inputPowerSlow > 1.0e-10 && outputPowerSlow > 1.0e-10)
    {
        levelMatchState += (10.0 * std::log10 (inputPowerSlow / outputPowerSlow) - levelMatchState) * k (1.5);
        readouts.levelMatchDb = static_cast<float> (levelMatchState);
    }

    // Output.
    for (int i = 0; i < n; ++i)
    {
        left[i] = work[0][i];

        if (! mono)
            right[i] = work[1][i];
    }
}
} // namespace plain
