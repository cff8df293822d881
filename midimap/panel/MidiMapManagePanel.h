#pragma once

#include "midimap/panel/ConfirmOverlay.h"
#include "midimap/panel/MidiMapRows.h"

class MidiMap;

namespace juce
{
class AudioProcessorValueTreeState;
}

namespace q394p
{
/** Lists every binding of a MidiMap, to be searched, sorted and removed, and leads to the mapping files. Nothing tells
    it of a controller learnt on the audio thread, so it reads the map twice a second while it is visible. Message
    thread only. */
class MidiMapManagePanel final : public juce::Component, private juce::TableListBoxModel, private juce::Timer
{
public:
    MidiMapManagePanel (MidiMap&, const juce::AudioProcessorValueTreeState&);
    ~MidiMapManagePanel() override;

    std::function<void()> onLoad, onSave, onClose;

    /** Reads the map afresh. */
    void refresh();

    /** The rows that pass the search, in the order shown. */
    const MidiMapRows& getVisibleRows() const { return visibleRows; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    int getNumRows() override { return static_cast<int> (visibleRows.size()); }
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void sortOrderChanged (int columnId, bool forwards) override;
    void timerCallback() override { refresh(); }

    void setUpTable();
    void setUpButtons();
    std::array<juce::TextButton*, 5> buttons();
    void rebuildRows();
    void applyFilter();
    void confirmClearAll();

    /** `removal` edits the map if the user agrees; the current mapping file and the table then follow. */
    void askConfirm (const juce::String& message, std::function<void()> removal);

    MidiMap& midiMap;
    const juce::AudioProcessorValueTreeState& parameters;
    MidiMapRows allRows, visibleRows;
    MidiMapOrder sortOrder = MidiMapOrder::byController;
    bool sortForwards = true;

    PanelLAF panelLaf;
    juce::Label titleLabel { {}, "MIDI Mappings" };
    juce::TextEditor searchBox;
    juce::TableListBox table;
    juce::TextButton clearAllButton { "Clear All" }, loadButton { "Load..." }, saveButton { "Save..." };
    juce::TextButton setDefaultButton { "Set As Default" }, closeButton { "Close" };
    ConfirmOverlay confirmOverlay { "Delete" };
};
} // namespace q394p
