#pragma once

#include <array>

/** Where everything sits on the panel, and where the needles stand for a value. The window and tools/artwork both
    read these tables, so that a picture and the control over it cannot drift apart. Plain C++, no framework. */
namespace layout
{
/** The window's design size; the artwork is drawn at twice that. */
inline constexpr int designWidth = 910;
inline constexpr int designHeight = 505;
inline constexpr int artWidth = 2 * designWidth;
inline constexpr int artHeight = 2 * designHeight;

/** In artwork pixels, unless its table says otherwise. */
struct Box
{
    int x, y, w, h;
};

/** The components that the editor itself places. */
struct Window
{
    Box depthFace, modulationDial, sagGauge, mismatchFace, vuMeter, limitLamps, rotator, goniometer;
    Box helpStrip, menuButton, presetStrip, bankBrowser;
};

inline constexpr Window window {
    .depthFace = { 109, 143, 166, 172 },
    .modulationDial = { 425, 143, 166, 172 },
    .sagGauge = { 1230, 143, 166, 172 },
    .mismatchFace = { 1546, 143, 166, 172 },
    .vuMeter = { 700, 140, 440, 290 },
    .limitLamps = { 380, 355, 256, 75 },
    .rotator = { 666, 361, 187, 81 },
    .goniometer = { 700, 490, 425, 465 },
    .helpStrip = { 95, 962, 1632, 39 },
    .menuButton = { 1751, 6, 62, 38 },
    .presetStrip = { 119, 6, 333, 38 },
    .bankBrowser = { 190, 60, 1440, 880 },
};

inline constexpr Window windowWithoutArtwork {
    .depthFace = { 28, 88, 192, 136 },
    .modulationDial = { 232, 88, 396, 236 },
    .sagGauge = { 1120, 88, 292, 236 },
    .mismatchFace = { 1474, 88, 192, 136 },
    .vuMeter = { 712, 92, 392, 228 },
    .limitLamps = { 628, 88, 68, 400 },
    .rotator = { 232, 28, 107, 48 },
    .goniometer = { 708, 332, 400, 400 },
    .helpStrip = { 28, 744, 1688, 36 },
    .menuButton = { 1668, 28, 48, 48 },
    .presetStrip = { 244, 30, 452, 42 },
    .bankBrowser = { 32, 116, 1440, 672 },
};

/** The row of icons along the top edge. */
namespace head
{
inline constexpr Box bypass { 9, 6, 60, 38 };
inline constexpr Box previous { 75, 6, 39, 38 };
inline constexpr Box next { 457, 6, 39, 38 };
inline constexpr Box midiLearn { 1479, 6, 40, 38 };
inline constexpr Box tips { 1527, 6, 40, 38 };
inline constexpr Box abSwitch { 1575, 6, 96, 38 };
inline constexpr Box abCopy { 1679, 6, 64, 38 };
} // namespace head

/** The knobs and lamp switches of the main surface. */
namespace surface
{
/** The picture of the knob fills the top `pictureHeight` of its box; the value read-out sits below. */
struct Knob
{
    Box box;
    int pictureHeight;
    float dragScale;
};

inline constexpr Knob depth { { 155, 529, 141, 184 }, 140, 2.0f };
inline constexpr Knob drive { { 451, 529, 141, 184 }, 140, 2.0f };
inline constexpr Knob sag { { 1235, 529, 140, 185 }, 141, 2.0f };
inline constexpr Knob mismatch { { 1532, 529, 141, 184 }, 140, 2.0f };
inline constexpr Knob inputTrim { { 126, 740, 202, 237 }, 193, 1.0f };
inline constexpr Knob bias { { 422, 740, 202, 237 }, 193, 1.0f };
inline constexpr Knob mix { { 1206, 740, 203, 237 }, 193, 1.0f };
inline constexpr Knob outputTrim { { 1501, 740, 203, 237 }, 193, 1.0f };

inline constexpr Box power { 295, 671, 85, 84 };
inline constexpr Box match { 1450, 671, 85, 84 };

/** A click on the printed word sends Mix to that end. */
inline constexpr Box mixAir { 1198, 898, 44, 48 };
inline constexpr Box mixLine { 1366, 898, 46, 48 };

inline constexpr Box helpShade { 79, 962, 1664, 39 };
inline constexpr Box stereoOverlay { 0, 0, 613, 429 };
} // namespace surface

/** One point of a needle's calibration: at `value` it stands at `degrees`. */
struct CalibrationPoint
{
    float value, degrees;
};

/** The four square dials, in their own 166 x 172 pixels. 0 degrees points left, 90 up. */
namespace dial
{
inline constexpr int width = 166;
inline constexpr float pivot = 158.0f;
inline constexpr float scaleInnerRadius = 125.0f;
inline constexpr float scaleOuterRadius = 168.0f;
inline constexpr float sweepDegrees = 90.0f;

inline constexpr std::array<CalibrationPoint, 4> depth {
    { { 0.5f, 90.0f }, { 0.6f, 71.0f }, { 0.85f, 16.5f }, { 0.95f, 0.0f } }
};
inline constexpr std::array<CalibrationPoint, 4> mismatch {
    { { 0.0f, 0.0f }, { 30.0f, 27.0f }, { 70.0f, 62.0f }, { 100.0f, 90.0f } }
};
inline constexpr std::array<CalibrationPoint, 3> plateKilovolts {
    { { 11.2f, 90.0f }, { 11.6f, 45.0f }, { 12.0f, 0.0f } }
};
inline constexpr std::array<CalibrationPoint, 5> modulationPercent {
    { { 0.0f, 0.0f }, { 50.0f, 35.5f }, { 85.0f, 52.5f }, { 100.0f, 71.5f }, { 125.0f, 90.0f } }
};
} // namespace dial

/** Relative to window.limitLamps. */
namespace lamps
{
inline constexpr std::array<Box, 4> lamp {
    { { 35, 5, 66, 65 }, { 85, 5, 66, 65 }, { 135, 5, 66, 65 }, { 185, 5, 66, 65 } }
};
inline constexpr Box wheel { 6, 27, 72, 47 };
inline constexpr int lowestThreshold = 80;
inline constexpr int highestThreshold = 95;
} // namespace lamps

/** Relative to window.vuMeter. */
namespace vu
{
inline constexpr Box needles { 29, 6, 364, 188 };
inline constexpr Box inputBar { 6, 28, 19, 131 };
inline constexpr Box outputBar { 396, 28, 19, 131 };
inline constexpr std::array<Box, 4> calLamp {
    { { 222, 220, 65, 65 }, { 272, 220, 65, 65 }, { 321, 220, 65, 65 }, { 371, 220, 65, 65 } }
};
inline constexpr std::array<float, 4> calDbfs { -18.0f, -14.0f, -10.0f, -6.0f };

/** Deflection is linear in amplitude, and full at +3 VU: this many times the 0 VU level. */
inline constexpr float fullScaleGain = 1.4125375f;
} // namespace vu

/** Relative to window.goniometer. */
namespace scope
{
inline constexpr float centreX = 212.0f;
inline constexpr float centreY = 207.0f;
inline constexpr float radius = 172.34042f;
inline constexpr Box correlation { 50, 395, 323, 67 };
} // namespace scope

/** Frames in each kind of filmstrip. */
namespace frames
{
inline constexpr int knob = 141;
inline constexpr int needle = 141;
inline constexpr int peakBar = 20;
inline constexpr int correlation = 20;
inline constexpr int wheel = lamps::highestThreshold - lamps::lowestThreshold + 1;
} // namespace frames
} // namespace layout
