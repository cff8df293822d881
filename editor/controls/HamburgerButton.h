#pragma once

#include "editor/common/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The main menu's button: its icon, or three drawn bars when that has no frames. It never takes the keyboard. */
class HamburgerButton final : public juce::Button
{
public:
    explicit HamburgerButton (Filmstrip frames);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    Filmstrip iconFrames;
};
