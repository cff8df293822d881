#include "editor/MidiMappingDialogs.h"

#include "editor/Overlays.h"
#include "editor/common/Geometry.h"
#include "midimap/MidiMap.h"
#include "midimap/panel/MidiMapManagePanel.h"

using Browser = juce::FileBrowserComponent;

juce::Rectangle<int> midiPanelBounds (juce::Rectangle<int> window)
{
    const auto width = juce::jlimit (360, 900, roundHalfEven (0.55f * static_cast<float> (window.getWidth())));
    const auto height = juce::jlimit (260, 620, roundHalfEven (0.6f * static_cast<float> (window.getHeight())));
    return juce::Rectangle<int> (width, height).withCentre (window.getCentre());
}

MidiMappingDialogs::MidiMappingDialogs (MidiMap& map, const juce::AudioProcessorValueTreeState& parameterTree,
                                        juce::Component& parentWindow, Overlays& windowOverlays)
    : midiMap (map),
      parameters (parameterTree),
      window (parentWindow),
      overlays (windowOverlays)
{
}

MidiMappingDialogs::~MidiMappingDialogs() = default;

void MidiMappingDialogs::loadMidiMappingsDialog()
{
    chooseFile ("Load MIDI Mappings", getMidiMapFolder(), Browser::openMode,
                [this] (const juce::File& file) { loadFrom (file); });
}

void MidiMappingDialogs::saveMidiMappingsDialog()
{
    chooseFile ("Save MIDI Mappings", getMidiMapFolder().getChildFile (juce::String ("My Mappings") + midiMapExtension),
                Browser::saveMode | Browser::warnAboutOverwriting, [this] (const juce::File& file) { saveAs (file); });
}

void MidiMappingDialogs::chooseFile (const juce::String& title, const juce::File& start, int flags,
                                     std::function<void (const juce::File&)> onChosen)
{
    getMidiMapFolder().createDirectory();

    fileChooser = std::make_unique<juce::FileChooser> (title, start, juce::String ("*") + midiMapExtension);
    fileChooser->launchAsync (flags | Browser::canSelectFiles,
                              [self = juce::WeakReference<MidiMappingDialogs> (this),
                               use = std::move (onChosen)] (const juce::FileChooser& chooser)
                              {
                                  if (self != nullptr && chooser.getResult() != juce::File())
                                      use (chooser.getResult());
                              });
}

void MidiMappingDialogs::loadFrom (const juce::File& file)
{
    if (! midiMap.loadFromFile (file))
        return;

    midiMap.saveCurrentIfChanged();

    if (midiPanel != nullptr)
        midiPanel->refresh();
}

void MidiMappingDialogs::saveAs (const juce::File& chosen)
{
    const auto file = chosen.withFileExtension (midiMapExtension);

    // The dialog has asked about replacing the name as it was typed, which need not be this one.
    if (file != chosen && file.exists())
        askToReplace (file);
    else
        midiMap.writeToFile (file);
}

void MidiMappingDialogs::askToReplace (const juce::File& file)
{
    if (replaceQuestion == nullptr)
    {
        replaceQuestion = std::make_unique<q394p::ConfirmOverlay> ("Replace");
        replaceQuestion->onCancel = [this] { overlays.hide (*replaceQuestion); };
        window.addChildComponent (*replaceQuestion);
        layOut();
    }

    replaceQuestion->message = "Replace this file?\n\n" + file.getFileName();
    replaceQuestion->onConfirm = [this, file]
    {
        midiMap.writeToFile (file);
        overlays.hide (*replaceQuestion);
    };

    overlays.show (*replaceQuestion);
}

void MidiMappingDialogs::showMidiManagePanel()
{
    if (midiPanel == nullptr)
    {
        midiPanel = std::make_unique<q394p::MidiMapManagePanel> (midiMap, parameters);
        midiPanel->onLoad = [this] { loadMidiMappingsDialog(); };
        midiPanel->onSave = [this] { saveMidiMappingsDialog(); };
        midiPanel->onClose = [this] { overlays.hide (*midiPanel); };
        window.addChildComponent (*midiPanel);
        layOut();
    }

    overlays.show (*midiPanel);
    midiPanel->toFront (true);
}

void MidiMappingDialogs::layOut()
{
    if (midiPanel != nullptr)
        midiPanel->setBounds (midiPanelBounds (window.getLocalBounds()));

    if (replaceQuestion != nullptr)
        replaceQuestion->setBounds (window.getLocalBounds());
}
