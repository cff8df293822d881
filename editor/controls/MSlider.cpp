#include "editor/controls/MSlider.h"

// A release always reaches the slider: it does nothing after a press that the hooks took, and after any other press
// it has a gesture to end.

void MSlider::mouseDown (const juce::MouseEvent& event)
{
    offerPress (event);

    if (! wasPressTaken())
        juce::Slider::mouseDown (event);
}

void MSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! wasPressTaken())
        juce::Slider::mouseDrag (event);
}

void MSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! wasPressTaken())
        juce::Slider::mouseDoubleClick (event);
}

bool MSlider::hitTest (int x, int y)
{
    return ! knobArea || knobArea->contains ({ x, y }, getLocalBounds()) || labelArea.contains (x, y);
}

double MSlider::snapValue (double attemptedValue, DragMode)
{
    // An attachment that sets the range from its parameter would otherwise take the step away.
    if (const auto step = static_cast<double> (fixedInterval);
        fixedInterval != -1.0f && ! juce::approximatelyEqual (step, getInterval()))
        setRange (getMinimum(), getMaximum(), step);

    return attemptedValue;
}
