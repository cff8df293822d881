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

    for (auto* parameter : parameterTree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->isAutomatable() && ranged->paramID != paramId::infoDump)
                parameters.push_back (ranged);

    if (! loadFromFile (getCurrentMidiMapFile()))
        loadFromFile (getDefaultMidiMapFile());

    changed = false;
}

void MidiMap::handleController (int controller, int value)
{
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return;

    auto& slot = ccToParameter[(size_t) controller];

    if (const auto target = learnTarget.exchange (none); target != none)
    {
        unbind (target);
        slot = target;
        changed = true;
    }

    if (const auto index = slot.load(); index != none)
        parameters[(size_t) index]->setValueNotifyingHost (
            juce::jlimit (0.0f, 1.0f, (float) value / largestControllerValue));
}

int MidiMap::indexOfParameter (const juce::String& id) const
{
    const auto found = std::find_if (parameters.begin(), parameters.end(),
                                     [&] (const auto* parameter) { return parameter->paramID == id; });

    return found != parameters.end() ? (int) (found - parameters.begin()) : none;
}

int MidiMap::ccForParameter (const juce::String& id) const
{
    if (const auto index = indexOfParameter (id); index != none)
        for (int controller = 0; controller < numControllers; ++controller)
            if (ccToParameter[(size_t) controller] == index)
                return controller;

    return none;
}

std::vector<std::pair<int, juce::String>> MidiMap::getMappings() const
{
    std::vector<std::pair<int, juce::String>> mappings;

    for (int controller = 0; controller < numControllers; ++controller)
        if (const auto index = ccToParameter[(size_t) controller].load(); index != none)
            mappings.emplace_back (controller, parameters[(size_t) index]->paramID);

    return mappings;
}

bool MidiMap::armLearn (const juce::String& id)
{
    const auto index = indexOfParameter (id);

    if (index != none)
        learnTarget = index;

    return index != none;
}

bool MidiMap::isLearnTarget (const juce::String& id) const
{
    const auto target = learnTarget.load();
    return target != none && target == indexOfParameter (id);
}

void MidiMap::forgetParameter (const juce::String& id)
{
    if (const auto index = indexOfParameter (id); index != none && unbind (index))
        changed = true;
}

void MidiMap::clearAll()
{
    for (auto& slot : ccToParameter)
        if (slot.exchange (none) != none)
            changed = true;
}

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

    clearAll();

    for (const auto* entry : root.getChildIterator())
    {
        if (! entry->getTagName().equalsIgnoreCase (entryTag) || ! entry->hasAttribute (controllerKey))
            continue;

        const auto controller = readWholeNumber (entry->getStringAttribute (controllerKey));
        const auto index = indexOfParameter (entry->getStringAttribute (parameterKey));

        if (controller >= 0 && controller < numControllers && index != none)
            ccToParameter[(size_t) controller] = index;
    }

    changed = true;
    return true;
}
