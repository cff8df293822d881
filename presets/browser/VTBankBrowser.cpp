/*
 * Runs the preset browser: it lists the bank, loads and steps through presets, and follows changes
 * on disk. `rows` holds the paths on show, filled from a folder, the favourites or a search
 * according to `view`, and both the preset list and stepping work from it. relist() rebuilds
 * everything from disk on the message thread, while a background thread builds the search index
 * and posts it back to applyScanResult(). A timer, running while the browser is open, drives the
 * help texts, the expiry of status messages and the start of new scans. A transparent sibling
 * component catches presses outside the browser and closes it.
 */
#include "presets/browser/BrowserInternals.h"

#include "editor/common/HelpSupport.h"
#include "editor/common/InlineMenu.h"
#include "editor/common/SharedPalette.h"
#include "presets/store/BankSearch.h"
#include "presets/store/BankViews.h"
#include "presets/store/Favourites.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/PresetNames.h"
#include "presets/store/SearchText.h"

#include "platform/Platform.h"
#include "support/Clock.h"
#include "support/JuceCompat.h"

namespace
{
constexpr int tickMs = 250;
// At 250 ms a tick, six ticks make a new scan due every 1.5 seconds while the browser is open.
constexpr int ticksPerScan = 6;
constexpr juce::uint32 statusMs = 4000;
// Caps the rows of a search; the match count is kept apart from the number of rows, so the label
// can show both.
constexpr int mostSearchRows = 500;
// How long the destructor waits for the scan thread. JUCE kills a thread that outlasts this, so a
// scan has to notice the exit request well before.
constexpr int scanStopMs = 4000;

/** Rounds to the nearest integer, halves to even. */
int roundEven (float v)
{
    return (int) std::nearbyint (v);
}

/** Takes up to `amount` from the right, never more than there is. */
juce::Rectangle<int> takeRight (juce::Rectangle<int>& area, int amount)
{
    // The clamp lets layout code ask for more than is left in a small window: the result is then
    // narrower, not negative. Callers that ignore the result use it to leave a gap.
    return area.removeFromRight (std::clamp (amount, 0, area.getWidth()));
}

juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromLeft (std::clamp (amount, 0, area.getWidth()));
}

juce::Rectangle<int> takeBottom (juce::Rectangle<int>& area, int amount)
{
    return area.removeFromBottom (std::clamp (amount, 0, area.getHeight()));
}

/** A signed view of the wrapping millisecond clock: positive once `deadline` has passed. */
bool hasPassed (juce::uint32 deadline)
{
    // The unsigned difference survives the clock's wrap: with a deadline of 4294967290 and a clock
    // of 5 it is 11, so the deadline has passed. This holds for spans below about 24 days.
    return (std::int32_t) (uiClock::now() - deadline) > 0;
}

void keepFocusWhenClicked (juce::Button& button)
{
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
}

void styleList (juce::ListBox& list)
{
    const auto& p = sharedPalette();
    list.setColour (juce::ListBox::backgroundColourId, p.fieldFill);
    list.setColour (juce::ListBox::outlineColourId, p.outline);
    list.setOutlineThickness (1);
}
} // namespace

