/*
 * Carries out the changes that a user makes to the preset bank on disk: saving, tagging, renaming,
 * creating, moving and trashing presets and folders. An operation tests its input and the state of
 * the disk first, and answers with a sentence when it refuses. Once a rename, move or trashing has
 * succeeded, the record of the loaded preset, the favourites and the stale marks are brought into
 * line with it. The outcome then tells the caller whether to re-read the lists, what to show and
 * select, and which name to announce. Questions about what was loaded or selected inside an item
 * are answered before that item moves, because they compare old paths.
 */
#include "presets/store/BankEdits.h"

#include "presets/store/BankViews.h"
#include "presets/store/Favourites.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/PresetNames.h"
#include "presets/store/SaveTarget.h"

#include "platform/Platform.h"
#include "support/Strings.h"

namespace
{
juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

// Fills in the status alone, so every other field of the outcome keeps its default.
BankEditOutcome refusal (const juce::String& sentence)
{
    BankEditOutcome outcome;
    outcome.status = sentence;
    return outcome;
}

// For refusals caused by a file or folder that is no longer where the browser listed it: the lists
// on screen are out of date and have to be read again.
BankEditOutcome refusalAndRelist (const juce::String& sentence)
{
    auto outcome = refusal (sentence);
    outcome.relist = true;
    return outcome;
}

/** The first complaint of a validator, as a sentence; empty when the text is valid. */
juce::String complaint (const juce::String& error)
{
    return error.isEmpty() ? juce::String() : capitaliseFirst (error);
}

juce::String checkDescriptionAndTags (const juce::String& description, const juce::String& tags)
{
    // The description is tested before the tags, so with both at fault the user reads about the
    // description first.
    if (auto error = complaint (checkDescriptionLength (description)); error.isNotEmpty())
        return error;

    return complaint (validateTagList (tags));
}

juce::File presetFileIn (const juce::File& folder, const juce::String& name)
{
    return platform::childOf (folder, name + product::presetExtension);
}

/** The place below `to` that `item` had below `from`. */
juce::File carriedAlong (const juce::File& item, const juce::File& from, const juce::File& to)
{
    // The separator is counted in the prefix, so the rest does not begin with one. With `from` as
    // /Bank/Pads and `item` as /Bank/Pads/Warm/Glow, 11 characters are cut and Warm/Glow remains;
    // with `to` as /Bank/Keys the result is /Bank/Keys/Warm/Glow. Nothing here tests that `item`
    // lies below `from`; callers must have made sure of it.
    const auto rest =
        item.getFullPathName().substring (juce::File::addTrailingSeparator (from.getFullPathName()).length());
    return platform::childOf (to, rest);
}

bool isTopOfBank (const juce::File& folder)
{
    return isSamePlace (folder, getPresetBankFolder());
}

} // namespace

// `whatWasNotDone` is a clause without a full stop that completes the sentence, as in "nothing was
// renamed". An empty file object and a path without a regular file get the same answer; a file
// that is present but failed to read gets the shorter one.
juce::String loadFailureText (const juce::File& file, const juce::String& whatWasNotDone)
{
    if (file == juce::File() || ! platform::isRegularFile (file))
        return "That preset moved or vanished; " + whatWasNotDone + ".";

    return "Could not read that file.";
}

// The test for an empty loaded file comes first, so with nothing loaded the answer is false
// whatever file is asked about.
bool BankEditor::isLoaded (const juce::File& file) const
{
    const auto loadedFile = loaded.loadedFile();
    return loadedFile != juce::File() && isSamePlace (loadedFile, file);
}

// Callers keep this answer from before they move or trash the folder, and act on it only once that
// has succeeded.
bool BankEditor::holdsLoaded (const juce::File& folder) const
{
    const auto loadedFile = loaded.loadedFile();
    return loadedFile != juce::File() && isInsideFolder (loadedFile, folder);
}

// Call this only when holdsLoaded() was true for the old folder, since carriedAlong() cuts the
// loaded path by the length of that folder's path. The preset's own name stays as it was, because
// only a folder above it changed.
void BankEditor::followIntoFolder (const juce::File& folder, const juce::File& renamedTo)
{
    loaded.setLoaded (carriedAlong (loaded.loadedFile(), folder, renamedTo), loaded.loadedName());
}

