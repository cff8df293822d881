/*
 * Works out where a save goes and answers with a SaveTarget that holds either a target or an
 * error. planSaveTarget checks the name first and then follows the SAVE AS or the SAVE path, whose
 * tests run in an order that gives the most exact refusal. Nothing is written or reserved, so the
 * disk can still change between the plan and the save.
 */
#include "presets/store/SaveTarget.h"

#include "presets/store/PresetBank.h"
#include "presets/store/PresetNames.h"

#include "platform/Platform.h"
#include "support/Strings.h"

namespace
{
SaveTarget refuse (const juce::String& sentence)
{
    return { {}, {}, sentence };
}

juce::File presetIn (const juce::File& folder, const juce::String& name)
{
    return platform::childOf (folder, name + product::presetExtension);
}

SaveTarget planSaveAs (const juce::File& loaded, const juce::File& folder, const juce::String& name)
{
    const auto target = presetIn (folder, name);

    // Tested before existence, since the loaded file normally exists and would be reported as a
    // taken name.
    if (platform::samePath (target, loaded))
        return refuse ("That IS the loaded preset. Use SAVE.");

    if (target.existsAsFile())
        return refuse (describeTakenName (name));

    return { target, {}, {} };
}

SaveTarget planSaveOver (const juce::File& loaded, juce::int64 loadedTime, const juce::String& name)
{
    if (loaded == juce::File())
        return refuse ("Nothing loaded to overwrite. Use SAVE AS (or load a preset first).");

    // Comes before fileChangedSince, which is also true for a removed file and would give a less
    // fitting sentence.
    if (! loaded.existsAsFile())
        return refuse (describeMissingLoadedPreset (loaded));

    if (fileChangedSince (loaded, loadedTime))
        return refuse (
            "Changed on disk since you loaded it (another instance, or the Finder). Reload it, or use SAVE AS.");

    const auto target = presetIn (loaded.getParentDirectory(), name);

    // Compared as exact text, so a change from "warm" to "Warm" is not mistaken for a plain
    // overwrite.
    if (target.getFullPathName() == loaded.getFullPathName())
        return { target, {}, {} };

    // The same file under another spelling. It has to be caught before the test below, which would
    // take the loaded file for another preset.
    if (platform::samePath (target, loaded))
        return { target, loaded, {} };

    if (target.existsAsFile())
        return refuse ("Renaming to \"" + name + "\" would overwrite an existing preset. Rename or delete it first.");

    // The Default is never renamed away: new instances need it.
    return { target, platform::samePath (loaded, getDefaultPresetFile()) ? juce::File() : loaded, {} };
}
} // namespace

SaveTarget planSaveTarget (const juce::File& loaded, juce::int64 loadedTime, const juce::File& folder, bool saveAsNew,
                           const juce::String& name)
{
    if (const auto error = validatePresetFileName (name); error.isNotEmpty())
        return refuse (capitaliseFirst (error));

    return saveAsNew ? planSaveAs (loaded, folder, name) : planSaveOver (loaded, loadedTime, name);
}

juce::String describeTakenName (const juce::String& name)
{
    return "\"" + name + "\" is taken here. Pick another name, or rename the other one first.";
}

juce::String describeMissingLoadedPreset (const juce::File& loaded)
{
    // The parent is tested first, because without it the file is missing as well.
    if (! loaded.getParentDirectory().isDirectory())
        return "The folder that held the loaded preset was renamed, moved or deleted outside Q394. Q394 does not guess "
               "which folder it became. Open the preset again, or use SAVE AS.";

    if (loaded.isDirectory())
        return "A folder now has the loaded preset's name. The preset file is gone. Use SAVE AS.";

    return "The loaded preset's file is gone (moved or deleted outside Q394). Use SAVE AS.";
}
