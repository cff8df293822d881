/*
 * Brings the continuous controls into range and neutralises defeated ones. Both functions loop
 * over one table, so their lists of controls cannot drift apart.
 */
#include "engine/dsp/ChainControls.h"

#include <algorithm>
#include <cmath>

namespace
{
struct ContinuousControl
{
    double ChainControls::*value;
    double lowest, highest;
    std::uint32_t defeatedBy;
};

// A mask of 0 matches no bit of defeatMask, so negWarn is clamped but can never be defeated.
constexpr ContinuousControl continuousControls[] {
    { &ChainControls::depth, 0.5, 0.95, defeatBit::depth },
    { &ChainControls::drive, -40.0, 24.0, defeatBit::drive },
    { &ChainControls::sag, 0.0, 100.0, defeatBit::sag },
    { &ChainControls::bias, 0.0, 100.0, defeatBit::bias },
    { &ChainControls::mismatch, 0.0, 100.0, defeatBit::mismatch },
    { &ChainControls::inputTrim, -12.0, 12.0, defeatBit::inputTrim },
    { &ChainControls::outputTrim, -12.0, 12.0, defeatBit::outputTrim },
    { &ChainControls::mix, 0.0, 100.0, defeatBit::mix },
    { &ChainControls::negWarn, 80.0, 95.0, 0 },
};
} // namespace

ChainControls sanitised (ChainControls incoming, const ChainControls& previous)
{
    for (const auto& control : continuousControls)
    {
        double& value = incoming.*control.value;
        // The finite test comes first because std::clamp lets NaN through. Infinity also falls
        // back, whereas a drive of 30 becomes 24. The fallback is not clamped, so previous must
        // already be in range.
        value = std::isfinite (value) ? std::clamp (value, control.lowest, control.highest) : previous.*control.value;
    }

    return incoming;
}

ChainControls withDefeatsApplied (ChainControls controls)
{
    constexpr ChainControls neutral;

    for (const auto& control : continuousControls)
        if ((controls.defeatMask & control.defeatedBy) != 0)
            controls.*control.value = neutral.*control.value;

    return controls;
}
