#pragma once

#include "editor/common/InlineMenuItem.h"
#include "editor/controls/MidiLearnButton.h"
#include "editor/controls/MidiLearnHooks.h"

class MidiMap;

/** The frame that marks a control: its bounds in the overlay's coordinates, grown by 2 pixels on every side. */
juce::Rectangle<float> midiLearnFrame (juce::Rectangle<int> controlBounds);

/** The badge that names a mapped control's controller, astride the top edge of its frame at the right end. */
juce::Rectangle<float> midiLearnBadge (juce::Rectangle<float> frame, int cc);

/** MIDI learn on the window's controls: it arms the one that is clicked while learning, marks them all as armed, mapped
    or free, and offers to forget a binding on a right click.

    It lies over the controls, fills the window and takes no clicks; menus and panels go above it. The mode and the
    bindings live in the MidiMap and change on the audio thread, so update() polls them. Message thread only.
*/
class MidiLearnOverlay final : public juce::Component
{
public:
    MidiLearnOverlay (MidiMap&, ShowInlineMenu);

    /** Installs the hooks of a control for a learnable parameter; one the map cannot learn is left alone. The
        control must outlive this overlay. Later controls are marked over earlier ones. */
    template <typename Control>
    void addTarget (Control& control, const juce::String& parameterId)
    {
        addTarget (control, control, parameterId);
    }

    /** The same for a control that is named after its parameter, as the knobs and switches are. */
    template <typename Control>
    void addTarget (Control& control)
    {
        addTarget (control, control, control.getName());
    }

    /** Repaints the marks that have changed, and nothing else; call it on every tick. */
    void update();

    /** Switches learn mode; it mirrors the map's mode. The window places it, in the artwork's look only. */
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
        juce::String parameterId;
        Mark mark;
    };

    void addTarget (juce::Component&, MidiLearnHooks&, const juce::String& parameterId);
    void setLearning (bool);
    bool showMidiForgetMenu (juce::Component& control, const juce::String& parameterId);
    Mark markFor (const Target&) const;
    juce::Rectangle<float> frameOf (const Target&) const;

    MidiMap& midiMap;
    ShowInlineMenu showMenu;
    std::vector<Target> targets;
};
