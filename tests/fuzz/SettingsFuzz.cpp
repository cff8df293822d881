// The settings file as anything may have left it: storing one value never loses another that could be read.

#include "tests/fuzz/FuzzTarget.h"

#include "support/GlobalSettings.h"

#include <map>

void fuzz::writeSeeds (const juce::File& folder)
{
    // The real writer builds the file, which is copied out once it holds all three values.
    writeGlobalSetting (settingKey::tooltipOn, "1");
    writeGlobalSetting (settingKey::scopeStyle, "2");
    writeGlobalSetting (settingKey::favourites, "Warm.Q394Preset\nFolder/Bright & \"loud\".Q394Preset");
    getGlobalSettingsFile().copyFileTo (folder.getChildFile ("settings"));
}

void fuzz::testOne (const std::uint8_t* data, std::size_t size)
{
    const auto file = getGlobalSettingsFile();
    // The user's folders were emptied before this input, so the parent has to exist again before
    // the file can go in.
    file.getParentDirectory().createDirectory();
    require (file.replaceWithData (data, size), "the settings file could not be put in place");

    // Holds only the keys that could be read from the input. A key that was already unreadable is
    // left out, and nothing is demanded of it later.
    std::map<juce::String, juce::String> before;

    for (const auto* key : { settingKey::tooltipOn, settingKey::scopeStyle, settingKey::favourites })
        if (const auto value = readGlobalSetting (key))
            before[key] = *value;

    const juce::String probe ("probe<&>\"\n");

    if (! writeGlobalSetting ("fuzz_probe", probe))
    {
        // Refusing to write is allowed, but then the file must still hold the input byte for byte.
        juce::MemoryBlock after;
        file.loadFileAsData (after);
        require (after.matches (data, size), "a failed write changed the settings file");
        return;
    }

    require (readGlobalSetting ("fuzz_probe") == probe, "a stored value did not read back");

    for (const auto& [key, value] : before)
        require (readGlobalSetting (key) == value, "storing one value lost another");

    // The results are dropped: parsing whatever the input stored only has to survive.
    readGlobalTooltipOn();
    readGlobalScopeStyle();
}
