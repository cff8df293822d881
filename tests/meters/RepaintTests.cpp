#include "editor/common/Artwork.h"
#include "editor/common/Geometry.h"
#include "editor/meters/Goniometer.h"
#include "editor/meters/LimitLamps.h"
#include "editor/meters/ModulationMeter.h"
#include "editor/meters/SagMeter.h"
#include "editor/meters/VuBridge.h"
#include "tests/common/Robot.h"
#include "tests/meters/PlainScope.h"

namespace
{
/** What the window shows behind the meters. */
struct Backdrop final : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff30383a)); }
};

/** Counts the pixels in which two pictures of the same place differ. */
int differingPixels (const juce::Image& screen, const juce::Image& painted)
{
    auto count = 0;

    for (int y = 0; y < screen.getHeight(); ++y)
        for (int x = 0; x < screen.getWidth(); ++x)
            if ((screen.getPixelAt (x, y).getARGB() & 0xffffff) != (painted.getPixelAt (x, y).getARGB() & 0xffffff))
                ++count;

    return count;
}
} // namespace

// The meters repaint only what moved, and the scope only where its picture has ink now or had it a frame ago.
// Whatever they leave out must be what a whole repaint would draw there, in each of the scope's views, with music.
TEST (MeterRepaints, LeaveNoStalePixelsBehind)
{
    const auto& art = Artwork::embedded();
    ASSERT_FALSE (art.isEmpty());

    for (const auto view : { "dots", "line", "transfer" })
    {
        auto level = 0.0f, modulation = 0.0f, sag = 0.0f;
        std::int64_t musicAt = 0;
        auto lampFlag = false;

        VuBridge bridge ({ .inputLevel = [&] { return level; },
                           .outputLevel = [&] { return 0.7f * level; },
                           .getCalibration = [] { return -18.0f; },
                           .setCalibration = {},
                           .inputPeak = [&] { return 1.5f * level; },
                           .outputPeak = [&] { return level; },
                           .rail = [] { return -6.0f; } });
        ModulationMeter modulationMeter ([&] { return modulation; });
        SagMeter sagMeter ([&] { return sag; });
        LimitLamps lamps ({ .lamps = { [&] { return lampFlag; }, {}, [&] { return ! lampFlag; }, {} },
                            .getThreshold = {},
                            .setThreshold = {} });
        // The music swings from side to side, so the trace leaves places that it lit a frame ago.
        const auto swingingMusic = [&] (float* values)
        {
            const auto oldest = plainScope::music (musicAt) (values);
            const auto pan = 0.9f * std::sin (0.002f * static_cast<float> (musicAt));

            for (int i = 0; i < ScopeAnalysis::numPoints; ++i)
            {
                values[2 * i] *= 1.0f + pan;
                values[2 * i + 1] *= 1.0f - pan;
            }

            return oldest;
        };
        Goniometer scope (swingingMusic);

        bridge.loadImages (art);
        modulationMeter.setFilmstrip (art.squareNeedle2, layout::dial::modulationPercent);
        sagMeter.setFilmstrip (art.squareNeedle1, layout::dial::plateKilovolts);
        lamps.setFilmstrips (art.redLamp, art.thresholdWheel);
        scope.setCorrelationFilmstrip (art.correlationMeter);
        scope.setMode (std::string (view) == "line");
        scope.setTransfer (std::string (view) == "transfer");

        Backdrop window;
        window.setSize (layout::designWidth, layout::designHeight);
        const auto place = [&] (juce::Component& meter, layout::Box box)
        {
            window.addAndMakeVisible (meter);
            meter.setBounds (scaledBounds (box, window.getLocalBounds()));
        };

        place (bridge, layout::window.vuMeter);
        place (modulationMeter, layout::window.modulationDial);
        place (sagMeter, layout::window.sagGauge);
        place (lamps, layout::window.limitLamps);
        place (scope, layout::window.goniometer);

        test::Robot robot;
        robot.show (window);
        robot.look (window); // the first whole paint

        for (int tick = 0; tick < 45; ++tick)
        {
            const auto swing = std::sin (0.4f * static_cast<float> (tick));
            level = 0.25f * (1.0f + swing);
            modulation = 0.6f + 0.5f * swing;
            sag = 0.03f * (1.0f - swing);
            musicAt += 200; // a tick's worth of points
            lampFlag = tick % 4 == 0;

            bridge.tick();
            modulationMeter.update();
            sagMeter.update();
            lamps.update();
            scope.analyse();
            test::advanceClock (33);

            robot.look (window); // which paints what was asked for, and only that
        }

        const auto onScreen = robot.look (window);
        const auto repainted = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (differingPixels (onScreen, repainted), 0) << view;
    }
}
