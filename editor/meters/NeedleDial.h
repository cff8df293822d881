#pragma once

#include "editor/meters/Calibration.h"
#include "editor/meters/DrawnDial.h"
#include "editor/meters/MeterDrawing.h"
#include "editor/meters/MovingPicture.h"

/** What the four square dials share: a smoothed value, shown by a frame of a needle filmstrip or, until there is
    one, on a drawn face. Lets the mouse through. Message thread only. */
class NeedleDial : public juce::Component
{
public:
    /** The table must outlive the dial. */
    void setFilmstrip (Filmstrip frames, CalibrationTable);

    float shownValue() const { return value; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** The drawn look repaints once the value has moved by more than `smallestVisibleChange` of its units. */
    NeedleDial (const DialShape&, DialScale, float initialValue, float smallestVisibleChange = smallestShownChange);

    /** Covers `share` of the way to `target`. */
    void moveTowards (float target, float share);

    bool isImageMode() const { return needle.hasFrames(); }
    float needleDegreesFor (float valueOnScale) const { return calibrationCurve (calibration, valueOnScale); }

    /** Of the drawn look. */
    virtual juce::Colour needleColourAt (float) const { return juce::Colours::white; }

private:
    void showNeedleFrame();

    DialShape shape;
    DialScale scale;
    float value, drawnValue, smallestChange;
    CalibrationTable calibration;
    MovingPicture needle;
};
