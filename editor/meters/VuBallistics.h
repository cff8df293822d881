#pragma once

#include <cstddef>
#include <cstdint>

/** A needle's position runs from 0 to 1 across the scale; its velocity is in scales a second. */
struct VuNeedle
{
    float position = 0.0f;
    float velocity = 0.0f;
};

/** Where a level in VU is printed on the scale. */
float vuScalePosition (float vu);

/** Moves the needle on by one tick of 1/30 s. A sine that peaks at `calDbfs` reads 0 VU. */
void vuBallistics (float rms, float calDbfs, VuNeedle&);

/** Whether `calDbfs` is the calibration at `index` of layout::vu::calDbfs. */
bool isCalibration (std::size_t index, float calDbfs);

/** The three readings of a peak meter, in dBFS, and the times (uiClock) at which the last two were set. */
struct PeakReadings
{
    static constexpr float silence = -120.0f;

    /** Forgets the hold and the number; the bar goes on falling. */
    void reset (std::uint32_t now);

    float bar = silence, hold = silence, number = silence;
    std::uint32_t holdTime = 0, numberTime = 0;
};

/** Takes in the linear peak of one tick. */
void peakDb (std::uint32_t now, float peak, PeakReadings&);

/** How much of a peak bar a level fills, 0..1: the bars span -20 to 0 dBFS. */
inline constexpr float peakBarFloorDb = -20.0f;
float peakBarFill (float dbfs);
