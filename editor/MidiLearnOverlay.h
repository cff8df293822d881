#pragma once

#include "editor/common/InlineMenuItem.h"
#include "editor/controls/MidiLearnButton.h"
#include "editor/controls/MidiLearnHooks.h"

class MidiMap;

/** MIDI learn on the window's controls: it arms the one that is clicked while learning, marks them all as armed, mapped
    or free, and offers to forget a binding on a right click.

    It lies over the controls, fills the window and takes no clicks. The mode and the bindings live in the MidiMap and
    change on the audio thread, so update() polls them. Message thread only.
*/
class MidiLearnOverlay final : public juce::Component
{
public:
    MidiLearnOverlay (MidiMap&, ShowInlineMenu);

    /** Installs the hooks of a control that is named after a learnable parameter; any other is left alone. The control
        must outlive this overlay. */
    template <typename Control>
    void addTarget (Control& control)
    {
        addTarget (control, control);
    }

    /** Repaints the marks that have changed, and nothing else; call it on every tick. */
    void update();

    /** Switches learn mode. The window places it. */
    MidiLearnButton button;

    void paint (juce::Graphics&) override;

private:
    struct Mark
    {
        bool isShown = false;
        bool isArmed = false;
        int cc = -1;

        bool operator== (const Mark&) const = default;
    };

    struct Target
    {
        juce::Component* control;
        Mark mark;
    };

    void addTarget (juce::Component&, MidiLearnHooks&);
    void setLearning (bool);
    bool showMidiForgetMenu (juce::Component& control);
    Mark markFor (const juce::String& parameterId) const;
    juce::Rectangle<float> frameOf (const Target&) const;

    MidiMap& midiMap;
    ShowInlineMenu showMenu;
    std::vector<Target> targets;
};
