#pragma once

#include "editor/common/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** One moving part of a meter: a filmstrip, the place where it is drawn, and the frame that is showing. A change of
    frame repaints only the ink of the old and the new frame, which for a needle is a small part of its dial. */
class MovingPicture
{
public:
    /** `area` is in the design units of `owner`. No frame shows at first. */
    MovingPicture (juce::Component& owner, float designWidth, juce::Rectangle<float> area, Filmstrip = {});

    /** Neither of these repaints. */
    void setFrames (Filmstrip newFrames) { frames = std::move (newFrames); }
    void setArea (juce::Rectangle<float> newArea) { area = newArea; }

    bool hasFrames() const { return ! frames.isEmpty(); }

    /** An index beyond the filmstrip means the nearest frame; std::nullopt shows nothing. */
    void show (std::optional<int> index);

    /** 0 is the first frame and 1 the last. */
    void showProportion (float proportion) { show (frames.frameAt (proportion)); }

    void paint (juce::Graphics&) const;

private:
    juce::Rectangle<int> shownInk() const;

    juce::Component& owner;
    float designWidth;
    juce::Rectangle<float> area;
    Filmstrip frames;
    std::optional<int> shown;
};
