#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The button with the five-pin connector. A click toggles it; it never takes the keyboard. */
class MidiLearnButton final : public juce::Button
{
public:
    MidiLearnButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
