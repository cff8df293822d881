#pragma once

#include "editor/common/Sprite.h"

#include <memory>
#include <vector>

/** The equal frames of one picture; a still picture is a strip of one frame.

    Copies share the decoded pixels. Each copy also remembers the frames it has drawn, resampled to the screen's own
    pixels, so that painting is a plain blend: paint from a copy that you keep.

    A frame index out of range means the nearest frame. An empty strip draws nothing. Message thread only.
*/
class Filmstrip
{
public:
    Filmstrip() = default;

    /** Cuts `image` from top to bottom. Empty when it is null or its height is no multiple of `frameCount`. */
    Filmstrip (const juce::Image& image, int frameCount);

    bool isEmpty() const { return frames == nullptr; }
    int size() const;

    /** A frame's size in the picture's own pixels, at the origin. */
    juce::Rectangle<int> getFrameBounds() const { return frameBounds; }

    /** The frame that shows `proportion` (0 to 1) of the strip's travel. */
    int frameAt (double proportion) const;

    /** Stretches a frame over `area`. */
    void draw (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity = 1.0f) const;

    /** Centres a frame in `area`, as large as fits with its proportions kept. */
    void drawFitted (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity = 1.0f) const;

    /** The pixels that draw() can touch: all that needs repainting when this frame comes or goes. */
    juce::Rectangle<int> getInkBounds (int index, juce::Rectangle<float> area) const;

private:
    struct ScaledFrame
    {
        int index;
        juce::Rectangle<float> physicalArea;
        Sprite sprite;
    };

    const Sprite& scaledFrame (int index, juce::Rectangle<float> physicalArea) const;
    int clampIndex (int index) const { return juce::jlimit (0, size() - 1, index); }

    std::shared_ptr<const std::vector<Sprite>> frames;
    juce::Rectangle<int> frameBounds;
    mutable std::vector<ScaledFrame> scaledFrames;
};

/** Decodes a PNG into a strip, which is empty when that fails. Safe on any thread. */
Filmstrip loadFilmstrip (const void* data, int size, int frameCount);
