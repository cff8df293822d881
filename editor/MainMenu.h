#pragma once

#include "editor/common/InlineMenuItem.h"

#include <juce_core/juce_core.h>

/** The ids of the main menu's items. */
namespace menuId
{
inline constexpr int about = 1;
inline constexpr int printGuideEn = 3, printGuideDe = 4, printGuideJa = 5;
inline constexpr int darkGuideEn = 6, darkGuideDe = 7, darkGuideJa = 8;
inline constexpr int quickGuide = 9;
inline constexpr int openPresetFolder = 10;
inline constexpr int setDefaultSize = 12;
inline constexpr int toggleTooltips = 13;
inline constexpr int loadMidiMappings = 14;
inline constexpr int saveMidiMappings = 15;
inline constexpr int manageMidiMappings = 16;
inline constexpr int setDefaultMidiMappings = 17;
inline constexpr int clearDefaultMidiMappings = 18;
} // namespace menuId

/** The PDF of a user guide, by its code: "EN", "DE" and "JA" for print, with "_D" for the dark ones. The file need not
    exist; the path is empty when the common documents folder is unknown. */
juce::File userGuideFile (const juce::String& code);

/** The guide that a menu id opens; none for any other id. */
std::optional<juce::String> guideCodeFor (int id);

/** Where the quick guide is on the maker's web site. */
juce::URL quickGuideUrl();

/** What the menu needs to know of the world when it opens. */
struct MainMenuState
{
    bool tooltipsOn = false;
    bool hasDefaultMidiMap = false;
};

/** The three levels: the root, "Manuals" and "MIDI". Built anew at each opening, since the files may have come or
    gone. */
std::vector<InlineMenuItems> buildMainMenu (const MainMenuState&);

/** The "MIDI" level alone: the mapping files and the mapping panel. */
InlineMenuItems midiMenuLevel (const MainMenuState&);
