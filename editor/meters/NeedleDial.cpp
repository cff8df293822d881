/*
 * Eases a value towards its target and shows it as a filmstrip frame or a drawn dial. In image
 * mode each step picks a frame, while the drawn look remembers the value it last painted and
 * repaints past a threshold.
 */
#include "editor/meters/NeedleDial.h"

#include "editor/meters/MeterDrawing.h"

NeedleDial::NeedleDial (const DialShape& dialShape, DialScale dialScale, float initialValue,
                        float smallestVisibleChange)
    : shape (dialShape),
      scale (std::move (dialScale)),
      value (initialValue),
      drawnValue (initialValue),
      smallestChange (smallestVisibleChange),
      needle (*this, layout::dial::width, {})
{
    setInterceptsMouseClicks (false, false);
}

void NeedleDial::setFilmstrip (Filmstrip frames, CalibrationTable table)
{
    needle.setFrames (std::move (frames));
    calibration = table;
    showNeedleFrame();
    // The new strip may land on the same frame index, for which show() repaints nothing.
    repaint();
}

void NeedleDial::moveTowards (float target, float share)
{
    value += (target - value) * share;

    if (isImageMode())
    {
        showNeedleFrame();
    }
    else if (std::abs (value - drawnValue) > smallestChange)
    {
        // The test uses the last drawn value, so small steps add up until they show.
        drawnValue = value;
        repaint();
    }
}

void NeedleDial::showNeedleFrame()
{
    needle.showProportion (needleDegreesFor (value) / layout::dial::sweepDegrees);
}

void NeedleDial::resized()
{
    // Dividing by the scale that drawing multiplies by makes the strip fill the component.
    needle.setArea (getLocalBounds().toFloat() / designScale (*this, layout::dial::width));
}

void NeedleDial::paint (juce::Graphics& g)
{
    if (isImageMode())
    {
        needle.paint (g);
        return;
    }

    g.addTransform (juce::AffineTransform::scale (designScale (*this, shape.designWidth)));
    drawDial (g, shape, scale, drawnValue, needleColourAt (drawnValue));
}
