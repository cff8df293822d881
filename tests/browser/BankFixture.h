#pragma once

#include "tests/common/Testing.h"

#include "presets/store/LoadedPresetPort.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"

#include "platform/Platform.h"

#include <map>

namespace test
{
/** Source text in UTF-8, as every name in other alphabets here is written. */
inline juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

/** A preset in the scratch bank, by its path below the bank ("Drums/Warm"), with a description and tags. */
inline juce::File makePreset (const juce::String& relative, const juce::String& description = {},
                              const juce::StringArray& tags = {}, float drive = 3.0f)
{
    PresetRecord record;
    record.name = relative.fromLastOccurrenceOf ("/", false, false);
    record.description = description;
    record.tags = tags;
    record.values["vt_q394_drive_s"] = drive;
    const auto file = getPresetBankFolder().getChildFile (relative + ".Q394Preset");
    EXPECT_TRUE (writePresetFile (file, record)) << relative;
    return file;
}

/** A bank big enough that a scan pass takes a while: copies of one preset, without a flush each. */
inline void fillBankFolder (const juce::String& relative, int count)
{
    const auto first = makePreset (relative + "/Preset 0", "one of many", { "many" });

    for (int i = 1; i < count; ++i)
        first.copyFileTo (first.getSiblingFile ("Preset " + juce::String (i) + ".Q394Preset"));
}

inline juce::File bankFolder (const juce::String& relative)
{
    const auto folder = getPresetBankFolder().getChildFile (relative);
    folder.createDirectory();
    return folder;
}

/** Every file and folder of the bank, with its contents: two snapshots are equal when nothing changed. */
inline std::map<juce::String, juce::String> snapshotBank()
{
    std::map<juce::String, juce::String> items;
    const auto root = getPresetBankFolder();

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        items[file.getRelativePathFrom (root)] =
            file.isDirectory() ? juce::String ("<folder>") : file.loadFileAsString();
    }

    return items;
}

/** Lets a file's next write be seen as a change: the disk keeps times to the millisecond at best. */
inline void waitForNewModificationTime()
{
    juce::Thread::sleep (15);
}

/** The processor's record of the loaded preset, as a plain value. */
struct LoadedRecord final : LoadedPresetPort
{
    juce::File file;
    juce::int64 time = 0;
    juce::String name { "INIT" };

    juce::File loadedFile() const override { return file; }
    juce::int64 loadedTime() const override { return time; }
    juce::String loadedName() const override { return name; }

    void setLoaded (const juce::File& f, const juce::String& n) override
    {
        file = f;
        time = platform::modificationTime (f);
        name = n;
    }

    void clearLoaded() override
    {
        file = juce::File();
        time = 0;
    }
};
} // namespace test
