#include "editor/meters/Goniometer.h"

#include "editor/common/Geometry.h"
#include "editor/common/Sprite.h"
#include "editor/meters/DrawnScope.h"
#include "editor/meters/MeterDrawing.h"
#include "engine/dsp/Readouts.h"
#include "support/JuceCompat.h"

namespace
{
constexpr float imageDesignWidth = layout::window.goniometer.w;

/** How far a dot's halo or the line's glow reaches beyond the plot, in design units. */
constexpr float glowMargin = 8.0f;

/** A move of less than this many plot radii cannot be seen. The gain creeps towards its target for many seconds
    after the transport has stopped, and a silent track still writes points. */
constexpr float invisibleMove = 0.002f;

/** The first half of the frames grows from 0 to +1, the second from 0 to -1. */
int correlationFrame (float correlation)
{
    constexpr int framesPerSign = layout::frames::correlation / 2;
    const auto length = std::min (framesPerSign - 1, roundHalfEven (std::abs (correlation) * (framesPerSign - 1)));
    return correlation < 0.0f ? framesPerSign + length : length;
}
} // namespace

Goniometer::Goniometer (ScopeAnalysis::SnapshotGetter getSnapshot, ModeGetter getMode)
    : snapshotGetter (std::move (getSnapshot)),
      modeGetter (std::move (getMode)),
      trace (makeDotTrace()),
      correlationPicture (*this, imageDesignWidth, toRectangle (layout::scope::correlation))
{
    setInterceptsMouseClicks (false, false);
}

void Goniometer::setCorrelationFilmstrip (Filmstrip frames)
{
    correlationPicture.setFrames (std::move (frames));
    setOpaque (isImageMode());
    viewChanged();
}

void Goniometer::setMono (bool isMono)
{
    setViewFlag (mono, isMono);
}

void Goniometer::setTransfer (bool isTransfer)
{
    setViewFlag (transfer, isTransfer);
}

void Goniometer::setMode (bool isLine)
{
    setViewFlag (line, isLine);
}

void Goniometer::setViewFlag (bool& flag, bool value)
{
    if (std::exchange (flag, value) != value)
        viewChanged();
}

void Goniometer::viewChanged()
{
    trace = line && isXyView() ? makeLineTrace() : makeDotTrace();
    renderedPlot.reset();
    forgetBeneath();
    showCorrelation();
    repaint();
}

void Goniometer::analyse()
{
    if (! snapshotGetter)
        return;

    analysis.update (snapshotGetter, countValidPoints());
    showPlot();
    showCorrelation();
}

int Goniometer::countValidPoints() const
{
    if (! modeGetter)
        return ScopeAnalysis::numPoints;

    const auto stereoPairs = transfer ? scopePoints::midTransfer : scopePoints::leftRight;
    auto count = 0;
    return modeGetter (count) == (mono ? scopePoints::monoTransfer : stereoPairs) ? count : 0;
}

void Goniometer::showPlot()
{
    const Plotted now { analysis.getWriteIndex(), analysis.firstValid(), analysis.getPeak(),
                        analysis.getGain(),       analysis.getMidRms(),  analysis.getSideRms() };

    const auto staysSilent = std::max (now.peak, plotted.peak) * now.gain < invisibleMove;
    const auto samePoints =
        now.writeIndex == plotted.writeIndex && now.midRms == plotted.midRms && now.sideRms == plotted.sideRms;

    if (now.firstValid == plotted.firstValid && (samePoints || staysSilent)
        && std::abs (now.gain / plotted.gain - 1.0f) < invisibleMove)
        return;

    // Not on screen, or with nothing drawn yet, the next paint makes the picture.
    if (getPeer() == nullptr || ! isVisible() || ! renderedPlot)
    {
        plotted = now;
        renderedPlot.reset();
        const auto size = 2.0f * (plotRadius() + glowMargin);
        repaintDesignArea (*this, designWidth(),
                           juce::Rectangle<float> (size, size).withCentre (scopeGeometry().centre));
        return;
    }

    // The new picture is made now, so that only what it or the one before it covers is painted again: where the
    // trace has no ink, nothing changes. One rectangle, since every one costs the painting a clip and the window
    // system a copy.
    auto changed = shownInk();
    plotted = now;
    renderedPlot.reset();
    renderTrace (plotFor (displayScale));
    changed = changed.getUnion (shownInk());

    if (! changed.isEmpty())
        repaint (changed);
}

