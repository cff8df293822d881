#pragma once

#include "editor/common/Sprite.h"

#include <memory>
#include <vector>

/** The equal frames of one picture; a still picture is a strip of one frame.

    The pixels are kept at the size that the window draws them, cut to their ink, and only while something uses
    them: each size of a strip is one set of frames in the framework's image cache, shared by every copy and every
    window that draws the strip at that size, and let go a few seconds after the last of them. A strip from a PNG
    decodes its pixels again when they are needed after that; one cut from an image keeps its own.

    A frame index out of range means the nearest frame. An empty strip draws nothing. Message thread only.
*/
class Filmstrip
{
public:
    Filmstrip() = default;

    /** Cuts `image` from top to bottom. Empty when it is null or its height is no multiple of `frameCount`. */
    Filmstrip (const juce::Image& image, int frameCount);

    bool isEmpty() const { return strip == nullptr; }
    int size() const;

    /** A frame's size in the picture's own pixels, at the origin. */
    juce::Rectangle<int> getFrameBounds() const;

    /** The frame that shows `proportion` (0 to 1) of the strip's travel. */
    int frameAt (double proportion) const;

    /** Stretches a frame over `area`. */
    void draw (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity = 1.0f) const;

    /** Centres a frame in `area`, as large as fits with its proportions kept. */
    void drawFitted (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity = 1.0f) const;

    /** The pixels that draw() can touch: all that needs repainting when this frame comes or goes. */
    juce::Rectangle<int> getInkBounds (int index, juce::Rectangle<float> area) const;

    /** True when both draw the same pixels, as the strips of two identical PNGs do. */
    bool sharesPixelsWith (const Filmstrip& other) const { return strip != nullptr && strip == other.strip; }

    /** What the strips of the process hold, for tests and benchmarks. */
    struct Held
    {
        int decodings = 0, frameSets = 0;
        juce::int64 pixelBytes = 0;
    };

    static Held held();

    /** Makes now the frames not drawn yet of every size that a window draws, which it otherwise makes a little at a
        time once it has been quiet for a moment; the frames as decoded are then the cache's to let go. */
    static void finishDrawnSets();

    /** Decodes, several at a time, those strips of PNGs whose pixels are held at no size, so that a window about to
        open draws its first frame without decoding. */
    static void decodeAhead (const std::vector<const Filmstrip*>&);

    struct Strip;

private:
    friend Filmstrip loadFilmstrip (const void* data, int size, int frameCount, bool isCompiledIn);

    explicit Filmstrip (std::shared_ptr<const Strip> described) : strip (std::move (described)) {}

    const Sprite& scaledFrame (int index, juce::Rectangle<float> physicalArea) const;
    int clampIndex (int index) const { return juce::jlimit (0, size() - 1, index); }

    std::shared_ptr<const Strip> strip;

    /** The sets of frames at the sizes this copy has drawn lately, newest last. */
    mutable std::vector<juce::Image> drawnSets;
};

/** Decodes a PNG into a strip, which is empty when that fails. Two strips of the same data share their pixels.
    `isCompiledIn` says that the data are bytes compiled into the plug-in, whose pages the system may then drop
    after each decoding; never for data of the heap, which that would clear. Safe on several threads at once while
    the message thread waits for them, as the window's decoding does: the framework's image cache starts and stops
    its timer without a lock. */
Filmstrip loadFilmstrip (const void* data, int size, int frameCount, bool isCompiledIn = false);
