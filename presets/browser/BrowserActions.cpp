/*
 * Carries out the browser's commands on presets, folders and tags. A command first settles what it
 * acts on, from an explicit file or the current selection, then either reports a refusal or
 * prepares one of two shared panels: the save panel or the delete warning. Their buttons hold
 * lambdas that hand the work to the editor object, whose outcome goes through applyOutcome() to
 * refresh the lists, the loaded name and the status line. Because the save panel is shared between
 * modes, a command must call closePanels() before setting it up, and set its own mode, texts and
 * OK handler after that.
 */
#include "presets/browser/BrowserInternals.h"

#include "editor/common/HelpSupport.h"
#include "editor/common/SharedPalette.h"
#include "presets/store/BankSearch.h"
#include "presets/store/BankViews.h"
#include "presets/store/Favourites.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/PresetNames.h"
#include "presets/store/SaveTarget.h"
#include "presets/store/SearchText.h"

#include "platform/Platform.h"

namespace
{
// Tag rows take ids upward from 100, so twelve rows use 100 to 111 and cannot collide with the
// "New tag..." id of 1. Raising the limit keeps them apart, since the tag rows grow away from it.
constexpr int firstTagItem = 100;
constexpr int newTagItem = 1;
constexpr int mostTagItems = 12;

/** The tags as the fields show them: "warm, bright", whatever spacing the file has. */
juce::String tagsFieldText (const juce::StringArray& tags)
{
    // Joining with bare commas and splitting again puts the list through the same parser as typed
    // text, so the field starts out in the form that joinTags() gives.
    return joinTags (splitTags (tags.joinIntoString (",")));
}
} // namespace

// An index outside the folder list, negative ones included, gives an empty File, so callers must
// be ready for one. Index 0 is the bank's root.
juce::File VTBankBrowser::selectedFolderFile() const
{
    return juce::isPositiveAndBelow (selectedFolder, folders.size()) ? juce::File (folders[selectedFolder])
                                                                     : juce::File();
}

// Shows the result of an edit in a fixed order: names first, then the lists, then the load
// callback and the status text. With showFolderView the browser opens the outcome's folder after
// the relisting; without it the folder merely becomes the selected one before the relisting.
void VTBankBrowser::applyOutcome (const BankEditOutcome& outcome, bool showFolderView)
{
    if (outcome.announceLoaded)
        loadedName = outcome.announcedName;

    // The rename callback runs before the lists are rebuilt, unlike the load callback, which waits
    // until after it.
    if (outcome.announceRenamed)
    {
        loadedName = outcome.announcedName;

        if (onLoadedPresetRenamed)
            onLoadedPresetRenamed (loadedName);
    }

    if (outcome.relist)
    {
        // The index is set first so that relist() already works with the new selection. A folder
        // that is not in the list gives a negative index, which std::max turns into 0, the root.
        if (outcome.showFolder != juce::File() && ! showFolderView)
            selectedFolder = std::max (0, folderIndexOf (outcome.showFolder.getFullPathName()));

        relist();

        if (outcome.showFolder != juce::File() && showFolderView)
        {
            // Looked up after relist() because a folder that was just created or renamed is not in
            // the old list under its new path. If it is still not found, the current view stays.
            if (const auto entry = folderIndexOf (outcome.showFolder.getFullPathName()); entry >= 0)
            {
                showFolder (entry);
                // Favorites and Search occupy rows 0 and 1, so folder entry 3 is row 5.
                folderList.selectRow (entry + 2);
            }
        }

        // Rows are chosen after the relisting, as row numbers from before it may no longer point
        // to the same presets.
        if (outcome.selectPreset != juce::File())
            selectPresetRow (outcome.selectPreset.getFullPathName());
    }

    if (outcome.announceLoaded && onPresetLoaded)
        onPresetLoaded (loadedName);

    if (outcome.status.isNotEmpty())
        showStatus (outcome.status);
}

