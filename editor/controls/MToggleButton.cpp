/*
 * Puts the MIDI learn hooks ahead of the framework's toggle button. mouseDown() offers the press
 * first, and the drag and release handlers then go by the answer that offerPress() stored. The
 * attachment ties the switch to its parameter, and exists only when the ID was found.
 */
#include "editor/controls/MToggleButton.h"

#include "support/Strings.h"

MToggleButton::MToggleButton (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                              LAFs::ButtonLAF::Style style, const Filmstrip& frames)
    : look (style, frames)
{
    setName (parameterId);
    setWantsKeyboardFocus (false);
    setLookAndFeel (&look);

    if (auto* parameter = parameters.getParameter (parameterId))
    {
        setTitle (parameter->getName (64));
        attachment.emplace (*parameter, *this);
    }
}

MToggleButton::~MToggleButton()
{
    // The look is a member and is destroyed before the base component, which must let go of it
    // first.
    setLookAndFeel (nullptr);
}

void MToggleButton::mouseDown (const juce::MouseEvent& event)
{
    offerPress (event);

    if (! wasPressTaken())
        juce::ToggleButton::mouseDown (event);
}

void MToggleButton::mouseDrag (const juce::MouseEvent& event)
{
    if (! wasPressTaken())
        juce::ToggleButton::mouseDrag (event);
}

// Passing the release on would complete a click and toggle, so a right click, a taken press and
// learning switched on in mid-press only reset the drawn state.
void MToggleButton::mouseUp (const juce::MouseEvent& event)
{
    // A release that must not toggle still lets the switch come up.
    if (event.mods.isRightButtonDown() || wasPressTaken() || isLearning())
        setState (isMouseOver() ? buttonOver : buttonNormal);
    else
        juce::ToggleButton::mouseUp (event);
}

bool MToggleButton::hitTest (int x, int y)
{
    return ! hitArea || hitArea->contains ({ x, y }, getLocalBounds());
}

RotatorButton::RotatorButton (juce::AudioProcessorValueTreeState& parameters, const Filmstrip& frames)
    : MToggleButton (parameters, paramId::rotator, LAFs::ButtonLAF::Style::rotator, frames)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}