//==============================================================================
BankEditOutcome BankEditor::savePreset (bool saveAs, const juce::String& nameField,
                                        const juce::String& descriptionField, const juce::String& tagsField,
                                        const juce::File& folder, const Capture& capture)
{
    // A plain SAVE ignores the name field and takes its name from the loaded file. With no file
    // loaded the name stays empty, which is tested further down.
    const auto loadedFile = loaded.loadedFile();
    const auto name = saveAs ? nameField.trim()
                             : (loadedFile == juce::File() ? juce::String() : loadedFile.getFileNameWithoutExtension());

    if (saveAs)
        if (const auto error = complaint (validatePresetFileName (name)); error.isNotEmpty())
            return refusal (error);

    // This outcome is marked as accepted although nothing was written, unlike the other refusals
    // here, so `accepted` must not be read as proof of a saved file.
    if (name.isEmpty())
    {
        auto outcome = refusal ("There is nothing loaded to overwrite any more (the host restored this session's "
                                "state). Use SAVE AS.");
        outcome.accepted = true;
        return outcome;
    }

    if (const auto error = checkDescriptionAndTags (descriptionField, tagsField); error.isNotEmpty())
        return refusal (error);

    // The capture waits until the texts have passed their checks. From here on `record.name` is
    // the name that counts, for the plan, the messages and the loaded record, and not the text
    // that was passed in.
    auto record = capture (name, descriptionField);
    record.tags = splitTags (tagsField);

    const auto plan = planSaveTarget (loadedFile, loaded.loadedTime(), folder, saveAs, record.name);

    if (plan.error.isNotEmpty())
        return refusal (plan.error);

    BankEditOutcome outcome;
    juce::String starMessage;

    // Full paths are compared as text, with case, so a change from "pad" to "Pad" also takes this
    // branch and the file is renamed as well as written.
    if (plan.replaces != juce::File() && plan.replaces.getFullPathName() != plan.target.getFullPathName())
    {
        // The contents go into the old file before it is renamed. If the write fails, the file
        // still has its old name; if the rename fails, the new contents are already stored under
        // that name.
        if (! writePresetFile (plan.replaces, record))
            return refusal ("Could not write that file. Nothing was changed.");

        if (! renameWithCaseChange (plan.replaces, plan.target))
        {
            // The save itself succeeded, so the outcome is accepted and the old file stays the
            // loaded one, announced under its old name. Its path did not change, so its star and
            // the stale marks are left alone.
            const auto keptName = plan.replaces.getFileNameWithoutExtension();
            loaded.setLoaded (plan.replaces, keptName);
            outcome.accepted = outcome.relist = outcome.announceLoaded = true;
            outcome.announcedName = keptName;
            outcome.selectPreset = plan.replaces;
            outcome.status = "Saved, but could not rename the file to " + quoted (record.name)
                             + " (something took that name, or permissions). The name will follow on the next save.";
            return outcome;
        }

        // The star is moved after the rename has succeeded, so a failed rename leaves it on the
        // path that still exists.
        moveFavourites (plan.replaces, plan.target, starMessage);
        stale.markFile (plan.replaces.getFullPathName());
    }
    else if (! (saveAs ? writeNewPresetFile (plan.target, record) : writePresetFile (plan.target, record)))
    {
        // Another instance may have saved a preset under the same name since the plan was made.
        if (saveAs && plan.target.exists())
            return refusal (describeTakenName (record.name));

        return refusal ("Could not write that file.");
    }

    // This runs even when the path is the one already loaded: the plan for the next SAVE is given
    // the recorded time, which has to be that of the file just written.
    loaded.setLoaded (plan.target, record.name);
    outcome.accepted = outcome.relist = outcome.announceLoaded = true;
    outcome.announcedName = record.name;
    outcome.selectPreset = plan.target;

    const auto defaultFile = getDefaultPresetFile();
    // The note appears after a plain SAVE without a rename, to a file beside the startup preset
    // whose name merely begins with "Default". Saving "Default 2" there shows it; saving "Default"
    // itself, or using SAVE AS, does not. The comparison of the beginning respects case.
    const auto keepsDefault = ! saveAs && plan.replaces == juce::File() && ! isSamePlace (plan.target, defaultFile)
                              && isSamePlace (plan.target.getParentDirectory(), defaultFile.getParentDirectory())
                              && plan.target.getFileNameWithoutExtension().startsWith ("Default");

    outcome.status =
        "Saved " + record.name + (keepsDefault ? " - your startup Default is kept unchanged" : "")
        + (starMessage.isNotEmpty() ? " Its star DID NOT FOLLOW the new name: the favorites list could not be saved."
                                    : "");
    return outcome;
}

