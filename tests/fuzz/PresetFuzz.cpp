// Preset files from anywhere: a file that reads is written back and reads the same.

#include "tests/fuzz/FuzzTarget.h"

#include "presets/store/PresetFile.h"
#include "support/Strings.h"

namespace
{
// The name is not compared. A channel mode counts only where both records have one: with
// hasChannelMode false on both sides, modes 0 and 1 still match. Values are compared exactly, so a
// number that comes back rounded is a difference.
bool sameSound (const PresetRecord& a, const PresetRecord& b)
{
    return a.values == b.values && a.extras == b.extras && a.description == b.description && a.tags == b.tags
           && a.hasChannelMode == b.hasChannelMode && (! a.hasChannelMode || a.channelMode == b.channelMode);
}
} // namespace

void fuzz::writeSeeds (const juce::File& folder)
{
    PresetRecord record;
    record.name = "Warm";
    // Ampersand, quotes and angle brackets are what a markup format has to escape.
    record.description = "A seed & its \"text\" <here>";
    record.tags = { "vocal", "drums" };
    record.values = { { "drive", 6.0f }, { "bias", 25.0f }, { "bypass", 0.0f } };
    writePresetFile (folder.getChildFile (juce::String ("preset") + product::presetExtension), record);
    // The same record again, so the second seed adds nothing but the channel mode.
    record.hasChannelMode = true;
    record.channelMode = 1;
    writePresetFile (folder.getChildFile (juce::String ("with-mode") + product::presetExtension), record);
}

void fuzz::testOne (const std::uint8_t* data, std::size_t size)
{
    PresetRecord record, again;

    if (! readPresetFile (writeInput (juce::String ("Input") + product::presetExtension, data, size), record))
        return;

    // Nothing here makes `written`, so on the first input writePresetFile must create the folder
    // itself.
    const auto copy =
        scratch().getChildFile ("written").getChildFile (juce::String ("Input") + product::presetExtension);
    require (writePresetFile (copy, record), "a preset that was read could not be written");
    require (readPresetFile (copy, again), "a preset that was written could not be read");
    require (sameSound (record, again), "a preset read back differently from how it was written");
}
