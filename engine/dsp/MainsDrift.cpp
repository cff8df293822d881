#include "engine/dsp/MainsDrift.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int samplesPerEvaluation = 2048;
constexpr double meanOffset = -0.0083;
constexpr double deadBand = 0.01, regulatorStep = 0.00625, stepFadeSeconds = 1.5;

/** Thirty years: far enough for any song, and near enough for the sample count to stay exact. */
constexpr double latestPosition = 1.0e9;

/** Beyond the exact range the regulator is replayed from rest over this many seconds before the position. Whatever its
    setting was, the mains soon swing far enough to push it onto the course it would have taken anyway.
*/
constexpr std::int64_t regulatorMemory = 600;

double wander (double time)
{
    const double x = 2.0 * std::numbers::pi * time;
    return (std::sin (x / 2820.0 + 0.9) + std::sin (x / 1140.0 + 2.3) + std::sin (x / 438.0 + 4.1)) * 0.012
           + (std::sin (x / 41.0 + 5.2) + std::sin (x / 97.0 + 1.7)) * 0.004;
}

/** Every step that an unbroken run of the regulator takes within the exact range: about 1500 in a day. */
const std::vector<MainsDrift::Regulator>& stepsOfOneRun()
{
    static const std::vector<MainsDrift::Regulator> steps = []
    {
        std::vector<MainsDrift::Regulator> taken;
        MainsDrift::Regulator regulator;

        while (regulator.lastSecond < MainsDrift::exactSeconds)
        {
            const double stepTime = regulator.lastStepTime;
            regulator.checkNextSecond();

            if (regulator.lastStepTime != stepTime)
                taken.push_back (regulator);
        }

        return taken;
    }();

    return steps;
}
} // namespace

void MainsDrift::Regulator::checkNextSecond()
{
    const auto time = static_cast<double> (++lastSecond);

    if (const double error = wander (time) - level; std::abs (error) > deadBand)
    {
        fadeFrom = settingAt (time);
        level += std::copysign (regulatorStep, error);
        lastStepTime = time;
    }
}

double MainsDrift::Regulator::settingAt (double time) const
{
    const double blend = (time - lastStepTime) / stepFadeSeconds;
    return blend >= 1.0 ? level : fadeFrom + (level - fadeFrom) * std::max (blend, 0.0);
}

MainsDrift::Regulator MainsDrift::regulatorAfter (std::int64_t second)
{
    const auto& steps = stepsOfOneRun();
    const auto after = std::upper_bound (steps.begin(), steps.end(), second,
                                         [] (std::int64_t s, const Regulator& step) { return s < step.lastSecond; });

    Regulator regulator = after == steps.begin() ? Regulator {} : *std::prev (after);
    regulator.lastSecond = second;
    return regulator;
}

void MainsDrift::prepare (double carrierRate)
{
    sampleRate = carrierRate > 0.0 ? carrierRate : 48000.0;
    stepsOfOneRun();
    reset();
}

void MainsDrift::reset()
{
    sampleCount = 0;
    lastChunk = -1;
    regulator = {};
    output = meanOffset;
}

void MainsDrift::setPosition (double seconds)
{
    if (! std::isnan (seconds))
        sampleCount = std::llround (std::clamp (seconds, 0.0, latestPosition) * sampleRate);
}

void MainsDrift::fill (double* mainsFactors, int count)
{
    for (int done = 0; done < count;)
    {
        if (const auto chunk = sampleCount / samplesPerEvaluation; chunk != lastChunk)
        {
            lastChunk = chunk;
            output = driftAt (static_cast<double> (chunk * samplesPerEvaluation) / sampleRate);
        }

        const int held = samplesPerEvaluation - static_cast<int> (sampleCount % samplesPerEvaluation);
        const int run = std::min (count - done, held);
        std::fill_n (mainsFactors + done, run, 1.0 + output);
        sampleCount += run;
        done += run;
    }
}

double MainsDrift::driftAt (double time)
{
    const auto second = static_cast<std::int64_t> (std::floor (time));

    if (second == regulator.lastSecond + 1 && second > exactSeconds)
        regulator.checkNextSecond();
    else if (second != regulator.lastSecond)
        jumpTo (second);

    return wander (time) + meanOffset - regulator.settingAt (time);
}

/** Through the given second itself, so that the drift after a jump is the drift of an unbroken run. */
void MainsDrift::jumpTo (std::int64_t second)
{
    if (second <= exactSeconds)
    {
        regulator = regulatorAfter (second);
        return;
    }

    if (second < atLastJump.lastSecond || second > atLastJump.lastSecond + regulatorMemory)
        atLastJump = { .lastSecond = second - regulatorMemory };

    while (atLastJump.lastSecond < second)
        atLastJump.checkNextSecond();

    regulator = atLastJump;
}
