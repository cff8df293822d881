/*
 * Remembers which filmstrip frame a meter shows, and limits a change of frame to repainting the
 * pixels that the old and new frames cover.
 */
#include "editor/meters/MovingPicture.h"

#include "editor/meters/MeterDrawing.h"

MovingPicture::MovingPicture (juce::Component& meter, float meterDesignWidth, juce::Rectangle<float> designArea,
                              Filmstrip strip)
    : owner (meter),
      designWidth (meterDesignWidth),
      area (designArea),
      frames (std::move (strip))
{
}

void MovingPicture::show (std::optional<int> index)
{
    if (index == shown)
        return;

    // Measured before `shown` changes, or the old frame could stay on screen; a hidden picture
    // adds an empty rectangle.
    const auto inkBefore = shownInk();
    shown = index;
    owner.repaint (inkBefore.getUnion (shownInk()));
}

void MovingPicture::paint (juce::Graphics& g) const
{
    if (shown)
        drawFilmstripFrame (g, frames, *shown, owner, designWidth, area);
}

juce::Rectangle<int> MovingPicture::shownInk() const
{
    return shown ? frames.getInkBounds (*shown, area * designScale (owner, designWidth)) : juce::Rectangle<int>();
}
