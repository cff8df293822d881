#pragma once

#include "editor/common/InlineMenuItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** The preset bank browser: a large panel that the window adds as a hidden child and opens with setOpen().
    It leaves the disk alone until it is first opened or asked to step. Message thread only. */
class VTBankBrowser final : public juce::Component, public juce::DragAndDropContainer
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
};
