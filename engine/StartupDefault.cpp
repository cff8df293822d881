#include "engine/StartupDefault.h"

#include "engine/PluginProcessor.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"

juce::String writeStartupDefaultIfMissing (const PluginProcessor& processor)
{
    const auto file = getDefaultPresetFile();

    if (file.existsAsFile())
        return {};

    const auto record = processor.capturePresetRecord (
        startupDefaultName, "Loaded on every new instance of Q394. Save over it to make your own starting point.");

    // Another instance starting at the same moment may write it first; either one's is a whole Default.
    writeNewPresetFile (file, record, &processor);

    if (file.existsAsFile())
        return {};

    auto reason = checkPresetWritable (file);

    if (reason.isEmpty())
        reason = "the preset bank could not be written to. Check the folder exists and that you can write to it.";

    return "The startup Default could not be written: " + reason;
}
