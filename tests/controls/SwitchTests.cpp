/*
 * Clicks the power switch of the real surface with a simulated mouse, and reads the effect from
 * the bypass parameter and the log of what the host heard. The fixture empties that log once the
 * surface is built, so a test starts with nothing in it. The lamp is judged by rendered pixels.
 * The icon and palette tests need no surface: one opens a small window of its own, the other
 * compares colours with fixed ARGB values.
 */
#include "editor/common/SharedPalette.h"
#include "editor/controls/HeadIcon.h"
#include "tests/controls/SurfaceFixture.h"

namespace
{
using test::Surface;

/** Where a switch's round hit area is not: a corner of its box. */
test::Spot cornerOf (const juce::Component& component)
{
    // For a circle that fills a square box, this point is outside once the side exceeds about 21:
    // at side 40 it lies 24 from the centre, and the radius is 20.
    return { component, { 3, 3 } };
}
} // namespace

TEST_F (Surface, PowerTogglesBypassAsOneGestureOnlyWithinItsRoundFace)
{
    robot.click (cornerOf (gui->powerSwitch));
    EXPECT_FLOAT_EQ (plainValue (paramId::bypass), 0.0f);
    EXPECT_EQ (host.take(), "");

    robot.click (test::Spot (gui->powerSwitch));
    EXPECT_FLOAT_EQ (plainValue (paramId::bypass), 1.0f);
    EXPECT_EQ (host.take(), test::HostLog::gesture ("Bypass"));

    // The right button belongs to MIDI learn's forget menu, and never toggles.
    robot.rightClick (test::Spot (gui->powerSwitch));
    // Bypass is still 1 from the left click, so a toggle here would show as 0.
    EXPECT_FLOAT_EQ (plainValue (paramId::bypass), 1.0f);
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (Surface, ALearningSwitchIsArmedAndDoesNotToggle)
{
    auto armed = 0;
    gui->powerSwitch.isMidiLearnActive = [] { return true; };
    gui->powerSwitch.onMidiLearnClick = [&] { ++armed; };

    robot.click (test::Spot (gui->powerSwitch));

    EXPECT_EQ (armed, 1);
    EXPECT_FLOAT_EQ (plainValue (paramId::bypass), 0.0f);
    EXPECT_EQ (host.take(), "");
}

TEST_F (Surface, ThePowerLampIsLitWhileThePlugInRuns)
{
    const auto& frames = Artwork::embedded().powerButton;
    ASSERT_EQ (frames.size(), 2);

    const auto brightness = [&]
    {
        const auto look = robot.look (gui->powerSwitch);
        const auto middle = look.getBounds().getCentre();
        return look.getPixelAt (middle.x, middle.y).getBrightness();
    };

    const auto running = brightness();
    setPlainValue (paramId::bypass, 1.0f);
    // A ratio, not a fixed level, so the artwork may change its shade: a lit centre of 0.8 asks
    // for less than 0.48 when bypassed.
    EXPECT_LT (brightness(), 0.6f * running);
}

TEST (HeadIcon, ClampsItsFrameAndTakesOnlyAReleaseInsideIt)
{
    test::Robot robot;
    juce::Image strip (juce::Image::ARGB, 10, 20, true);
    juce::Graphics (strip).fillAll (juce::Colours::white);
    // Two frames of 10 by 10, one above the other: frame 0 stays white, frame 1 turns black.
    strip.clear ({ 0, 10, 10, 10 }, juce::Colours::black);

    juce::Component window;
    window.setSize (100, 100);
    HeadIcon icon ({ strip, 2 });
    icon.setBounds (20, 20, 40, 40);
    window.addAndMakeVisible (icon);
    robot.show (window);

    const auto centreShows = [&] (int frame)
    {
        icon.frameFor = [frame] (bool) { return frame; };
        icon.repaint();
        const auto look = robot.look (icon);
        return look.getPixelAt (20, 20).getBrightness() > 0.5f ? 0 : 1;
    };

    EXPECT_EQ (centreShows (5), 1);
    EXPECT_EQ (centreShows (-3), 0);

    auto clicks = 0;
    icon.onClick = [&] (const juce::MouseEvent&) { ++clicks; };
    robot.click (test::Spot (icon));
    robot.press (test::Spot (icon));
    // The icon spans 20 to 60 in the window, so this release falls outside it and the count stays
    // at 1.
    robot.moveTo (test::Spot (window, { 90, 90 }));
    robot.release();
    EXPECT_EQ (clicks, 1);
}

TEST (SharedPalette, HoldsTheHouseColoursWithTheirDerivedOnesRoundedAsTheyAlwaysWere)
{
    const auto& palette = sharedPalette();
    EXPECT_EQ (&palette, &sharedPalette());

    // Alpha comes first: textDisabled is the 9aa6a7 of textSecondary at alpha 0x8c, 140 of 255.
    // The comparison is exact, so one step of rounding fails.
    const std::pair<juce::Colour, juce::uint32> table[] {
        { palette.textDisabled, 0x8c9aa6a7 },   { palette.textHint, 0xcc9aa6a7 },
        { palette.selectionFill, 0x387a5a20 },  { palette.selectionFillStrong, 0x4d7a5a20 },
        { palette.menuHighlight, 0x387a5a20 },  { palette.textHighlight, 0x667a5a20 },
        { palette.fieldFillLight, 0xff353d3f }, { palette.separator, 0x735d6b6e },
        { palette.scrollThumb, 0xff727e80 },    { palette.scrollTrack, 0xff252c2e },
        { palette.overlayA33, 0x33151b1d },     { palette.overlayA8c, 0x8c151b1d },
        { palette.orangeA59, 0x59ffa500 },      { palette.panelFill, 0xff1f2628 },
        { palette.textPrimary, 0xffe6e1d3 },    { palette.textSecondary, 0xff9aa6a7 },
        { palette.accent, 0xff7a5a20 },         { palette.outline, 0xff5d6b6e },
        { palette.labelOutline, 0xff56666a },   { palette.menuFill, 0xff1f2628 },
    };

    for (const auto& [colour, argb] : table)
        EXPECT_EQ (colour.getARGB(), argb) << juce::String::toHexString ((int) argb);
}
