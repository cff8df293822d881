#pragma once

#include "editor/common/Layout.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** To the nearest integer, halves to the even one, as every size and frame number in the window is rounded. */
inline int roundHalfEven (double value)
{
    return static_cast<int> (std::lrint (value));
}

inline juce::Rectangle<float> toRectangle (layout::Box box)
{
    return juce::Rectangle<int> (box.x, box.y, box.w, box.h).toFloat();
}

/** Where a box of the artwork lies when the artwork is stretched over `window`. */
inline juce::Rectangle<float> scaledArea (layout::Box box, const juce::Rectangle<int>& window)
{
    const auto across = [&] (int x) { return static_cast<float> (x * window.getWidth()) / layout::artWidth; };
    const auto down = [&] (int y) { return static_cast<float> (y * window.getHeight()) / layout::artHeight; };
    return { across (box.x), down (box.y), across (box.w), down (box.h) };
}

/** scaledArea with position and size each truncated to whole pixels: the bounds of a component. */
inline juce::Rectangle<int> scaledBounds (layout::Box box, const juce::Rectangle<int>& window)
{
    const auto area = scaledArea (box, window);
    return { static_cast<int> (area.getX()), static_cast<int> (area.getY()), static_cast<int> (area.getWidth()),
             static_cast<int> (area.getHeight()) };
}
