/*
 * Draws a meter with two needles, two peak bars and their numbers, and tells which part the mouse
 * is on. New readings are kept, and a repaint requested, only when they differ visibly from those
 * kept before; painting then uses that copy alone. Painting and mouse handling share one scale
 * between the component and a design space 196 units wide, so both must use the same boxes.
 */
#include "editor/common/Geometry.h"
#include "editor/common/HelpSupport.h"
#include "editor/meters/MeterDrawing.h"
#include "editor/meters/VuLook.h"
#include "support/JuceCompat.h"

namespace
{
using Rect = juce::Rectangle<float>;

constexpr float designWidth = 196.0f;
// 28 units below the face; with a radius of 111 the scale peaks at a height of 15, inside the
// face.
constexpr juce::Point<float> pivot { 98.0f, 126.0f };
constexpr float scaleRadius = 111.0f;
constexpr layout::Box face { 0, 0, 196, 98 };
constexpr layout::Box calLabel { 2, 100, 70, 13 };

/** How far beyond a bar or the CAL label the mouse still counts as on it. */
constexpr float mouseSlack = 4.0f;
constexpr float lowestNumberDbfs = -60.0f;

constexpr juce::uint32 cream = 0xffe6dbbf, dark = 0xff1a1712, red = 0xffb03328;

struct SideStyle
{
    layout::Box bar, number;
    juce::uint32 colour;
    const char* name;
    int nameJustification, numberJustification;
};

// The order must match VuReadings::input and VuReadings::output, which index this array.
constexpr std::array<SideStyle, 2> sideStyles { { { { 3, 22, 9, 60 },
                                                    { 2, 3, 52, 12 },
                                                    dark,
                                                    "PROGRAM",
                                                    juce::Justification::bottomLeft,
                                                    juce::Justification::centredLeft },
                                                  { { 184, 22, 9, 60 },
                                                    { 142, 3, 52, 12 },
                                                    red,
                                                    "AIR",
                                                    juce::Justification::bottomRight,
                                                    juce::Justification::centredRight } } };

juce::Colour tinted (juce::uint32 colour, juce::uint8 alpha)
{
    return juce::Colour (colour).withAlpha (alpha);
}

// Positions 0, 0.5 and 1 give -45, 0 and 45 degrees. Nothing is clamped here, so a position
// outside that range goes past the ends of the scale.
float degreesAt (float position)
{
    return position * 90.0f - 45.0f;
}

// Heights grow downwards, so the filled share is taken off the bottom edge: on a bar from 22 to
// 82, a fill of 0.25 gives 67.
float heightOn (Rect bar, float dbfs)
{
    return bar.getBottom() - bar.getHeight() * peakBarFill (dbfs);
}

void drawScale (juce::Graphics& g)
{
    g.setColour (juce::Colour (red));
    drawDialArc (g, pivot, scaleRadius - 1.0f, degreesAt (vuScalePosition (0.0f)), degreesAt (1.0f), 2.4f);
    g.setFont (compat::font (7.5f));

    for (const auto vu : { -20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3 })
    {
        const auto degrees = degreesAt (vuScalePosition (static_cast<float> (vu)));
        const auto at = [degrees] (float radius) { return pointOnDial (pivot, radius, degrees); };

        g.setColour (juce::Colour (vu > 0 ? red : dark));
        // The mark at 0 VU is three times as long as the others, and thicker.
        g.drawLine ({ at (scaleRadius), at (scaleRadius - (vu == 0 ? 15.0f : 5.0f)) }, vu == 0 ? 1.8f : 1.0f);

        // The marks at -2 and -1 carry no number, and the rest lose their sign: 3 stands at both
        // -3 and +3.
        if (vu != -2 && vu != -1)
            g.drawText (juce::String (std::abs (vu)), Rect (16.0f, 8.0f).withCentre (at (95.0f)),
                        juce::Justification::centred);
    }
}

void drawFace (juce::Graphics& g)
{
    g.setColour (juce::Colour (cream));
    g.fillRoundedRectangle (toRectangle (face), 5.0f);
    g.setColour (juce::Colour (dark).withAlpha (0.35f));
    g.drawRoundedRectangle (toRectangle (face).reduced (1.0f), 4.0f, 1.0f);
    drawScale (g);

    g.setColour (juce::Colour (dark));
    g.setFont (compat::font (11.0f));
    // The two rows adjoin: 53.9 plus 18.755 is 72.655, where the next one starts. A change to this
    // height has to move the row below too.
    g.drawText ("VU", Rect (0.0f, 53.9f, designWidth, 18.755f), juce::Justification::centred);
    g.setFont (compat::font (7.5f));
    g.drawText ("+4 dBu", Rect (0.0f, 72.655f, designWidth, 15.345f), juce::Justification::centred);
    g.setFont (compat::font (8.0f));

    for (const auto& style : sideStyles)
    {
        g.setColour (juce::Colour (style.colour));
        // Both names share one box; their justification sends them to opposite bottom corners.
        g.drawText (style.name, Rect (6.0f, 3.0f, 184.0f, 92.0f), style.nameJustification);
    }
}

void drawNeedle (juce::Graphics& g, const SideStyle& style, float position)
{
    // The pivot lies below the face, behind which the needle disappears.
    const juce::Graphics::ScopedSaveState saved (g);
    // The clip holds until the saved state goes out of scope, so it does not cut what is drawn
    // after the needle.
    g.reduceClipRegion (face.x, face.y, face.w, face.h);
    g.setColour (juce::Colour (style.colour));
    g.drawLine ({ pivot, pointOnDial (pivot, scaleRadius, degreesAt (position)) }, 1.6f);
}

void drawPeakBar (juce::Graphics& g, const SideStyle& style, const PeakReadings& peaks)
{
    constexpr int segments = 18;
    const auto bar = toRectangle (style.bar);
    auto rest = bar;

    for (auto i = 0; i < segments; ++i)
    {
        // A segment lights once the fill reaches its middle. At a fill of 0.5 the ninth, with its
        // middle at 0.472, is lit and the tenth, at 0.528, is not.
        const auto lit = (static_cast<float> (i) + 0.5f) / segments <= peakBarFill (peaks.bar);
        g.setColour (lit ? tinted (style.colour, 178) : tinted (dark, 23));
        // Segments are cut from the bottom up. Their height comes from the whole bar, since the
        // rest shrinks with every cut, and the unit trimmed off each leaves the gap to the one
        // below.
        g.fillRect (rest.removeFromBottom (bar.getHeight() / segments).withTrimmedBottom (1.0f));
    }

    // A hold at the floor would otherwise leave a line at the foot of the bar.
    if (peaks.hold > peakBarFloorDb)
    {
        const auto y = heightOn (bar, peaks.hold);
        g.setColour (tinted (style.colour, 0xf2));
        g.drawLine (bar.getX(), y, bar.getRight(), y, 2.0f);
    }
}

void drawRail (juce::Graphics& g, float dbfs)
{
    // Wider than the bar but no higher, so a level has the same height on the rail as on the bar.
    const auto span = toRectangle (sideStyles[VuReadings::input].bar).expanded (3.0f, 0.0f);
    const auto y = heightOn (span, dbfs);
    g.setColour (juce::Colour (dark).withAlpha (dbfs >= 0.0f ? 0.45f : 0.85f));
    g.drawLine (span.getX(), y, span.getRight(), y, 1.0f);
}

// Below -60 dBFS neither the number nor its flashing plate is drawn.
void drawPeakNumber (juce::Graphics& g, const SideStyle& style, float dbfs, bool flashing)
{
    if (dbfs < lowestNumberDbfs)
        return;

    auto box = toRectangle (style.number);

    if (flashing)
    {
        // removeFromRight returns the strip that it cuts off, so the box becomes the right 32 of
        // its 52 units and the number is centred on the plate.
        box = box.removeFromRight (32.0f);
        g.setColour (juce::Colour (red));
        g.fillRoundedRectangle (box, 2.0f);
    }

    g.setColour (flashing ? juce::Colour (cream) : tinted (style.colour, 0xd9));
    g.setFont (compat::font (9.0f));
    g.drawText (formatSignedOneDecimal (dbfs), box,
                flashing ? juce::Justification::centred : style.numberJustification);
}

bool differ (float a, float b)
{
    // Two equal infinities subtract to NaN, which compares as false, so they count as unchanged.
    return std::abs (a - b) > smallestShownChange;
}

// Bar and hold are compared by the fill they produce, so a change in level that does not move them
// causes no repaint. The number is printed in dB and is compared in dB.
bool differ (const VuReadings::Side& a, const VuReadings::Side& b)
{
    return differ (a.needle.position, b.needle.position)
           || differ (peakBarFill (a.peaks.bar), peakBarFill (b.peaks.bar))
           || differ (peakBarFill (a.peaks.hold), peakBarFill (b.peaks.hold))
           || differ (a.peaks.number, b.peaks.number);
}

class DrawnVuLook final : public VuLook
{
public:
    explicit DrawnVuLook (juce::Component& owner) : bridge (owner) {}

