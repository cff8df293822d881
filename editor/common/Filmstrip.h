#pragma once

#include "editor/common/Sprite.h"

#include <memory>
#include <vector>

/** The bytes of a PNG compiled into the plug-in. They stay where they are for the life of the process, so a strip
    made from them decodes them again whenever its pixels were let go. Bytes that lie in no module of the process,
    the heap's or the stack's, which could be gone by then, are refused: they make no bytes at all, and no strip. */
class CompiledPng
{
public:
    CompiledPng (const char* moduleBytes, int size);

    const char* data() const { return bytes; }
    int size() const { return length; }

private:
    const char* bytes = nullptr;
    int length = 0;
};

/** The equal frames of one picture; a still picture is a strip of one frame. A strip is a light handle that names its
    picture: copies share it, and the pixels are held for the whole process, while any window holds them (Hold), not
    by the strip. Only a strip cut from an image keeps frames of its own.

    A frame index out of range means the nearest frame. An empty strip draws nothing. Message thread only.
*/
class Filmstrip
{
public:
    Filmstrip() = default;

    /** Cuts `image` from top to bottom; the strip keeps these frames itself. Empty when the image is null or its
        height is no multiple of `frameCount`. */
    Filmstrip (const juce::Image& image, int frameCount);

    bool isEmpty() const { return picture == nullptr; }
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
    bool sharesPixelsWith (const Filmstrip& other) const;

    /** Decodes those of `strips` whose frames are not held, several at a time on worker threads, and waits for them:
        a window about to open calls this, so that its first paint decodes nothing. */
    static void decodeAhead (const std::vector<const Filmstrip*>& strips);

    /** What each open window holds: while any is held, every picture decoded stays decoded, so that no new size,
        snapshot or second window waits for a decoding. A few seconds after the last is gone, the decoded pictures and
        every size drawn of them are let go. */
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold (const Hold&) = delete;
        Hold& operator= (const Hold&) = delete;
    };

    /** Lets go at once of all that no Hold keeps, as happens by itself a few seconds after the last one went. */
    static void letGoUnheld();

    struct Picture;

private:
    friend std::vector<Filmstrip> loadFilmstrips (const std::vector<std::pair<CompiledPng, int>>&);

    explicit Filmstrip (std::shared_ptr<const Picture> described) : picture (std::move (described)) {}

    int clampIndex (int index) const { return juce::jlimit (0, size() - 1, index); }

    std::shared_ptr<const Picture> picture;
};

/** Decodes PNGs, each with its frame count, into strips, several at a time on worker threads. A strip is empty where
    its PNG does not decode or its height is no multiple of its frame count. */
std::vector<Filmstrip> loadFilmstrips (const std::vector<std::pair<CompiledPng, int>>& pngs);

/** One PNG into a strip, as loadFilmstrips(). */
Filmstrip loadFilmstrip (CompiledPng png, int frameCount);