//==============================================================================
VTBankBrowser::VTBankBrowser (PluginProcessor& p)
    : processor (p),
      loadedPort (std::make_unique<ProcessorPort> (p)),
      editor (*loadedPort, stale),
      catModel (std::make_unique<CatModel> (*this)),
      outsideCatcher (std::make_unique<OutsideCatcher> (*this)),
      scanThread (std::make_unique<FingerprintThread>())
{
    const auto& palette = sharedPalette();
    // The destructor takes this off again, since a component must not keep a look-and-feel that is
    // being destroyed.
    setLookAndFeel (&browserLaf);
    folderList.setModel (catModel.get());

    // `true` includes nested components: the presses land on the row components inside the list,
    // not on the list itself.
    presetList.addMouseListener (&presetHold, true);
    folderList.addMouseListener (&folderHold, true);
    presetHold.onHold = [this] (const juce::MouseEvent& e) { holdOnList (presetList, *this, e); };
    folderHold.onHold = [this] (const juce::MouseEvent& e) { holdOnList (folderList, *catModel, e); };

    folderList.onDragHover = [this] (int row)
    {
        // Drag moves arrive continually, so only a change of row repaints. The browser is
        // repainted along with the list.
        if (row != dropHighlightRow)
        {
            dropHighlightRow = row;
            folderList.repaint();
            repaint();
        }
    };
    folderList.onDrop = [this] (const juce::String& description, int row) { handleDrop (description, row); };
    folderList.onKey = [this] (const juce::KeyPress& key) { return handleKey (key, &folderList); };
    presetList.onKey = [this] (const juce::KeyPress& key) { return handleKey (key, &presetList); };
    searchBox.onKey = [this] (const juce::KeyPress& key) { return handleKey (key, &searchBox); };

    folderList.onKeyboardRowChange = [this] (int row)
    {
        // Marks the folder list as the one last used, which by the help texts makes RENAME and
        // DELETE act on the folder and not on the preset.
        folderListActive = true;

        if (row == 0)
        {
            showFavourites();
        }
        else if (row >= 2)
        {
            // Folder rows start at 2, after favourites (0) and search (1), so row 5 is folder 3.
            // The folder is shown before the search is cleared: clearSearch() then finds the view
            // already changed and does not load the earlier folder.
            showFolder (row - 2);
            clearSearch();
        }
    };

    presetList.onKeyboardRowChange = [this] (int row)
    {
        // Moving through the list with the keys loads each preset it lands on, but leaves the
        // browser open.
        describePresetForStrip (row);
        loadPresetAtRow (row, false);
    };

    searchBox.onTextChange = [this] { runSearch(); };

    starButton.onClick = [this]
    {
        starOnly = starButton.getToggleState();

        // The star filter narrows searches only. In a folder or among the favourites the button
        // changes its state and nothing in the list until the next search.
        if (view == BrowserView::Search)
        {
            runSearch();
            presetList.updateContent();
        }

        repaint();
    };

    tagsButton.onClick = [this] { tagsButtonClicked(); };
    newFolderButton.onClick = [this] { doNewFolder(); };
    saveButton.onClick = [this] { doSave (false); };
    saveAsButton.onClick = [this] { doSave (true); };
    renameButton.onClick = [this] { doRename(); };
    deleteButton.onClick = [this] { doDelete(); };
    closeButton.onClick = [this] { setOpen (false); };

    searchBox.setColour (juce::TextEditor::backgroundColourId, palette.fieldFill);
    searchBox.setColour (juce::TextEditor::textColourId, palette.textPrimary);
    searchBox.setColour (juce::TextEditor::highlightColourId, palette.selectionFill);
    searchBox.setColour (juce::TextEditor::highlightedTextColourId, palette.textPrimary);
    searchBox.setColour (juce::TextEditor::outlineColourId, palette.outline);
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, palette.accent);
    searchBox.setColour (juce::CaretComponent::caretColourId, palette.accentBright);
    // Escape and Return that the browser declines travel on to the parent components and are not
    // swallowed by the text field.
    searchBox.setEscapeAndReturnKeysConsumed (false);
    setWantsKeyboardFocus (true);

    for (auto* list : { static_cast<juce::ListBox*> (&folderList), static_cast<juce::ListBox*> (&presetList) })
    {
        styleList (*list);
        addAndMakeVisible (list);
    }

    for (auto* button : children().bottomButtons)
    {
        button->setColour (juce::TextButton::buttonColourId, palette.buttonFill);
        button->setColour (juce::TextButton::textColourOffId, palette.textPrimary);
        addAndMakeVisible (button);
    }

    addAndMakeVisible (searchBox);
    searchBox.setTextToShowWhenEmpty ("search names, folders, descriptions and #tags", palette.textHint);

    for (auto* button : { &tagsButton, &starButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette.buttonFill);
        button->setColour (juce::TextButton::textColourOffId, palette.textPrimary);
        button->setColour (juce::TextButton::textColourOnId, palette.accent);
        addAndMakeVisible (button);
    }

    // A clicked button keeps no focus: the keys stay with the list or the field the user was in.
    for (auto* button : { &tagsButton, &starButton })
        keepFocusWhenClicked (*button);

    for (auto* button : children().bottomButtons)
        keepFocusWhenClicked (*button);

    starButton.setLookAndFeel (&glyphLaf);
    starButton.setClickingTogglesState (true);

    matchCountLabel.setJustificationType (juce::Justification::centredRight);
    matchCountLabel.setFont (compat::font (10.0f));
    matchCountLabel.setColour (juce::Label::textColourId, palette.textSecondary);
    matchCountLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (matchCountLabel);

    addChildComponent (savePanel);
    savePanel.cancelButton.onClick = [this] { hideSavePanel(); };
    savePanel.nameEditor.onKey = [this] (const juce::KeyPress& key) { return handleKey (key, &savePanel.nameEditor); };
    savePanel.descriptionEditor.onKey = [this] (const juce::KeyPress& key)
    { return handleKey (key, &savePanel.descriptionEditor); };
    savePanel.tagsEditor.onKey = [this] (const juce::KeyPress& key) { return handleKey (key, &savePanel.tagsEditor); };
    addChildComponent (warningPanel);
    warningPanel.setWantsKeyboardFocus (true);

    // The bank is first listed when the browser opens or steps: a window that never shows it does not walk the disk.
    setVisible (false);
}

VTBankBrowser::~VTBankBrowser()
{
    // The thread is stopped first, before the members it was given are torn down. A result already
    // posted to the message thread is harmless later, because it checks that the browser still
    // exists.
    scanThread->stopThread (scanStopMs);

    for (auto* list : { static_cast<juce::ListBox*> (&folderList), static_cast<juce::ListBox*> (&presetList) })
    {
        if (compat::listModel (*list) != nullptr)
        {
            // The lists let go of their models while these still exist, so nothing they do during
            // destruction can call into a model that has gone.
            list->setModel (nullptr);
            list->repaint();
            list->updateContent();
        }
    }

    catModel->browser = nullptr;
    presetList.removeMouseListener (&presetHold);
    folderList.removeMouseListener (&folderHold);
    starButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);

    // The catcher is a child of the browser's parent, not of the browser, so it has to be taken
    // out of there by hand.
    if (auto* parent = outsideCatcher->getParentComponent())
        parent->removeChildComponent (outsideCatcher.get());
}

VTBankBrowser::Children VTBankBrowser::children()
{
    return { folderList, presetList,
             searchBox,  tagsButton,
             starButton, { &newFolderButton, &saveButton, &saveAsButton, &renameButton, &deleteButton, &closeButton },
             savePanel,  warningPanel };
}

bool VTBankBrowser::isScanning() const
{
    return scanThread->isThreadRunning();
}

int VTBankBrowser::px (float v) const
{
    // Turns a design measure into whole pixels at the current scale: 10 at a scale of 1.25 is
    // 12.5, which rounds to the even 12.
    return roundEven (v * unit());
}