//==============================================================================
void VTBankBrowser::closePanels()
{
    warningPanel.setVisible (false);
    savePanel.setVisible (false);
    metadataMode = false;
    folderPromptMode = false;
    renamingFolder.clear();
    newFolderParent.clear();

    auto& name = savePanel.nameEditor;
    name.setReadOnly (false);
    // Undoes the dimming from fixName(). Removing the override makes findColour() fall back to the
    // look and feel, but text already in the editor keeps its old colour until the new one is
    // applied to it.
    name.removeColour (juce::TextEditor::textColourId);
    name.applyColourToAllText (name.findColour (juce::TextEditor::textColourId));
    savePanel.nameLabel.setText ("NAME", juce::dontSendNotification);

    for (auto* part : std::initializer_list<juce::Component*> {
             &savePanel.descriptionLabel, &savePanel.descriptionEditor, &savePanel.descriptionCounter,
             &savePanel.tagsLabel, &savePanel.tagsEditor, &savePanel.tagCounter })
        part->setVisible (true);

    savePanel.tagsEditor.clear();
    savePanel.updateTagCounter();
    savePanel.hintLine.clear();
    savePanel.okButton.onClick = nullptr;
}

// Opens the prepared panel and puts the caret in the given field. The counters are refreshed here
// because the callers fill the editors with setText (..., false), which sends no change
// notification.
void VTBankBrowser::showSavePanel (juce::Component& focus)
{
    savePanel.updateDescriptionCounter();
    savePanel.updateTagCounter();
    savePanel.setVisible (true);
    savePanel.toFront (false);
    // The panel has to be visible by now, since JUCE gives keyboard focus to a component only
    // while it is showing.
    focus.grabKeyboardFocus();

    // The name is selected whole, to be typed over; a description is added to at its end.
    if (&focus == &savePanel.descriptionEditor)
        savePanel.descriptionEditor.moveCaretToEnd();

    // Must follow the focus change, because the help text is picked by which field has the focus.
    updateSavePanelHelp();
    savePanel.repaint();
}

/** A name the user may not change in this mode. */
static void fixName (SavePanel& panel, const juce::String& name, const juce::String& caption)
{
    // Both the colour for new text and the colour of the text already set are dimmed, as a
    // TextEditor keeps a colour with the text it holds. closePanels() reverses this.
    panel.nameEditor.setReadOnly (true);
    panel.nameEditor.setColour (juce::TextEditor::textColourId, sharedPalette().textDimmed);
    panel.nameEditor.setText (name, false);
    panel.nameEditor.applyColourToAllText (sharedPalette().textDimmed);
    panel.nameLabel.setText (caption, juce::dontSendNotification);
}

// Opens the panel for SAVE AS, with empty fields and an editable name, or for SAVE, with the
// loaded preset's name fixed and its description and tags filled in. Nothing is written until OK
// is pressed.
void VTBankBrowser::doSave (bool saveAs)
{
    // Checked before closePanels(), so a refusal here leaves an open panel and its text as they
    // were.
    if (saveAs && view != BrowserView::Folder)
    {
        showStatus ("Pick a folder on the left to save into; " + viewName()
                    + " is a view, not a folder. SAVE (overwrite the loaded preset) still works from here.");
        return;
    }

    closePanels();
    const auto loadedFile = processor.getLoadedPresetFile();

    if (! saveAs)
    {
        if (loadedFile == juce::File())
        {
            showStatus ("Nothing loaded to overwrite. Use SAVE AS (or load a preset first).");
            return;
        }

        // The loaded file may have been deleted or moved since it was loaded, so having a path is
        // not enough to overwrite it.
        if (! platform::isRegularFile (loadedFile))
        {
            showStatus (describeMissingLoadedPreset (loadedFile));
            return;
        }
    }

    auto& panel = savePanel;

    if (saveAs)
    {
        panel.nameEditor.setText ({}, false);
        panel.descriptionEditor.setText ({}, false);
        panel.tagsEditor.setText ({}, false);
    }
    else
    {
        fixName (panel, stripModeWord (loadedFile.getFileNameWithoutExtension(), false, 0),
                 "NAME (fixed - a different name is SAVE AS or RENAME)");
        PresetRecord record;
        const auto read = readPresetFile (loadedFile, record);
        // If the file exists but cannot be read, the panel still opens, with an empty description
        // and no tags.
        panel.descriptionEditor.setText (read ? applyModeNote (record.description, false, 0) : juce::String(), false);
        panel.tagsEditor.setText (read ? tagsFieldText (record.tags) : juce::String(), false);
    }

    // The field texts and the selected folder are read when OK is pressed, not when the panel
    // opens. The sound is captured through a callback, so the editor can ask for it with the name
    // and description it settles on.
    panel.okButton.onClick = [this, saveAs]
    {
        const auto capture = [this] (const juce::String& name, const juce::String& description)
        { return processor.capturePresetRecord (name, description); };
        const auto outcome =
            editor.savePreset (saveAs, savePanel.nameEditor.getText(), savePanel.descriptionEditor.getText(),
                               savePanel.tagsEditor.getText(), selectedFolderFile(), capture);
        // A rejected save keeps the panel and the typed text, so the user can correct it after
        // reading the status.
        if (outcome.accepted)
            hideSavePanel();

        applyOutcome (outcome);
    };

    showSavePanel (saveAs ? static_cast<juce::Component&> (panel.nameEditor) : panel.descriptionEditor);
}

