#pragma once

#include "presets/store/LoadedPresetPort.h"
#include "presets/store/PresetRecord.h"
#include "presets/store/StaleMarks.h"

#include <functional>

namespace juce
{
class AudioProcessor;
}

/** What one change to the bank came to, for the browser to show: one sentence, and where to look afterwards. */
struct BankEditOutcome
{
    juce::String status;

    /** It went through: the prompt or question that asked for it may close. A refusal leaves it open. */
    bool accepted = false;

    /** The disk, or what the browser knows of it, changed: list everything again. */
    bool relist = false;

    juce::File selectPreset; ///< the preset row to select once listed again; none to keep the selection
    juce::File showFolder;   ///< the folder to show and select once listed again; none to keep it

    /** The window learns this name: a save made it the loaded preset (loaded), or the loaded preset was renamed. */
    juce::String announcedName;
    bool announceLoaded = false;
    bool announceRenamed = false;
};

/** What RENAME works on: the preset as it was when the prompt opened, whatever is selected by its OK. */
struct RenameTicket
{
    PresetRecord record;
    juce::File file;
    juce::String oldName;
    juce::int64 timeAtOpening = 0; ///< platform::modificationTime, 0 when it could not be read
};

/** The sentence for a preset that could not be read: "That preset moved or vanished; <what>." where nothing is there
    any more, else "Could not read that file." */
juce::String loadFailureText (const juce::File& file, const juce::String& whatWasNotDone);

/** The changes that the browser makes to the bank, with what must follow each of them: the loaded preset follows a
    renamed or moved file and is forgotten with a trashed one, stars follow or are dropped, and every path that is
    gone is marked stale. Nothing is ever overwritten, and paths are compared as the disk compares them, so that of
    two files "Warm" and "warm" neither is taken for the other. Message thread. */
class BankEditor
{
public:
    BankEditor (LoadedPresetPort& loadedPreset, StaleMarks& staleMarks) : loaded (loadedPreset), stale (staleMarks) {}

    /** The settings now heard, under a name and description that the capture normalises. */
    using Capture = std::function<PresetRecord (const juce::String& name, const juce::String& description)>;

    /** OK of SAVE (over the loaded preset, whatever the name field shows) or SAVE AS (into `folder`). */
    BankEditOutcome savePreset (bool saveAs, const juce::String& nameField, const juce::String& descriptionField,
                                const juce::String& tagsField, const juce::File& folder, const Capture& capture);

    BankEditOutcome writeEditedMetadata (const juce::File& file, const juce::String& descriptionField,
                                         const juce::String& tagsField);

    /** `record` holds the settings now heard; the Default keeps its own tags and description. */
    BankEditOutcome saveStartupDefault (PresetRecord record, const juce::AudioProcessor* processor);

    BankEditOutcome toggleTag (const juce::File& file, const juce::String& tag);

    /** Empty and a filled ticket when the rename prompt may open, else the refusal. */
    juce::String openRename (const juce::File& file, RenameTicket& ticket) const;

    /** `browserLoadedName` is the name the browser shows as loaded: with nothing loaded, a preset of that name that is
        renamed still takes the name along. */
    BankEditOutcome renamePreset (const RenameTicket&, const juce::String& nameField,
                                  const juce::String& descriptionField, const juce::String& tagsField,
                                  const juce::String& browserLoadedName);

    /** `parent` is none when the selected folder is no longer in the list. */
    BankEditOutcome createFolder (const juce::File& parent, const juce::String& nameField);

    /** `selectedPreset` stays selected under its new path when it was inside. */
    BankEditOutcome renameFolder (const juce::File& folder, const juce::String& nameField,
                                  const juce::File& selectedPreset);

    BankEditOutcome trashPreset (const juce::File& file);

    /** Empty and the question when the folder may be asked about, else the outcome of finding it gone. */
    BankEditOutcome askToTrashFolder (const juce::File& folder, juce::String& question);
    BankEditOutcome trashFolder (const juce::File& folder);

    /** `destination` is none when the folder it was dropped on is no longer in the list. */
    BankEditOutcome movePreset (const juce::File& preset, const juce::File& destination);
    BankEditOutcome moveFolder (const juce::File& folder, const juce::File& destination);

private:
    bool isLoaded (const juce::File& file) const;
    bool holdsLoaded (const juce::File& folder) const;
    void followIntoFolder (const juce::File& folder, const juce::File& renamedTo);

    LoadedPresetPort& loaded;
    StaleMarks& stale;
};