BankEditOutcome BankEditor::writeEditedMetadata (const juce::File& file, const juce::String& descriptionField,
                                                 const juce::String& tagsField)
{
    if (const auto error = checkDescriptionAndTags (descriptionField, tagsField); error.isNotEmpty())
        return refusal (error);

    // Taken before the file is tested, so that the refusal can name a preset that has vanished.
    const auto name = file.getFileNameWithoutExtension();

    if (file == juce::File() || ! platform::isRegularFile (file))
        return refusal (quoted (name) + " is gone (moved or deleted outside Q394). Nothing was written.");

    if (! updatePresetMetadata (file, descriptionField, splitTags (tagsField)))
        return refusal ("Could not update that preset's description and tags.");

    // The recorded time follows the rewrite, so that a later SAVE sees no foreign change.
    if (isLoaded (file))
        loaded.setLoaded (file, loaded.loadedName());

    // No re-list is requested, since the file keeps its name and its place.
    BankEditOutcome outcome;
    outcome.accepted = true;
    outcome.status = "Description and tags updated for " + quoted (name) + ".";
    return outcome;
}

BankEditOutcome BankEditor::saveStartupDefault (PresetRecord record, const juce::AudioProcessor* processor)
{
    const auto defaultFile = getDefaultPresetFile();

    // Tags and a non-blank description already in the startup preset win over those passed in, so
    // saving a new startup sound keeps them. A description of spaces alone counts as blank and is
    // replaced. If the old file cannot be read, as when there is none yet, the record is written
    // as it came.
    if (PresetRecord current; readPresetFile (defaultFile, current))
    {
        record.tags = current.tags;

        if (current.description.trim().isNotEmpty())
            record.description = current.description;
    }

    if (! writePresetFile (defaultFile, record, processor))
        return refusal ("Could not write the startup default.");

    // Writing the startup preset does not make it the loaded one. Only if it was loaded already is
    // it recorded again, to pick up its new time.
    if (isLoaded (defaultFile))
        loaded.setLoaded (defaultFile, loaded.loadedName());

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    outcome.showFolder = getPresetBankFolder();
    outcome.selectPreset = defaultFile;
    outcome.status = "Saved as the startup default (in the bank root); every new insert of Q394 starts here. Save "
                     "over it again to change it.";
    return outcome;
}

BankEditOutcome BankEditor::toggleTag (const juce::File& file, const juce::String& tag)
{
    PresetRecord record;

    // The tags are read from the file at the moment of the click, so whether the tag is added or
    // removed depends on what the disk holds, not on what a menu showed.
    if (! readPresetFile (file, record))
        return refusal ("Could not read that preset.");

    auto tags = record.tags;
    // Case is ignored, so toggling "warm" on a preset tagged "Warm" removes that tag and does not
    // add a second spelling.
    const auto at = tags.indexOf (tag, true);
    const auto adding = at < 0;

    if (adding)
    {
        tags.add (tag);

        // The checks apply to adding only, so a stored tag that would not pass them can still be
        // removed. The tag is tested alone first and then the whole list with it, and since `tags`
        // is a local copy, a refusal leaves the file untouched.
        if (const auto error = complaint (validateTag (tag)); error.isNotEmpty())
            return refusal (error);

        if (const auto error = complaint (validateTagList (joinTags (tags))); error.isNotEmpty())
            return refusal (error);
    }
    else
    {
        // Removes the first match and no more; a list holding both "Warm" and "warm" would keep
        // the second.
        tags.remove (at);
    }

    // The description is handed back as it was read, because this call writes both texts.
    if (! updatePresetMetadata (file, record.description, tags))
        return refusal ("Could not update that preset's tags.");

    if (isLoaded (file))
        loaded.setLoaded (file, loaded.loadedName());

    BankEditOutcome outcome;
    outcome.accepted = true;
    outcome.status =
        quoted (tag) + (adding ? " added to " : " removed from ") + quoted (file.getFileNameWithoutExtension()) + ".";
    return outcome;
}

