#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace q394p
{
/** The look of the mapping panel and of its questions. */
class PanelLAF final : public juce::LookAndFeel_V4
{
public:
    PanelLAF();

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    /** Fills `area` as a rounded plate with the current colour or gradient, and outlines it. */
    static void drawPlate (juce::Graphics&, juce::Rectangle<int> area);
};
} // namespace q394p
