/*
 * Gives tests an AudioProcessor that does no audio work and exists for its parameter tree.
 * createLayout builds five parameters, the constructor hands them to the tree, and
 * getStateInformation turns the tree into the host's binary form. The remaining overrides give
 * fixed, neutral answers or do nothing.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace test
{
/** A processor with a parameter tree of the product's kind: state type "Q394", float and switch parameters with
    steps, written and read the framework's way. */
class TestProcessor final : public juce::AudioProcessor
{
public:
    // The null pointer means that the tree has no undo manager. The state type becomes the tag of
    // the XML that getStateInformation writes.
    TestProcessor() : parameters (*this, nullptr, "Q394", createLayout()) {}

    // Static because it runs in the constructor's initialiser list, before the tree exists.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        using Range = juce::NormalisableRange<float>;
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "vt_q394_depth_s", 1 }, "Depth",
                                                                 Range (0.5f, 0.95f, 0.01f), 0.95f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "vt_q394_drive_s", 1 }, "Drive",
                                                                 Range (-40.0f, 24.0f, 0.01f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "vt_q394_sag_s", 1 }, "Sag",
                                                                 Range (0.0f, 100.0f, 0.1f), 0.0f));
        // No step is given, so values are not snapped here, unlike the three above: 0.123 stays
        // 0.123, while Drive would take 0.12.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "vt_q394_free_s", 1 }, "Free",
                                                                 Range (0.0f, 1.0f), 0.5f));
        layout.add (
            std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "vt_q394_bypass_b", 1 }, "Bypass", false));
        return layout;
    }

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override
    {
        // copyState first brings values still waiting in the parameters into the tree, so a change
        // made just now is saved too. Without XML the destination stays as it was.
        if (const auto xml = parameters.copyState().createXml())
            copyXmlToBinary (*xml, destination);
    }

    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};
} // namespace test
