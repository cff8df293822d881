#pragma once

#include <juce_graphics/juce_graphics.h>

/** The part of a picture that is not transparent, and where it lies. A needle is mostly margin, which this way takes
    neither memory nor time. */
struct Sprite
{
    juce::Image pixels;
    juce::Point<int> position;

    /** A copy of what is visible in `region` of `image`, placed relative to that region. */
    static Sprite cutFrom (const juce::Image& image, juce::Rectangle<int> region);

    juce::Rectangle<int> getBounds() const { return pixels.getBounds() + position; }

    /** This sprite after `scaling`, which may stretch and move but not turn. Unlike the framework's bilinear drawing
        the filter is a cubic one that widens as the picture shrinks, so lettering stays sharp and grain does not
        alias. */
    Sprite resampled (const juce::AffineTransform& scaling) const;
};

/** Draws `pixels` pixel for pixel, their top left at `position` in the physical pixels of `g`, of which there are
    `pixelsPerUnit` to its unit. The picture is handed to the framework only as far right and as far down as the clip
    reaches, since for every paint the framework builds and clips an edge table the size of what it is handed,
    however little of it shows. */
void drawPixelForPixel (juce::Graphics& g, const juce::Image& pixels, juce::Point<int> position, float pixelsPerUnit);

/** A cleared image whose pixels have pages of their own, so that they go back to the system as soon as the image goes.
    From the heap, the thousands of frames of a few kilobytes that the window draws would leave it in pieces that the
    allocator keeps long after the window closed. Throws std::bad_alloc when the system gives no memory. */
juce::Image pagedImage (juce::Image::PixelFormat, int width, int height);
