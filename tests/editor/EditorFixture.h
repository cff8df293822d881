#pragma once

#include "editor/PluginEditor.h"
#include "editor/common/Geometry.h"
#include "engine/PluginProcessor.h"
#include "support/Clock.h"
#include "support/GlobalSettings.h"
#include "tests/common/HostLog.h"
#include "tests/common/Robot.h"

#include <memory>

namespace test
{
/** A processor playing at 48 kHz, its window on the private display, and what the host hears of it. */
class EditorFixture : public testing::Test
{
protected:
    static constexpr int blockSize = 512;

    explicit EditorFixture (const Artwork& artwork = Artwork::embedded(), int channels = 2)
    {
        processor.setPlayConfigDetails (channels, channels, 48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
        editor = std::make_unique<PluginEditor> (processor, artwork);
        robot.show (*editor);
        hostLog.take();
    }

    ~EditorFixture() override { editor.reset(); }

    /** Lets `count` ticks of the window pass, on the window's clock. */
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            advanceClock (33);
            editor->uiTick();
        }

        robot.settle();
    }

    /** Plays `blocks` blocks of a sine at `amplitude` through the processor. */
    void play (int blocks, float amplitude = 0.25f)
    {
        juce::AudioBuffer<double> audio (processor.getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < audio.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    audio.setSample (c, i,
                                     amplitude
                                         * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0
                                                     * (double) (phase + i) / 48000.0));

            phase += blockSize;
            processor.processBlock (audio, midi);
        }
    }

    float value (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    void setValue (const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
        robot.settle();
        hostLog.take();
    }

    /** The middle of a knob's picture, where it takes the mouse. */
    static Spot knobCentre (const Q394Slider& knob, const layout::surface::Knob& place)
    {
        const auto centreY = 0.5f * (float) place.pictureHeight / (float) place.box.h;
        return Spot (knob, { knob.getWidth() / 2, juce::roundToInt (centreY * (float) knob.getHeight()) });
    }

    PluginGUI& surface() { return editor->getSurface(); }

    juce::String strip() { return editor->getHelpStrip().getText(); }

    /** Help texts are on or off for the whole process. */
    static void setHelp (bool on)
    {
        if ((tooltipsEnabled.load() != 0) != on)
            toggleGlobalTooltips();
    }

    PluginProcessor processor;
    HostLog hostLog { processor };
    Robot robot;
    std::unique_ptr<PluginEditor> editor;
    juce::int64 phase = 0;
};
} // namespace test