//==============================================================================
void VTBankBrowser::resized()
{
    const auto s = unit();
    const auto pad = px (10);
    auto inner = getLocalBounds().reduced (pad);
    inner.setSize (std::max (0, inner.getWidth()), std::max (0, inner.getHeight()));
    const auto innerWidth = inner.getWidth();

    // The top row is filled from the right: the count label, the star, the tags button, and the
    // search box gets whatever remains. In a narrow window the search box is therefore the first
    // to shrink.
    auto top = inner.removeFromTop (std::min (px (22), inner.getHeight()));
    matchCountLabel.setBounds (takeRight (top, std::min (px (90), innerWidth)));
    takeRight (top, px (8));
    // The star button is square: its width is the height of the row.
    starButton.setBounds (takeRight (top, top.getHeight()));
    takeRight (top, px (8));
    tagsButton.setBounds (takeRight (top, px (90)));
    takeRight (top, px (8));
    searchBox.setBounds (top);
    inner.removeFromTop (std::min (px (6), inner.getHeight()));

    searchBox.setFont (compat::font (15.0f * s));
    searchBox.applyFontToAllText (compat::font (15.0f * s));
    matchCountLabel.setFont (compat::font (10.0f * s));

    auto buttons = takeBottom (inner, px (24));
    // Leaves room for the text strip, 38 high with a gap of 6 on either side. The strip is no
    // component; paint() works out the same place for it.
    takeBottom (inner, px (6) + px (38) + px (6));

    folderList.setBounds (takeLeft (inner, std::min (px (190), innerWidth)));
    takeLeft (inner, px (8));
    presetList.setBounds (inner);

    const auto rowHeight = std::max (1, roundEven (24.0f * s));

    for (auto* list : { static_cast<juce::ListBox*> (&folderList), static_cast<juce::ListBox*> (&presetList) })
    {
        list->setRowHeight (rowHeight);
        // One vertical scroll step moves by exactly one row.
        list->getViewport()->setSingleStepSizes (20, rowHeight);
        list->updateContent();
    }

    const auto gap = px (6);
    // Six buttons with five gaps between them: an inner width of 630 with gaps of 6 gives (630 -
    // 30) / 6 = 100 pixels each. A remainder of the division stays free on the right.
    const auto buttonWidth = std::max (0, (innerWidth - 5 * gap) / 6);

    for (auto* button : children().bottomButtons)
    {
        button->setBounds (takeLeft (buttons, buttonWidth));
        takeLeft (buttons, gap);
    }

    const auto w = getWidth(), h = getHeight();
    // The same margin is subtracted on both sides, so the panel stays centred despite integer
    // division: a width of 100 gives margins of 16 and a panel of 68.
    savePanel.setBounds (w / 6, h / 8, w - 2 * (w / 6), h - 2 * (h / 8));
    warningPanel.setBounds (roundEven (0.1f * (float) w), roundEven (0.3f * (float) h), roundEven (0.8f * (float) w),
                            roundEven (0.4f * (float) h));
}

void VTBankBrowser::paint (juce::Graphics& g)
{
    const auto s = unit();
    const auto& p = sharedPalette();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (p.windowFill);
    g.fillRoundedRectangle (bounds, 8.0f * s);
    g.setColour (p.outline);
    g.drawRoundedRectangle (bounds.reduced (0.7f * s), 8.0f * s, 1.4f * s);

    const auto pad = px (10);
    const auto innerHeight = std::max (0, getHeight() - 2 * pad);
    // The button row and the gap above it, 24 + 6 in resized(). The two methods must be changed
    // together, or the strip slides under the lists or the buttons.
    const auto band = std::min (px (30), innerHeight);
    const auto stripHeight = std::min (px (38), innerHeight - band);
    const juce::Rectangle<int> strip (pad, pad + innerHeight - band - stripHeight, std::max (0, getWidth() - 2 * pad),
                                      stripHeight);

    g.setColour (p.stripFill);
    g.fillRoundedRectangle (strip.toFloat(), 4.0f * s);

    g.setColour (p.accentText);
    g.setFont (compat::font (15.0f * s));
    g.drawFittedText (getStripLine(), 2 * pad, strip.getY() + px (4), std::max (0, getWidth() - 4 * pad),
                      std::max (0, stripHeight - 2 * px (4)), juce::Justification::centredLeft, 2, 0.0f);
}

juce::String VTBankBrowser::getStripLine() const
{
    // The strip shows one text at a time, in order of urgency: a status message until it expires,
    // help for what is under the mouse, the selected preset's tags and description, and finally
    // the idle text.
    if (statusDeadline != 0 && statusText.isNotEmpty())
        return statusText;

    if (hoverText.isNotEmpty())
        return hoverText;

    if (stripText.isNotEmpty())
        return stripText;

    return idleStripText();
}

//==============================================================================
void VTBankBrowser::setOpen (bool open)
{
    if (! open)
    {
        closeSequence();
        return;
    }

    // Visibility comes first, since a hidden component cannot take the keyboard focus and
    // showStatus() would send its messages elsewhere. The relisting must precede the search for
    // the loaded preset's row.
    setVisible (true);
    relist();
    toFront (true);
    revealLoadedPreset();
    presetList.grabKeyboardFocus();
    folderListActive = false;
    describePresetForStrip (selectedRow());
    startTimer (tickMs);
    // Started after relist(), so the pass carries the current listing number and applyScanResult()
    // may compare its fingerprint.
    startScan();
}

void VTBankBrowser::closeSequence()
{
    setVisible (false);
    stopTimer();
    // Leaves a search view for the selected folder, so the rows that stepPreset() walks through
    // while the browser is closed are that folder's and not the search results.
    clearSearch();
    savePanel.setVisible (false);
    warningPanel.setVisible (false);

    // Hiding a component can hand the focus to another one within it or its parents; if it is
    // still in here, it is dropped so that keys do not go to an invisible browser.
    if (hasKeyboardFocus (true))
        juce::Component::unfocusAllComponents();
}

bool VTBankBrowser::isPanelShowing() const
{
    return savePanel.isVisible() || warningPanel.isVisible();
}

void VTBankBrowser::hideSavePanel()
{
    // The keys go back to the list the panel was opened from.
    if (savePanel.hasKeyboardFocus (true) && isShowing())
        presetList.grabKeyboardFocus();

    savePanel.setVisible (false);
    metadataMode = false;
    folderPromptMode = false;
}

void VTBankBrowser::setLoadedName (const juce::String& name)
{
    loadedName = name;
}

//==============================================================================
void VTBankBrowser::rebuildView()
{
    // Until the browser is first used, a state change in the window costs no walk of the bank.
    if (isVisible() || listingCount > 0)
        relist();
}

