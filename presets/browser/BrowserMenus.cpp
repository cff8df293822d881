/*
 * Draws the rows of the browser's folder list and turns clicks, holds and keys into actions,
 * either directly or through inline menus. In the folder list, row 0 is the favourites, row 1 the
 * search, and row r from 2 on is folders[r - 2], with the root as entry 0. A right-click reaches
 * showFileMenu() or showCatMenu(), which hand showMenu() the items and a callback that runs once a
 * choice is made. Keys meet in handleKey(), where an open panel comes before the search box, and
 * the search box before the lists. The focus helpers keep folderListActive in step with the list
 * that holds the keyboard.
 */
#include "presets/browser/BrowserInternals.h"

#include "editor/common/SharedPalette.h"
#include "presets/store/BankViews.h"
#include "presets/store/PresetBank.h"

#include "platform/Platform.h"
#include "support/JuceCompat.h"

namespace
{
// These ids come back to the callback in showFileMenu(), whose switch ignores any other value.
enum FileMenuItem
{
    loadItem = 1,
    saveHereItem = 2,
    renameItem = 3,
    deleteItem = 4,
    revealItem = 5,
    startupDefaultItem = 6,
    editItem = 7,
    tagsItem = 8
};

// The numbers overlap with those of FileMenuItem, so an id has a meaning only in the callback of
// the menu that offered it.
enum CatMenuItem
{
    newFolderItem = 1,
    renameFolderItem = 2,
    deleteFolderItem = 3,
    revealFolderItem = 4
};

// Tells which keys handleKey() swallows while a panel is open, so that they do not work the lists
// behind it.
bool isBrowserKey (const juce::KeyPress& key)
{
    using K = juce::KeyPress;

    for (const auto code : { K::upKey, K::downKey, K::leftKey, K::rightKey, K::pageUpKey, K::pageDownKey, K::homeKey,
                             K::endKey, K::returnKey, K::deleteKey, K::backspaceKey })
        if (key.getKeyCode() == code)
            return true;

    // Mouse buttons and other flags are masked off, because the comparison below wants an exact
    // match: Ctrl+S and Ctrl+Shift+S pass, Ctrl+Alt+S does not.
    const auto mods = key.getModifiers().withoutMouseButtons().getRawFlags()
                      & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier
                         | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier);
    const auto isS = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode()) == 'S';
    return isS
           && (mods == juce::ModifierKeys::ctrlModifier
               || mods == (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier));
}

/** On Linux and Windows, Ctrl is also the framework's command modifier. */
int heldModifiers (const juce::KeyPress& key)
{
    return key.getModifiers().withoutMouseButtons().getRawFlags()
           & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);
}
} // namespace

//==============================================================================
int VTBankBrowser::CatModel::getNumRows()
{
    // The two fixed rows come on top of the folders: three folders give five rows.
    return browser != nullptr ? browser->folders.size() + 2 : 0;
}

