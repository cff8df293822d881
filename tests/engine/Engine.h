#pragma once

#include "engine/PluginProcessor.h"
#include "tests/common/Testing.h"

/** The processor as a test drives it: on the message thread, with the user's folders in the scratch folder. */
namespace engine
{
inline juce::RangedAudioParameter& parameter (PluginProcessor& processor, const char* id)
{
    return *processor.apvts.getParameter (id);
}

inline float plainValue (PluginProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** As the host's generic view or automation sets it: with host notification, without a gesture. */
inline void setPlain (PluginProcessor& processor, const char* id, float plain)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

/** The framework's state envelope around any text, also one that is not XML. */
inline juce::MemoryBlock envelope (const juce::String& text)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return blob;
}

inline juce::MemoryBlock stateOf (PluginProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

inline void restore (PluginProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}
} // namespace engine