void VTBankBrowser::relist()
{
    // Folder and row are remembered as paths, because their indices may mean something else once
    // the bank has been read again. Both must be read before the lists are cleared.
    const auto rememberedFolder =
        juce::isPositiveAndBelow (selectedFolder, folders.size()) ? folders[selectedFolder] : juce::String();
    const auto rememberedRow = rowFile (selectedRow()).getFullPathName();

    folders.clear();
    rows.clear();
    hoverCache.clear();

    auto root = getPresetBankFolder();

    // Creates the bank folder if a path is known but no directory is there. An empty path is left
    // alone.
    if (root != juce::File() && ! root.isDirectory())
        ensureFolderExists (root);

    folders = listBankFolders (root);
    selectedFolder = 0;

    // A folder that has vanished gives -1, which becomes 0: the selection falls back to the first
    // folder.
    if (rememberedFolder.isNotEmpty())
        selectedFolder = std::max (0, folderIndexOf (rememberedFolder));

    const auto entries = platform::listFolder (root);
    bankHasEntries = std::any_of (entries.begin(), entries.end(), [] (const auto& e) { return ! e.isHidden; });
    // Pruning comes before the reload, so that `favourites` is read after any change it makes. It
    // is told whether the bank's root holds any entry that is not hidden.
    pruneMissingFavourites (bankHasEntries);
    reloadFavourites();

    // Refills `rows` for the view that was on show. A search whose box is empty ends in
    // showFolder(), which changes `view`.
    switch (view)
    {
        case BrowserView::Folder: showFolder (selectedFolder); break;
        case BrowserView::Favorites: showFavourites(); break;
        case BrowserView::Search: runSearch(); break;
    }

    folderList.updateContent();
    // Reads `view` again after the refill, because the search case may have switched to a folder:
    // row 0 is favourites, 1 is search and folder n is row n + 2.
    folderList.selectRow (view == BrowserView::Favorites ? 0 : view == BrowserView::Search ? 1 : selectedFolder + 2);

    if (rememberedRow.isNotEmpty())
        reselectRow (rememberedRow);

    // The count and the fingerprint belong together: applyScanResult() compares a scan with this
    // fingerprint only if the scan started under the same count.
    ++listingCount;
    lastFingerprint = bankFingerprint();
}

void VTBankBrowser::showFolder (int index)
{
    // A bad index changes nothing: view, selection and rows stay as they are.
    if (! juce::isPositiveAndBelow (index, folders.size()))
        return;

    view = BrowserView::Folder;
    selectedFolder = index;
    rows = listFolderPresets (juce::File (folders[index]));
    refreshPresetList();
}

void VTBankBrowser::showFavourites()
{
    view = BrowserView::Favorites;
    rows.clear();

    for (const auto& file : listFavouriteFiles())
        rows.add (file.getFullPathName());

    refreshPresetList();
}

void VTBankBrowser::refreshPresetList()
{
    presetList.updateContent();
    // The selection is only a row number, so after a refill it would point at an unrelated preset.
    // Callers who want the old one back select it again by path.
    presetList.deselectAllRows();
    presetList.repaint();
    stripText.clear();
    repaint();
}

void VTBankBrowser::runSearch()
{
    const auto words = searchWords (searchBox.getText());

    // Without words there is no search, and an empty box returns to the selected folder instead of
    // listing the whole bank.
    if (words.isEmpty())
    {
        clearSearch();
        return;
    }

    view = BrowserView::Search;
    rows.clear();
    matchCount = 0;

    // Until the first complete scan has delivered an index the search stays empty and the label
    // reads "0 / 0"; applyScanResult() runs it again when the index arrives.
    if (bankIndex != nullptr)
    {
        // The filter set stays empty while the star button is off, and `accept` then does not look
        // at it. Entries marked stale are left out, as the index may no longer describe the files
        // at those paths.
        const StarredFiles starred (starOnly ? favourites : juce::StringArray());
        const auto accept = [this, &starred] (const BankEntry& entry)
        { return ! stale.isStale (entry.path) && (! starOnly || starred.contains (entry.path)); };

        auto found = searchBank (*bankIndex, words, mostSearchRows, accept);
        rows = std::move (found.paths);
        matchCount = found.matchCount;
    }

    matchCountLabel.setText (juce::String (rows.size()) + " / " + juce::String (matchCount),
                             juce::dontSendNotification);

    // The folder list shows where the rows come from.
    if (folderList.getSelectedRow() != 1)
        folderList.selectRow (1, true);

    presetList.updateContent();
    presetList.deselectAllRows();
    stripText.clear();
    folderList.repaint();
    repaint();
}

void VTBankBrowser::clearSearch()
{
    // Set without a notification: otherwise onTextChange would call runSearch(), which calls this
    // method again for an empty box.
    searchBox.setText ({}, juce::dontSendNotification);
    matchCount = 0;
    matchCountLabel.setText ({}, juce::dontSendNotification);

    if (view == BrowserView::Search)
    {
        // Folder and favourites views keep their rows; only a search has to be replaced, because
        // its rows no longer have a query behind them.
        showFolder (selectedFolder);
        folderList.selectRow (selectedFolder + 2);
    }

    folderList.repaint();
    repaint();
}

void VTBankBrowser::rebuildViewLater()
{
    // Deferred so that the rows are not replaced while the list is still handling the click on one
    // of them. By then the browser may have been deleted or moved to a folder, and in both cases
    // nothing is done.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<VTBankBrowser> (this)]
        {
            if (safe == nullptr || safe->view == BrowserView::Folder)
                return;

            if (safe->view == BrowserView::Favorites)
                safe->showFavourites();
            else
                safe->runSearch();

            safe->presetList.updateContent();
            safe->repaint();
        });
}

juce::String VTBankBrowser::idleStripText() const
{
    IdleStripFacts facts;
    facts.searching = view == BrowserView::Search;
    facts.hasIndex = bankIndex != nullptr;
    facts.query = searchBox.getText().trim();
    facts.unread = bankIndex != nullptr ? bankIndex->unreadCount : 0;
    facts.entries = bankIndex != nullptr ? (int) bankIndex->entries.size() : 0;
    facts.matches = matchCount;
    facts.starOnly = starOnly;
    // The leading `::` picks the free function; without it the member of the same name would be
    // found first and the call would not compile.
    return ::idleStripText (facts);
}