//==============================================================================
juce::String BankEditor::openRename (const juce::File& file, RenameTicket& ticket) const
{
    // An empty return value means success and a filled ticket. This refusal comes before the
    // ticket is reset, so the caller's ticket keeps its earlier contents here.
    if (isSamePlace (file, getDefaultPresetFile()))
        return "\"Default\" is the startup preset and cannot be renamed. Every new instance looks for it by that name.";

    ticket = {};
    // The time is taken before the contents are read. A change between the two steps then leaves
    // the file newer than the ticket, where renamePreset() can notice it; in the opposite order
    // the ticket would pair old contents with the new time.
    ticket.timeAtOpening = platform::modificationTime (file);

    if (! readPresetFile (file, ticket.record))
        return loadFailureText (file, "nothing was renamed");

    // Set only after a successful read, so a ticket from a failed opening has an empty file.
    ticket.file = file;
    ticket.oldName = file.getFileNameWithoutExtension();
    return {};
}

BankEditOutcome BankEditor::renamePreset (const RenameTicket& ticket, const juce::String& nameField,
                                          const juce::String& descriptionField, const juce::String& tagsField,
                                          const juce::String& browserLoadedName)
{
    const auto typedName = nameField.trim();

    if (const auto error = complaint (validatePresetFileName (typedName)); error.isNotEmpty())
        return refusal (error);

    if (const auto error = checkDescriptionAndTags (descriptionField, tagsField); error.isNotEmpty())
        return refusal (error);

    const auto& file = ticket.file;
    const auto oldName = quoted (ticket.oldName);

    // Three causes are told apart, the most specific first: the parent folder is gone, a folder
    // has taken the file's name, or the file alone has vanished.
    if (! platform::isRegularFile (file))
    {
        if (! file.getParentDirectory().isDirectory())
            return refusal (
                "The folder that held " + oldName
                + " was renamed, moved or deleted outside Q394. Q394 does not guess which folder it became. "
                  "Nothing was renamed - close this, find the preset in the browser and rename it there.");

        if (file.isDirectory())
            return refusal ("A folder now has the name " + oldName + ". The preset file is gone. Nothing was renamed.");

        return refusal (oldName + " is gone (moved or deleted outside Q394). Nothing was renamed.");
    }

    // The record read at opening is written back whole further down, so going on after an outside
    // change would overwrite that change with old contents.
    if (fileChangedSince (file, ticket.timeAtOpening))
        return refusal (oldName
                        + " changed on disk since you opened RENAME (another instance, or the Finder). Nothing was "
                          "renamed - close this and reopen RENAME to work from the current contents.");

    auto record = ticket.record;
    // The stored name can differ from the typed one after this step, so it is validated again
    // below before it becomes part of a path.
    record.name = stripModeWord (typedName, false, 0);
    record.description = applyModeNote (descriptionField, false, 0);
    record.tags = splitTags (tagsField);

    if (const auto error = complaint (validatePresetFileName (record.name)); error.isNotEmpty())
        return refusal (error);

    const auto newFile = presetFileIn (file.getParentDirectory(), record.name);
    const auto name = quoted (record.name);

    // The test for the same place keeps the preset from blocking its own rename, as when the name
    // stays and only the description or tags were edited.
    if (! isSamePlace (newFile, file) && platform::isRegularFile (newFile))
        return refusal (name + " already exists there. Nothing was renamed.");

    // Both answers are needed after the rename, when the loaded record would still hold the old
    // path or already the new one, so they are taken now.
    const auto wasLoaded = isLoaded (file);
    const auto anyLoaded = loaded.loadedFile() != juce::File();

    if (! renameWithCaseChange (file, newFile))
        return refusal ("Could not rename that file to " + name
                        + ". Something took that name just now, or the folder refused the write. Nothing was renamed.");

    juce::String starMessage;
    moveFavourites (file, newFile, starMessage);

    // With an unchanged path there is nothing to mark: the mark would fall on the file that is
    // still in use.
    if (file.getFullPathName() != newFile.getFullPathName())
        stale.markFile (file.getFullPathName());

    // The rename stands even if this write fails; the outcome stays accepted and the status says
    // that the contents are the old ones. The loaded record is set after the write so that its
    // time includes it.
    const auto written = writePresetFile (newFile, record);

    if (wasLoaded)
        loaded.setLoaded (newFile, record.name);

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    outcome.selectPreset = newFile;
    // When a file is loaded, that file alone decides, so renaming another preset that happens to
    // be called "Glow" too does not change the name in the window. With no file loaded, the name
    // the window shows is compared instead.
    outcome.announceRenamed = anyLoaded ? wasLoaded : browserLoadedName == ticket.oldName;
    outcome.announcedName = record.name;
    outcome.status =
        "Renamed to " + record.name
        + (written ? ""
                   : ", but could not update the file's contents - its description and tags are still "
                     "the old ones.")
        + (starMessage.isNotEmpty() ? " Its star DID NOT FOLLOW: the favorites list could not be saved." : "");
    return outcome;
}