void VTBankBrowser::doEditMetadata (const juce::File& chosen)
{
    // A file passed in takes precedence; an empty one means the selected preset row.
    const auto file = chosen != juce::File() ? chosen : rowFile (selectedRow());

    if (file == juce::File())
    {
        showStatus ("Select a preset first, then EDIT DESCRIPTION AND TAGS.");
        return;
    }

    PresetRecord record;

    if (! readPresetFile (file, record))
    {
        showStatus (loadFailureText (file, "nothing was changed"));
        return;
    }

    // The file is read before this point, so a preset that cannot be read leaves the panel as it
    // was. metadataMode has to be set after closePanels(), which clears it.
    closePanels();
    metadataMode = true;
    fixName (savePanel, file.getFileNameWithoutExtension(), "NAME (fixed - this edits the description and tags only)");
    savePanel.descriptionEditor.setText (applyModeNote (record.description, false, 0), false);
    savePanel.tagsEditor.setText (tagsFieldText (record.tags), false);

    // The file is captured by value, so OK edits the preset the panel was opened for even if the
    // selection has moved on.
    savePanel.okButton.onClick = [this, file]
    {
        const auto outcome =
            editor.writeEditedMetadata (file, savePanel.descriptionEditor.getText(), savePanel.tagsEditor.getText());
        if (outcome.accepted)
        {
            hideSavePanel();
            describePresetForStrip (selectedRow());

            // In a view such as Search, the edited tags can change which presets belong in the
            // list, so it is built again.
            if (view != BrowserView::Folder)
                rebuildViewLater();
        }

        applyOutcome (outcome);
    };

    showSavePanel (savePanel.descriptionEditor);
}

void VTBankBrowser::saveAsStartupDefault()
{
    auto record = processor.capturePresetRecord ("Default", "Loaded on every new instance of Q394.");
    applyOutcome (editor.saveStartupDefault (std::move (record), &processor), true);
}

//==============================================================================
void VTBankBrowser::doRename (const juce::File& chosen)
{
    auto file = chosen;

    if (file == juce::File())
    {
        const auto row = selectedRow();

        // A selected preset row wins over the folder list here: the folder is renamed only if no
        // row is selected. doDelete() differs, as there an active folder list decides by itself.
        if (folderListActive && row < 0)
        {
            if (view != BrowserView::Folder)
                showStatus (viewName()
                            + " is a view, not a folder. Click a preset to rename it, or pick a folder on the left.");
            else if (selectedFolder >= 1 && selectedFolder < folders.size())
                renameFolderPrompt (folders[selectedFolder]);
            else
                showStatus ("That is the preset bank itself, not a folder. Select a folder to rename it.");

            return;
        }

        if (row < 0)
        {
            showStatus ("Select a preset to rename, or pick a folder on the left.");
            return;
        }

        file = rowFile (row);
    }

    closePanels();
    RenameTicket ticket;

    // openRename() fills the ticket and returns an empty string on success; other text is the
    // reason for refusing and goes to the status line.
    if (const auto refusal = editor.openRename (file, ticket); refusal.isNotEmpty())
    {
        showStatus (refusal);
        return;
    }

    savePanel.hintLine.clear();
    savePanel.nameEditor.setText (ticket.oldName, false);
    savePanel.descriptionEditor.setText (applyModeNote (ticket.record.description, false, 0), false);
    savePanel.tagsEditor.setText (tagsFieldText (ticket.record.tags), false);

    // The ticket is copied into the handler, so the rename applies to the preset as it was opened,
    // whatever is selected by then.
    savePanel.okButton.onClick = [this, ticket]
    {
        const auto outcome =
            editor.renamePreset (ticket, savePanel.nameEditor.getText(), savePanel.descriptionEditor.getText(),
                                 savePanel.tagsEditor.getText(), loadedName);
        if (outcome.accepted)
            hideSavePanel();

        applyOutcome (outcome);
    };

    showSavePanel (savePanel.nameEditor);
}

