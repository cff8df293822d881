#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What makes a control learnable. The hooks are empty until the window installs them. */
class MidiLearnHooks
{
public:
    /** While this is true, a left press arms the control instead of working it. */
    std::function<bool()> isMidiLearnActive;
    std::function<void()> onMidiLearnClick;

    /** Asked on a right press; true when it showed a menu. */
    std::function<bool()> onMidiForgetMenu;

protected:
    bool isLearning() const { return isMidiLearnActive && isMidiLearnActive(); }

    /** Offers a press to the hooks. When they take it, the control must sit out that press, its drags and its
        double-click, even if learning is switched off meanwhile. */
    void offerPress (const juce::MouseEvent& press)
    {
        if (press.mods.isRightButtonDown())
        {
            pressTaken = onMidiForgetMenu && onMidiForgetMenu();
            return;
        }

        pressTaken = isLearning();

        if (pressTaken && onMidiLearnClick)
            onMidiLearnClick();
    }

    bool wasPressTaken() const { return pressTaken; }

private:
    bool pressTaken = false;
};