    void show (const VuReadings& readings) override
    {
        // The comparison is with the readings last kept, not those last received, so a slow drift
        // adds up until it is shown instead of being dropped step by step.
        if (differ (readings.sides[0], shown.sides[0]) || differ (readings.sides[1], shown.sides[1])
            || differ (readings.calDbfs, shown.calDbfs) || differ (readings.railDbfs, shown.railDbfs)
            || readings.overFlash != shown.overFlash)
        {
            shown = readings;
            bridge.repaint();
        }
    }

    void paint (juce::Graphics& g) const override
    {
        // Everything after this is in design units; areaAt divides by the same factor to get back
        // to them.
        g.addTransform (juce::AffineTransform::scale (designScale (bridge, designWidth)));
        drawFace (g);

        g.setColour (meterColour::white (0x80));
        g.setFont (compat::font (9.0f));
        g.drawText ("CAL " + juce::String (roundHalfEven (shown.calDbfs)), toRectangle (calLabel),
                    juce::Justification::centredLeft);

        // The output comes second, so its needle lies over the input's where they cross. It alone
        // can flash.
        for (const auto side : { VuReadings::input, VuReadings::output })
        {
            const auto& [needle, peaks] = shown.sides[side];
            drawNeedle (g, sideStyles[side], needle.position);
            drawPeakBar (g, sideStyles[side], peaks);
            drawPeakNumber (g, sideStyles[side], peaks.number, side == VuReadings::output && shown.overFlash);
        }

        // After the bars, so that a lit bar does not cover the rail.
        drawRail (g, shown.railDbfs);
    }

