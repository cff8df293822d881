#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two faces compiled into the plug-in, shared until the framework shuts down. Message thread only. */
juce::Typeface::Ptr regularTypeface();
juce::Typeface::Ptr mediumTypeface();