void VTBankBrowser::CatModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A list box may ask for a row past the end, and the folder lookup below relies on a valid
    // index.
    if (browser == nullptr || row < 0 || row >= getNumRows())
        return;

    const auto& p = sharedPalette();
    const auto& b = *browser;
    const auto h = (float) height;

    if (selected)
    {
        g.setColour (p.selectionFill);
        g.fillRect (0, 0, width, height);
    }

    // Painted after the selection fill, so a drop target stands out even on the selected row. The
    // frame is never thinner than one pixel.
    if (b.dropHighlightRow == row)
    {
        g.setColour (p.selectionFillStrong);
        g.fillRect (0, 0, width, height);
        g.setColour (p.accent);
        g.drawRect (0, 0, width, height, std::max (1, juce::roundToInt (0.1f * h)));
    }

    // Every measure is a share of the row height, so the list scales with the window. At height 20
    // the left pad is 8, the indent step 11 and the sign 12 wide, which puts afterSign at 20.
    const auto leftPad = juce::roundToInt (0.4f * h);
    const auto indentStep = juce::roundToInt (0.55f * h);
    const auto rightPad = juce::roundToInt (0.2f * h);
    auto depth = 0;
    juce::String text;
    auto colour = p.textSecondary;
    const auto sign = juce::Rectangle<float> ((float) leftPad, 0.2f * h, 0.6f * h, 0.6f * h);
    const auto afterSign = leftPad + juce::roundToInt (0.6f * h);

    if (row == 0)
    {
        drawStarSign (g, sign, true, p.accent);
        // The leading spaces are the gap between the sign and the words, since the text starts
        // right at the sign's edge.
        text = "  Favorites (" + juce::String (b.favourites.size()) + ")";
        colour = p.accent;
    }
    else if (row == 1)
    {
        const auto searching = b.view == BrowserView::Search;
        colour = searching ? p.accent : p.textSecondary;
        drawMagnifierSign (g, sign, colour);
        text = searching ? "  Search (" + juce::String (b.matchCount) + ")" : juce::String ("  Search (type above)");
    }
    else
    {
        // Row 2 is entry 0, the root. Any row from 2 on proves that folders is not empty, so
        // folders[0] can be read.
        const auto entry = row - 2;
        const auto root = juce::File (b.folders[0]);
        depth = folderDepthBelow (root, juce::File (b.folders[entry]));
        text = entry == 0 ? juce::String ("All / root") : b.folderName (entry);
        colour = selected ? p.textPrimary : p.textSecondary;
    }

    // At height 20, a folder of depth 2 starts at 8 + 2 * 11 = 30; the two fixed rows keep depth 0
    // and start after their sign.
    const auto x = (row < 2 ? afterSign : leftPad) + depth * indentStep;
    g.setColour (colour);
    g.setFont (compat::font (0.6f * h, selected ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, x, 0, width - x - rightPad, height, juce::Justification::centredLeft, true);
}

void VTBankBrowser::CatModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (browser == nullptr)
        return;

    auto& b = *browser;

    // When the hold has already fired for this same press, the click that follows is dropped; a
    // popup click still goes through.
    if (b.folderHold.firedFor (event.mouseDownTime) && ! event.mods.isPopupMenu())
        return;

    b.folderListActive = true;

    if (row == 0)
    {
        b.showFavourites();
    }
    else if (row == 1)
    {
        // This branch itself leaves the view alone and just moves the keyboard to the search box.
        b.searchBox.grabKeyboardFocus();
    }
    else if (! (b.view == BrowserView::Folder && b.selectedFolder == row - 2))
    {
        // A click on the folder already on show reaches neither call, so its list is not built
        // again.
        b.showFolder (row - 2);
        b.clearSearch();
    }

    // The selection is set before the menu opens, so the highlighted row is the one the menu
    // speaks of.
    b.folderList.selectRow (row);

    if (event.mods.isPopupMenu())
        b.showCatMenu (row, event);
}

void VTBankBrowser::CatModel::backgroundClicked (const juce::MouseEvent& event)
{
    // Row -1 becomes entry -3 in showCatMenu(), which is no folder, so the menu is the one for the
    // whole bank.
    if (browser != nullptr && event.mods.isPopupMenu())
        browser->showCatMenu (-1, event);
}

// An empty result means that no drag starts. Only a single folder below the root can be dragged:
// rows 0 to 2 give entries -2 to 0 and are refused, row 3 gives entry 1.
juce::var VTBankBrowser::CatModel::getDragSourceDescription (const juce::SparseSet<int>& selection)
{
    if (browser == nullptr || selection.size() != 1)
        return {};

    const auto entry = selection[0] - 2;

    if (entry <= 0 || entry >= browser->folders.size())
        return {};

    return CatListBox::folderDragPrefix + browser->folders[entry];
}

//==============================================================================
void VTBankBrowser::holdOnList (juce::ListBox& list, juce::ListBoxModel& model, const juce::MouseEvent& event)
{
    // Sends a hold through the model's own click handlers, so that both gestures share one path.
    // The event is first converted to the list's coordinates, which the row lookup expects.
    const auto inList = event.getEventRelativeTo (&list);
    const auto position = inList.getPosition();

    // A point beside the list would otherwise get row -1 and pass for a click on the background.
    if (position.x < 0 || position.x >= list.getWidth())
        return;

    const auto row = list.getRowContainingPosition (position.x, position.y);

    if (row >= 0 && row < model.getNumRows())
        model.listBoxItemClicked (row, inList);
    else
        model.backgroundClicked (inList);
}

