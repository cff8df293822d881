#pragma once

#include "editor/meters/MovingPicture.h"
#include "editor/meters/ScopeTrace.h"

#include <memory>

/** The scope: the stereo image of the output as dots or as a glowing line, with mid and side bars and a correlation
    meter, or the curve of input against output. Lets the mouse through. Message thread only. */
class Goniometer : public juce::Component
{
public:
    /** Returns what the ring's pairs are, one of scopePoints, and gives the number written since that changed. */
    using ModeGetter = std::function<int (int& count)>;

    /** In design units. */
    struct Geometry
    {
        juce::Point<float> centre;
        float radius;
    };

    /** Without a mode getter every point counts as valid. */
    explicit Goniometer (ScopeAnalysis::SnapshotGetter, ModeGetter = {});

    /** With these frames the scope draws no face, since the window's artwork has one. */
    void setCorrelationFilmstrip (Filmstrip);

    /** Mono and transfer both show input against output, as dots, whatever the mode. */
    void setMono (bool);
    void setTransfer (bool);
    void setMode (bool line);

    /** Once a tick. */
    void analyse();

    const ScopeAnalysis& getAnalysis() const { return analysis; }
    Geometry scopeGeometry() const;
    bool isInsideScope (juce::Point<int>) const;
    juce::String helpAt (juce::Point<int>) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;

private:
    /** What decides the look of the plot, as it was when last repainted. */
    struct Plotted
    {
        int writeIndex = -1, firstValid = 0;
        float peak = 0.0f, gain = 1.0f, midRms = 0.0f, sideRms = 0.0f;
    };

    bool isImageMode() const { return correlationPicture.hasFrames(); }
    bool isXyView() const { return ! mono && ! transfer; }
    float designWidth() const;
    float plotRadius() const;
    bool isOverCorrelation (juce::Point<int>) const;
    int countValidPoints() const;
    void setViewFlag (bool& flag, bool value);
    void viewChanged();
    void showPlot();
    void showCorrelation();
    ScopePlot plotFor (float displayScale) const;
    void renderTrace (const ScopePlot&);
    juce::Rectangle<int> shownInk() const;
    void paintTrace (juce::Graphics&);
    void forgetBeneath();
    void paintBeneath (juce::Graphics&) const;
    void composeTrace();
    void paintComposed (juce::Graphics&);
    void paintDrawnFace (juce::Graphics&) const;
    std::array<juce::Rectangle<float>, 2> midSideBars() const;
    void paintMidSideBars (juce::Graphics&) const;

    ScopeAnalysis::SnapshotGetter snapshotGetter;
    ModeGetter modeGetter;
    ScopeAnalysis analysis;
    bool mono = false, transfer = false, line = false;

    Plotted plotted;
    float drawnCorrelation = 0.0f;
    std::unique_ptr<ScopeTrace> trace;

    /** What the trace's image was rendered for; empty when it is out of date. */
    std::optional<ScopePlot> renderedPlot;

    /** With the artwork the scope is opaque: the window's picture beneath it is copied once for its size and place,
        and each new trace is laid over that copy when it is made, so that a frame paints one picture where it would
        paint the window's, then the trace's. Both are in screen pixels; empty when out of date. */
    juce::Image beneath, composed;

    /** Where `composed` may differ from `beneath`. */
    juce::Rectangle<int> composedInk;

    /** Screen pixels per pixel of the window, as the last paint found it. */
    float displayScale = 1.0f;
    MovingPicture correlationPicture;
};
