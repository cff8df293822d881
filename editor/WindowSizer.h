#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How large the window may be on a display, and how large it opens. The window keeps the design's proportions; its
    width says it all. Message thread only. */
namespace windowSize
{
/** Rounded half to even, as every host sees it. */
int heightFor (int width);

/** 90 % of the user area, and at most 2275 pixels. */
int maxWidth (juce::Rectangle<int> userArea);

/** The width the window opens at: the state's width, else the Default preset's, else the design width; each below 1
    means there is none. The result lies between min (design width, maxW) and maxW. */
int initialWidth (int savedWidth, int defaultPresetWidth, int maxW);

/** The display that holds the window, else the one under the mouse, else the main one; null when there is none. */
const juce::Displays::Display* findEditorDisplay (const juce::Component& editor);

/** The display's user area rounded to whole pixels; without a display, that of all displays together. */
juce::Rectangle<int> userAreaOf (const juce::Displays::Display*);
} // namespace windowSize
