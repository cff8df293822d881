/*
 * Puts a callback in front of JUCE's own handling in the browser's lists and search box. A key
 * goes to `onKey` first and reaches the base class only when that declines it. A drag over the
 * folder list is turned into a row number, or -1 off the rows, before the browser hears of it.
 * HoldToMenu listens to a list's mouse events: a left press arms a one-shot timer, a drag or a
 * release disarms it, and a timer that runs out passes on the stored press as a right click.
 */
#include "presets/browser/BrowserParts.h"

#include "support/JuceCompat.h"
#include "support/Strings.h"

bool BrowserListBox::keyPressed (const juce::KeyPress& key)
{
    if (onKey && onKey (key))
        return true;

    const auto before = getSelectedRow();

    if (! juce::ListBox::keyPressed (key))
        return false;

    // A key that JUCE consumed without moving the selection reports nothing, so the selected
    // preset is not loaded again.
    if (const auto after = getSelectedRow(); after != before && onKeyboardRowChange)
        onKeyboardRowChange (after);

    return true;
}

//==============================================================================
bool CatListBox::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    return description.endsWith (product::presetExtension) || description.startsWith (folderDragPrefix);
}

void CatListBox::itemDragEnter (const SourceDetails& details)
{
    hover (rowUnder (details.localPosition));
}

void CatListBox::itemDragMove (const SourceDetails& details)
{
    hover (rowUnder (details.localPosition));
}

void CatListBox::itemDragExit (const SourceDetails&)
{
    hover (-1);
}

void CatListBox::itemDropped (const SourceDetails& details)
{
    const auto row = rowUnder (details.localPosition);
    // The highlight goes before `onDrop` runs, as the drop may change the rows it refers to.
    hover (-1);

    if (onDrop)
        onDrop (details.description.toString(), row);
}

int CatListBox::rowUnder (juce::Point<int> position) const
{
    if (position.x < 0 || position.x >= getWidth())
        return -1;

    const auto row = getRowContainingPosition (position.x, position.y);
    // The list's own row count can lag behind its model until updateContent() runs, so the row is
    // checked against the model too.
    return row >= 0 && compat::listModel (*this) != nullptr && row < compat::listModel (*this)->getNumRows() ? row : -1;
}

void CatListBox::hover (int row)
{
    if (onDragHover)
        onDragHover (row);
}

//==============================================================================
bool SearchEditor::keyPressed (const juce::KeyPress& key)
{
    if (onKey && onKey (key))
        return true;

    return juce::TextEditor::keyPressed (key);
}

//==============================================================================
void HoldToMenu::mouseDown (const juce::MouseEvent& event)
{
    stopTimer();
    holdArmed = false;

    if (event.mods.isPopupMenu() || ! event.mods.isLeftButtonDown())
        return;

    for (auto* c = event.eventComponent; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::ScrollBar*> (c) != nullptr)
            return;

    lastPress.emplace (event);
    holdArmed = true;
    startTimer (holdMs);
}

void HoldToMenu::mouseDrag (const juce::MouseEvent& event)
{
    // The distance is rounded first: 6 across and 3 down is 6.71, which becomes 7 and cancels the
    // hold, while 6 and 2 is 6.32 and does not.
    if (juce::roundToInt (event.getPosition().getDistanceFrom (event.getMouseDownPosition())) >= moveTolerance)
    {
        stopTimer();
        holdArmed = false;
    }
}

void HoldToMenu::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
    holdArmed = false;
}

void HoldToMenu::timerCallback()
{
    stopTimer();

    if (! holdArmed || ! lastPress)
        return;

    const auto& press = *lastPress;
    const auto mods = press.mods.withoutMouseButtons().withFlags (juce::ModifierKeys::rightButtonModifier);
    const juce::MouseEvent asRightClick (press.source, press.position, mods, press.pressure, press.orientation,
                                         press.rotation, press.tiltX, press.tiltY, press.eventComponent,
                                         press.originalComponent, press.eventTime, press.mouseDownPosition,
                                         press.mouseDownTime, press.getNumberOfClicks(), false);
    firedPressTime = press.mouseDownTime;
    holdArmed = false;
    // Stays set after the release, because the click arrives later; firedFor() tells presses apart
    // by their start time.
    holdFired = true;

    if (onHold)
        onHold (asRightClick);
}
