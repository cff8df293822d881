#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <optional>

/*  The program-wide settings file, shared by every instance in every host. It has juce::PropertiesFile's XML format,
   but never open it with one: that class reads unguarded and can lose the file in a failed write. Nothing is kept open
   or cached; every call here reads the file anew. */

namespace settingKey
{
inline constexpr auto tooltipOn = "tooltip_on";
inline constexpr auto scopeStyle = "scope_style";
inline constexpr auto favourites = "favourites";
} // namespace settingKey

juce::PropertiesFile::Options makeGlobalSettingsOptions();

/** Where those options put the file, below the user's application-data folder. */
juce::File getGlobalSettingsFile();

/** Nothing when the file is missing or unreadable, or lacks the key. */
std::optional<juce::String> readGlobalSetting (juce::StringRef key);

/** Stores one value and keeps the others. True when the file holds the value afterwards; else it is as it was. A file
    that is there but cannot be read is never written over, since that would lose the other values in it. */
bool writeGlobalSetting (juce::StringRef key, const juce::String& value);

//==============================================================================
/** Help texts on (1) or off (0), for every instance in the process. */
extern std::atomic<int> tooltipsEnabled;

/** The goniometer view that a new instance starts with: 0 (dots) or 2 (line). */
extern std::atomic<int> globalScopeStyle;

/** Each fills its value from the file on its first call in the process, and does nothing afterwards. Any thread. */
void readGlobalTooltipOn();
void readGlobalScopeStyle();

/** Flips tooltipsEnabled, stores it, and returns whether help is on now. A failed write is silent. */
bool toggleGlobalTooltips();

/** Makes view 0 or 2 the globalScopeStyle and stores it. Any other view belongs to its instance, and is ignored. */
void rememberGlobalScopeStyle (int view);
