#include "editor/common/Layout.h"
#include "editor/meters/VuBallistics.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <span>

namespace
{
using Point = juce::Point<float>;

juce::File resourceFolder()
{
    // Made absolute by the system, which under Wine adds the drive.
    return { juce::String (std::filesystem::absolute (HALVERN_RESOURCE_FOLDER).make_preferred().wstring().c_str()) };
}

juce::Image load (const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom (resourceFolder().getChildFile (name + ".png"));
}

/** A needle's strip, where the window puts it, and a point of its frames near the root of the needle. */
struct Instrument
{
    juce::Image needle;
    Point origin, root;
};

/** The middle of those solid pixels of a frame that lie `from` to `to` pixels short of the needle's tip. */
Point middleOfBlade (const juce::Image& frame, Point root, float from, float to)
{
    std::vector<Point> blade;
    auto length = 0.0f;

    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (frame.getPixelAt (x, y).getFloatAlpha() > 0.5f)
                length = std::max (length, blade.emplace_back (juce::Point (x, y).toFloat()).getDistanceFrom (root));

    Point sum;
    auto count = 0.0f;

    for (const auto pixel : blade)
    {
        if (const auto shortOfTip = length - pixel.getDistanceFrom (root); shortOfTip >= from && shortOfTip <= to)
        {
            sum += pixel;
            ++count;
        }
    }

    return sum / count;
}

/** Only the numbered marks reach out as far as a needle's tip: there must be ink under it, and paper either side. */
void expectOnMark (const juce::Image& background, const Instrument& instrument, float position)
{
    const auto height = instrument.needle.getHeight() / layout::frames::needle;
    const auto top = juce::roundToInt (position * (layout::frames::needle - 1)) * height;
    const auto frame = instrument.needle.getClippedImage ({ 0, top, instrument.needle.getWidth(), height });
    const auto tip = middleOfBlade (frame, instrument.root, 0, 3);
    const auto along = tip - middleOfBlade (frame, instrument.root, 40, 50);
    const auto across = Point (along.y, -along.x) / along.getDistanceFromOrigin();

    const auto lightAt = [&] (float offset)
    {
        const auto pixel = (instrument.origin + tip + across * offset).roundToInt();
        return background.getPixelAt (pixel.x, pixel.y).getFloatGreen();
    };

    const auto underNeedle = std::min ({ lightAt (-0.7f), lightAt (0), lightAt (0.7f) });
    EXPECT_LT (underNeedle, 0.5f * std::min (lightAt (-4), lightAt (4)));
}

Point cornerOf (layout::Box box)
{
    return juce::Point (box.x, box.y).toFloat();
}
} // namespace

TEST (Artwork, EveryPictureHasItsSizeAndAllFitTheBudget)
{
    struct Pictures
    {
        std::vector<const char*> names;
        int width, frameHeight, frames;
    };

    const std::vector<Pictures> table {
        { { "_Q394_background" }, 1820, 1010, 1 },
        { { "L_R_overlay" }, 613, 429, 1 },
        { { "Q394_knob_sml1", "Q394_knob_sml2", "Q394_knob_sml4" }, 141, 140, 141 },
        { { "Q394_knob_sml3" }, 140, 141, 141 },
        { { "Q394_knob_big1", "Q394_knob_big2" }, 202, 193, 141 },
        { { "Q394_knob_big3", "Q394_knob_big4" }, 203, 193, 141 },
        { { "Q394_button_POWER", "Q394_button_MATCH" }, 85, 84, 2 },
        { { "Q394_button_ROTATOR" }, 187, 81, 2 },
        { { "Q394_needle_VU_IN", "Q394_needle_VU_OUT" }, 364, 188, 141 },
        { { "Q394_needle_SQ1", "Q394_needle_SQ2" }, 166, 172, 141 },
        { { "Q394_meter_PK_IN", "Q394_meter_PK_OUT", "Q394_meter_PK_IN_hold", "Q394_meter_PK_OUT_hold" }, 19, 131, 20 },
        { { "Q394_meter_corellation" }, 323, 67, 20 },
        { { "Q394_led_GRN" }, 65, 65, 2 },
        { { "Q394_led_RED" }, 66, 65, 2 },
        { { "Q394_wheel" }, 72, 47, 16 },
        { { "Q394_icon_bypass_2f" }, 60, 38, 2 },
        { { "Q394_icon_arrow_previous_2f", "Q394_icon_arrow_next_2f" }, 39, 38, 2 },
        { { "Q394_icon_state_switch_2f" }, 96, 38, 2 },
        { { "Q394_icon_state_copy_4f" }, 64, 38, 4 },
        { { "Q394_icon_tips_2f" }, 40, 38, 2 },
        { { "Q394_icon_menu_2f" }, 62, 38, 2 },
    };

    for (const auto& row : table)
    {
        for (const auto* name : row.names)
        {
            const auto picture = load (name);
            EXPECT_EQ (picture.getWidth(), row.width) << name;
            EXPECT_EQ (picture.getHeight(), row.frameHeight * row.frames) << name;
        }
    }

    juce::int64 bytes = 0;

    for (const auto& file : resourceFolder().findChildFiles (juce::File::findFiles, false, "*.png"))
        bytes += file.getSize();

    EXPECT_LT (bytes, 20'000'000);
}

