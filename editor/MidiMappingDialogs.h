#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiMap;
class Overlays;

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
    file, and the management panel.

    The panel and the question are made when first wanted and shown as the window's overlays. Deleting this object
    closes them and any file dialog, whose answer is then dropped. Message thread only. */
class MidiMappingDialogs
{
public:
    MidiMappingDialogs (MidiMap&, const juce::AudioProcessorValueTreeState&, juce::Component& window, Overlays&);
    ~MidiMappingDialogs();

    void loadMidiMappingsDialog();
    void saveMidiMappingsDialog();
    void showMidiManagePanel();

    /** Call it when the window's size has changed. */
    void layOut();

private:
    void chooseFile (const juce::String& title, const juce::File& start, int flags,
                     std::function<void (const juce::File&)>);
    void loadFrom (const juce::File&);
    void saveAs (const juce::File& chosen);
    void askToReplace (const juce::File&);

    MidiMap& midiMap;
    const juce::AudioProcessorValueTreeState& parameters;
    juce::Component& window;
    Overlays& overlays;

    std::unique_ptr<q394p::MidiMapManagePanel> midiPanel;
    std::unique_ptr<q394p::ConfirmOverlay> replaceQuestion;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiMappingDialogs)
};