juce::String VTBankBrowser::contextKey() const
{
    switch (view)
    {
        case BrowserView::Favorites: return "*";
        case BrowserView::Search: return "?" + searchBox.getText();
        case BrowserView::Folder: break;
    }

    // The first character keeps the three kinds of context apart, so a search for a folder's path
    // does not equal that folder's key. stepPreset() compares these keys to see whether remembered
    // neighbours still apply.
    return "/" + folders[selectedFolder];
}

int VTBankBrowser::folderIndexOf (const juce::String& path) const
{
    if (path.isEmpty())
        return -1;

    // An identical path wins at once. Only then is each folder compared as a place on disk, which
    // also finds one that is spelled differently.
    if (const auto exact = folders.indexOf (path); exact >= 0)
        return exact;

    for (int i = folders.size(); --i >= 0;)
        if (isSamePlace (juce::File (folders[i]), juce::File (path)))
            return i;

    return -1;
}

juce::String VTBankBrowser::folderName (int index) const
{
    return juce::File (folders[index]).getFileName();
}

juce::String VTBankBrowser::viewName() const
{
    return view == BrowserView::Favorites ? "Favorites" : "Search";
}

//==============================================================================
int VTBankBrowser::selectedRow() const
{
    const auto row = presetList.getSelectedRow();
    // The list can still hold a selection from before `rows` shrank, so the number is checked
    // against the present rows.
    return juce::isPositiveAndBelow (row, rows.size()) ? row : -1;
}

juce::File VTBankBrowser::rowFile (int row) const
{
    return juce::isPositiveAndBelow (row, rows.size()) ? juce::File (rows[row]) : juce::File();
}

bool VTBankBrowser::selectPresetRow (const juce::String& path)
{
    if (! reselectRow (path))
        return false;

    folderListActive = false;
    return true;
}

bool VTBankBrowser::reselectRow (const juce::String& path)
{
    // Finds the row by path and leaves the selection alone if the preset is no longer listed.
    const auto row = findPlace (rows, path);

    if (row < 0)
        return false;

    presetList.selectRow (row);
    return true;
}

int VTBankBrowser::getNumRows()
{
    return rows.size();
}

juce::Rectangle<int> VTBankBrowser::starBox (int rowHeight) const
{
    // A row 24 high has a gap of 3 and a star box of 18. A row 12 high gives the minimums, 2 and
    // 12, and the box then reaches past the bottom of the row.
    const auto g = std::max (2, rowHeight / 8);
    const auto side = std::max (12, rowHeight - 2 * g);
    return { g, g, side, side };
}

void VTBankBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The list may ask for a row beyond the end, or for one that has gone since it last counted.
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto& p = sharedPalette();
    const auto& path = rows[row];

    if (selected)
    {
        g.setColour (p.selectionFill);
        g.fillRect (0, 0, width, height);
    }

    const auto box = starBox (height);
    const auto starred = isStarred (juce::File (path));
    drawStarSign (g, box.toFloat().reduced ((float) box.getWidth() * 0.05f), starred,
                  starred ? p.accent : p.textSecondary);

    const auto h = (float) height;
    // In a row 24 high the star box ends at 21, the name starts at 28 and the right margin is 5.
    const auto x = box.getRight() + roundEven (0.3f * h);
    const auto margin = roundEven (0.2f * h);
    auto available = std::max (0, width - margin - x);

    if (view != BrowserView::Folder)
    {
        if (const auto column = folderColumnText (getPresetBankFolder(), path); column.isNotEmpty())
        {
            const auto font = compat::font (0.5f * h);
            // The folder column takes at most half of the free width, so the preset's name keeps
            // the other half however long the folder is. It is drawn only where the rows can come
            // from different folders.
            const auto columnWidth =
                std::min ((int) std::ceil (compat::textWidth (font, column)) + roundEven (0.4f * h), available / 2);
            g.setFont (font);
            g.setColour (p.textSecondary);
            g.drawText (column, width - margin - columnWidth, 0, columnWidth, height, juce::Justification::centredRight,
                        true);
            available -= columnWidth;
        }
    }

    g.setColour (p.textPrimary);
    g.setFont (compat::font (0.6f * h));
    g.drawText (presetNameOf (path), x, 0, available, height, juce::Justification::centredLeft, true);
}

bool VTBankBrowser::isStarHit (int row, const juce::MouseEvent& event) const
{
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return false;

    const auto box = starBox (presetList.getRowHeight());
    const auto rowTop = presetList.getRowPosition (row, true).getY();
    // Uses where the press began, not where it ended, so a small slip of the mouse does not turn a
    // star click into a load. The position is relative to the component that was hit and is
    // converted to the list's coordinates.
    const auto inList = presetList.getLocalPoint (event.eventComponent, event.mouseDownPosition);
    const auto x = roundEven (inList.x) - presetList.getRowPosition (row, true).getX();
    const auto y = roundEven (inList.y) - rowTop;
    return x >= box.getX() && y >= box.getY() && x < box.getRight() && y < box.getBottom();
}

void VTBankBrowser::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // A long hold has already opened the menu for this press; without this its release would also
    // load the preset or toggle the star. A real right click still passes.
    if (presetHold.firedFor (event.mouseDownTime) && ! event.mods.isPopupMenu())
        return;

    folderListActive = false;

    if (event.mods.isPopupMenu())
    {
        // The row is selected before the menu opens, so the highlight shows which preset the menu
        // is about.
        presetList.selectRow (row);
        showFileMenu (row, event);
        describePresetForStrip (row);
    }
    else if (isStarHit (row, event))
    {
        toggleStar (row);
    }
    else
    {
        describePresetForStrip (row);
        loadPresetAtRow (row, false);
    }
}

void VTBankBrowser::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    // Two quick clicks on the star are two toggles and must not load the preset and close the
    // browser.
    if (! isStarHit (row, event))
        loadPresetAtRow (row, true);
}

