/*
 * Draws the VU bridge from filmstrips and answers where the mouse is on it. show() turns a set of
 * readings into the picture that each moving part displays, and paint() later draws those
 * pictures, so new readings have to go through show() first. Mouse positions come in component
 * pixels and are divided by the design scale before they are compared with the layout's boxes. The
 * look keeps no readings of its own, just the pictures.
 */
#include "editor/common/Artwork.h"
#include "editor/common/Geometry.h"
#include "editor/meters/MeterDrawing.h"
#include "editor/meters/MovingPicture.h"
#include "editor/meters/VuLook.h"

namespace
{
constexpr float designWidth = layout::window.vuMeter.w;

/** A peak bar and its hold marker. */
class PeakColumn
{
public:
    // Bar and hold marker get the same box, so their frames lie on top of each other.
    PeakColumn (juce::Component& bridge, layout::Box box, const Filmstrip& barFrames, const Filmstrip& holdFrames)
        : area (toRectangle (box)),
          bar (bridge, designWidth, area, barFrames),
          hold (bridge, designWidth, area, holdFrames)
    {
    }

    void show (const PeakReadings& peaks)
    {
        bar.showProportion (peakBarFill (peaks.bar));

        // A hold at the floor or below it has nothing to mark, so its picture is emptied instead
        // of showing the lowest frame.
        if (peaks.hold > peakBarFloorDb)
            hold.showProportion (peakBarFill (peaks.hold));
        else
            hold.show (std::nullopt);
    }

    void paint (juce::Graphics& g) const
    {
        // The bar goes first, so that the marker stays visible over it.
        bar.paint (g);
        hold.paint (g);
    }

    bool isNear (juce::Point<float> designPoint) const { return area.expanded (4.0f).contains (designPoint); }

private:
    // Has to stay declared before the pictures: members are initialised in this order, and both
    // pictures are built from it.
    juce::Rectangle<float> area;
    MovingPicture bar, hold;
};

class ImageVuLook final : public VuLook
{
public:
    // The owner is kept by reference and must outlive the look. Both needles share one box and
    // differ in their frames alone.
    ImageVuLook (juce::Component& owner, const Artwork& artwork)
        : bridge (owner),
          needles { MovingPicture (owner, designWidth, toRectangle (layout::vu::needles), artwork.vuInputNeedle),
                    MovingPicture (owner, designWidth, toRectangle (layout::vu::needles), artwork.vuOutputNeedle) },
          columns { PeakColumn (owner, layout::vu::inputBar, artwork.inputPeakBar, artwork.inputPeakHold),
                    PeakColumn (owner, layout::vu::outputBar, artwork.outputPeakBar, artwork.outputPeakHold) }
    {
        // One lamp for each box in the layout's order, so that an index into calLamps also fits
        // calLamp and calDbfs.
        for (const auto& box : layout::vu::calLamp)
            calLamps.emplace_back (owner, designWidth, toRectangle (box), artwork.greenLamp);
    }

    void show (const VuReadings& readings) override
    {
        // The sides serve as array indices; the constructor puts the input first in both arrays.
        for (const auto side : { VuReadings::input, VuReadings::output })
        {
            needles[side].showProportion (readings.sides[side].needle.position);
            columns[side].show (readings.sides[side].peaks);
        }

        for (std::size_t i = 0; i < calLamps.size(); ++i)
            calLamps[i].show (isCalibration (i, readings.calDbfs) ? 1 : 0);
    }

    void paint (juce::Graphics& g) const override
    {
        // The output needle is painted second and covers the input needle where they cross.
        for (const auto& needle : needles)
            needle.paint (g);

        for (const auto& column : columns)
            column.paint (g);

        for (const auto& lamp : calLamps)
            lamp.paint (g);
    }

    Area areaAt (juce::Point<float> position) const override
    {
        const auto point = position / designScale (bridge, designWidth);

        // The columns are asked before the lamps, so a point within a column's slack of 4 units
        // counts as that column.
        if (columns[VuReadings::input].isNear (point))
            return Area::inputPeak;

        if (columns[VuReadings::output].isNear (point))
            return Area::outputPeak;

        // The whole box counts here, glow included, while calibrationForClick() takes less.
        const auto holdsPoint = [&] (layout::Box lamp) { return toRectangle (lamp).contains (point); };
        return std::ranges::any_of (layout::vu::calLamp, holdsPoint) ? Area::calibration : Area::face;
    }

    const char* helpFor (Area area) const override
    {
        switch (area)
        {
            case Area::inputPeak: return "The highest peaks of your input, -20 to 0 dBFS. Click to reset.";
            case Area::outputPeak: return "The highest peaks of the output, -20 to 0 dBFS. Click to reset.";
            case Area::calibration:
                return "Which input level reads 0 VU. Loud modern mixes pin the needles at -18, so pick a higher one.";
            case Area::face: break;
        }

        return "PROGRAM, the black needle, is your input. AIR, the red needle, is the output. Red on black means the "
               "levels match.";
    }

    std::optional<float> calibrationForClick (const juce::MouseEvent& event, std::optional<float>) const override
    {
        // The frames overlap where they glow; only the jewel in the middle takes the click.
        constexpr float glowMargin = 16.0f;
        const auto point = event.position / designScale (bridge, designWidth);

        // The margin comes off every side: a box 44 units wide would take clicks in its middle 12.
        for (std::size_t i = 0; i < calLamps.size(); ++i)
            if (toRectangle (layout::vu::calLamp[i]).reduced (glowMargin).contains (point))
                return layout::vu::calDbfs[i];

        return std::nullopt;
    }

private:
    juce::Component& bridge;
    std::array<MovingPicture, 2> needles;
    std::array<PeakColumn, 2> columns;
    std::vector<MovingPicture> calLamps;
};
} // namespace

std::unique_ptr<VuLook> makeImageVuLook (juce::Component& bridge, const Artwork& artwork)
{
    return std::make_unique<ImageVuLook> (bridge, artwork);
}