// With no onShowMenu set, nothing is shown and `result` is never called. `position` is relative to
// `anchor`.
void VTBankBrowser::showMenu (juce::Component* anchor, juce::Point<int> position, InlineMenuItems items,
                              InlineMenuResult result)
{
    if (onShowMenu)
        onShowMenu (anchor, position, std::move (items), std::move (result));
}

void VTBankBrowser::backgroundClicked (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        showFileMenu (-1, event);
}

// Builds the menu for a preset row, or for the empty part of the list when `row` is out of range,
// as with the -1 from backgroundClicked().
void VTBankBrowser::showFileMenu (int row, const juce::MouseEvent& event)
{
    const auto hasRow = juce::isPositiveAndBelow (row, rows.size());
    const auto path = hasRow ? rows[row] : juce::String();
    // The favourites and the search have no folder of their own, so the bank's folder stands in
    // for them.
    const auto folder = view == BrowserView::Folder ? selectedFolderFile() : getPresetBankFolder();
    const auto header = hasRow                        ? juce::File (path).getFileNameWithoutExtension()
                        : view == BrowserView::Folder ? folder.getFileName()
                                                      : viewName();

    const InlineMenuItems items { InlineMenuItem::header (header),
                                  InlineMenuItem::item (loadItem, "Load preset", hasRow),
                                  InlineMenuItem::separator(),
                                  InlineMenuItem::item (saveHereItem, "Save here...", view == BrowserView::Folder),
                                  InlineMenuItem::item (renameItem, "Rename...", hasRow),
                                  InlineMenuItem::item (editItem, "Edit description and tags...", hasRow),
                                  InlineMenuItem::item (tagsItem, "Tags", hasRow),
                                  InlineMenuItem::item (deleteItem, "Delete", hasRow),
                                  InlineMenuItem::separator(),
                                  InlineMenuItem::item (startupDefaultItem,
                                                        "Save these settings as the startup default"),
                                  InlineMenuItem::separator(),
                                  InlineMenuItem::item (revealItem, "Reveal in Finder") };

    // The menu acts on what was right-clicked, even when the lists have been re-read meanwhile.
    auto* anchor = &presetList;
    const auto position = event.getEventRelativeTo (anchor).getPosition();
    // The menu can outlive the browser; the callback then finds a null pointer and does nothing.
    const auto safe = juce::Component::SafePointer<VTBankBrowser> (this);

    showMenu (anchor, position, items,
              [safe, path, folder, hasRow, position] (int id)
              {
                  auto* b = safe.getComponent();

                  if (b == nullptr)
                      return;

                  const juce::File file (path);

                  // Without a preset, `path` is empty, so only the three actions that need no file
                  // may pass.
                  if (! hasRow && id != saveHereItem && id != startupDefaultItem && id != revealItem)
                      return;

                  switch (id)
                  {
                      // The row is looked up again by path, because its number may have changed
                      // while the menu was open: a preset clicked at row 4 may now be at row 6. If
                      // it is gone, a status text is shown instead of loading a neighbour.
                      case loadItem:
                          if (const auto found = findPlace (b->rows, path); found >= 0)
                              b->loadPresetAtRow (found, true);
                          else
                              b->showStatus (loadFailureText (file, "nothing was loaded"));
                          break;
                      case saveHereItem: b->doSave (true); break;
                      case renameItem: b->doRename (file); break;
                      case editItem: b->doEditMetadata (file); break;
                      case deleteItem: b->doDelete (file); break;
                      // The tag menu opens at the spot of the first click, hence the captured
                      // position.
                      case tagsItem: b->showTagMenu (file, &b->presetList, position); break;
                      case startupDefaultItem: b->saveAsStartupDefault(); break;
                      case revealItem: b->reveal (hasRow ? file : folder); break;
                      default: break;
                  }
              });
}

