#pragma once

#include "editor/common/Sprite.h"

#include <optional>
#include <vector>

/** A vertical strip cut into its equal frames, each cut to its ink. */
struct PngFrames
{
    juce::Rectangle<int> frameBounds;
    std::vector<Sprite> frames;
};

/** Cuts `image` from top to bottom. None when it is null or its height is no multiple of `frameCount`. */
std::optional<PngFrames> cutFrames (const juce::Image& image, int frameCount);

/** Decodes a PNG of 8-bit RGB or RGBA without interlacing from top to bottom, and cuts each frame as soon as its rows
    are in, so that the whole strip is never held at once. The window's memory needs that: with the framework's
    decoder, which holds each whole strip (up to 38 MB) while it is cut, a window 910 wide left the host 137 MB of its
    own memory instead of 51, and 88 MB of it still 15 s after the window closed, in blocks the allocator kept. The
    pixels are those that the framework's own decoder gives. None for any other kind of PNG (every picture of the
    window is of these kinds, as the artwork program writes them), for data that does not decode, and when the height
    is no multiple of `frameCount`. Safe on any thread. */
std::optional<PngFrames> decodePngFrames (const void* data, size_t size, int frameCount);
