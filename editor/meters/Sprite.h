#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

/** One moving picture of a meter: a filmstrip, the place where it is drawn, and the frame that is showing. A change
    of frame repaints only the ink of the old and the new frame, which for a needle is a small part of its dial. */
class Sprite
{
public:
    /** `area` is in the design units of `owner`. */
    Sprite (juce::Component& owner, float designWidth, juce::Rectangle<float> area);

    /** Neither of these repaints. */
    void setFrames (juce::Array<juce::Image>);
    void setArea (juce::Rectangle<float> newArea) { area = newArea; }

    bool hasFrames() const { return ! frames.isEmpty(); }

    /** `index` is clamped to the filmstrip. */
    void show (int index);

    /** 0 is the first frame and 1 the last. */
    void showProportion (float proportion);

    void hide();
    void paint (juce::Graphics&) const;

private:
    void change (std::optional<int> index);
    void repaintShownFrame();

    juce::Component& owner;
    float designWidth;
    juce::Rectangle<float> area;
    juce::Array<juce::Image> frames;
    std::optional<int> shown;

    /** Of each frame that has been shown, the bounds of its visible pixels. */
    std::vector<std::optional<juce::Rectangle<int>>> ink;
};
