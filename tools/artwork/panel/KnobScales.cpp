/*
 * Engraves the surroundings of the knobs from one table of scales. A value becomes a share of its
 * scale's range, and knobAngle turns that into the angle at which the knob's pointer will stand,
 * so the print and the knob frames agree as long as both go through that function. Radii are
 * counted outwards from the skirt that KnobSeat gives, which lets one routine serve both sizes of
 * knob.
 */
#include "tools/artwork/panel/KnobScales.h"

#include "tools/artwork/panel/Finishes.h"
#include "tools/artwork/panel/Knobs.h"

namespace artwork
{
namespace
{
// Distances from the skirt's edge.
constexpr float scaleStart = 5;
constexpr float divisionEnd = 10;
constexpr float markEnd = 13;
constexpr float numberStart = 19.5f;
constexpr float captionMiddle = 49;

struct Mark
{
    float value;
    // An empty string gives a longer tick without a number. It must not be null, since addScale
    // reads its first character.
    const char* number;
};

struct Zone
{
    float from, to;
    Colour colour;
};

/** In the parameter's own units; every knob is linear in them. */
struct Scale
{
    layout::surface::Knob knob;
    const char* caption;
    float lowest, highest, division;
    std::vector<Mark> marks;
    std::vector<Zone> zones {};
};

// Marks lie within the range of their scale, and in the scales without zones they coincide with
// divisions. The zones of BIAS share their end values, 25 and 62.5, so the coloured band has no
// gaps.
std::vector<Scale> scales()
{
    namespace surface = layout::surface;

    const std::vector<Mark> percent { { 0, "0" }, { 25, "25" }, { 50, "50" }, { 75, "75" }, { 100, "100" } };
    const std::vector<Mark> trim { { -12, "-12" }, { -9, "" },  { -6, "-6" }, { -3, "" },   { 0, "0" },
                                   { 3, "" },      { 6, "+6" }, { 9, "" },    { 12, "+12" } };

    return {
        { surface::depth,
          "DEPTH",
          0.5f,
          0.95f,
          0.025f,
          { { 0.5f, "0.5" }, { 0.6f, "0.6" }, { 0.725f, "" }, { 0.85f, "0.85" }, { 0.95f, "0.95" } } },
        { surface::drive,
          "DRIVE",
          -40,
          24,
          4,
          { { -40, "-40" }, { -24, "-24" }, { -12, "-12" }, { 0, "0" }, { 12, "+12" }, { 24, "+24" } } },
        { surface::sag, "SAG", 0, 100, 5, percent },
        { surface::mismatch, "TUBE MISMATCH", 0, 100, 5, percent },
        { surface::inputTrim, "INPUT TRIM", -12, 12, 1, trim },
        { surface::outputTrim, "OUTPUT TRIM", -12, 12, 1, trim },
        { surface::bias,
          "BIAS",
          0,
          100,
          6.25f,
          { { 0, "+8V" }, { 25, "B" }, { 62.5f, "-6V" }, { 100, "-12V" } },
          { { 0, 25, paint::green }, { 25, 62.5f, paint::amber }, { 62.5f, 100, paint::red } } },
        { surface::mix, "MIX", 0, 100, 5, { { 0, "" }, { 25, "25" }, { 50, "50" }, { 75, "75" }, { 100, "" } } },
    };
}

void addScale (Relief& panel, const Scale& scale)
{
    const KnobSeat seat (scale.knob);
    const auto range = scale.highest - scale.lowest;
    // DRIVE at 0 is 40 / 64 = 0.625 of the travel, which comes to 2.2 pi, or 36 degrees past the
    // middle.
    const auto angleOf = [&] (float value) { return knobAngle ((value - scale.lowest) / range); };
    const auto tick = [&] (float value, float end, float width)
    { return spoke (seat.centre, angleOf (value), seat.radius + scaleStart, seat.radius + end, width, width); };

    // The zones come before the marks, so that the cream ticks lie over the colours and stick out
    // 2 beyond the band.
    for (const auto& zone : scale.zones)
        panel.engrave (arc (seat.centre, seat.radius + scaleStart, seat.radius + divisionEnd + 1, angleOf (zone.from),
                            angleOf (zone.to)),
                       zone.colour);

    // A scale with zones gets no small divisions. Elsewhere the two ends are left to the marks:
    // DEPTH has 0.45 / 0.025 = 18 divisions and so 17 ticks. Rounding the quotient keeps a small
    // floating-point error from adding or losing one.
    if (scale.zones.empty())
        for (long i = 1; i < std::lround (range / scale.division); ++i)
            panel.engrave (tick (scale.lowest + static_cast<float> (i) * scale.division, divisionEnd, 1.5f),
                           paint::cream);

    for (const auto& mark : scale.marks)
    {
        panel.engrave (tick (mark.value, markEnd, 2.6f), paint::cream);

        if (*mark.number != 0)
            panel.engrave (textAround (mark.number, seat.centre, angleOf (mark.value), seat.radius + numberStart,
                                       lettering::legend),
                           paint::cream);
    }

    panel.engrave (text (scale.caption, seat.centre - Vec2 { 0, seat.radius + captionMiddle }, lettering::caption),
                   paint::cream);
    addKnobShadow (panel, seat);
}

/** The words at the ends of the Mix and Bias scales. */
void addEndWords (Relief& panel)
{
    // AIR and LINE stand in for the numbers that the MIX scale leaves empty at 0 and 100.
    const auto air = toRect (layout::surface::mixAir).centre;
    const auto line = toRect (layout::surface::mixLine).centre;
    const auto bias = KnobSeat (layout::surface::bias).centre;

    panel.engrave (text ("AIR", air + Vec2 { 4, -8 }, lettering::caption), paint::cream);
    panel.engrave (text ("LINE", line + Vec2 { 0, -8 }, lettering::caption), paint::cream);
    panel.engrave (text ("AB", bias + Vec2 { -86, 50 }, lettering::caption), paint::cream);
    panel.engrave (text ("C", bias + Vec2 { 80, 50 }, lettering::caption), paint::cream);
}
} // namespace

void addKnobScales (Relief& panel)
{
    for (const auto& scale : scales())
        addScale (panel, scale);

    addEndWords (panel);
}
} // namespace artwork
