#pragma once

#include "editor/common/Sprite.h"

#include <memory>
#include <vector>

struct Artwork;

/** The bytes of a PNG compiled into the plug-in. Only the artwork's own table makes them, so they stay where they are
    for the life of the process, and a strip made from them can decode them again whenever its pixels were let go. */
class CompiledPng
{
public:
    const char* data() const { return bytes; }
    int size() const { return length; }

private:
    friend struct Artwork;

    CompiledPng (const char* moduleBytes, int size) : bytes (moduleBytes), length (size) {}

    const char* bytes;
    int length;
};

/** The equal frames of one picture; a still picture is a strip of one frame. A strip is a light handle that names its
    picture: copies share it. Its decoded pixels are held for the whole process while any window holds them (Hold),
    not by the strip; only a strip cut from an image keeps frames of its own.

    A window draws each frame at its own size and display scale once, and keeps it: every strip it draws is bound to its
    Hold. A strip bound to no window makes the frame again at every draw.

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

    struct Picture;
    struct Sizes;

    /** What one open window holds of its pictures.

        While any Hold is held, every picture decoded stays decoded, shared by all windows, so that no new size,
        snapshot or second window waits for a decoding. A few seconds after the last Hold is gone, they are let go.

        A Hold also owns the frames its window draws at the window's size and display scale, each made once from the
        decoded frames: the window draws through strips bound to it (bind()). They go when the window tells its Hold
        of another size, when they are drawn at another display scale, and with the Hold. No other window's drawing
        touches them. */
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold (const Hold&) = delete;
        Hold& operator= (const Hold&) = delete;

        /** `strip`, bound to draw at this window's sizes. */
        Filmstrip bind (const Filmstrip& strip) const;

        /** The window is now `width` by `height` units: what it drew at any other size goes. */
        void windowResized (int width, int height);

    private:
        std::shared_ptr<Sizes> sizes;
    };

    /** Lets go at once of all decoded pictures that no Hold keeps, as happens by itself a few seconds after the last
        Hold went. */
    static void letGoUnheld();

private:
    friend std::vector<Filmstrip> loadFilmstrips (const std::vector<std::pair<CompiledPng, int>>&);

    explicit Filmstrip (std::shared_ptr<const Picture> described) : picture (std::move (described)) {}

    int clampIndex (int index) const { return juce::jlimit (0, size() - 1, index); }

    /** A frame stretched over `area`, in the screen's pixels from the corner of the pixel where it starts. */
    Sprite frameOver (size_t index, juce::Rectangle<float> area, float pixelsPerUnit) const;

    std::shared_ptr<const Picture> picture;

    /** The frames of the window that draws this strip; none outside a window. */
    std::shared_ptr<Sizes> sizes;
};

/** Decodes PNGs, each with its frame count, into strips, several at a time on worker threads. A strip is empty where
    its PNG does not decode or its height is no multiple of its frame count. */
std::vector<Filmstrip> loadFilmstrips (const std::vector<std::pair<CompiledPng, int>>& pngs);

/** One PNG into a strip, as loadFilmstrips(). */
Filmstrip loadFilmstrip (CompiledPng png, int frameCount);
