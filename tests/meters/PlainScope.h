#pragma once

#include "editor/meters/ScopeAnalysis.h"
#include "editor/meters/ScopeTrace.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** The scope's X-Y line and dots written out step by step as its description gives it, with nothing kept between frames
   and nothing made faster: the yardstick for the trace that the window draws. */
namespace plainScope
{
/** Where the line goes, in the pixels of its picture. */
struct Placement
{
    int width = 0, height = 0;
    float centreX = 0.0f, centreY = 0.0f;

    /** The plot radius in pixels; a value of 1 lies `gain` radii from the centre. */
    float radius = 0.0f;
    float gain = 1.0f;

    /** Pixels per design unit, in which the dots' squares are sized. */
    float pixelsPerDesignUnit = 1.0f;
};

/** The trace's picture, premultiplied ARGB, for the valid points of `analysis`, in colour 0xff6fe89a. */
juce::Image lineImage (const ScopeAnalysis&, const Placement&);

/** The dots for the valid points of `analysis`, premultiplied ARGB: each point a small square, the newest with a
    faint larger one about it, quick jumps faint, in the same colour. */
juce::Image dotImage (const ScopeAnalysis&, const Placement&);

/** Music as a mix bus carries it, as the scope's ring holds it (6 kHz points): a bass line under both channels, a
    different tone on each side and noise that the two do not share, under a slow swell. `start` is in points. */
ScopeAnalysis::SnapshotGetter music (std::int64_t start);
/** The scope of the artwork in a window `windowWidth` wide, at one screen pixel to a window pixel. */
ScopePlot plotAt (int windowWidth, float gain);
} // namespace plainScope