BankEditOutcome BankEditor::createFolder (const juce::File& parent, const juce::String& nameField)
{
    const auto name = nameField.trim();

    if (const auto error = complaint (validatePresetName (name)); error.isNotEmpty())
        return refusal (error);

    // Without a parent in the bank, the name would make a folder at the top of the disk.
    if (parent == juce::File() || ! parent.isDirectory())
        return refusalAndRelist ("That folder is no longer in the bank. Nothing was created.");

    // The parent was tested above because childOf() needs a real folder to build on; the name is
    // already trimmed and validated here.
    const auto destination = platform::childOf (parent, name);

    if (destination.isDirectory())
        return refusal ("Folder " + quoted (name) + " already exists.");

    // The call returns an error text, so an empty string means that the folder exists now.
    if (ensureFolderExists (destination).isNotEmpty())
        return refusal ("Could not create that folder (permissions?)");

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    outcome.showFolder = destination;
    outcome.status = "Folder " + quoted (name) + " ready; Save will put presets in it.";
    return outcome;
}

BankEditOutcome BankEditor::renameFolder (const juce::File& folder, const juce::String& nameField,
                                          const juce::File& selectedPreset)
{
    const auto name = nameField.trim();

    if (const auto error = complaint (validatePresetName (name)); error.isNotEmpty())
        return refusal (error);

    // An unchanged name ends the prompt as accepted, with no re-list and no message. The
    // comparison respects case, so "pads" to "Pads" goes on as a real rename.
    if (name == folder.getFileName())
    {
        BankEditOutcome unchanged;
        unchanged.accepted = true;
        return unchanged;
    }

    const auto destination = platform::childOf (folder.getParentDirectory(), name);

    // A plain file with that name blocks the rename as much as a folder does, while the folder
    // itself does not.
    if (! isSamePlace (destination, folder) && destination.exists())
        return refusal (quoted (name) + " already exists.");

    // Both tests compare against the old folder path, so they have to run before the rename.
    const auto loadedInside = holdsLoaded (folder);
    const auto selectedInside = selectedPreset != juce::File() && isInsideFolder (selectedPreset, folder);

    if (! renameWithCaseChange (folder, destination))
        return refusal ("Could not rename that folder to " + quoted (name)
                        + ". Something took that name just now, or the bank refused the write.");

    juce::String starMessage;
    moveFavourites (folder, destination, starMessage);
    stale.markFolder (folder.getFullPathName());

    if (loadedInside)
        followIntoFolder (folder, destination);

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    outcome.showFolder = destination;

    // The caller passed the selection by its old path; it is translated so that the same preset
    // can be selected again after the re-list.
    if (selectedInside)
        outcome.selectPreset = carriedAlong (selectedPreset, folder, destination);

    outcome.status = "Folder renamed to " + quoted (name) + "."
                     + (starMessage.isNotEmpty() ? " The stars inside DID NOT FOLLOW: the favorites list could not be "
                                                   "saved."
                                                 : "");
    return outcome;
}