juce::var VTBankBrowser::getDragSourceDescription (const juce::SparseSet<int>& selection)
{
    // A preset is dragged as its full path, which CatListBox recognises by its extension. An empty
    // value tells JUCE not to start a drag, as for several rows at once.
    if (selection.size() == 1 && juce::isPositiveAndBelow (selection[0], rows.size()))
        return rows[selection[0]];

    return {};
}

void VTBankBrowser::loadPresetAtRow (int row, bool closeAfter)
{
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const juce::File file (rows[row]);
    PresetRecord record;

    // The file is read completely before the processor is touched, so an unreadable preset leaves
    // the current sound and the loaded name unchanged.
    if (! readPresetFile (file, record))
    {
        showStatus (loadFailureText (file, "nothing was loaded"));
        return;
    }

    const auto name = file.getFileNameWithoutExtension();
    processor.applyPresetRecord (record, name);
    processor.setLoadedPreset (file, name);
    loadedName = name;

    // A save panel that was open referred to the preset or folder from before this load, so it is
    // closed and its pending folder paths are forgotten.
    if (savePanel.isVisible())
    {
        hideSavePanel();
        renamingFolder.clear();
        newFolderParent.clear();
    }

    presetList.selectRow (row);
    // Remembered at each load, so that stepping can go on from here even if this file is later
    // moved or deleted.
    setStepNeighbours (row);

    if (onPresetLoaded)
        onPresetLoaded (name);

    if (record.description.isNotEmpty() && onMessage)
        onMessage (record.description);

    // Must come last: closing clears a search and thereby replaces `rows`, after which `row` would
    // stand for a different preset.
    if (closeAfter)
        setOpen (false);
}

void VTBankBrowser::describePresetForStrip (int row)
{
    if (! juce::isPositiveAndBelow (row, rows.size()))
    {
        // Row -1, meaning no selection, empties the strip text, and getStripLine() falls through
        // to the idle text.
        stripText.clear();
    }
    else if (PresetRecord record; readPresetFile (juce::File (rows[row]), record))
    {
        stripText = describeForStrip (record.tags, record.description);
    }
    else
    {
        stripText = "(unreadable preset)";
    }

    repaint();
}

void VTBankBrowser::setStepNeighbours (int row)
{
    const auto n = rows.size();

    if (! juce::isPositiveAndBelow (row, n))
    {
        prevPath.clear();
        nextPath.clear();
        neighbourContext.clear();
        return;
    }

    // Wraps around at both ends. With three rows and row 0, the previous one is (0 + 3 - 1) % 3 =
    // 2 and the next is 1; with a single row both are the row itself.
    prevPath = rows[(row + n - 1) % n];
    nextPath = rows[(row + 1) % n];
    neighbourContext = contextKey();
}

bool VTBankBrowser::isStarred (const juce::File& file) const
{
    return isFavourite (file, favourites);
}

void VTBankBrowser::reloadFavourites()
{
    favourites = loadFavourites();
}

void VTBankBrowser::toggleStar (int row)
{
    const auto file = rowFile (row);
    juce::String message;
    const auto starred = toggleFavourite (file, message);

    // A message stands for a toggle that has to be explained to the user; it is shown and the
    // lists are left as they were.
    if (message.isNotEmpty())
    {
        showStatus (message);
        return;
    }

    reloadFavourites();

    // In a folder the row stays and only its star changes. Among favourites or filtered search
    // results the row may have to go, which must wait until the click is over.
    if (view == BrowserView::Folder)
        presetList.repaintRow (row);
    else
        rebuildViewLater();

    folderList.repaint();
    showStatus ("\"" + presetNameOf (file.getFullPathName()) + "\"" + (starred ? " starred." : " un-starred."));
}

//==============================================================================
void VTBankBrowser::stepPreset (int direction)
{
    // A closed browser has no timer to follow the disk, so the bank is listed anew at each step.
    // This also fills the rows the first time.
    if (! isVisible())
        relist();

    if (rows.isEmpty())
    {
        const auto what =
            view == BrowserView::Folder ? juce::String ("this folder is empty") : viewName() + " is empty";
        showStatus ("Nothing to step through: " + what + ". Open the browser and pick a folder.");
        return;
    }

    const auto loadedFile = processor.getLoadedPresetFile();
    int anchor = -1;

    if (loadedFile != juce::File())
    {
        // Looks for the loaded file by identical path first and only then by place on disk, so
        // that an exact row is preferred to one that merely leads to the same file.
        for (int i = rows.size(); --i >= 0 && anchor < 0;)
            if (rows[i] == loadedFile.getFullPathName())
                anchor = i;

        for (int i = rows.size(); --i >= 0 && anchor < 0;)
            if (isSamePlace (juce::File (rows[i]), loadedFile))
                anchor = i;
    }

    if (anchor < 0)
    {
        // With no row for the file, the name decides. Both sides are cleaned in the same way, so a
        // name that went through the saved state can still match its file. Among equal names the
        // last row wins, as the loop runs backwards.
        const auto wanted = sanitiseStateText (loadedName);

        for (int i = rows.size(); --i >= 0 && anchor < 0;)
            if (sanitiseStateText (juce::File (rows[i]).getFileNameWithoutExtension()) == wanted)
                anchor = i;
    }

    int previous = -1, next = -1;

    if (anchor >= 0)
    {
        setStepNeighbours (anchor);
    }
    else if (neighbourContext.isNotEmpty() && neighbourContext == contextKey())
    {
        previous = prevPath.isEmpty() ? -1 : findPlace (rows, prevPath);
        next = nextPath.isEmpty() ? -1 : findPlace (rows, nextPath);
    }

    // `previous` and `next` stay -1 when unknown. A row out of range would be ignored by
    // loadPresetAtRow().
    loadPresetAtRow (chooseStepRow (rows.size(), anchor, previous, next, direction), false);
}

//==============================================================================
void VTBankBrowser::showStatus (const juce::String& message)
{
    if (! isVisible())
    {
        // A hidden browser has no strip to write on, so the message goes to whoever listens
        // outside.
        if (onMessage)
            onMessage (message);

        return;
    }

    statusText = message;
    statusDeadline = uiClock::now() + statusMs;

    // 0 means that no message is pending, so a deadline that happens to wrap to exactly 0 is moved
    // by a millisecond.
    if (statusDeadline == 0)
        statusDeadline = 1;

    repaint();
}

