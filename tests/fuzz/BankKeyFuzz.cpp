// Bank keys come from projects and the favourites: a key never names a place outside the bank, and a place's key
// names that place again.

#include "tests/fuzz/FuzzTarget.h"

#include "platform/Platform.h"
#include "presets/store/PresetBank.h"

void fuzz::writeSeeds (const juce::File& folder)
{
    folder.getChildFile ("plain").replaceWithText ("Warm.Q394Preset");
    folder.getChildFile ("nested").replaceWithText ("Vocals/Soft/Late night 2.Q394Preset");
    folder.getChildFile ("climbing").replaceWithText ("Vocals/../../secret");
}

void fuzz::testOne (const std::uint8_t* data, std::size_t size)
{
    // Keys reach the store only through the guarded XML reader, and names only through the folder listing; both
    // refuse what no string can hold.
    const std::string text (reinterpret_cast<const char*> (data), size);

    if (! platform::isSoundUtf8 (text.c_str()))
        return;

    const auto key = juce::String::fromUTF8 (text.c_str());
    const auto bank = getPresetBankFolder();
    const auto file = fileFromBankKey (key);

    if (file == juce::File())
        return;

    require (isInsideFolder (file, bank), "a key named a place outside the bank");

    const auto again = bankRelativeKey (file);
    require (again.isEmpty() || fileFromBankKey (again) == file, "a place's key named another place");
}
