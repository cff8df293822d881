#include "editor/Overlays.h"

#include <algorithm>

namespace
{
constexpr int blurKernelSize = 7;
constexpr float blurRadius = 3.0f;
constexpr juce::uint8 dimmingAlpha = 0x33;
} // namespace

Overlays::Overlays (juce::Component& parentWindow, std::function<void()> beforeHidingOthers)
    : window (parentWindow),
      beforeHiding (std::move (beforeHidingOthers))
{
}

bool Overlays::isShown (const juce::Component& overlay) const
{
    return std::ranges::find (shown, &overlay) != shown.end();
}

void Overlays::show (juce::Component& overlay)
{
    if (! isUp())
        takeBackdrop();

    if (! isShown (overlay))
        shown.push_back (&overlay);

    hideOthers();
    overlay.setVisible (true);
    overlay.toFront (false);
    window.repaint();
}

void Overlays::hide (juce::Component& overlay)
{
    overlay.setVisible (false);
    std::erase (shown, &overlay);

    if (! isUp())
        restoreOthers();

    window.repaint();
}

void Overlays::takeBackdrop()
{
    const auto area = window.getLocalBounds();

    if (area.isEmpty())
        return;

    const auto snapshot = screenScale == 1.0f ? window.createComponentSnapshot (area, true, 1.0f) : atScreenScale();

    // The kernel refuses to convert between pixel formats, and an opaque window's snapshot has no alpha.
    backdrop = juce::Image (snapshot.getFormat(), area.getWidth(), area.getHeight(), true);

    juce::ImageConvolutionKernel kernel (blurKernelSize);
    kernel.createGaussianBlur (blurRadius);
    kernel.applyToImage (backdrop, snapshot, backdrop.getBounds());
}

juce::Image Overlays::atScreenScale()
{
    // Painted at the very scale the window shows at, every picture comes at a size already drawn, where a snapshot
    // at one pixel a unit, or at a size rounded to whole pixels, would have all of them made again. Brought down to
    // one pixel a unit, it is then blurred like any snapshot.
    const auto area = window.getLocalBounds();
    const auto format = window.isOpaque() ? juce::Image::RGB : juce::Image::ARGB;
    const auto onScreen = (area.toFloat() * screenScale).getSmallestIntegerContainer();
    juce::Image screen (format, onScreen.getWidth(), onScreen.getHeight(), true);

    {
        const juce::ScopedValueSetter<bool> taking (isTakingBackdrop, true);
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (screenScale));
        window.paintEntireComponent (g, true);
    }

    juce::Image snapshot (format, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (snapshot);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (screen, juce::AffineTransform::scale (1.0f / screenScale));
    return snapshot;
}

void Overlays::hideOthers()
{
    if (beforeHiding)
        beforeHiding();

    if (! hidden.empty())
        return;

    for (auto* child : window.getChildren())
    {
        if (! child->isVisible() || isShown (*child)
            || dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            continue;

        hidden.emplace_back (child);
        child->setVisible (false);
    }
}

void Overlays::restoreOthers()
{
    for (auto& child : hidden)
        if (child != nullptr)
            child->setVisible (true);

    hidden.clear();
}

void Overlays::paintBackdrop (juce::Graphics& g)
{
    if (! isTakingBackdrop)
        screenScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! isUp())
        return;

    if (backdrop.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImage (backdrop, window.getLocalBounds().toFloat());

    g.fillAll (juce::Colours::black.withAlpha (dimmingAlpha));
}