juce::Rectangle<int> Goniometer::shownInk() const
{
    auto ink = trace->getInk().isEmpty()
                   ? juce::Rectangle<int>()
                   : (trace->getInk().toFloat() / displayScale).getSmallestIntegerContainer().expanded (1);

    if (isXyView())
        for (const auto& bar : midSideBars())
            ink = ink.getUnion (bar.getSmallestIntegerContainer().expanded (1));

    return ink.getIntersection (getLocalBounds());
}

void Goniometer::showCorrelation()
{
    const auto correlation = analysis.getCorrelation();

    if (isImageMode())
    {
        correlationPicture.show (isXyView() ? std::optional (correlationFrame (correlation)) : std::nullopt);
    }
    else if (std::abs (correlation - drawnCorrelation) > smallestShownChange)
    {
        drawnCorrelation = correlation;
        repaintDesignArea (*this, designWidth(), drawnScope::correlationTrack());
    }
}

float Goniometer::designWidth() const
{
    return isImageMode() ? imageDesignWidth : drawnScope::designWidth;
}

Goniometer::Geometry Goniometer::scopeGeometry() const
{
    if (isImageMode())
        return { { layout::scope::centreX, layout::scope::centreY }, layout::scope::radius };

    // The drawn disc makes room for the correlation meter below it.
    return isXyView() ? Geometry { { 100.0f, 90.0f }, 78.0f } : Geometry { { 100.0f, 100.0f }, 88.0f };
}

float Goniometer::plotRadius() const
{
    return 0.94f * scopeGeometry().radius;
}

bool Goniometer::isInsideScope (juce::Point<int> position) const
{
    const auto [centre, radius] = scopeGeometry();
    return centre.getDistanceFrom (position.toFloat() / designScale (*this, designWidth())) <= radius;
}

bool Goniometer::isOverCorrelation (juce::Point<int> position) const
{
    const auto point = position.toFloat() / designScale (*this, designWidth());
    return isImageMode() ? toRectangle (layout::scope::correlation).expanded (4.0f).contains (point) : point.y > 180.0f;
}

juce::String Goniometer::helpAt (juce::Point<int> position) const
{
    if (! isXyView())
        return juce::String (
                   "TRANSFER: how much the station is coloring your sound; the more the line bends, the more color.")
               + (mono ? "" : " Click: X-Y DOTS.");

    if (isOverCorrelation (position))
        return "Mono compatibility of the output. +1 is mono-safe, around 0 is wide, below 0 cancels in mono.";

    if (line)
        return "X-Y LINE, analog look: how solid the mid is (a tall line) and how spread the side is (a wide cloud). "
               "Click: TRANSFER.";

    return "X-Y DOTS, precise: how solid the mid is (a tall line) and how spread the side is (a wide cloud). Click: "
           "X-Y LINE.";
}

void Goniometer::paint (juce::Graphics& g)
{
    if (getLocalBounds().isEmpty() || ! snapshotGetter)
    {
        if (isOpaque())
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (-getPosition());
            paintBeneath (g);
        }

        return;
    }

    if (isOpaque())
    {
        paintComposed (g);
    }
    else
    {
        paintDrawnFace (g);
        paintTrace (g);
    }

    if (isXyView())
        paintMidSideBars (g);

    correlationPicture.paint (g);
}

void Goniometer::paintDrawnFace (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (designScale (*this, designWidth())));
    drawnScope::drawFace (g, scopeGeometry().centre, scopeGeometry().radius, plotRadius());

    if (isXyView())
        drawnScope::drawCorrelation (g, drawnCorrelation);
}

ScopePlot Goniometer::plotFor (float pixelsPerPoint) const
{
    constexpr int smallestImage = 4;
    const auto inPixels = [&] (int length)
    { return std::max (smallestImage, roundHalfEven (static_cast<float> (length) * pixelsPerPoint)); };
    const auto pixelsPerDesignUnit = pixelsPerPoint * designScale (*this, designWidth());

    return { .imageWidth = inPixels (getWidth()),
             .imageHeight = inPixels (getHeight()),
             .centre = scopeGeometry().centre * pixelsPerDesignUnit,
             .radius = plotRadius() * pixelsPerDesignUnit,
             .gain = plotted.gain,
             .pixelsPerDesignUnit = pixelsPerDesignUnit,
             .midSide = isXyView() };
}

