#include "engine/StartupDefault.h"

#include "engine/PluginProcessor.h"
#include "platform/Platform.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "support/SafeWrite.h"

juce::String writeStartupDefaultIfMissing (const PluginProcessor& processor)
{
    const auto file = getDefaultPresetFile();

    if (file.existsAsFile())
        return {};

    const auto record = processor.capturePresetRecord (
        startupDefaultName, "Loaded on every new instance of Q394. Save over it to make your own starting point.");

    const auto draft = unusedTemporaryFor (file);

    if (writePresetFile (draft, record, &processor) && ! platform::renameWithoutOverwriting (draft, file))
        draft.deleteFile();

    if (file.existsAsFile())
        return {};

    auto reason = checkPresetWritable (file);

    if (reason.isEmpty())
        reason = "the preset bank could not be written to. Check the folder exists and that you can write to it.";

    return "The startup Default could not be written: " + reason;
}