    Area areaAt (juce::Point<float> position) const override
    {
        const auto point = position / designScale (bridge, designWidth);
        const auto isOnPeak = [point] (const SideStyle& style)
        {
            // The bar gets some slack around it, the number's box none.
            return toRectangle (style.bar).expanded (mouseSlack).contains (point)
                   || toRectangle (style.number).contains (point);
        };

        if (isOnPeak (sideStyles[VuReadings::input]))
            return Area::inputPeak;

        if (isOnPeak (sideStyles[VuReadings::output]))
            return Area::outputPeak;

        // Whatever hits nothing else counts as the face, even a point outside the face's box.
        return toRectangle (calLabel).expanded (mouseSlack).contains (point) ? Area::calibration : Area::face;
    }

    const char* helpFor (Area area) const override
    {
        switch (area)
        {
            case Area::inputPeak:
                return "IN PEAK: the highest peak of your input, in dBFS. The rail is where the tubes start to clip "
                       "the dips. Click to reset.";
            case Area::outputPeak:
                return "OUT PEAK: the highest peak of the output, in dBFS. The number flashes on an over. Click to "
                       "reset.";
            case Area::calibration:
                return "CAL: which input level reads 0 VU. Loud modern mixes pin the needles at -18, so click to step "
                       "up until they swing around mid-scale. Right-click steps back.";
            // Leaves the switch for the general text below it.
            case Area::face: break;
        }

        return "VU BRIDGE: PROGRAM, the black needle, is your input. AIR, the red needle, is the output. When red sits "
               "on black the levels match.";
    }

    // Returns the level to change to and changes nothing itself; an empty result means that the
    // click has no effect on the calibration.
    std::optional<float> calibrationForClick (const juce::MouseEvent& event,
                                              std::optional<float> currentDbfs) const override
    {
        // Stepping needs to know where it starts.
        if (! currentDbfs)
            return std::nullopt;

        constexpr auto count = layout::vu::calDbfs.size();
        auto index = count - 1;

        // The search runs down from the last entry and stops at 0 even without a match, so a level
        // that is not in the table steps as if it were the first.
        while (index > 0 && ! isCalibration (index, *currentDbfs))
            --index;

        // A step back adds count - 1, because subtracting 1 from an unsigned index of 0 would wrap
        // around. With four entries, a right click goes from 0 to 3, and any other click from 3 to
        // 0.
        return layout::vu::calDbfs[(index + (event.mods.isRightButtonDown() ? count - 1 : 1)) % count];
    }

private:
    // Held by reference, so the component must outlive this look.
    juce::Component& bridge;
    // What paint draws: default readings until show is given some that differ from them.
    VuReadings shown;
};
} // namespace

std::unique_ptr<VuLook> makeDrawnVuLook (juce::Component& bridge)
{
    return std::make_unique<DrawnVuLook> (bridge);
}
