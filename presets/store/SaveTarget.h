#pragma once

#include <juce_core/juce_core.h>

/** Where a save goes, or why it may not. */
struct SaveTarget
{
    juce::File target;   ///< the file to write; empty when refused
    juce::File replaces; ///< the loaded file, when this save renames it away
    juce::String error;  ///< the refusal, as a sentence; empty when the save may go ahead
};

/** Decides, without changing anything, for SAVE AS into `folder` (saveAsNew) or SAVE over `loaded`, whose
    platform::modificationTime was `loadedTime`. No other existing preset is ever the target. */
SaveTarget planSaveTarget (const juce::File& loaded, juce::int64 loadedTime, const juce::File& folder, bool saveAsNew,
                           const juce::String& name);

/** The sentence for a SAVE AS onto a name that a preset in that folder already has. */
juce::String describeTakenName (const juce::String& name);

/** The sentence for a loaded preset whose file is no longer there. */
juce::String describeMissingLoadedPreset (const juce::File& loaded);
