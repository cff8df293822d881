/*
 * Keeps two sounds to switch between. The live one belongs to the owner, and select() saves it
 * into its slot on leaving.
 */
#include "engine/ABSlotBank.h"

#include "engine/PluginProcessor.h"

void ABSlotBank::seed (const juce::String& name)
{
    slots.fill ({ owner.captureSlotState(), true, name, owner.getParameterValues() });
}

ABSlotBank::Outcome ABSlotBank::select (int slot)
{
    if (slot == currentSlot || (slot != 0 && slot != 1))
        return Outcome::unchanged;

    // This must come before the recall, which would overwrite the live sound.
    current() = withLiveSound();

    auto& target = slots[(size_t) slot];
    const auto outcome = target.filled ? Outcome::recalled : Outcome::startedFromOther;

    if (target.filled)
        owner.applyParameterValues (target.record);
    else
        target = current();

    currentSlot = slot;
    return outcome;
}

void ABSlotBank::copyToOther()
{
    slots[(size_t) (1 - currentSlot)] = withLiveSound();
}

ABSlotBank::Slot ABSlotBank::withLiveSound() const
{
    // Only the sound is fresh; name and baseline stay those of the current slot.
    return { owner.captureSlotState(), true, current().name, current().baseline };
}
