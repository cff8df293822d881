#pragma once

#include "editor/common/InlineMenuItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiMap;

namespace juce
{
class AudioProcessorValueTreeState;
}

namespace q394p
{
class ConfirmOverlay;
class MidiMapManagePanel;
} // namespace q394p

/** Where the mapping panel goes in a window of this size: 55 % by 60 % of it, within 360 x 260 and 900 x 620. */
juce::Rectangle<int> midiPanelBounds (juce::Rectangle<int> window);

/** The window's ways to the MIDI mappings as a whole: the load and save dialogs, the question before a save replaces a
    file, the management panel and the MIDI level of the main menu.

    The panel and the question are made when first wanted and live as children of the window. Deleting this object
    closes them and any file dialog, whose answer is then dropped. Message thread only. */
class MidiMappingDialogs
{
public:
    /** What the window does for the dialogs. */
    struct Window
    {
        juce::Component& component;

        /** Puts a panel over the window, before a blurred picture of it, with the window's other children hidden. */
        std::function<void (juce::Component& panel)> showOverlay;

        /** Takes the panel away and brings back what showOverlay hid. */
        std::function<void (juce::Component& panel)> hideOverlay;

        /** The bindings changed here: the learn marks must follow. May be empty. */
        std::function<void()> mapChanged;
    };

    MidiMappingDialogs (MidiMap&, const juce::AudioProcessorValueTreeState&, Window);
    ~MidiMappingDialogs();

    void loadMidiMappingsDialog();
    void saveMidiMappingsDialog();
    void showMidiManagePanel();

    /** Null until the panel was first shown. */
    q394p::MidiMapManagePanel* getPanel() const { return midiPanel.get(); }
    bool isPanelShowing() const;

    /** Call it when the window's size has changed. */
    void layOut();

    /** The items of the main menu's MIDI level, its way back to the first level included. */
    static InlineMenuItems menuLevel();

    /** Carries out a choice from menuLevel(); false for an id that is not one of its own. */
    bool handleMenuResult (int id);

    enum MenuId
    {
        loadItem = 14,
        saveItem,
        manageItem,
        setDefaultItem,
        clearDefaultItem
    };

private:
    void chooseFile (const juce::String& title, const juce::File& start, int flags,
                     std::function<void (const juce::File&)>);
    void loadFrom (const juce::File&);
    void saveAs (const juce::File& chosen);
    void askToReplace (const juce::File&);
    void hideReplaceQuestion();

    MidiMap& midiMap;
    const juce::AudioProcessorValueTreeState& parameters;
    Window window;

    std::unique_ptr<q394p::MidiMapManagePanel> midiPanel;
    std::unique_ptr<q394p::ConfirmOverlay> replaceQuestion;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiMappingDialogs)
};
