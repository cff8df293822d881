#include "editor/MidiMappingDialogs.h"

#include "editor/common/Geometry.h"
#include "midimap/MidiMap.h"
#include "midimap/panel/MidiMapManagePanel.h"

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
                                        Window parentWindow)
    : midiMap (map),
      parameters (parameterTree),
      window (std::move (parentWindow))
{
}

MidiMappingDialogs::~MidiMappingDialogs() = default;

//==============================================================================
InlineMenuItems MidiMappingDialogs::menuLevel()
{
    return { InlineMenuItem::item (InlineMenuItem::idOpeningLevel (0), juce::String::fromUTF8 ("\xe2\x80\xb9  Back")),
             InlineMenuItem::header ("MIDI"),
             InlineMenuItem::item (loadItem, "Load MIDI Mappings..."),
             InlineMenuItem::item (saveItem, "Save MIDI Mappings..."),
             InlineMenuItem::item (manageItem, "Manage MIDI Mappings..."),
             InlineMenuItem::separator(),
             InlineMenuItem::item (setDefaultItem, "Set Current MIDI Mappings As Default"),
             InlineMenuItem::item (clearDefaultItem, "Clear Default MIDI Mappings",
                                   getDefaultMidiMapFile().existsAsFile()) };
}

bool MidiMappingDialogs::handleMenuResult (int id)
{
    switch (id)
    {
        case loadItem: loadMidiMappingsDialog(); return true;
        case saveItem: saveMidiMappingsDialog(); return true;
        case manageItem: showMidiManagePanel(); return true;
        case setDefaultItem: midiMap.saveAsDefault(); return true;

        // The map and the current file stay as they are.
        case clearDefaultItem:
            if (getDefaultMidiMapFile().existsAsFile())
                getDefaultMidiMapFile().deleteFile();
            return true;

        default: return false;
    }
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
    getMidiMapFolder().createDirectory();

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

    juce::NullCheckedInvocation::invoke (window.mapChanged);
}

void MidiMappingDialogs::saveAs (const juce::File& chosen)
{
    const auto file = chosen.hasFileExtension (midiMapExtension) ? chosen : chosen.withFileExtension (midiMapExtension);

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
        replaceQuestion->onCancel = [this] { hideReplaceQuestion(); };
        window.component.addChildComponent (*replaceQuestion);
        layOut();
    }

    replaceQuestion->message = "Replace the existing file?\n\n" + file.getFileName();
    replaceQuestion->onConfirm = [this, file]
    {
        hideReplaceQuestion();
        midiMap.writeToFile (file);
    };

    replaceQuestion->setVisible (true);
    replaceQuestion->toFront (false);
    replaceQuestion->repaint();
}

void MidiMappingDialogs::hideReplaceQuestion()
{
    replaceQuestion->setVisible (false);
}

//==============================================================================
void MidiMappingDialogs::showMidiManagePanel()
{
    if (midiPanel == nullptr)
    {
        midiPanel = std::make_unique<q394p::MidiMapManagePanel> (midiMap, parameters);
        midiPanel->onLoad = [this] { loadMidiMappingsDialog(); };
        midiPanel->onSave = [this] { saveMidiMappingsDialog(); };
        midiPanel->onClose = [this] { window.hideOverlay (*midiPanel); };
        window.component.addChildComponent (*midiPanel);
        giveButtonsNoFocus (*midiPanel);
    }

    layOut();
    midiPanel->refresh();
    window.showOverlay (*midiPanel);
    midiPanel->toFront (true);

    if (replaceQuestion != nullptr && replaceQuestion->isVisible())
        replaceQuestion->toFront (false);
}

bool MidiMappingDialogs::isPanelShowing() const
{
    return midiPanel != nullptr && midiPanel->isVisible();
}

void MidiMappingDialogs::layOut()
{
    if (midiPanel != nullptr)
        midiPanel->setBounds (midiPanelBounds (window.component.getLocalBounds()));

    if (replaceQuestion != nullptr)
        replaceQuestion->setBounds (window.component.getLocalBounds());
}
