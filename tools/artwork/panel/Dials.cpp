/*
 * Draws the square instruments and the moving needle that belongs to them. A table holds what
 * differs between the dials; addDials runs through it and builds up case, print, cover, screw and
 * glass in that order. Printed marks and needle both turn degrees into angles through needleAngle,
 * so a reading and its mark agree. The radii at the top are shared for the same reason.
 */
#include "tools/artwork/panel/Dials.h"

#include "editor/meters/Calibration.h"
#include "tools/artwork/panel/Fittings.h"

namespace artwork
{
namespace
{
// Radii, from the pivot.
constexpr float coverRadius = 31;
constexpr float captionRadius = 66;
constexpr float numberRadius = 127;
constexpr float markInnerRadius = 131;
constexpr float zoneInnerRadius = 135;
constexpr float zoneOuterRadius = 145;
constexpr float divisionRadius = 151;
constexpr float markOuterRadius = 157;

static_assert (zoneInnerRadius > layout::dial::scaleInnerRadius && zoneOuterRadius < layout::dial::scaleOuterRadius,
               "The help line explains the zones only within the scale's radii.");

// A coloured band of the scale, with its limits in the units of the dial and not in degrees.
struct Zone
{
    float from, to;
    Colour colour;
};

struct Dial
{
    layout::Box box;
    const char* heading;
    const char* caption;
    // Runs from the lowest value to the highest, since printScale takes the ends of the scale from
    // its first and last points.
    CalibrationTable calibration;

    /** One for each point of the calibration. */
    std::vector<const char*> numbers;

    // Step between the fine marks, in the dial's units.
    float division;
    std::vector<Zone> zones;
};

std::vector<Dial> dials()
{
    // Zones join end to end: a band starts at the value where the one before it stops.
    return {
        { layout::window.depthFace,
          "DEPTH",
          "MOD. m",
          layout::dial::depth,
          { "0.5", "0.6", "0.85", "0.95" },
          0.025f,
          { { 0.5f, 0.6f, ink::red }, { 0.6f, 0.85f, ink::amber }, { 0.85f, 0.95f, ink::green } } },
        { layout::window.modulationDial,
          "MODULATION",
          "MOD. %",
          layout::dial::modulationPercent,
          { "0", "50", "85", "100", "125" },
          5,
          { { 0, 85, ink::green }, { 85, 100, ink::amber }, { 100, 125, ink::red } } },
        { layout::window.sagGauge,
          "SUPPLY",
          "PLATE kV",
          layout::dial::plateKilovolts,
          { "11.2", "11.6", "12" },
          0.05f,
          { { 11.2f, 11.5f, ink::red }, { 11.5f, 11.8f, ink::amber }, { 11.8f, 12, ink::green } } },
        { layout::window.mismatchFace,
          "TUBE MISMATCH",
          "TUBES %",
          layout::dial::mismatch,
          { "0", "30", "70", "100" },
          5,
          { { 0, 30, ink::green }, { 30, 70, ink::amber }, { 70, 100, ink::red } } },
    };
}

Vec2 pivotOf (layout::Box box)
{
    // Measured from the box's top left corner, so the pivot has the same place in any dial's box.
    return toRect (box).topLeft() + Vec2 { layout::dial::pivot, layout::dial::pivot };
}

/** The calibration counts degrees from the left. */
float needleAngle (float degrees)
{
    // 0 degrees gives -90, pointing left, and 90 gives 0, pointing up.
    return radians (degrees - 90);
}

void printScale (Relief& panel, const Dial& dial)
{
    const auto pivot = pivotOf (dial.box);
    // Values go through the calibration curve, so equal steps in value need not be equal steps in
    // angle.
    const auto angleOf = [&] (float value) { return needleAngle (calibrationCurve (dial.calibration, value)); };
    const auto lowest = dial.calibration.front().value;
    const auto highest = dial.calibration.back().value;

    for (const auto& zone : dial.zones)
        panel.print (arc (pivot, zoneInnerRadius, zoneOuterRadius, angleOf (zone.from), angleOf (zone.to)),
                     zone.colour);

    panel.print (arc (pivot, zoneOuterRadius - 0.7f, zoneOuterRadius + 0.7f, angleOf (lowest), angleOf (highest)),
                 ink::black);

    // Leaves out both ends, which get the longer numbered marks. From 0 to 125 in fives there are
    // 25 steps, so marks fall at 5 to 120. Rounding keeps a float quotient just below a whole
    // number from losing a mark.
    for (long i = 1; i < std::lround ((highest - lowest) / dial.division); ++i)
    {
        const auto angle = angleOf (lowest + static_cast<float> (i) * dial.division);
        panel.print (spoke (pivot, angle, zoneOuterRadius, divisionRadius, 1.3f, 1.3f), ink::black);
    }

    for (size_t i = 0; i < dial.numbers.size(); ++i)
    {
        // The numbered points already carry their degrees, so the curve is not needed. Number i
        // belongs to calibration point i, and there must not be more numbers than points.
        const auto angle = needleAngle (dial.calibration[i].degrees);
        panel.print (spoke (pivot, angle, markInnerRadius, markOuterRadius, 2.4f, 2.4f), ink::black);

        // A needle at rest would strike out the number that it lies on.
        const Vec2 clearOfNeedle { 0, dial.calibration[i].degrees > 0 ? 0.0f : 11.5f };
        const auto number = textAround (dial.numbers[i], pivot, angle, -numberRadius, { Face::condensed, 14, 0.1f });
        panel.print (moved (number, clearOfNeedle), ink::black);
    }
}

/** The maker's V in a lozenge. */
void printEmblem (Relief& panel, Vec2 centre)
{
    const auto lozenge = polygon (
        { { centre + Vec2 { 0, -15 }, centre + Vec2 { 15, 0 }, centre + Vec2 { 0, 15 }, centre + Vec2 { -15, 0 } } });

    panel.print (united ({ outline (lozenge, 1.3f), text ("V", centre + Vec2 { 0, 1.5f }, { Face::bold, 12 }) }),
                 rgb (0x7d6a55));
}
} // namespace

void addDials (Relief& panel)
{
    for (const auto& dial : dials())
    {
        // The face is 192 px square and sits 2 px above the middle of its box.
        const Rect face { toRect (dial.box).centre - Vec2 { 0, 2 }, { 96, 96 } };
        const auto pivot = pivotOf (dial.box);

        panel.engrave (text (dial.heading, { face.centre.x, face.topLeft().y - 35 }, lettering::heading), paint::cream);
        addMeterCase (panel, face);
        printScale (panel, dial);
        printEmblem (panel, face.topLeft() + Vec2 { 30, 30 });
        panel.print (text (dial.caption, pivot + polar (needleAngle (54), captionRadius), lettering::legend),
                     ink::black);
        // The cover goes over the finished print and its top matches the screw's base, 6. The
        // glass comes last because it tints whatever already lies under it.
        addMovementCover (panel, face, pivot, coverRadius);
        addScrew (panel, pivot, 6.5f, 6);
        addGlass (panel, face);
    }
}

Strip drawDialNeedle()
{
    constexpr auto area = layout::window.depthFace;
    // The tip ends 1 px short of the numbered marks' outer ends. The depth dial's box stands in
    // for the others, as the pivot is fixed relative to the corner.
    const Needle needle { pivotOf (area), coverRadius, markOuterRadius - 1, rgb (0x16120f) };

    return makeSweep (layout::frames::needle, [&] (float position)
                      { return drawNeedle (area, needle, needleAngle (position * layout::dial::sweepDegrees)); });
}
} // namespace artwork
