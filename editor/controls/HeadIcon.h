#pragma once

#include "editor/common/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A clickable icon in the row along the window's top edge. Its owner repaints it when the state it shows changes. */
class HeadIcon final : public juce::Component
{
public:
    explicit HeadIcon (Filmstrip iconFrames);

    /** The frame to show, which is clamped to the strip. Without it: 1 while hovered, else 0. */
    std::function<int (bool hovered)> frameFor;

    /** Called for a release inside the icon. */
    std::function<void (const juce::MouseEvent&)> onClick;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    Filmstrip frames;
};
