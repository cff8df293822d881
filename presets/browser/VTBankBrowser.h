#pragma once

#include "presets/browser/BrowserLooks.h"
#include "presets/browser/BrowserPanels.h"
#include "presets/browser/BrowserParts.h"

#include "editor/common/InlineMenuItem.h"
#include "presets/store/BankEdits.h"
#include "presets/store/BankIndex.h"
#include "presets/store/StaleMarks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class PluginProcessor;

/** The preset bank browser: a large panel that the window adds as a hidden child and opens with setOpen(). Folders
    and the two views on the left, presets on the right, a search along the top, actions along the bottom, and one
    line between them that says what happened. It leaves the disk alone until it is first opened or asked to step.

    The changes it makes to the bank are a BankEditor's; a scan thread keeps an index of the whole bank for the search.
    Message thread only, except that thread. */
class VTBankBrowser final : public juce::Component,
                            public juce::DragAndDropContainer,
                            private juce::Timer,
                            private juce::ListBoxModel
{
public:
    explicit VTBankBrowser (PluginProcessor&);
    ~VTBankBrowser() override;

    /** A preset was loaded or saved under this name. */
    std::function<void (const juce::String& name)> onPresetLoaded;

    /** The loaded preset now has this name. */
    std::function<void (const juce::String& name)> onLoadedPresetRenamed;

    /** For the window's help strip: a loaded preset's description, and any status while the browser is closed. */
    std::function<void (const juce::String& text)> onMessage;

    /** Without it the browser shows no menus. */
    ShowInlineMenu onShowMenu;

    void setOpen (bool open);

    /** Loads the previous (-1) or next (+1) preset of the current view, whether open or closed. */
    void stepPreset (int direction);

    /** Reads the folders, the stars and the current view from disk again, keeping the selection. */
    void rebuildView();

    /** The name that the window shows as loaded; stepping falls back on it when no file is loaded. */
    void setLoadedName (const juce::String&);

    /** True while the save panel or a question waits for the user. */
    bool isPanelShowing() const;

    /** As its CANCEL button does. */
    void hideSavePanel();

    /** One sentence about what just happened: in the strip line for 4 s, or through onMessage while closed. */
    void showStatus (const juce::String&);

    //==============================================================================
    enum class BrowserView
    {
        Folder,
        Favorites,
        Search
    };

    /** What the browser shows, for the window's tests and help. */
    BrowserView getView() const { return view; }
    const juce::StringArray& getRows() const { return rows; }
    const juce::StringArray& getFolders() const { return folders; }
    int getSelectedFolder() const { return selectedFolder; }
    juce::String getStripLine() const;
    const juce::String& getStatusText() const { return statusText; }
    juce::String getMatchCountText() const { return matchCountLabel.getText(); }
    std::shared_ptr<const BankIndex> getBankIndex() const { return bankIndex; }
    bool isScanning() const;

    /** The children, for the window's tests. */
    struct Children
    {
        CatListBox& folderList;
        BrowserListBox& presetList;
        SearchEditor& searchBox;
        juce::TextButton &tagsButton, &starButton;
        std::array<juce::TextButton*, 6> bottomButtons;
        SavePanel& savePanel;
        WarningInlinePanel& warningPanel;
    };
    Children children();

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

private:
    class CatModel;
    class OutsideCatcher;
    class FingerprintThread;
    class ProcessorPort;

    struct HoverCacheEntry
    {
        juce::int64 modTime = 0;
        juce::String text;
    };

    // The preset list's model.
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;

    void timerCallback() override;

    // Views
    void showFolder (int index);
    void showFavourites();
    void runSearch();
    void clearSearch();
    void rebuildViewLater();
    void refreshPresetList();
    juce::String idleStripText() const;
    juce::String contextKey() const;
    int folderIndexOf (const juce::String& path) const;
    juce::String folderName (int index) const;
    juce::String viewName() const;

    // Rows
    int selectedRow() const;
    juce::File rowFile (int row) const;
    bool selectPresetRow (const juce::String& path);

    /** Selects the row again after the list was re-read, leaving alone which list DELETE and RENAME act on. */
    bool reselectRow (const juce::String& path);
    void loadPresetAtRow (int row, bool closeAfter);
    void describePresetForStrip (int row);
    void setStepNeighbours (int row);
    juce::Rectangle<int> starBox (int rowHeight) const;
    bool isStarHit (int row, const juce::MouseEvent&) const;
    bool isStarred (const juce::File&) const;
    void reloadFavourites();
    void toggleStar (int row);

    // Tags
    void showTagMenu (const juce::File& file, juce::Component* anchor, juce::Point<int> position);
    void buildTagMenu (const juce::File& file, InlineMenuItems& items, juce::StringArray& tagList) const;
    void applyTagMenuResult (const juce::File& file, const juce::StringArray& tagList, int id);
    void toggleTag (const juce::File& file, const juce::String& tag);
    void tagsButtonClicked();

    // Saving, renaming, moving and deleting
    void closePanels();
    void showSavePanel (juce::Component& focus);
    void doSave (bool saveAs);
    void doEditMetadata (const juce::File& file = {});
    void saveAsStartupDefault();
    void doRename (const juce::File& file = {});
    void renameFolderPrompt (const juce::String& folderPath);
    bool doNewFolder();
    void createOrRenameFolder();
    void doDelete (const juce::File& file = {});
    void deleteFolder (const juce::String& folderPath);
    void handleDrop (const juce::String& description, int row);
    void confirm (const juce::String& question, std::function<void()> action);
    void applyOutcome (const BankEditOutcome&, bool showFolderView = false);
    void updateSavePanelHelp();
    juce::File selectedFolderFile() const;

    // Menus and keys
    void showMenu (juce::Component* anchor, juce::Point<int> position, InlineMenuItems, InlineMenuResult);
    void showFileMenu (int row, const juce::MouseEvent&);
    void showCatMenu (int row, const juce::MouseEvent&);
    bool handleKey (const juce::KeyPress&, juce::Component* origin);
    void focusPresetList (bool selectFirstIfNone);
    void focusFolderList();
    void revealLoadedPreset();
    void reveal (const juce::File&);
    void holdOnList (juce::ListBox&, juce::ListBoxModel&, const juce::MouseEvent&);

    // Timer, hover and the outside of the browser
    void updateHoverHelp();
    void updateOutsideCatcher();
    void startScan();
    void applyScanResult (juce::int64 fingerprint, std::shared_ptr<BankIndex>, int generation, int listing);
    void relist();
    void closeSequence();

    float unit() const { return (float) getWidth() / 720.0f; }
    int px (float v) const;

    BrowserLAF browserLaf;
    PluginProcessor& processor;
    std::unique_ptr<ProcessorPort> loadedPort;
    StaleMarks stale;
    BankEditor editor;

    CatListBox folderList { "cats" };
    BrowserListBox presetList { "files", this };
    std::unique_ptr<CatModel> catModel;
    HoldToMenu presetHold, folderHold;
    juce::TextButton newFolderButton { "NEW FOLDER" }, saveButton { "SAVE" }, saveAsButton { "SAVE AS" },
        renameButton { "RENAME" }, deleteButton { "DELETE" }, closeButton { "CLOSE" };

    juce::StringArray folders, rows, favourites;
    int selectedFolder = 0;
    BrowserView view = BrowserView::Folder;
    bool bankHasEntries = false;
    juce::String prevPath, nextPath, neighbourContext;
    juce::String loadedName { "INIT" };
    juce::String stripText;
    juce::String statusText;
    juce::uint32 statusDeadline = 0;
    juce::String hoverText;
    std::map<juce::String, HoverCacheEntry> hoverCache;
    std::shared_ptr<BankIndex> bankIndex;

    SearchEditor searchBox;
    juce::TextButton tagsButton { "TAGS" };
    GlyphFitLAF glyphLaf;
    juce::TextButton starButton { juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85")) };
    juce::Label matchCountLabel;
    bool starOnly = false;
    int matchCount = 0;

    SavePanel savePanel;
    std::unique_ptr<OutsideCatcher> outsideCatcher;
    bool metadataMode = false;
    bool folderPromptMode = false;
    juce::String renamingFolder, newFolderParent;
    WarningInlinePanel warningPanel;

    bool folderListActive = false;
    int dropHighlightRow = -1;
    juce::int64 lastFingerprint = 0;
    int tickCount = 0;
    int listingCount = 0; ///< full re-lists so far; a pass older than the last one cannot tell of a change
    std::unique_ptr<FingerprintThread> scanThread;

    JUCE_DECLARE_NON_COPYABLE (VTBankBrowser)
};
