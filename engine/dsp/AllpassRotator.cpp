/*
 * Passes stereo audio through cascaded first-order all-pass sections that share one coefficient,
 * which update() derives from the fade. The section states persist between calls, so chunks must
 * arrive in order, after prepare().
 */
#include "engine/dsp/AllpassRotator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double cornerHertz = 347.3, highestCornerPerSampleRate = 0.45;
}

void AllpassRotator::prepare (double sampleRate)
{
    corner = std::tan (std::numbers::pi * cornerHertz / sampleRate);
    highestCorner = std::tan (std::numbers::pi * highestCornerPerSampleRate);
    reset();
}

void AllpassRotator::reset()
{
    states = {};
    update (1.0);
}

void AllpassRotator::update (double fade)
{
    const double swept = std::min (corner / fade, highestCorner);
    coefficient = (swept - 1.0) / (swept + 1.0);
    // The two cases meet at fade = corner / highestCorner, where this product is 1, so the blend
    // starts without a step and then falls linearly towards 0.
    blend = swept < highestCorner ? 1.0 : fade * highestCorner / corner;
}

void AllpassRotator::process (StereoTrack& audio, const double* fade, int count)
{
    auto running = states;

    for (int i = 0; i < count; ++i)
    {
        if (fade != nullptr)
        {
            // update() would divide by 0 here. Skipping also freezes the states and leaves the
            // input untouched.
            if (fade[i] <= 0.0)
                continue;

            update (fade[i]);
        }

        for (int channel = 0; channel < 2; ++channel)
        {
            const double input = audio[channel][i];
            double x = input;

            for (auto& state : running[channel])
            {
                const double y = coefficient * x + state;
                state = x - coefficient * y;
                x = y;
            }

            audio[channel][i] = blend >= 1.0 ? x : input + (x - input) * blend;
        }
    }

    states = running;
}