void VTBankBrowser::showCatMenu (int row, const juce::MouseEvent& event)
{
    auto* anchor = &folderList;
    const auto position = event.getEventRelativeTo (anchor).getPosition();
    const auto safe = juce::Component::SafePointer<VTBankBrowser> (this);
    const auto root = getPresetBankFolder();

    // The two fixed rows stand for no folder, so they offer nothing but the bank's own folder.
    if (row == 0 || row == 1)
    {
        const InlineMenuItems items { InlineMenuItem::header (row == 0 ? "Favorites" : "Search"),
                                      InlineMenuItem::item (revealFolderItem, "Reveal preset bank in Finder") };
        showMenu (anchor, position, items,
                  [safe, root] (int id)
                  {
                      if (safe != nullptr && id == revealFolderItem)
                          safe->reveal (root);
                  });
        return;
    }

    // Row 2 gives entry 0, the root, which counts as no folder here and so gets no rename or
    // delete item. Row 3 gives entry 1, the first that does.
    const auto entry = row - 2;
    const auto isFolder = entry > 0 && entry < folders.size();
    const auto folder = isFolder ? juce::File (folders[entry]) : root;

    InlineMenuItems items { InlineMenuItem::header (isFolder ? folder.getFileName() : juce::String ("Preset bank")),
                            InlineMenuItem::item (newFolderItem, "New folder...") };

    if (isFolder)
    {
        // The number in the label is counted as the menu opens and is not updated while it is up.
        int presets = 0, others = 0;
        countFolderFiles (folder, presets, others);
        items.push_back (InlineMenuItem::item (renameFolderItem, "Rename folder..."));
        items.push_back (InlineMenuItem::item (deleteFolderItem,
                                               presets > 0 ? "Delete folder (" + juce::String (presets) + " presets)..."
                                                           : juce::String ("Delete folder...")));
    }

    items.push_back (InlineMenuItem::separator());
    items.push_back (InlineMenuItem::item (revealFolderItem, "Reveal in Finder"));

    // The folder is captured as a file, not as a row, so a list re-read in the meantime cannot
    // turn the choice towards another folder.
    showMenu (anchor, position, items,
              [safe, folder, isFolder] (int id)
              {
                  auto* b = safe.getComponent();

                  if (b == nullptr)
                      return;

                  if (id == newFolderItem)
                      b->doNewFolder();
                  else if (id == renameFolderItem && isFolder)
                      b->renameFolderPrompt (folder.getFullPathName());
                  else if (id == deleteFolderItem && isFolder)
                      b->deleteFolder (folder.getFullPathName());
                  else if (id == revealFolderItem)
                      b->reveal (folder);
              });
}

void VTBankBrowser::reveal (const juce::File& item)
{
    // The path goes to the file manager as one argument; a name such as "$(...)" is only ever a name.
    platform::revealInFileManager (item);
}

//==============================================================================
bool VTBankBrowser::keyPressed (const juce::KeyPress& key)
{
    // A null origin matches no field and no list, so Delete then works with folderListActive as it
    // was last set.
    return handleKey (key, nullptr);
}

