/*
 * Asks for the frame anew at each paint and reports a click on release, so a press dragged off the
 * icon does nothing.
 */
#include "editor/controls/HeadIcon.h"

HeadIcon::HeadIcon (Filmstrip iconFrames) : frames (std::move (iconFrames))
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The hover frame depends on this repaint.
    setRepaintsOnMouseActivity (true);
}

void HeadIcon::paint (juce::Graphics& g)
{
    const auto hovered = isMouseOver();
    frames.drawFitted (g, frameFor ? frameFor (hovered) : static_cast<int> (hovered), getLocalBounds().toFloat());
}

void HeadIcon::mouseUp (const juce::MouseEvent& event)
{
    if (onClick && getLocalBounds().contains (event.getPosition()))
        onClick (event);
}
