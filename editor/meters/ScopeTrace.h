#pragma once

#include "editor/meters/ScopeAnalysis.h"

#include <juce_graphics/juce_graphics.h>

/** Where the scope's points go, in the pixels of the trace's image. */
struct ScopePlot
{
    /** A value of 1 lies `gain` radii from the centre; nothing lies beyond the radius. Here, so that the traces'
        loops over thousands of points can have it inline. */
    juce::Point<float> place (ScopeAnalysis::Pair pair) const
    {
        const auto across = (midSide ? pair.side() : pair.first) * gain;
        const auto up = (midSide ? pair.mid() : pair.second) * gain;
        const auto squaredLength = across * across + up * up;
        const double pixels = squaredLength > 1.0 ? radius / std::sqrt (squaredLength) : radius;
        return centre.translated (static_cast<float> (across * pixels), static_cast<float> (-up * pixels));
    }

    bool operator== (const ScopePlot&) const = default;

    int imageWidth = 0, imageHeight = 0;
    juce::Point<float> centre;
    float radius = 0.0f;
    float gain = 1.0f;
    float pixelsPerDesignUnit = 1.0f;

    /** Mid upward and side across; otherwise the first value across and the second upward. */
    bool midSide = true;
};

/** A way of drawing the scope's points. They go straight into an image at the screen's own resolution: thousands of
    calls to juce::Graphics a frame would cost several times as much. */
class ScopeTrace
{
public:
    virtual ~ScopeTrace() = default;

    /** Replaces the picture. */
    void renderImage (const ScopeAnalysis&, const ScopePlot&);

    /** Pixel for pixel, at the origin of a context that has `pixelsPerUnit` screen pixels to its unit. */
    void draw (juce::Graphics&, float pixelsPerUnit) const;

    /** Within `area` of two RGB images of the picture's size: `target` becomes `beneath` with the picture laid over it,
        blended as a paint would blend it. */
    void drawOver (const juce::Image::BitmapData& beneath, const juce::Image::BitmapData& target,
                   juce::Rectangle<int> area) const;

    /** Where the picture is not clear, in its own pixels: a new picture changes nothing on screen outside its own ink
        and that of the picture before it. */
    juce::Rectangle<int> getInk() const { return ink; }

protected:
    static constexpr juce::uint32 colour = 0xff6fe89a;

    /** The afterglow: 0 for the oldest point, rising to 0.85 for the newest. */
    static float brightnessOf (int order)
    {
        const auto recency = static_cast<float> (order) / ScopeAnalysis::numPoints;
        return 0.85f * recency * recency;
    }

    /** Adds the points' light to `light`, and returns the pixels that it shows in. */
    virtual juce::Rectangle<int> expose (const ScopeAnalysis&, const ScopePlot&) = 0;

    /** Turns `light` into every pixel of `area`. */
    virtual void develop (const juce::Image::BitmapData&, juce::Rectangle<int> area, const ScopePlot&) = 0;

    /** One value for each pixel, row by row; all zero when expose() is called. */
    std::vector<float> light;

private:
    juce::Image image;

    void findInk();

    /** Outside this, the image is never drawn and `light` is zero. */
    juce::Rectangle<int> lit;
    juce::Rectangle<int> ink;
};

/** Each point a small square, the newest with a halo. Quick jumps draw faint. */
std::unique_ptr<ScopeTrace> makeDotTrace();

/** A smooth line through the points, which glows towards white where it is dense. */
std::unique_ptr<ScopeTrace> makeLineTrace();