// Turns the save panel into a one-field folder prompt. Returns false, with a status message, if a
// view rather than a folder is showing; renameFolderPrompt() relies on that result to stop.
bool VTBankBrowser::doNewFolder()
{
    if (view != BrowserView::Folder)
    {
        showStatus ("Pick a folder on the left first; " + viewName()
                    + " is a view, not a place a folder can go inside.");
        return false;
    }

    closePanels();
    folderPromptMode = true;
    // The parent is fixed now, so selecting another folder while the prompt is open does not
    // change where the new one goes.
    newFolderParent = selectedFolderFile().getFullPathName();

    const auto place = selectedFolder == 0
                           ? juce::String ("the top of the bank")
                           : "\"" + folderLabelBelow (getPresetBankFolder(), selectedFolderFile()) + "\"";
    savePanel.hintLine =
        "The new folder goes inside " + place + ". Right-click a folder to create one inside that folder instead.";

    for (auto* part : std::initializer_list<juce::Component*> {
             &savePanel.descriptionLabel, &savePanel.descriptionEditor, &savePanel.descriptionCounter,
             &savePanel.tagsLabel, &savePanel.tagsEditor, &savePanel.tagCounter })
        part->setVisible (false);

    savePanel.nameLabel.setText ("FOLDER NAME", juce::dontSendNotification);
    savePanel.nameEditor.setText ({}, false);
    savePanel.okButton.onClick = [this] { createOrRenameFolder(); };
    showSavePanel (savePanel.nameEditor);
    return true;
}

// Builds on the new-folder prompt and then changes its texts. The order matters: doNewFolder()
// calls closePanels(), which clears renamingFolder, so the path must be stored afterwards or OK
// would create a folder instead of renaming one.
void VTBankBrowser::renameFolderPrompt (const juce::String& folderPath)
{
    if (! doNewFolder())
        return;

    renamingFolder = folderPath;
    savePanel.nameEditor.setText (juce::File (folderPath).getFileName(), false);
    savePanel.nameEditor.selectAll();
    savePanel.hintLine = "Rename the folder. The presets inside keep their own names untouched.";
    savePanel.nameLabel.setText ("RENAME FOLDER", juce::dontSendNotification);
    savePanel.repaint();
}

void VTBankBrowser::createOrRenameFolder()
{
    const auto name = savePanel.nameEditor.getText();
    const auto outcome =
        renamingFolder.isNotEmpty()
            ? editor.renameFolder (juce::File (renamingFolder), name, rowFile (selectedRow()))
            : editor.createFolder (newFolderParent.isEmpty() ? juce::File() : juce::File (newFolderParent), name);

    if (outcome.accepted)
    {
        hideSavePanel();
        renamingFolder.clear();
    }

    applyOutcome (outcome, true);
}

//==============================================================================
void VTBankBrowser::doDelete (const juce::File& chosen)
{
    auto file = chosen;

    if (file == juce::File())
    {
        if (folderListActive)
        {
            if (view != BrowserView::Folder)
                showStatus (viewName()
                            + " is a view, not a folder. Click a preset to delete it, or pick a folder on the left.");
            else if (selectedFolder >= 1 && selectedFolder < folders.size())
                deleteFolder (folders[selectedFolder]);
            else
                showStatus ("That is the preset bank itself, not a folder. Select a folder to delete it.");

            return;
        }

        file = rowFile (selectedRow());

        if (file == juce::File())
        {
            showStatus ("Select a preset to delete, or pick a folder on the left.");
            return;
        }
    }

    // Compared as places on disk rather than by name, so another preset called "Default" in a
    // different folder is not caught by this.
    if (isSamePlace (file, getDefaultPresetFile()))
    {
        showStatus ("\"Default\" is the startup preset and cannot be deleted here. Save over it to change what a new "
                    "instance starts with.");
        return;
    }

    confirm ("Delete \"" + file.getFileNameWithoutExtension() + "\"?",
             [this, file] { applyOutcome (editor.trashPreset (file)); });
}

void VTBankBrowser::deleteFolder (const juce::String& folderPath)
{
    const juce::File folder (folderPath);
    juce::String question;
    // An empty question means there is nothing to confirm and the outcome is final, so it is shown
    // at once. Otherwise the outcome is dropped and the one from trashFolder() is used.
    const auto outcome = editor.askToTrashFolder (folder, question);

    if (question.isEmpty())
    {
        applyOutcome (outcome);
        return;
    }

    confirm (question,
             [this, folder]
             {
                 const auto trashed = editor.trashFolder (folder);

                 // Gone, by the Trash or from outside: the keys move on to the parent's presets. A folder that the
                 // Trash refused stays what DELETE acts on.
                 if (trashed.relist)
                     folderListActive = false;

                 applyOutcome (trashed);
             });
}

