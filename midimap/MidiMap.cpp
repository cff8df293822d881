/*
 * Keeps one atomic slot per MIDI controller number, each holding a parameter's position in a list
 * that initialise() builds. A learn request leaves such a position in another atomic word; the
 * next valid controller message takes it, rebinds its own slot and then moves the parameter. Edits
 * raise a shared flag, which saveCurrentIfChanged() lowers when it writes the map out. Files name
 * parameters by ID, so IDs are turned into positions on loading and back on saving, and the
 * parameter list has to exist before a file is read.
 */
#include "midimap/MidiMap.h"

#include "platform/Platform.h"
#include "support/GuardedXml.h"
#include "support/SafeWrite.h"
#include "support/Strings.h"
#include "support/WholeNumber.h"

namespace
{
constexpr auto entryTag = "map";
constexpr auto controllerKey = "cc";
constexpr auto parameterKey = "param";
constexpr int largestControllerValue = 127;

// The audio thread meets the message thread on these alone; a lock inside them could stall it.
static_assert (std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
} // namespace

juce::File getMidiMapFolder()
{
    return platform::userApplicationDataFolder()
        .getChildFile (juce::String (product::maker) + " MIDI")
        .getChildFile (product::name);
}

juce::File getDefaultMidiMapFile()
{
    return getMidiMapFolder().getChildFile (juce::String ("Default") + midiMapExtension);
}

juce::File getCurrentMidiMapFile()
{
    return getMidiMapFolder().getChildFile (juce::String ("Current") + midiMapExtension);
}

//==============================================================================
MidiMap::MidiMap (juce::AudioProcessorValueTreeState& tree) : parameterTree (tree)
{
    for (auto& slot : ccToParameter)
        slot = none;
}

void MidiMap::initialise()
{
    parameters.clear();
    parameterIds.clear();

    for (auto* parameter : parameterTree.processor.getParameters())
    {
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        // A file entry refers to its parameter by ID, so one without an ID could not be saved or
        // found again.
        if (withId == nullptr || withId->paramID == paramId::infoDump)
            continue;

        if (auto* inTree = parameterTree.getParameter (withId->paramID); inTree != nullptr && inTree->isAutomatable())
        {
            // Both lists grow together, because one position is used to index either of them.
            parameters.push_back (inTree);
            parameterIds.push_back (withId->paramID);
        }
    }

    // A valid file without entries still counts as loaded, so a map that was emptied and saved
    // does not fall back to the default.
    if (! loadFromFile (getCurrentMidiMapFile()))
        loadFromFile (getDefaultMidiMapFile());

    // Loading has raised the flag, yet nothing needs writing back. A map taken from the default
    // file reaches the current one only after a further change.
    changed = false;
}

void MidiMap::handleController (int controller, int value)
{
    // Rejected before the learn target is touched, so an invalid controller number does not use up
    // the arming.
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return;

    auto& slot = ccToParameter[(size_t) controller];

    // Exchanged, so that one arming binds exactly one controller.
    if (const auto target = learnTarget.exchange (none); target != none)
    {
        // Must come before the new binding, which it would otherwise erase. With CC 7 bound to
        // parameter 3, arming 3 and moving CC 20 empties slot 7 and puts 3 in slot 20, replacing
        // whatever that held.
        unbind (target);
        slot.exchange (target);
        changed = true;
    }

    // Without a gesture: a controller has no press and release to bracket it.
    if (auto* parameter = parameterAt (slot.load()))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, (float) value / largestControllerValue));
}

juce::RangedAudioParameter* MidiMap::parameterAt (int index) const
{
    return juce::isPositiveAndBelow (index, parameters.size()) ? parameters[(size_t) index] : nullptr;
}

int MidiMap::indexOfParameter (const juce::String& id) const
{
    const auto found = std::find (parameterIds.begin(), parameterIds.end(), id);
    return found != parameterIds.end() ? (int) (found - parameterIds.begin()) : none;
}

