#pragma once

#include "editor/meters/LimitLamp.h"
#include "editor/meters/NeedleDial.h"

#include <array>
#include <cstdint>

/** The peak modulation, in percent. Its drawn look also names the limit lamps that lit lately. */
class ModulationMeter : public NeedleDial
{
public:
    /** The getter gives 1 for 100 %. */
    explicit ModulationMeter (std::function<float()> modulationGetter);

    /** Each once a tick. */
    void update();
    void updateLamps();

    /** Shows a lamp's name for a second, after which it fades. Anything but a limitLamp index is ignored. */
    void lampLit (int lamp);

    juce::String helpAt (juce::Point<int>) const;

    void paint (juce::Graphics&) override;

private:
    struct LampName
    {
        std::optional<std::uint32_t> fadeStart;
        float strength = 0.0f;
    };

    juce::Colour needleColourAt (float percent) const override;
    void showLampName (int lamp, float strength);
    std::optional<float> percentOnPrintedScale (juce::Point<float>) const;
    std::optional<float> percentOnDrawnScale (juce::Point<float>) const;

    std::function<float()> modulationGetter;
    std::array<LampName, limitLamp::count> lampNames;
};
