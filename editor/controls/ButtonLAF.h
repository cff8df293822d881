#pragma once

#include "editor/common/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
/** Draws one switch from its two frames or, when there are none, from shapes. */
class ButtonLAF final : public juce::LookAndFeel_V4
{
public:
    enum class Style
    {
        plain,

        /** Its parameter is Bypass, so the lamp is lit while the switch is off. */
        power,
        rotator
    };

    ButtonLAF (Style switchStyle, Filmstrip switchFrames);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

private:
    Style style;
    Filmstrip frames;
};
} // namespace LAFs