// Returns true when the key is used up. `origin` is the component that had the key, or null. The
// order of the blocks is the order of precedence, and each of the first three returns in every
// case, so nothing falls through to the lists.
bool VTBankBrowser::handleKey (const juce::KeyPress& key, juce::Component* origin)
{
    using K = juce::KeyPress;

    if (! isVisible())
        return false;

    const auto code = key.getKeyCode();

    if (warningPanel.isVisible())
    {
        if (code == K::escapeKey)
        {
            // onCancel replaces the plain hiding, so a handler that is set has to close the panel
            // itself. The CANCEL button follows the same rule.
            if (warningPanel.onCancel)
                warningPanel.onCancel();
            else
                warningPanel.setVisible (false);

            return true;
        }

        if (code == K::returnKey)
        {
            if (warningPanel.onConfirm)
                warningPanel.onConfirm();

            return true;
        }

        // Ctrl+S, for one, ends here and does not reach doSave() while the question is up.
        return isBrowserKey (key);
    }

    if (savePanel.isVisible())
    {
        if (code == K::escapeKey)
        {
            hideSavePanel();
            return true;
        }

        if (code == K::returnKey)
        {
            // Return starts a new line in the description.
            if (origin == &savePanel.descriptionEditor)
                return false;

            // Return takes the same path as a click on OK.
            if (savePanel.okButton.onClick)
                savePanel.okButton.onClick();

            return true;
        }

        // Typing belongs to the fields; only the browser's own keys are swallowed.
        if (origin == &savePanel.nameEditor || origin == &savePanel.descriptionEditor
            || origin == &savePanel.tagsEditor)
            return false;

        return isBrowserKey (key);
    }

    if (origin == &searchBox)
    {
        if (code == K::returnKey || code == K::downKey)
        {
            focusPresetList (true);
            return true;
        }

        if (code == K::escapeKey)
        {
            // Escape works in two steps: with text in the box it clears the search, with an empty
            // box it closes the browser.
            if (searchBox.getText().isNotEmpty())
                clearSearch();
            else
                setOpen (false);

            return true;
        }

        // Everything else stays with the box, so Backspace edits the text and never gets as far as
        // doDelete() below.
        return false;
    }

    if (code == K::escapeKey)
    {
        setOpen (false);
        return true;
    }

    const auto mods = heldModifiers (key);

    if (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code) == 'S'
        && (mods == juce::ModifierKeys::ctrlModifier
            || mods == (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier)))
    {
        // Ctrl+Shift+S passes true, just like "Save here..." in the menu; plain Ctrl+S passes
        // false.
        doSave ((mods & juce::ModifierKeys::shiftModifier) != 0);
        return true;
    }

    if (code == K::deleteKey || code == K::backspaceKey)
    {
        // The flag must be right before doDelete() runs. From the preset list it turns to the
        // folder only when there are no rows; from any other origin it stays as it was.
        if (origin == &folderList)
            folderListActive = true;
        else if (origin == &presetList)
            folderListActive = rows.isEmpty();

        doDelete();
        return true;
    }

    if (origin == &folderList)
    {
        if (code == K::rightKey || code == K::returnKey)
        {
            // Moving the focus first also selects row 0 if nothing was selected, so selectedRow()
            // has a preset to load unless the list is empty.
            focusPresetList (true);
            loadPresetAtRow (selectedRow(), false);
            return true;
        }

        return false;
    }

    if (origin == &presetList)
    {
        // Up on the first result, or in an empty result list, leads back to the search box; in the
        // other views the list keeps the key.
        if (code == K::upKey && view == BrowserView::Search && (presetList.getSelectedRow() == 0 || rows.isEmpty()))
        {
            searchBox.grabKeyboardFocus();
            return true;
        }

        if (code == K::returnKey)
        {
            loadPresetAtRow (selectedRow(), true);
            return true;
        }

        if (code == K::leftKey)
        {
            focusFolderList();
            presetList.deselectAllRows();
            return true;
        }
    }

    return false;
}

// Leaves the selection empty when there are no rows or when `selectFirstIfNone` is false, so
// selectedRow() may be negative in the last call.
void VTBankBrowser::focusPresetList (bool selectFirstIfNone)
{
    if (selectFirstIfNone && selectedRow() < 0 && ! rows.isEmpty())
        presetList.selectRow (0);

    presetList.grabKeyboardFocus();
    folderListActive = false;
    describePresetForStrip (selectedRow());
}

void VTBankBrowser::focusFolderList()
{
    // An existing selection is kept. Otherwise the row follows from the view: selectedFolder 3
    // gives row 5.
    if (folderList.getSelectedRow() < 0)
        folderList.selectRow (view == BrowserView::Favorites ? 0
                              : view == BrowserView::Search  ? 1
                                                             : selectedFolder + 2);

    folderList.grabKeyboardFocus();
    folderListActive = true;
}

// Does nothing when no preset file is loaded or its file no longer exists.
void VTBankBrowser::revealLoadedPreset()
{
    const auto loadedFile = processor.getLoadedPresetFile();

    if (loadedFile == juce::File() || ! platform::isRegularFile (loadedFile))
        return;

    // Only the folder view moves to the preset's folder. The favourites and the search stay as
    // they are, and the preset is selected there only if it is listed.
    if (view == BrowserView::Folder)
    {
        const auto entry = folderIndexOf (loadedFile.getParentDirectory().getFullPathName());

        if (entry >= 0 && entry != selectedFolder)
            showFolder (entry);

        if (entry >= 0)
            folderList.selectRow (entry + 2);
    }

    // This comes after the folder switch, so the preset is sought in the rows of its own folder.
    // The step neighbours change only when it was found.
    if (selectPresetRow (loadedFile.getFullPathName()))
        setStepNeighbours (selectedRow());
}