void Goniometer::renderTrace (const ScopePlot& plot)
{
    if (std::exchange (renderedPlot, plot) == plot)
        return;

    trace->renderImage (analysis, plot);

    if (composed.isValid())
        composeTrace();
}

void Goniometer::resized()
{
    forgetBeneath();
}

void Goniometer::moved()
{
    forgetBeneath();
}

void Goniometer::parentSizeChanged()
{
    // The window's picture is drawn to the window's size; a new size can leave the scope where it was.
    forgetBeneath();
}

void Goniometer::parentHierarchyChanged()
{
    forgetBeneath();
}

void Goniometer::visibilityChanged()
{
    forgetBeneath();
}

void Goniometer::forgetBeneath()
{
    beneath = {};
    composed = {};
    composedInk = {};
}

void Goniometer::paintBeneath (juce::Graphics& g) const
{
    // What the window would paint here if the scope were not opaque, in the window's own coordinates: its own picture,
    // then every sibling below the scope that reaches into it.
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    parent->paint (g);

    for (auto* sibling : parent->getChildren())
    {
        if (sibling == this)
            break;

        if (! sibling->isVisible() || ! sibling->getBounds().intersects (getBounds()))
            continue;

        const juce::Graphics::ScopedSaveState savedForSibling (g);
        g.reduceClipRegion (sibling->getBounds());
        g.setOrigin (sibling->getPosition());
        sibling->paintEntireComponent (g, false);
    }
}

void Goniometer::composeTrace()
{
    // Only where the old or the new trace has ink can the picture change: there the copy of what lies beneath comes
    // back, and the new trace goes over it, blended as a paint would blend it.
    const auto ink = trace->getInk();
    const auto area = composedInk.getUnion (ink);
    composedInk = ink;

    if (area.isEmpty())
        return;

    trace->drawOver (juce::Image::BitmapData (beneath, juce::Image::BitmapData::readOnly),
                     juce::Image::BitmapData (composed, juce::Image::BitmapData::readWrite),
                     area.getIntersection (composed.getBounds()));
}

void Goniometer::paintComposed (juce::Graphics& g)
{
    displayScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto plot = plotFor (displayScale);

    if (beneath.getWidth() != plot.imageWidth || beneath.getHeight() != plot.imageHeight)
    {
        beneath = compat::softwareImage (juce::Image::RGB, plot.imageWidth, plot.imageHeight);

        {
            // The window's picture lands on whole screen pixels, and so does the scope's, where a paint rounds the
            // scope's place on the screen as below; the copy is cut at that same pixel.
            const auto onScreen = [this] (int position)
            { return ((static_cast<int> (static_cast<float> (position) * displayScale * 256.0f)) + 128) >> 8; };
            juce::Graphics picture (beneath);
            picture.addTransform (
                juce::AffineTransform::scale (displayScale)
                    .translated (static_cast<float> (-onScreen (getX())), static_cast<float> (-onScreen (getY()))));
            paintBeneath (picture);
        }

        composed = beneath.createCopy();
        composedInk = {};

        // A trace made for this plot goes over the new copy now; one made for another is made again below.
        if (renderedPlot == plot)
            composeTrace();
    }

    renderTrace (plot);

    const juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    drawPixelForPixel (g, composed, {}, displayScale);
}

void Goniometer::paintTrace (juce::Graphics& g)
{
    displayScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    renderTrace (plotFor (displayScale));
    trace->draw (g, displayScale);
}

std::array<juce::Rectangle<float>, 2> Goniometer::midSideBars() const
{
    constexpr float thickness = 2.2f, lengthPerRms = 1.6f;
    const auto scale = designScale (*this, designWidth());
    const auto length = [this] (float rms)
    { return 2.0f * plotRadius() * std::min (rms * plotted.gain * lengthPerRms, 1.0f); };

    return { juce::Rectangle (thickness, length (plotted.midRms)).withCentre (scopeGeometry().centre) * scale,
             juce::Rectangle (length (plotted.sideRms), thickness).withCentre (scopeGeometry().centre) * scale };
}

void Goniometer::paintMidSideBars (juce::Graphics& g) const
{
    g.setColour (juce::Colour (0x59b9f7cf));

    for (const auto& bar : midSideBars())
        g.fillRect (bar);
}
