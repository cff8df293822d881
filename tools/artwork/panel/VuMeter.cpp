/*
 * Draws the fixed parts of a meter on the panel, and separately the strips of what moves over
 * them: needles, lit peak segments and a held segment. Panel and strips share the constants below
 * and barSegments(), so a needle points at the printed marks and a lit segment falls on its slot.
 * Change a radius, the pivot or the segment count in one place and both sides follow, but the
 * panel and the strips must then be drawn again together.
 */
#include "tools/artwork/panel/VuMeter.h"

#include "tools/artwork/panel/Fittings.h"
#include "tools/artwork/panel/Segments.h"

#include <string>

namespace artwork
{
namespace
{
constexpr auto needleArea = within (layout::window.vuMeter, layout::vu::needles);
constexpr Rect face { { toRect (needleArea).centre.x, 227 }, { 223, 96 } };
// The pivot lies 79 below the face's bottom edge, at y = 323. The cover's top reaches y = 294, so
// 29 pixels of it show.
constexpr Vec2 pivot { face.centre.x, 402 };
constexpr float halfSweep = radians (40);

// Radii, from the pivot.
constexpr float coverRadius = 108;
constexpr float scaleRadius = 212;
constexpr float divisionRadius = 221;
constexpr float markRadius = 228;
constexpr float numberRadius = 233;

float angleAt (float position)
{
    return mix (-halfSweep, halfSweep, position);
}

// The angle grows with amplitude, not with decibels. -6 VU is a gain of 0.501, so its mark lies
// half as far from the left end as that of 0 VU.
float angleOfLevel (float vu)
{
    return angleAt (std::pow (10.0f, vu / 20) / layout::vu::fullScaleGain);
}

void printScale (Relief& panel)
{
    const auto inkOf = [] (float vu) { return vu > 0 ? ink::red : ink::black; };

    panel.print (arc (pivot, scaleRadius - 2, scaleRadius, -halfSweep, angleOfLevel (0)), ink::black);
    panel.print (arc (pivot, scaleRadius - 8, scaleRadius, angleOfLevel (0), halfSweep), ink::red);
    // Marks the left end of the scale, where the amplitude is zero. No level in decibels maps to
    // it, so the angle is given directly.
    panel.print (spoke (pivot, -halfSweep, scaleRadius - 2, divisionRadius, 1.4f, 1.4f), ink::black);

    for (const auto vu : { -15.0f, -9.0f, -8.0f, -6.0f, -4.0f, -2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f })
        panel.print (spoke (pivot, angleOfLevel (vu), scaleRadius, divisionRadius, 1.4f, 1.4f), inkOf (vu));

    for (const auto mark : { -20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3 })
    {
        const auto vu = static_cast<float> (mark);
        const auto angle = angleOfLevel (vu);
        // Only the two end numbers carry a sign: -20 and +3. The others are printed as magnitudes,
        // so -7 becomes "7".
        const auto number = (mark == 3 ? "+" : mark == -20 ? "-" : "") + std::to_string (std::abs (mark));

        // From 0 up the marks start 8 inside the scale's radius, to cross the full depth of the
        // red band; 0 itself stays black.
        panel.print (spoke (pivot, angle, scaleRadius - (mark >= 0 ? 8.0f : 2.0f), markRadius, 2.5f, 2.5f), inkOf (vu));
        panel.print (textAround (number, pivot, angle, numberRadius, { Face::condensed, 15.5f, 0.2f }), inkOf (vu));
    }
}

layout::Box barArea (Signal signal)
{
    return within (layout::window.vuMeter, signal == Signal::input ? layout::vu::inputBar : layout::vu::outputBar);
}

/** From the bottom up; each stands for about one decibel, the last for 0 dBFS. */
std::vector<Segment> barSegments (Signal signal)
{
    // One less than the frames, because frame 0 shows no segment. The strips below index up to
    // this count, so the two must change together.
    constexpr int count = layout::frames::peakBar - 1;
    const auto bar = toRect (barArea (signal)).grown (-2);
    const auto pitch = 2 * bar.halfSize.y / count;
    std::vector<Segment> segments;

    for (int i = 0; i < count; ++i)
    {
        const Vec2 centre { bar.centre.x, bar.bottomRight().y - pitch * (static_cast<float> (i) + 0.5f) };
        const auto colour = i >= count - 2 ? light::red : i >= count - 6 ? light::amber : light::green;
        // Taking 0.9 off each half height leaves a gap of 1.8 between neighbours.
        segments.push_back ({ { centre, { bar.halfSize.x - 1.5f, pitch / 2 - 0.9f } }, colour });
    }

    return segments;
}

void addPeakSlot (Relief& panel, Signal signal)
{
    const auto slot = toRect (barArea (signal));
    const auto isInput = signal == Signal::input;
    const auto colour = isInput ? ink::black : ink::red;

    addSegmentSlot (panel, slot, 1, barSegments (signal));
    panel.print (text (isInput ? "IN" : "OUT", { slot.centre.x, slot.topLeft().y - 13 }, { Face::condensed, 13 }),
                 colour);
    panel.print (text ("PK", { slot.centre.x, slot.bottomRight().y + 10.5f }, { Face::condensed, 12 }), colour);
}
} // namespace

// Parts go on from back to front: the case, the print on its face, then the cover and its screw,
// and the glass last.
void addVuMeter (Relief& panel)
{
    addMeterCase (panel, face);
    printScale (panel);
    panel.print (text ("VU", { pivot.x, 247 }, { Face::medium, 29, 3, 1.08f }), ink::black);
    panel.print (text ("PROGRAM", { pivot.x - 131, 306 }, lettering::legend), ink::black);
    panel.print (text ("AIR", { pivot.x + 131, 306 }, lettering::legend), ink::red);
    addPeakSlot (panel, Signal::input);
    addPeakSlot (panel, Signal::output);
    addMovementCover (panel, face, pivot, coverRadius);
    addScrew (panel, { pivot.x, 310 }, 6.5f, 6);
    addGlass (panel, face);
}

Strip drawVuNeedle (Signal signal)
{
    // The needle runs from the cover's edge to one pixel short of the long marks' ends.
    const Needle needle { pivot, coverRadius, markRadius - 1, rgb (signal == Signal::input ? 0x16120f : 0xc22a1c) };

    return makeSweep (layout::frames::needle,
                      [&] (float position) { return drawNeedle (needleArea, needle, angleAt (position)); });
}

Strip drawPeakBar()
{
    const auto all = barSegments (Signal::input);

    return makeStrip (layout::frames::peakBar,
                      [&] (int lit) {
                          return drawLitSegments (barArea (Signal::input), { all.begin(), all.begin() + lit });
                      });
}

Strip drawPeakHold()
{
    const auto all = barSegments (Signal::input);

    return makeStrip (layout::frames::peakBar,
                      [&] (int held) {
                          // Frame 0 must be empty: max() makes its range begin and end at the
                          // first segment instead of starting before it. Frame 3 takes the range
                          // from 2 to 3, which is the third segment.
                          return drawLitSegments (barArea (Signal::input),
                                                  { all.begin() + std::max (held - 1, 0), all.begin() + held });
                      });
}
} // namespace artwork