// Shows the warning panel with one question and runs the action only if it is confirmed. Opening
// another question replaces both handlers, so the earlier action is discarded.
void VTBankBrowser::confirm (const juce::String& question, std::function<void()> action)
{
    savePanel.setVisible (false);
    warningPanel.resized();
    warningPanel.repaint();
    const auto hide = [this]
    {
        // Focus is moved before the panel is hidden, while it can still be seen that the panel
        // holds it. If the focus is elsewhere it is left alone.
        if (warningPanel.hasKeyboardFocus (true) && isShowing())
            presetList.grabKeyboardFocus();

        warningPanel.setVisible (false);
    };

    warningPanel.onConfirm = [hide, action = std::move (action)]
    {
        hide();
        action();
    };
    warningPanel.onCancel = hide;
    warningPanel.setVisible (true);
    warningPanel.message = question;
    warningPanel.repaint();
    warningPanel.toFront (true);
    warningPanel.grabKeyboardFocus();
}

// Handles a drop on a folder-list row. The description is a preset's full path, or a folder's path
// behind folderDragPrefix. Row 0 stars a preset without moving it, row 1 refuses, and later rows
// move the item.
void VTBankBrowser::handleDrop (const juce::String& description, int row)
{
    const auto isFolderDrag = description.startsWith (CatListBox::folderDragPrefix);

    if (row == 0)
    {
        if (isFolderDrag)
        {
            showStatus ("Folders cannot be favorites. Star the presets inside it instead.");
            return;
        }

        const juce::File file (description);
        const auto name = "\"" + file.getFileNameWithoutExtension() + "\"";

        if (description.isEmpty() || ! platform::isRegularFile (file))
        {
            showStatus (name + " is gone (deleted or moved outside Q394). It was not starred.");
            // The dropped path no longer leads to a regular file, so it is marked and the lists
            // are rebuilt to match the disk.
            stale.markFile (description);
            relist();
            return;
        }

        // The favourites are reloaded before the test because the call further down is a toggle:
        // with an outdated list, a drop could remove a star instead of adding one.
        reloadFavourites();

        if (isStarred (file))
        {
            showStatus (name + " is already a favorite. Click its star to remove it.");
            return;
        }

        juce::String message;
        toggleFavourite (file, message);

        // Text in message means the star was not set, so the success path below is skipped.
        if (message.isNotEmpty())
        {
            showStatus (message);
            return;
        }

        reloadFavourites();

        if (view != BrowserView::Folder)
            rebuildViewLater();

        folderList.repaint();
        presetList.repaint();
        showStatus (name + " is now a favorite; the file did not move.");
        return;
    }

    if (row == 1)
    {
        showStatus ("Search is a view, not a place. Drop it on a folder, or on Favorites to star it.");
        return;
    }

    // The two view rows are taken off: row 2 is entry 0, the root, and row 5 is entry 3. A row
    // beyond the list gives an empty destination, which is passed on for the editor to judge.
    const auto entry = row - 2;
    const auto destination =
        row >= 2 && juce::isPositiveAndBelow (entry, folders.size()) ? juce::File (folders[entry]) : juce::File();

    if (isFolderDrag)
        applyOutcome (editor.moveFolder (
            juce::File (description.fromFirstOccurrenceOf (CatListBox::folderDragPrefix, false, false)), destination));
    else
        applyOutcome (editor.movePreset (juce::File (description), destination));
}

//==============================================================================
void VTBankBrowser::updateSavePanelHelp()
{
    const auto& query = tooltipsEnabledQuery();
    // Focus in a child counts too. With tooltips switched off, or no field focused, the help text
    // ends up empty.
    const auto focused = [] (const juce::Component& c) { return c.isVisible() && c.hasKeyboardFocus (true); };
    juce::String help;

    if (query && ! query())
        help.clear();
    else if (focused (savePanel.nameEditor))
        help = folderPromptMode ? "The folder is created inside whichever folder is selected on the left."
               : metadataMode   ? "Edit the description and tags here. Use Rename to change the name."
                                : "The name of the new preset. It is also its file name.";
    else if (focused (savePanel.descriptionEditor))
        help = "Read in the browser BEFORE loading, and the one field the Finder cannot edit. Up to 200 characters - "
               "the strip beneath the lists shows two lines, and the counter beside the label tracks what is left.";
    else if (focused (savePanel.tagsEditor))
        help = "Comma separated, up to 12 of them and 24 characters each. They travel INSIDE the preset file, so a "
               "Finder rename or a copied bank keeps them, and searching #warm finds every preset tagged warm. Case "
               "does not make two tags; the spelling you type first is the one stored.";

    savePanel.setHelpText (help);
}