//==============================================================================
BankEditOutcome BankEditor::trashPreset (const juce::File& file)
{
    const auto name = quoted (file.getFileNameWithoutExtension());

    if (! platform::isRegularFile (file))
    {
        // The path is marked although nothing was trashed, since the preset at it no longer exists
        // either way.
        stale.markFile (file.getFullPathName());
        return refusalAndRelist (name
                                 + " is already gone (deleted or moved outside Q394). It was NOT moved to the "
                                   "Trash.");
    }

    const auto wasLoaded = isLoaded (file);

    if (! platform::moveToTrash (file))
        return refusal ("Could not move that preset to the Trash (permissions?). It was NOT deleted.");

    // With no loaded file on record, a later plain SAVE is refused instead of writing a new file
    // at the trashed path.
    if (wasLoaded)
        loaded.clearLoaded();

    juce::String starMessage;
    forgetFavouritesUnder (file, starMessage);
    stale.markFile (file.getFullPathName());

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    outcome.status =
        juce::String ("Deleted (moved to the Trash).")
        + (starMessage.isNotEmpty() ? " Its star is still listed: the favorites list could not be saved." : "");
    return outcome;
}

// Deletes nothing. On success it fills `question` for the user, and trashFolder() does the work
// after a yes; when the folder is gone, `question` stays empty and the outcome carries the
// refusal.
BankEditOutcome BankEditor::askToTrashFolder (const juce::File& folder, juce::String& question)
{
    question.clear();

    if (! folder.isDirectory())
    {
        stale.markFolder (folder.getFullPathName());
        return refusalAndRelist ("The folder " + quoted (folder.getFileName())
                                 + " is gone (renamed, moved or deleted outside Q394). Nothing was deleted.");
    }

    // Other files are counted apart from the presets, because trashing the folder takes them along
    // too.
    int presets = 0, others = 0;
    countFolderFiles (folder, presets, others);
    question = folderTrashQuestion (folder.getFileName(), presets, others);

    BankEditOutcome outcome;
    outcome.accepted = true;
    return outcome;
}

BankEditOutcome BankEditor::trashFolder (const juce::File& folder)
{
    const auto name = quoted (folder.getFileName());

    // Tested again although askToTrashFolder() did so, because the folder can disappear while the
    // question waits for an answer. The parent is shown then, as it is after a successful
    // deletion, since the folder itself cannot be.
    if (! folder.isDirectory())
    {
        stale.markFolder (folder.getFullPathName());
        auto outcome = refusalAndRelist ("The folder " + name
                                         + " is gone (renamed, moved or deleted outside Q394). It was NOT moved to the "
                                           "Trash, and no stars were changed.");
        outcome.showFolder = folder.getParentDirectory();
        return outcome;
    }

    const auto loadedInside = holdsLoaded (folder);

    if (! platform::moveToTrash (folder))
        return refusal ("Could not move that folder to the Trash.");

    if (loadedInside)
        loaded.clearLoaded();

    juce::String starMessage;
    forgetFavouritesUnder (folder, starMessage);
    stale.markFolder (folder.getFullPathName());

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    outcome.showFolder = folder.getParentDirectory();
    outcome.status =
        "Folder " + name + " moved to the Trash."
        + (starMessage.isNotEmpty() ? " Its stars are still listed: the favorites list could not be saved." : "");
    return outcome;
}

