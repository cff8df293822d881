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
