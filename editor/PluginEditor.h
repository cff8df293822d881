#pragma once

#include "editor/KeyboardFocusKeeper.h"
#include "editor/MeterPanel.h"
#include "editor/MidiLearnOverlay.h"
#include "editor/MidiMappingDialogs.h"
#include "editor/Overlays.h"
#include "editor/VersionWindowGui.h"
#include "editor/common/Artwork.h"
#include "editor/common/InlineMenu.h"
#include "editor/controls/HamburgerButton.h"
#include "editor/controls/HeadIcon.h"
#include "editor/controls/PluginGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <optional>

class PluginProcessor;
class VTBankBar;
class VTBankBrowser;

/** The plug-in window. It owns everything in it: the main surface, the meters, the head icons, the help strip, the
    menus, the about window, the preset strip and the bank browser, and the MIDI learn marks.

    Everything that moves is driven by one 33 ms tick; a second timer follows the display's size. Display settings that
    are not parameters make the next tick flip the hidden "Dump Info" switch, so that the host sees something to save.
    The processor outlives the window and never points back at it. Message thread only.
*/
class PluginEditor final : public juce::AudioProcessorEditor, private juce::MultiTimer
{
public:
    /** With an empty Artwork the window takes its drawn look. */
    explicit PluginEditor (PluginProcessor&, const Artwork& given = Artwork::embedded());
    ~PluginEditor() override;

    //==============================================================================
    /** A one-level menu whose top-left corner is at `position` in `anchor`'s coordinates. */
    void showInlineMenu (juce::Component* anchor, juce::Point<int> position, InlineMenuItems, InlineMenuResult);
    void showInlineMenuLevels (juce::Component* anchor, juce::Point<int> position, std::vector<InlineMenuItems>,
                               InlineMenuResult);

    /** Holds the help strip for `holdMs`, whether help is on or off. */
    void showStatus (const juce::String& sentence, int holdMs = 1500);
    void setHelpText (const juce::String&);

    /** One step of everything that moves; the 33 ms timer calls it. */
    void uiTick();
    void updateHelpStrip();

    void showMenu();
    void handleMenuResult (int id);
    void toggleTooltips();

    void switchAbSlot (int target);
    void copyAbSlot();

    /** The bank browser loaded or saved this preset. */
    void onPresetLoaded (const juce::String& name);

    /** The about window, the MIDI panel, the bank browser or a menu is up. */
    bool isOverlayUp() const;

    //==============================================================================
    bool hasArtwork() const { return artworkMode; }
    const Artwork& getArtwork() const { return artwork; }
    PluginGUI& getSurface() { return gui; }
    MeterPanel& getMeters() { return meters; }
    juce::Label& getHelpStrip() { return helpStrip; }
    HamburgerButton& getMenuButton() { return menuButton; }
    InlineMenu& getInlineMenu() { return inlineMenu; }
    VersionWindowGui& getAboutWindow() { return aboutWindow; }
    RotatorButton& getRotatorButton() { return rotatorButton; }
    MidiLearnOverlay& getMidiLearnOverlay() { return midiLearn; }

    /** The name that the preset strip shows, and whether its changed-since-load dot is lit. */
    const juce::String& getPresetName() const { return presetName; }
    bool isModifiedDotShown() const { return modified; }

    struct HeadIcons
    {
        std::unique_ptr<HeadIcon> bypass, previous, next, abSwitch, abCopy, tips;
    };

    /** All null in the drawn look. */
    const HeadIcons& getHeadIcons() const { return headIcons; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;
    void mouseDown (const juce::MouseEvent&) override;
    int getControlParameterIndex (juce::Component&) override;

private:
    static constexpr int tickTimer = 0, displayTimer = 4;

    void timerCallback (int timerId) override;

    void buildHeadIcons();
    void wirePresetPanels();
    void setInitialSize();
    void updateSizeLimits();
    void checkDisplay();
    void storeWindowWidth();

    void updateControlDefeat();
    void followMono();
    void followHeadIcons();
    void syncAboutWindow();
    void followRestoredState();

    juce::Point<int> mousePosition() const;
    juce::Component* hoveredComponent (juce::Point<int> position);
    std::optional<juce::String> helpFor (juce::Component* component, juce::Point<int> position) const;
    juce::String headIconHelp (const juce::Component*) const;
    float liveValue (const juce::String& key) const;

    bool isBrowserOpen() const;

    void setPresetName (const juce::String&);
    void setModified (bool);
    void snapshotParameters();
    void updateModifiedDot();
    void clickBypass();

    /** The "MIDI" level's items; the map and its dialogs do the work. */
    void handleMidiMenuResult (int id);

    void cycleScopeView (bool backwards);
    void openManual (const juce::File&);
    void openPresetFolder();
    void setDefaultSize();

    PluginProcessor& processor;

    /** The decoded pictures stay while the window is open, so that nothing it shows waits for a decoding, and the
        sizes it draws them at are its own. */
    Filmstrip::Hold pictures;

    /** The pictures as this window draws them, which every part of it takes its strips from. */
    const Artwork artwork;
    const bool artworkMode;

    juce::Label helpStrip;
    juce::Rectangle<int> lastUserArea;
    float uiScale = 1.0f;
    InlineMenu inlineMenu;
    Overlays overlays;
    std::unique_ptr<VTBankBrowser> bankBrowser;
    std::unique_ptr<VTBankBar> bankBar;
    std::map<juce::String, float> loadBaseline;
    int lastRestoreCount = 0;
    std::uint32_t lastHelpToggleMs = 0;
    HamburgerButton menuButton;
    VersionWindowGui aboutWindow;

    HeadIcons headIcons;
    bool bypassShown = false;
    int tipsShown = -1;
    std::optional<std::uint32_t> copyFlashUntil;

    /** What the preset strip shows, and whether its dot is lit: A/B and the tick work from these. */
    juce::String presetName;
    bool modified = false;

    juce::String statusText;

    /** While set, a status sentence holds the strip until this time. */
    std::optional<std::uint32_t> statusUntil;

    juce::Component::SafePointer<juce::Component> helpLatchTarget;
    juce::Point<int> helpLatchPos;
    bool helpLatched = false;
    bool isMonoShown = false;
    int defeatMaskShown = 0;

    /** The keys and buttons held at the start of this tick; none while the pointer is elsewhere. */
    juce::ModifierKeys heldKeys;

    /** Whether, at the start of this tick, the pointer was over this window or held a press that began in it. */
    bool pointerHere = false;

    PluginGUI gui;
    MeterPanel meters;
    RotatorButton rotatorButton;
    MidiLearnOverlay midiLearn;
    MidiMappingDialogs midiDialogs;
    KeyboardFocusKeeper keyboardFocus { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
