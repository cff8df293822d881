/*
 * Loads the built plug-in through the host loader and works its window with a robot mouse, while a
 * log keeps what the host is told. The fixture prepares the plug-in, opens the editor and empties
 * the log, so a test reads its own events alone. Replies come through the message loop, hence the
 * pumping with a time limit.
 */
#include "editor/common/Layout.h"
#include "tests/common/HostLog.h"
#include "tests/common/Robot.h"
#include "tools/host/Loader.h"

namespace
{
using test::HostLog;

/** The built plug-in, prepared, with its window on the private display. */
class BuiltWindow : public testing::Test
{
protected:
    BuiltWindow()
    {
        host::prepare (*plugin, 2, 48000.0, 512, false);
        window.reset (plugin->createEditorIfNeeded());
        robot.show (*window);
        hostLog.take();
    }

    ~BuiltWindow() override { window.reset(); }

    /** A point of the artwork, on the screen. */
    test::Spot at (int artX, int artY) const
    {
        // Multiplies before it divides: in whole numbers, width over artWidth alone would lose its
        // fraction.
        return test::Spot (
            *window, { artX * window->getWidth() / layout::artWidth, artY * window->getHeight() / layout::artHeight });
    }

    test::Spot drive() const
    {
        const auto& box = layout::surface::drive.box;
        return at (box.x + box.w / 2, box.y + layout::surface::drive.pictureHeight / 2);
    }

    // The plug-in stands first because the log is built on it, and members are destroyed in
    // reverse order.
    std::unique_ptr<juce::AudioPluginInstance> plugin = host::load();
    HostLog hostLog { *plugin };
    test::Robot robot;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

TEST_F (BuiltWindow, OpensAtItsDesignSizeAndTellsTheHostOfADrag)
{
    EXPECT_EQ (window->getWidth(), layout::designWidth);
    EXPECT_EQ (window->getHeight(), layout::designHeight);

    robot.drag (drive(), drive().movedBy (0, -40));
    juce::String heard;
    ASSERT_TRUE (test::pumpUntil (
        [&]
        {
            // take() empties the log, so the parts are joined until the end of the gesture turns
            // up.
            heard += hostLog.take();
            return heard.contains ("end Drive");
        },
        5000));
    EXPECT_TRUE (heard.startsWith ("begin Drive, set Drive")) << heard;
    EXPECT_EQ (hostLog.openGestures, 0);
    EXPECT_GT (host::parameterNamed (*plugin, "Drive").getValue(),
               host::parameterNamed (*plugin, "Drive").getDefaultValue());
    robot.keepScreenshot (*window, "vst3-910");
}

TEST_F (BuiltWindow, ClosingDuringADragEndsTheGesture)
{
    robot.press (drive());
    robot.glideTo (drive().movedBy (0, -30));
    ASSERT_TRUE (test::pumpUntil ([&] { return hostLog.openGestures == 1; }, 5000));

    // The button is still down here; the release comes after the window has gone.
    window.reset();
    robot.release();
    EXPECT_TRUE (test::pumpUntil ([&] { return hostLog.openGestures == 0; }, 5000));
}
} // namespace
