#pragma once

#include "presets/store/PresetRecord.h"

#include <array>
#include <map>

class PluginProcessor;

/** Plain (not normalised) values by parameter ID. */
using ParameterValues = std::map<juce::String, float>;

/** Two settings to compare by ear. Bypass belongs to neither. Message thread only. */
class ABSlotBank
{
public:
    /** What stands for the preset's name while none is loaded. */
    static constexpr auto initialName = "INIT";

    enum class Outcome
    {
        unchanged,
        startedFromOther,
        recalled
    };

    explicit ABSlotBank (PluginProcessor& processor) : owner (processor) {}

    /** Makes both slots the sound now heard, under this name. The current slot stays current. */
    void seed (const juce::String& name);

    /** Keeps the sound now heard in the current slot and moves to `slot`: 0 for A, 1 for B. */
    Outcome select (int slot);

    /** Gives the other slot the sound now heard, with the current slot's name and baseline. */
    void copyToOther();

    int getCurrentSlot() const { return currentSlot; }

    /** The preset that the current slot started from. */
    const juce::String& getCurrentName() const { return current().name; }
    void setCurrentName (const juce::String& name) { current().name = name; }

    /** What the changed-since-load dot compares the current slot with. */
    const ParameterValues& getCurrentBaseline() const { return current().baseline; }
    void setCurrentBaseline (const ParameterValues& baseline) { current().baseline = baseline; }

private:
    struct Slot
    {
        PresetRecord record;
        bool filled = false;
        juce::String name { initialName };
        ParameterValues baseline;
    };

    Slot& current() { return slots[(size_t) currentSlot]; }
    const Slot& current() const { return slots[(size_t) currentSlot]; }

    /** The current slot, holding the sound now heard. */
    Slot withLiveSound() const;

    PluginProcessor& owner;
    std::array<Slot, 2> slots;
    int currentSlot = 0;
};
