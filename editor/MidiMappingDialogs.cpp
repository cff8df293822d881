#include "editor/MidiMappingDialogs.h"

#include "editor/Overlays.h"
#include "editor/common/Geometry.h"
#include "midimap/MidiMap.h"
#include "midimap/panel/MidiMapManagePanel.h"
#include "support/SafeWrite.h"

using Browser = juce::FileBrowserComponent;

namespace
{
/** numerator / denominator to the nearest integer, halves to the even one, without a rounding error on the way. */
int roundedRatio (int numerator, int denominator)
{
    const auto quotient = numerator / denominator, twiceRemainder = 2 * (numerator % denominator);
    return twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0) ? quotient + 1
                                                                                                : quotient;
}

void giveButtonsNoFocus (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr)
            child->setWantsKeyboardFocus (false);

        giveButtonsNoFocus (*child);
    }
}
} // namespace

juce::Rectangle<int> midiPanelBounds (juce::Rectangle<int> window)
{
    const auto width = juce::jlimit (360, 900, roundedRatio (window.getWidth() * 55, 100));
    const auto height = juce::jlimit (260, 620, roundedRatio (window.getHeight() * 60, 100));
    return { window.getWidth() / 2 - width / 2, window.getHeight() / 2 - height / 2, width, height };
}

MidiMappingDialogs::MidiMappingDialogs (MidiMap& map, const juce::AudioProcessorValueTreeState& parameterTree,
                                        juce::Component& parentWindow, Overlays& windowOverlays)
    : midiMap (map),
      parameters (parameterTree),
      window (parentWindow),
      overlays (windowOverlays)
{
}

MidiMappingDialogs::~MidiMappingDialogs()
{
    // An overlay leaves before it is deleted. The file chooser goes with this object, closing its dialog.
    for (auto* overlay :
         { static_cast<juce::Component*> (replaceQuestion.get()), static_cast<juce::Component*> (midiPanel.get()) })
        if (overlay != nullptr && overlays.isShown (*overlay))
            overlays.hide (*overlay);
}

//==============================================================================
void MidiMappingDialogs::loadMidiMappingsDialog()
{
    chooseFile ("Load MIDI Mappings", getMidiMapFolder(), Browser::openMode | Browser::canSelectFiles,
                [this] (const juce::File& file) { loadFrom (file); });
}

void MidiMappingDialogs::saveMidiMappingsDialog()
{
    // Not the dialog's own question about replacing a file: it would ask about the name as typed, before the
    // extension is put right, and so about a file that is not the one written.
    chooseFile ("Save MIDI Mappings", getMidiMapFolder().getChildFile (juce::String ("My Mappings") + midiMapExtension),
                Browser::saveMode | Browser::canSelectFiles, [this] (const juce::File& file) { saveAs (file); });
}

void MidiMappingDialogs::chooseFile (const juce::String& title, const juce::File& start, int flags,
                                     std::function<void (const juce::File&)> onChosen)
{
    createFolders (getMidiMapFolder());

    // Replacing the chooser closes a dialog that is still open, and drops its answer.
    fileChooser = std::make_unique<juce::FileChooser> (title, start, juce::String ("*") + midiMapExtension, true);
    fileChooser->launchAsync (flags,
                              [self = juce::WeakReference<MidiMappingDialogs> (this),
                               use = std::move (onChosen)] (const juce::FileChooser& chooser)
                              {
                                  if (self != nullptr && chooser.getResult() != juce::File())
                                      use (chooser.getResult());
                              });
}

void MidiMappingDialogs::loadFrom (const juce::File& file)
{
    if (! file.existsAsFile() || ! midiMap.loadFromFile (file))
        return;

    midiMap.saveCurrentIfChanged();

    if (midiPanel != nullptr)
        midiPanel->refresh();

    window.repaint();
}

void MidiMappingDialogs::saveAs (const juce::File& chosen)
{
    // The extension in the very letters the load dialog looks for: where names are case-sensitive, that dialog would
    // not list "x.Q394MIDI".
    const auto file = chosen.withFileExtension (midiMapExtension);

    // A folder is never replaced; like any failed save, that is silent.
    if (file.isDirectory())
        return;

    if (file.exists())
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
    }

    layOut();

    replaceQuestion->message = "Replace the existing file?\n\n" + file.getFileName();
    replaceQuestion->onConfirm = [this, file]
    {
        overlays.hide (*replaceQuestion);
        midiMap.writeToFile (file);
    };

    // Over the mapping panel too, when the save came from there.
    overlays.show (*replaceQuestion);
}

//==============================================================================
void MidiMappingDialogs::showMidiManagePanel()
{
    if (midiPanel == nullptr)
    {
        midiPanel = std::make_unique<q394p::MidiMapManagePanel> (midiMap, parameters);
        midiPanel->onLoad = [this] { loadMidiMappingsDialog(); };
        midiPanel->onSave = [this] { saveMidiMappingsDialog(); };
        midiPanel->onClose = [this] { overlays.hide (*midiPanel); };
        window.addChildComponent (*midiPanel);
        giveButtonsNoFocus (*midiPanel);
    }

    layOut();
    midiPanel->refresh();
    overlays.show (*midiPanel);
    midiPanel->toFront (true);
    window.repaint();
}

void MidiMappingDialogs::layOut()
{
    if (midiPanel != nullptr)
        midiPanel->setBounds (midiPanelBounds (window.getLocalBounds()));

    if (replaceQuestion != nullptr)
        replaceQuestion->setBounds (window.getLocalBounds());
}