BankEditOutcome BankEditor::movePreset (const juce::File& preset, const juce::File& destination)
{
    const auto name = quoted (preset.getFileNameWithoutExtension());

    if (preset == juce::File() || ! platform::isRegularFile (preset))
    {
        stale.markFile (preset.getFullPathName());
        return refusalAndRelist (name + " is gone (deleted or moved outside Q394). Nothing was moved.");
    }

    // New instances look for the startup preset at its fixed place, so moving it would leave them
    // without it.
    if (isSamePlace (preset, getDefaultPresetFile()))
        return refusal ("\"Default\" is the startup preset and stays in the bank root. Nothing was moved.");

    if (destination == juce::File() || ! destination.isDirectory())
        return refusalAndRelist ("That folder is no longer in the bank. Nothing was moved.");

    const auto label =
        isTopOfBank (destination) ? juce::String ("the top of the bank") : quoted (destination.getFileName());

    // This has to come before the test for a taken name: within the same folder the target is the
    // preset itself, and the user would be told that another one is in the way.
    if (isSamePlace (preset.getParentDirectory(), destination))
        return refusal (name + " is already in " + label + ".");

    const auto target = platform::childOf (destination, preset.getFileName());

    if (platform::isRegularFile (target))
        return refusal (label + " already has a " + name + ". Rename one of them first; nothing was moved.");

    const auto wasLoaded = isLoaded (preset);

    if (! renameWithCaseChange (preset, target))
        return refusal ("Could not move " + name + " to " + label
                        + ". Something took that name just now, or the folder refused the write. Nothing was moved.");

    if (wasLoaded)
        loaded.setLoaded (target, target.getFileNameWithoutExtension());

    juce::String starMessage;
    // Two separate failures are reported: a negative result means that the new path cannot be
    // stored in the list, and a message means that the list could not be saved. Either one adds
    // its own sentence to the status, and the move stands regardless.
    const auto stars = moveFavourites (preset, target, starMessage);
    stale.markFile (preset.getFullPathName());

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    outcome.showFolder = destination;
    outcome.selectPreset = target;
    outcome.status = "Moved " + name + " to " + label + ".";

    if (stars < 0)
        outcome.status << " ITS STAR DID NOT FOLLOW: that folder's name holds a character the favorites list cannot "
                          "store. Rename the folder and star it again.";

    if (starMessage.isNotEmpty())
        outcome.status << " ITS STAR DID NOT FOLLOW: the favorites list could not be saved.";

    return outcome;
}

BankEditOutcome BankEditor::moveFolder (const juce::File& folder, const juce::File& destination)
{
    const auto name = quoted (folder.getFileName());

    if (! folder.isDirectory())
    {
        stale.markFolder (folder.getFullPathName());
        return refusalAndRelist ("The folder " + name
                                 + " is gone (renamed, moved or deleted outside Q394). Nothing was moved.");
    }

    if (destination == juce::File() || ! destination.isDirectory())
        return refusalAndRelist ("That folder is no longer in the bank. Nothing was moved.");

    // The label is the path below the bank's top, not just the last folder name, so nested folders
    // with the same name can be told apart in the messages.
    const auto root = getPresetBankFolder();
    const auto label = isTopOfBank (destination) ? juce::String ("the top of the bank")
                                                 : quoted (folderLabelBelow (root, destination));

    // Moving "Pads" onto itself or into "Pads/Warm" is refused, as the folder would have to become
    // its own descendant.
    if (isSamePlace (destination, folder) || isInsideFolder (destination, folder))
        return refusal ("Cannot move " + name + " inside itself.");

    if (isSamePlace (folder.getParentDirectory(), destination))
        return refusal (name + " is already in " + label + ".");

    const auto target = platform::childOf (destination, folder.getFileName());

    if (target.exists())
        return refusal (label + " already has a folder called " + name
                        + ". Rename one of them first; nothing was moved.");

    const auto loadedInside = holdsLoaded (folder);

    if (! renameWithCaseChange (folder, target))
        return refusal ("Could not move folder " + name + " to " + label
                        + ". Something took that name just now, or the folder refused the write. Nothing was moved.");

    // The loaded preset moved along with its folder, so its recorded path must follow or the next
    // SAVE would work from a path that is gone.
    if (loadedInside)
        followIntoFolder (folder, target);

    juce::String starMessage;
    const auto stars = moveFavourites (folder, target, starMessage);
    stale.markFolder (folder.getFullPathName());

    BankEditOutcome outcome;
    outcome.accepted = outcome.relist = true;
    // The view goes to the folder that received the moved one, not to the moved folder itself.
    outcome.showFolder = destination;
    outcome.status = "Moved folder " + name + " to " + label + ", with everything in it.";

    // The size of a negative result is the number of stars left behind: -3 is shown as "3
    // star(s)".
    if (stars < 0)
        outcome.status << " " << -stars
                       << " star(s) inside DID NOT FOLLOW: the destination folder's name holds a character the "
                          "favorites list cannot store. Rename it and star them again.";

    if (starMessage.isNotEmpty())
        outcome.status << " The stars inside DID NOT FOLLOW: the favorites list could not be saved.";

    return outcome;
}
