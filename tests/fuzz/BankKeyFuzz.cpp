// Bank keys come from projects and the favourites: a key never names a place outside the bank, and a place's key
// names that place again.

#include "tests/fuzz/FuzzTarget.h"

#include "presets/store/PresetBank.h"

void fuzz::writeSeeds (const juce::File& folder)
{
    folder.getChildFile ("plain").replaceWithText ("Warm.Q394Preset");
    folder.getChildFile ("nested").replaceWithText ("Vocals/Soft/Late night 2.Q394Preset");
    folder.getChildFile ("climbing").replaceWithText ("Vocals/../../secret");
}

void fuzz::testOne (const std::uint8_t* data, std::size_t size)
{
    // Keys reach the store only through the guarded XML reader, which refuses what is not UTF-8; the framework's
    // strings overrun their buffers on malformed UTF-8.
    const auto* const text = reinterpret_cast<const char*> (data);

    if (! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return;

    const auto key = juce::String::fromUTF8 (text, (int) size);
    const auto bank = getPresetBankFolder();
    const auto file = fileFromBankKey (key);

    if (file == juce::File())
        return;

    require (isInsideFolder (file, bank), "a key named a place outside the bank");

    const auto again = bankRelativeKey (file);
    require (again.isEmpty() || fileFromBankKey (again) == file, "a place's key named another place");
}
