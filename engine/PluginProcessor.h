#pragma once

#include "engine/ABSlotBank.h"
#include "engine/LoadedPreset.h"
#include "engine/Parameters.h"
#include "engine/StateCodec.h"
#include "engine/dsp/SignalChain.h"
#include "midimap/MidiMap.h"
#include "support/Strings.h"

/** One instance of the plug-in: its parameters, its state, and the signal chain that they drive.

    The host processes on its audio thread, and saves and restores on any thread. Presets and A/B belong to the message
    thread. The processor outlives its window and knows nothing of it: the window polls the atomic members. */
class PluginProcessor final : public juce::AudioProcessor, private juce::MultiTimer
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return product::name; }
    bool isBusesLayoutSupported (const BusesLayout&) const override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override { return apvts.getParameter (paramId::bypass); }

    /** One program, named after the product so that a host's program list never shows a blank entry, and no preset of
        the bank can be taken for it. */
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return product::name; }
    void changeProgramName (int, const juce::String&) override {}

    bool hasEditor() const override { return true; }

    /** Defined with the editor, so that the engine need not know it. */
    juce::AudioProcessorEditor* createEditor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** All eleven parameters as they stand. */
    ParameterValues getParameterValues() const;

    /** Every parameter but "Dump Info". A channel mode in the name or the description is removed. */
    PresetRecord capturePresetRecord (const juce::String& name, const juce::String& description) const;

    /** The sound alone: no name and no Bypass. */
    PresetRecord captureSlotState() const;

    /** Moves the parameters that the record names and that differ, each as one gesture. A value that is no number
        leaves its parameter where it is. */
    void applyParameterValues (const PresetRecord&);

    /** Also resets what the record leaves out, Bypass and "Dump Info" apart, and seeds A/B under this name. */
    void applyPresetRecord (const PresetRecord&, const juce::String& name);

    /** Applies the bank's Default, keeping Bypass. Only the first call does anything. The constructor makes it, except
        under AAX, where it is left to the first window. */
    void applyStartupDefault();

    //==============================================================================
    /** These take the state's lock and hand out copies. Any thread. */
    LoadedPreset getLoadedPreset() const;
    juce::String getLoadedPresetName() const { return getLoadedPreset().name; }
    juce::File getLoadedPresetFile() const { return getLoadedPreset().file; }

    /** Records the file with its present modification time. */
    void setLoadedPreset (const juce::File&, const juce::String& name);

    /** Forgets the file, also a missing one, and keeps the name. */
    void clearLoadedPreset();

    /** Why the Default could not be written. Empty when it could, and after the first call. */
    juce::String takeStartupMessage();

    /** True until a window, or a restored state, has given this instance a width. */
    bool hasNoSavedWindowWidth() const;

    /** Makes this the windowWidth, and part of the state. */
    void storeWindowWidth (int width);

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    MidiMap midiMap { apvts };
    ABSlotBank abSlots { *this };

    /** What the meters, the lamps and the scope show. */
    Readouts& getReadouts() { return signalChain.readouts; }

    /** Display settings: saved in the state, but not parameters. */
    std::atomic<float> negWarn {
        DisplaySettings().negWarn
    }; ///< percent of negative modulation that lights the lamp, 80 to 95
    std::atomic<float> vuCal { DisplaySettings().vuCal }; ///< dBFS that read 0 VU: -18, -14, -10 or -6
    std::atomic<int> scopeView { 0 };                     ///< 0 dots, 1 transfer, 2 line
    std::atomic<int> windowWidth { windowWidthLimit::smallest };

    /** Raised and lowered by the window, which has to tell the host that there is something to save. */
    std::atomic<bool> displaySettingsChanged { false };

    /** The defeatBit of each control that the window holds at its neutral value. */
    std::atomic<std::uint32_t> controlDefeatMask { 0 };

    /** Grows with every restored state, for an open window to notice. */
    std::atomic<int> stateRestoreCount { 0 };

private:
    /** Seeds A/B on the message thread after a state was restored on another. */
    class SlotSeeder final : public juce::AsyncUpdater
    {
    public:
        explicit SlotSeeder (PluginProcessor& processor) : owner (processor) {}
        void handleAsyncUpdate() override;

    private:
        PluginProcessor& owner;
    };

    void timerCallback (int timerId) override;

    template <typename Sample>
    void process (juce::AudioBuffer<Sample>&, const juce::MidiBuffer&);
    ChainControls readControls() const;

    DisplaySettings getDisplaySettings() const;
    void setDisplaySettings (const DisplaySettings&);
    void seedSlotsAfterRestore();

    /** Guards the three members below and the root of the parameter tree, and makes saving and restoring exclude each
        other. Taken before the tree's own lock, and never by the audio thread. */
    juce::CriticalSection stateLock;
    LoadedPreset loadedPreset;
    juce::String startupMessage;
    juce::String seedName;

    bool startupDefaultApplied = false;
    ParameterMirrors mirrors { apvts };
    SignalChain signalChain;
    SlotSeeder slotSeeder { *this };
};