//==============================================================================
void VTBankBrowser::tagsButtonClicked()
{
    const auto row = selectedRow();

    if (row < 0)
    {
        showStatus ("Select a preset first; TAGS edits the tags of one preset.");
        return;
    }

    showTagMenu (rowFile (row), &tagsButton, { 0, tagsButton.getHeight() });
}

void VTBankBrowser::showTagMenu (const juce::File& file, juce::Component* anchor, juce::Point<int> position)
{
    InlineMenuItems items;
    juce::StringArray tagList;
    buildTagMenu (file, items, tagList);
    showMenu (anchor, position, std::move (items),
              [this, file, tagList] (int id) { applyTagMenuResult (file, tagList, id); });
}

// Fills the rows and the tag list side by side, so that a row's id minus firstTagItem is its index
// in tagList. The preset's own tags come first, ticked, then other tags of the bank until twelve
// are listed.
void VTBankBrowser::buildTagMenu (const juce::File& file, InlineMenuItems& items, juce::StringArray& tagList) const
{
    items.clear();
    tagList.clear();
    items.push_back (InlineMenuItem::header (file.getFileNameWithoutExtension() + " - tags"));

    PresetRecord record;

    if (! readPresetFile (file, record))
    {
        // A disabled row with id 0 and an empty tagList, so no choice can reach a preset that
        // could not be read.
        items.push_back (InlineMenuItem::item (0, "(could not read that preset)", false));
        return;
    }

    // Without an index the bank's tags are left out and the preset's own tags show a count of 0.
    const auto bankTags = bankIndex != nullptr ? tallyTags (*bankIndex) : std::vector<TagCount>();
    const auto countOf = [&] (const juce::String& folded)
    {
        const auto found =
            std::find_if (bankTags.begin(), bankTags.end(), [&] (const TagCount& t) { return t.folded == folded; });
        return found != bankTags.end() ? found->presets : 0;
    };

    juce::StringArray listedFolded;
    const auto add = [&] (const juce::String& tag, const juce::String& folded, bool ticked)
    {
        // The size is read before the tag is added: the third tag gets id 102 and lands at index
        // 2.
        items.push_back (InlineMenuItem::item (firstTagItem + tagList.size(),
                                               tag + "  (" + juce::String (countOf (folded)) + ")", true, ticked));
        tagList.add (tag);
        listedFolded.add (folded);
    };

    for (const auto& tag : record.tags)
        if (tagList.size() < mostTagItems)
            add (tag, foldForSearch (tag), true);

    for (const auto& tag : bankTags)
        if (tagList.size() < mostTagItems && ! listedFolded.contains (tag.folded))
            add (tag.display, tag.folded, false);

    items.push_back (InlineMenuItem::separator());
    items.push_back (InlineMenuItem::item (newTagItem, "New tag..."));

    // With 20 tags in the bank and 12 listed, this row appears. It shares the id of "New tag...",
    // so both open the metadata panel, where tags can be typed.
    if ((int) bankTags.size() > tagList.size())
        items.push_back (InlineMenuItem::item (newTagItem, "More tags... (" + juce::String ((int) bankTags.size())
                                                               + " in the bank)"));
}

void VTBankBrowser::applyTagMenuResult (const juce::File& file, const juce::StringArray& tagList, int id)
{
    if (id == newTagItem)
    {
        // The row is selected first because the panel's OK handler refreshes the strip from the
        // selected row. Ids outside both ranges, such as 0, do nothing.
        selectPresetRow (file.getFullPathName());
        doEditMetadata (file);
    }
    else if (id >= firstTagItem && id < firstTagItem + tagList.size())
    {
        toggleTag (file, tagList[id - firstTagItem]);
    }
}

void VTBankBrowser::toggleTag (const juce::File& file, const juce::String& tag)
{
    const auto outcome = editor.toggleTag (file, tag);

    if (outcome.accepted)
    {
        if (view != BrowserView::Folder)
            rebuildViewLater();

        describePresetForStrip (selectedRow());
    }

    showStatus (outcome.status);
}