TEST (Artwork, DialNeedlesStandOnTheirMarksAtEveryCalibrationPoint)
{
    const auto background = load ("_Q394_background");

    const auto check = [&] (layout::Box box, const char* needle, std::span<const layout::CalibrationPoint> points)
    {
        const Instrument dial { load (needle), cornerOf (box), { layout::dial::pivot, layout::dial::pivot } };

        for (const auto point : points)
        {
            SCOPED_TRACE (testing::Message() << "the dial at x = " << box.x << " showing " << point.value);
            expectOnMark (background, dial, point.degrees / layout::dial::sweepDegrees);
        }
    };

    check (layout::window.depthFace, "Q394_needle_SQ1", layout::dial::depth);
    check (layout::window.sagGauge, "Q394_needle_SQ1", layout::dial::plateKilovolts);
    check (layout::window.modulationDial, "Q394_needle_SQ2", layout::dial::modulationPercent);
    check (layout::window.mismatchFace, "Q394_needle_SQ2", layout::dial::mismatch);
}

TEST (Artwork, VuNeedlesStandOnEveryNumberedMark)
{
    const auto background = load ("_Q394_background");
    const auto box = layout::vu::needles;

    for (const auto* needle : { "Q394_needle_VU_IN", "Q394_needle_VU_OUT" })
    {
        const Instrument meter { load (needle), cornerOf (layout::window.vuMeter) + cornerOf (box),
                                 juce::Point (box.w / 2, box.h).toFloat() };

        for (const auto vu : { -20.0f, -10.0f, -7.0f, -5.0f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f })
        {
            SCOPED_TRACE (testing::Message() << needle << " at " << vu << " VU");
            expectOnMark (background, meter, std::pow (10.0f, vu / 20) / layout::vu::fullScaleGain);
        }
    }
}

TEST (Artwork, ASineAtTheCalibrationLevelSwingsBothNeedlesOntoZeroVu)
{
    const auto background = load ("_Q394_background");
    const auto box = layout::vu::needles;

    for (const auto cal : layout::vu::calDbfs)
    {
        // A sine that peaks at the CAL level, after three seconds of the needle's own ballistics.
        const auto rms = std::pow (10.0f, cal / 20.0f) / std::sqrt (2.0f);
        VuNeedle needle;

        for (int tick = 0; tick < 90; ++tick)
            vuBallistics (rms, cal, needle);

        // The frame of the 0 VU mark, not of a neighbouring one.
        const auto frameOf = [] (float position) { return juce::roundToInt (position * (layout::frames::needle - 1)); };
        EXPECT_EQ (frameOf (needle.position), frameOf (vuScalePosition (0.0f))) << cal;

        for (const auto* strip : { "Q394_needle_VU_IN", "Q394_needle_VU_OUT" })
        {
            SCOPED_TRACE (testing::Message() << strip << " at CAL " << cal);
            const Instrument meter { load (strip), cornerOf (layout::window.vuMeter) + cornerOf (box),
                                     juce::Point (box.w / 2, box.h).toFloat() };
            expectOnMark (background, meter, needle.position);
        }
    }
}
