#pragma once

#include "editor/common/Artwork.h"
#include "editor/common/Layout.h"
#include "editor/controls/PluginGUI.h"
#include "engine/PluginProcessor.h"
#include "tests/common/HostLog.h"
#include "tests/common/Robot.h"

namespace test
{
/** The real surface with the real artwork in a window of the design size, a host that listens, and a user. */
class Surface : public testing::Test
{
protected:
    Surface()
    {
        window.setSize (layout::designWidth, layout::designHeight);
        rebuild();
        robot.show (window);
    }

    /** A fresh surface in the same window. */
    void rebuild()
    {
        gui = std::make_unique<PluginGUI> (processor.apvts, Artwork::embedded());
        gui->setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*gui);
        robot.settle();
        host.take();
    }

    /** The middle of the knob's picture, which hangs from the top of its box. */
    static Spot knobSpot (const Q394Slider& knob)
    {
        const auto& [box, pictureHeight, dragScale] = placeOf (knob);
        return { knob, { knob.getWidth() / 2, knob.getHeight() * pictureHeight / (2 * box.h) } };
    }

    float plainValue (const char* id) const
    {
        auto* parameter = processor.apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    /** As a host sets it, outside any gesture. */
    void setPlainValue (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        robot.settle();
    }

    /** Hovers the knob until its read-out shows, clicks that and types `text` with Return. */
    void typeIntoLabel (Q394Slider& knob, const juce::String& text)
    {
        robot.moveTo (knobSpot (knob));
        advanceClock (200);
        gui->updateHoverFades();
        robot.click (Spot (knob.getValueLabel()));
        EXPECT_TRUE (knob.getValueLabel().isBeingEdited());
        robot.type (text);
        robot.key (juce::KeyPress::returnKey);
        robot.moveAway();
    }

    PluginProcessor processor;
    HostLog host { processor };
    Robot robot;
    juce::Component window;
    std::unique_ptr<PluginGUI> gui;

private:
    static layout::surface::Knob placeOf (const Q394Slider& knob)
    {
        namespace surface = layout::surface;
        const std::map<juce::String, surface::Knob> places {
            { paramId::depth, surface::depth },
            { paramId::drive, surface::drive },
            { paramId::sag, surface::sag },
            { paramId::mismatch, surface::mismatch },
            { paramId::inputTrim, surface::inputTrim },
            { paramId::bias, surface::bias },
            { paramId::mix, surface::mix },
            { paramId::outputTrim, surface::outputTrim },
        };
        return places.at (knob.getName());
    }
};
} // namespace test