void VTBankBrowser::timerCallback()
{
    if (savePanel.isVisible())
    {
        updateSavePanelHelp();
    }
    else
    {
        updateHoverHelp();
        savePanel.setHelpText ({});
    }

    if (statusDeadline != 0 && hasPassed (statusDeadline))
    {
        statusDeadline = 0;
        statusText.clear();
        repaint();
    }

    // Everything above runs on each tick, everything below only on each sixth.
    if (++tickCount % ticksPerScan != 0)
        return;

    if (view == BrowserView::Favorites)
    {
        // While the save panel is open the rows stay put under it; startScan() would decline as
        // well.
        if (savePanel.isVisible())
            return;

        const auto before = favourites;
        reloadFavourites();

        // Rows are rebuilt only if the reread list differs, which spares the selection and the
        // scroll position on the other ticks. The selected preset is then found again by path.
        if (favourites != before)
        {
            const auto remembered = rowFile (selectedRow()).getFullPathName();
            showFavourites();
            presetList.updateContent();

            if (remembered.isNotEmpty())
                reselectRow (remembered);

            folderList.repaint();
        }
    }

    startScan();
}

void VTBankBrowser::updateHoverHelp()
{
    const auto mouse = getMouseXYRelative();
    juce::String text;

    if (presetList.getBounds().contains (mouse) && presetList.isVisible())
    {
        const auto inList = mouse - presetList.getPosition();
        const auto row = presetList.getRowContainingPosition (inList.x, inList.y);

        if (juce::isPositiveAndBelow (row, rows.size()))
        {
            const auto& path = rows[row];
            // The modification time decides whether remembered text still fits the file: a preset
            // saved since then is read afresh.
            const auto modTime = platform::modificationTime (juce::File (path));
            juce::String detail;
            bool known = false;

            if (bankIndex != nullptr)
            {
                if (const auto found = bankIndex->indexByPath.find (path); found != bankIndex->indexByPath.end())
                {
                    const auto& entry = bankIndex->entries[(size_t) found->second];

                    // The index answers without opening the file, provided that it really read
                    // this entry and the file has not changed since.
                    if (entry.wasRead && entry.modTime == modTime)
                    {
                        detail = entry.readable ? hoverDetail (entry.tags, entry.description)
                                                : juce::String ("  (unreadable preset)");
                        known = true;
                    }
                }
            }

            if (! known)
            {
                // The second source is the hover cache, which relist() empties. Without it a file
                // missing from the index would be read on every tick while the mouse rests on its
                // row, four times a second.
                if (const auto cached = hoverCache.find (path);
                    cached != hoverCache.end() && cached->second.modTime == modTime)
                {
                    detail = cached->second.text;
                }
                else
                {
                    PresetRecord record;
                    detail = readPresetFile (juce::File (path), record) ? hoverDetail (record.tags, record.description)
                                                                        : juce::String ("  (unreadable preset)");
                    // Failures are cached too, so an unreadable preset is not tried again until
                    // its modification time changes.
                    hoverCache[path] = { modTime, detail };
                }
            }

            text = presetNameOf (path) + detail;

            if (text != hoverText)
            {
                hoverText = text;
                repaint();
            }

            // A preset under the mouse takes precedence over the general help below, and its text
            // is shown whatever the tooltip setting says.
            return;
        }
    }

    const auto& query = tooltipsEnabledQuery();
    const auto over = [] (const juce::Component& c) { return c.isVisible() && c.isMouseOver (true); };

    // With no query set, help counts as switched on. When it is off, the text is emptied and the
    // strip shows its next choice.
    if (query && ! query())
        text.clear();
    else if (over (folderList))
        text =
            "Click a folder to show its presets. Drag a preset onto a folder to move it. Right-click to add, rename, "
            "or delete.";
    else if (over (presetList))
        text = view == BrowserView::Favorites
                   ? "Starred presets from across the bank. Click a preset's star to unstar it."
               : view == BrowserView::Search
                   ? "Presets matching every word you typed. Click to load; double-click to load and close."
                   : "Click to load; double-click to load and close. Click the star to add a favorite. Right-click for "
                     "more.";
    else if (over (newFolderButton))
        text = "Creates a folder inside the selected folder.";
    else if (over (saveButton))
        text = "Overwrites the preset you loaded, in its own folder, keeping its name and description. Nothing loaded? "
               "Use SAVE AS.";
    else if (over (saveAsButton))
        text = "Names a new preset.";
    else if (over (renameButton))
        text = folderListActive ? "Renames the FOLDER highlighted on the left, because that is what you clicked last. "
                                  "The presets inside keep their own names untouched."
                                : "Renames the selected preset and re-edits its description. Click a folder on the "
                                  "left first if you mean to rename the folder.";
    else if (over (deleteButton))
        text = folderListActive ? "Moves the selected folder and everything in it to the Trash."
                                : "Moves the selected preset to the Trash.";
    else if (over (closeButton))
        text = "Closes the browser. Nothing is saved or discarded by closing.";
    else if (over (searchBox))
        text = "Search names, folders, descriptions, and tags. Start a word with # to search tags only.";
    else if (over (tagsButton))
        text = "Add or remove tags for this preset. Choose New tag... to create one.";
    else if (over (starButton))
        text = "While lit, search results are restricted to favorites. It stacks with the search box; nothing else "
               "does.";

    if (text != hoverText)
    {
        hoverText = text;
        repaint();
    }
}

//==============================================================================
void VTBankBrowser::startScan()
{
    // One pass at a time. This check also makes the assignments below possible without a lock, as
    // the thread's fields are written only while it is not running.
    if (scanThread->isThreadRunning() || savePanel.isVisible())
        return;

    scanThread->owner = this;
    scanThread->previousIndex = bankIndex;
    // Noted before the pass starts, so that its result can later be set against what has happened
    // to the bank in the meantime.
    scanThread->generation = stale.generation();
    scanThread->listing = listingCount;
    scanThread->startThread();
}

