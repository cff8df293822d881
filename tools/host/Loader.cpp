/*
 * Finds the built VST3, makes an instance of it and lets a tool set it up as a host would. load
 * hands out the instance that the other functions work on. Parameters and state go in first and
 * prepare comes after them, because its silent block is what carries the values to the processor.
 * What the user can put right leaves as a Refusal.
 */
#include "tools/host/Loader.h"

namespace host
{
namespace
{
constexpr auto wrapperTag = "VST3PluginState";
// The child element holds the plug-in's own bytes as Base64 text, which getState reads and
// setState writes.
constexpr auto componentTag = "IComponent";
constexpr int anyLength = 256;

// Lets TubeMismatch or Tube_Mismatch find "Tube Mismatch", so a shell needs no quotes.
juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" _");
}
} // namespace

void keepToOwnDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    // Servers take the lowest free number: none comes near this one.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        setenv ("DISPLAY", ":65535", 1);
#endif
}

juce::File builtModule()
{
    // Relative to the program, the path also holds under Wine.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (HALVERN_MODULE_FROM_BIN);
}

juce::String pathForHosts (const juce::File& module)
{
#if JUCE_WINDOWS
    return module.getFullPathName();
#else
    // From Name.vst3/Contents/architecture/file, three steps up lead to Name.vst3.
    return module.getChildFile ("../../..").getFullPathName();
#endif
}

std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& module)
{
    const auto path = pathForHosts (module);
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    // Stands when the search finds nothing, since no instance is then tried that could report its
    // own error.
    juce::String error = "no effect was found in it";
    // Rate and block size are provisional here: prepare sets the real ones.
    auto plugin = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], 48000.0, 512, error);

    if (plugin == nullptr)
        throw Refusal ("Cannot load " + path + ": " + error);

    return plugin;
}

void prepare (juce::AudioPluginInstance& plugin, int numChannels, double sampleRate, int blockSize,
              bool doublePrecision)
{
    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    // The bus layout may change only while the plug-in is not prepared.
    plugin.releaseResources();

    if (! plugin.setBusesLayout ({ { channels }, { channels } }))
        throw Refusal ("The plug-in takes mono or stereo, not " + juce::String (numChannels) + " channels.");

    // VST3 hands parameters over with the audio: one silent sample carries them, and preparing again ends their ramps.
    juce::AudioBuffer<float> silence (numChannels, 1);
    juce::MidiBuffer noMidi;
    silence.clear();
    plugin.setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    plugin.prepareToPlay (sampleRate, blockSize);
    plugin.processBlock (silence, noMidi);
    plugin.releaseResources();

    // The precision takes effect with the next prepareToPlay, so double has to wait until the
    // float block above is done.
    if (doublePrecision)
        plugin.setProcessingPrecision (juce::AudioProcessor::doublePrecision);

    plugin.prepareToPlay (sampleRate, blockSize);
}

juce::AudioProcessorParameter& parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    juce::StringArray known;

    for (auto* parameter : plugin.getParameters())
    {
        if (withoutSpaces (parameter->getName (anyLength)).equalsIgnoreCase (withoutSpaces (name)))
            return *parameter;

        // The others stand for MIDI controllers, which VST3 sends as parameters.
        if (parameter->isAutomatable())
            known.add (parameter->getName (anyLength));
    }

    throw Refusal ("There is no parameter " + name.quoted() + ". There are: " + known.joinIntoString (", ") + ".");
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, const juce::String& text)
{
    auto& parameter = parameterNamed (plugin, name);
    const auto isSwitch = parameter.getNumSteps() == 2;
    // For a number, only the first character after signs and points counts: "-12", "+.5" and "12
    // dB" pass, "loud" and an empty text do not.
    const auto isUsable = isSwitch ? juce::StringArray { "on", "off", "1", "0" }.contains (text, true)
                                   : juce::CharacterFunctions::isDigit (text.trimCharactersAtStart ("+-.")[0]);

    if (! isUsable)
        throw Refusal (name + " takes " + (isSwitch ? "on or off" : "a number") + ", not " + text.quoted() + ".");

    // The plug-in's own text conversion yields the value from 0 to 1 that the host call expects.
    parameter.setValueNotifyingHost (parameter.getValueForText (text));
}

juce::MemoryBlock getState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock wrapped, state;
    plugin.getStateInformation (wrapped);

    // Without readable XML the result stays an empty block.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize()))
        state.fromBase64Encoding (xml->getChildElementAllSubText (componentTag, {}));

    return state;
}

void setState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    juce::XmlElement xml (wrapperTag);
    xml.createNewChildElement (componentTag)->addTextElement (state.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (xml, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}
} // namespace host
