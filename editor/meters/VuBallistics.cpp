/*
 * Advances a level meter by one tick: a sprung needle for RMS, and a bar, a hold and a number for
 * peaks. The caller owns the state and passes it in again each time. The step is fixed, so another
 * call rate would change the speeds.
 */
#include "editor/meters/VuBallistics.h"

#include "editor/common/Layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr float tickSeconds = 1.0f / 30.0f;

// A damped spring of 13.2 rad/s with a damping ratio of 0.62.
constexpr float stiffness = 174.24f;
// This is 2 * 0.62 * 13.2 and the stiffness is 13.2 squared, so a new frequency changes both.
constexpr float damping = 16.368f;

constexpr float fallDbPerTick = 20.0f * tickSeconds;
constexpr std::uint32_t holdMs = 1500;
constexpr std::uint32_t numberMs = 3000;
} // namespace

float vuScalePosition (float vu)
{
    return std::pow (10.0f, vu / 20.0f) / layout::vu::fullScaleGain;
}

void vuBallistics (float rms, float calDbfs, VuNeedle& needle)
{
    // The root of 2 turns a sine's RMS into its peak, and the small offset keeps silence at -180
    // dB instead of minus infinity.
    const auto sinePeakDbfs = 20.0f * std::log10 (rms * std::numbers::sqrt2_v<float> + 1.0e-9f);
    const auto target = std::min (vuScalePosition (sinePeakDbfs - calDbfs), 1.0f);

    needle.velocity += ((target - needle.position) * stiffness - needle.velocity * damping) * tickSeconds;
    needle.position += needle.velocity * tickSeconds;

    // Hitting an end stop drops the speed that drove the needle there, so it can turn back without
    // delay.
    if (needle.position < 0.0f)
        needle = { 0.0f, std::max (needle.velocity, 0.0f) };
    else if (needle.position > 1.0f)
        needle = { 1.0f, std::min (needle.velocity, 0.0f) };
}

void PeakReadings::reset (std::uint32_t now)
{
    hold = number = silence;
    numberTime = now;
}

void peakDb (std::uint32_t now, float peak, PeakReadings& readings)
{
    const auto level = peak > 1.0e-6f ? 20.0f * std::log10 (peak) : PeakReadings::silence;
    // The bar comes first because the falling hold uses it as its floor.
    readings.bar = std::max (readings.bar - fallDbPerTick, level);

    if (level >= readings.hold)
    {
        readings.hold = level;
        readings.holdTime = now;
    }
    else if (now - readings.holdTime > holdMs)
    {
        readings.hold = std::max (readings.hold - fallDbPerTick, readings.bar);
    }

    // The number does not glide: it jumps to the present level once it is over 3 s old. Unsigned
    // subtraction keeps the age right when the clock wraps.
    if (level >= readings.number || now - readings.numberTime > numberMs)
    {
        readings.number = level;
        readings.numberTime = now;
    }
}

float peakBarFill (float dbfs)
{
    // For example, -5 dBFS fills 15 / 20 = 0.75.
    return std::clamp ((dbfs - peakBarFloorDb) / -peakBarFloorDb, 0.0f, 1.0f);
}

bool isCalibration (std::size_t index, float calDbfs)
{
    return std::abs (layout::vu::calDbfs[index] - calDbfs) < 0.5f;
}