void VTBankBrowser::FingerprintThread::run()
{
    // Takes its own copies at the start. The shared pointer keeps the earlier index alive for the
    // whole pass, even if the browser replaces its own in the meantime.
    const auto previous = previousIndex;
    const auto passGeneration = generation;
    const auto passListing = listing;
    const auto target = owner;

    auto index = std::make_shared<BankIndex>();
    const auto complete = scanBank (getPresetBankFolder(), this, *index, previous.get());

    // A pass that was told to stop posts nothing, so closing the window is not followed by a
    // half-built index.
    if (threadShouldExit())
        return;

    const auto fingerprint = complete ? index->fingerprint : 0;

    if (! complete)
        index.reset();

    // The new index is touched by this thread alone until it is complete, then handed to the
    // message thread. From there on only that thread uses the browser, and only if it still
    // exists.
    juce::MessageManager::callAsync (
        [target, fingerprint, index, passGeneration, passListing]
        {
            if (auto* browser = target.getComponent())
                browser->applyScanResult (fingerprint, index, passGeneration, passListing);
        });
}

void VTBankBrowser::applyScanResult (juce::int64 fingerprint, std::shared_ptr<BankIndex> index, int generation,
                                     int listing)
{
    // A pass that did not complete brings no index, and the earlier one stays in use for searches.
    if (index != nullptr)
    {
        bankIndex = std::move (index);
        stale.clearIfUnchangedSince (generation);

        if (isVisible())
        {
            // Repeats a search against the new index, except while the save panel is open. The
            // selection is carried over by path, because the rows may have moved.
            if (view == BrowserView::Search && ! savePanel.isVisible())
            {
                const auto remembered = rowFile (selectedRow()).getFullPathName();
                runSearch();
                presetList.updateContent();

                if (remembered.isNotEmpty())
                    reselectRow (remembered);
            }

            repaint();
        }
    }

    // A pass that began before the last listing saw an older bank than the one on show: it tells of no change.
    if (isVisible() && listing == listingCount && fingerprint != lastFingerprint && ! savePanel.isVisible())
    {
        lastFingerprint = fingerprint;
        relist();
        showStatus ("The bank changed on disk; the list has been re-read.");
    }
}

//==============================================================================
void VTBankBrowser::visibilityChanged()
{
    updateOutsideCatcher();
}

void VTBankBrowser::parentHierarchyChanged()
{
    updateOutsideCatcher();
}

void VTBankBrowser::parentSizeChanged()
{
    updateOutsideCatcher();
}

void VTBankBrowser::updateOutsideCatcher()
{
    auto& catcher = *outsideCatcher;
    auto* parent = getParentComponent();

    if (parent != nullptr && isVisible())
    {
        // The browser is open, so a pending swallow from the last closing is called off; its timer
        // would otherwise act on a catcher that is needed again.
        catcher.stopTimer();
        catcher.swallowUntil = 0;

        if (catcher.getParentComponent() != parent)
            parent->addChildComponent (catcher);

        // Covers the whole parent and lies above the browser too. hitTest() leaves out the
        // browser's own area, so presses there still reach it.
        catcher.setBounds (parent->getLocalBounds());
        catcher.setVisible (true);
        catcher.toFront (false);
        return;
    }

    const auto now = uiClock::now();

    // Just closed by a press outside: the catcher stays up until the deadline, and the timer fires
    // one millisecond after it. With 400 ms to go it is set to 401, when isSwallowing() is already
    // false.
    if (parent != nullptr && catcher.swallowUntil != 0 && (std::int32_t) (now - catcher.swallowUntil) <= 0)
    {
        catcher.startTimer ((int) (catcher.swallowUntil - now + 1));
        return;
    }

    catcher.stopTimer();
    catcher.swallowUntil = 0;
    catcher.setVisible (false);
}

bool VTBankBrowser::OutsideCatcher::isSwallowing() const
{
    return swallowUntil != 0 && (std::int32_t) (uiClock::now() - swallowUntil) <= 0;
}

bool VTBankBrowser::OutsideCatcher::hitTest (int x, int y)
{
    // While an InlineMenu is open beside the browser the catcher lets everything through, so that
    // the menu gets its clicks.
    if (auto* parent = getParentComponent())
        for (auto* child : parent->getChildren())
            if (child->isVisible() && dynamic_cast<InlineMenu*> (child) != nullptr)
                return false;

    // With the browser closed the catcher takes presses only during the short swallowing period,
    // so that the rest of the window works again afterwards.
    if (! browser.isVisible())
        return isSwallowing();

    return ! browser.getBoundsInParent().contains (x, y);
}

void VTBankBrowser::OutsideCatcher::mouseDown (const juce::MouseEvent&)
{
    // With a save or warning panel open, a press outside is absorbed but closes nothing, so that
    // text being typed is not lost.
    if (! browser.isVisible() || browser.savePanel.isVisible() || browser.warningPanel.isVisible())
        return;

    // Set before closing, because hiding the browser calls updateOutsideCatcher() at once, and
    // that reads this deadline. For 400 ms more the catcher absorbs presses, such as the second
    // half of a double click.
    swallowUntil = uiClock::now() + 400;

    if (swallowUntil == 0)
        swallowUntil = 1;

    browser.closeSequence();
}

void VTBankBrowser::OutsideCatcher::visibilityChanged()
{
    // Catches the case where the catcher is made visible while the browser is closed, as when a
    // parent shows all its children. The update hides it again, which calls this method once more,
    // but then isVisible() is false and it ends.
    if (isVisible() && ! browser.isVisible() && ! isSwallowing())
        browser.updateOutsideCatcher();
}

void VTBankBrowser::OutsideCatcher::timerCallback()
{
    stopTimer();
    // Cleared first, so that the update takes its last branch and hides the catcher instead of
    // starting the timer again.
    swallowUntil = 0;
    browser.updateOutsideCatcher();
}