int MidiMap::ccForParameter (const juce::String& id) const
{
    // An unknown ID has to stop here: its index is `none`, which would match the first empty slot.
    if (const auto index = indexOfParameter (id); index != none)
        for (int controller = 0; controller < numControllers; ++controller)
            if (ccToParameter[(size_t) controller] == index)
                return controller;

    return none;
}

std::vector<std::pair<int, juce::String>> MidiMap::getMappings() const
{
    std::vector<std::pair<int, juce::String>> mappings;

    // Each slot is read once, so the position that was checked is the one looked up even if the
    // audio thread rebinds the slot in between. The list as a whole is no snapshot: a binding that
    // moves during the loop can show up twice or not at all.
    for (int controller = 0; controller < numControllers; ++controller)
        if (const auto index = ccToParameter[(size_t) controller].load(); parameterAt (index) != nullptr)
            mappings.emplace_back (controller, parameterIds[(size_t) index]);

    return mappings;
}

bool MidiMap::armLearn (const juce::String& id)
{
    const auto index = indexOfParameter (id);

    // An ID that is not found leaves an earlier arming in place.
    if (index != none)
        learnTarget = index;

    return index != none;
}

bool MidiMap::isLearnTarget (const juce::String& id) const
{
    const auto target = learnTarget.load();
    return parameterAt (target) != nullptr && parameterIds[(size_t) target] == id;
}

void MidiMap::forgetParameter (const juce::String& id)
{
    if (const auto index = indexOfParameter (id); index != none && unbind (index))
        changed = true;
}

// Touches the slots only; an armed parameter stays armed.
void MidiMap::clearAll()
{
    for (auto& slot : ccToParameter)
        if (slot.exchange (none) != none)
            changed = true;
}

// A failed compare_exchange_strong overwrites `expected` with the slot's value, hence a fresh copy
// for each slot. No slot is skipped after a match, since a parameter may have several controllers.
bool MidiMap::unbind (int parameterIndex)
{
    auto wasBound = false;

    // Compared and exchanged, so that a slot which the other thread has just rebound is left alone.
    for (auto& slot : ccToParameter)
        if (auto expected = parameterIndex; slot.compare_exchange_strong (expected, none))
            wasBound = true;

    return wasBound;
}

//==============================================================================
bool MidiMap::saveCurrentIfChanged()
{
    // The flag is lowered before the map is read, so a controller learnt during the write raises
    // it again and is saved next time.
    return changed.exchange (false) && writeToFile (getCurrentMidiMapFile());
}

bool MidiMap::saveAsDefault() const
{
    return writeToFile (getDefaultMidiMapFile());
}

bool MidiMap::writeToFile (const juce::File& file) const
{
    juce::XmlElement root (xmlTag::midiMap);

    for (const auto& [controller, id] : getMappings())
    {
        auto* entry = root.createNewChildElement (entryTag);
        entry->setAttribute (controllerKey, controller);
        entry->setAttribute (parameterKey, id);
    }

    return writeXmlFileSafely (file, root);
}

bool MidiMap::loadFromFile (const juce::File& file)
{
    const auto root = readGuardedXmlFile (file);
    return root != nullptr && loadFromXml (*root);
}

bool MidiMap::loadFromXml (const juce::XmlElement& root)
{
    if (! root.getTagName().equalsIgnoreCase (xmlTag::midiMap))
        return false;

    // Only after the root tag has been accepted, so a foreign file leaves the map as it was.
    clearAll();

    for (const auto* entry : root.getChildIterator())
    {
        if (! entry->getTagName().equalsIgnoreCase (entryTag) || ! entry->hasAttribute (controllerKey))
            continue;

        const auto controller = readWholeNumber (entry->getStringAttribute (controllerKey));
        const auto index = indexOfParameter (entry->getStringAttribute (parameterKey));

        // When two entries name the same controller, the later one wins.
        if (controller >= 0 && controller < numControllers && index != none)
            ccToParameter[(size_t) controller] = index;
    }

    // Raised even if the map was and stays empty, so that the next save makes the loaded map the
    // current one.
    changed = true;
    return true;
}
