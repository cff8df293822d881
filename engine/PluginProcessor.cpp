/*
 * Connects the host to the signal chain, the parameters and the saved state. For each block the
 * audio thread hands MIDI controllers to the map, reads the controls from atomics and runs the
 * chain, without touching stateLock. Saving and restoring go through stateCodec under that lock,
 * and a restore ends by seeding the A/B slots, at once or later on the message thread. Presets
 * move the parameters first and seed the slots afterwards, because seeding captures the sound as
 * it then stands.
 */
#include "engine/PluginProcessor.h"

#include "engine/StartupDefault.h"
#include "platform/Platform.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/PresetNames.h"
#include "support/GlobalSettings.h"

namespace
{
/** Writes the current mapping file after learning. */
constexpr int midiMapSaveTimer = 2, midiMapSaveIntervalMs = 30;

/** A value closer to zero than this is captured as zero. */
constexpr float smallestCapturedValue = 0.0001f;

/** Holds the framework's callback lock for one audio block, the only lock the processor's own audio code takes. It has
    its own name so that the realtime checker can tell this lock from any other. */
class BlockCallbackLock
{
public:
    // Not inlined, so that each stays a frame of its own in a stack trace.
    [[gnu::noinline]] explicit BlockCallbackLock (const juce::CriticalSection& callbackLock) : lock (callbackLock)
    {
        // The framework's critical section is re-entrant, so a caller that already holds it on
        // this thread does not deadlock here.
        lock.enter();
    }

    [[gnu::noinline]] ~BlockCallbackLock() { lock.exit(); }

    BlockCallbackLock (const BlockCallbackLock&) = delete;
    BlockCallbackLock& operator= (const BlockCallbackLock&) = delete;

private:
    const juce::CriticalSection& lock;
};

bool isController (const juce::MidiMessageMetadata& event)
{
    // The upper four bits of the status byte tell the kind and the lower four the channel, so 0xb0
    // to 0xbf all pass: controllers on any channel.
    return event.numBytes == 3 && (event.data[0] & 0xf0) == 0xb0;
}

template <typename Value>
std::optional<Value> toStandard (const juce::Optional<Value>& optional)
{
    return optional.hasValue() ? std::optional<Value> (*optional) : std::nullopt;
}

HostPosition hostPositionOf (const juce::AudioProcessor& processor)
{
    const auto* playHead = processor.getPlayHead();
    // With no play head, or one that gives no position, an empty PositionInfo stands in and every
    // optional field below comes out empty.
    const auto position = (playHead != nullptr ? playHead->getPosition() : juce::nullopt)
                              .orFallback (juce::AudioPlayHead::PositionInfo());

    return { .timeInSeconds = toStandard (position.getTimeInSeconds()),
             .timeInSamples = toStandard (position.getTimeInSamples()),
             .ppqPosition = toStandard (position.getPpqPosition()),
             .bpm = toStandard (position.getBpm()),
             .isOffline = processor.isNonRealtime() };
}
} // namespace

PluginProcessor::PluginProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo())
                          .withOutput ("Output", juce::AudioChannelSet::stereo())),
      apvts (*this, nullptr, xmlTag::root, createParameterLayout())
{
    // Gives the tree a child for each parameter, at its starting value, before anything else here
    // uses the state.
    apvts.replaceState (stateCodec::initialTree (apvts));
    setLatencySamples (signalChain.latency());
    setProcessingPrecision (doublePrecision);

    readGlobalTooltipOn();
    readGlobalScopeStyle();
    // Each instance starts with the global scope style and then keeps a view of its own, so the
    // global one has to be read first.
    scopeView = globalScopeStyle.load();

    midiMap.initialise();
    // Captures this instance's untouched values, so it has to come before the Default is applied.
    // In a bank without one, the call below then reads the file just written.
    startupMessage = writeStartupDefaultIfMissing (*this);

    if (wrapperType != wrapperType_AAX)
        applyStartupDefault();

    // Last, since a host may construct us away from the message thread, where the timer could fire at once.
    startTimer (midiMapSaveTimer, midiMapSaveIntervalMs);
}

PluginProcessor::~PluginProcessor()
{
    // Stopped first, so that no tick runs into the teardown. The save after it catches what was
    // learnt since the last tick.
    stopTimer (midiMapSaveTimer);
    midiMap.saveCurrentIfChanged();
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto input = layout.getMainInputChannelSet();

    // Mono to mono and stereo to stereo only; input and output never differ.
    return input == layout.getMainOutputChannelSet()
           && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}

void PluginProcessor::timerCallback (int timerId)
{
    if (timerId == midiMapSaveTimer)
        midiMap.saveCurrentIfChanged();
}

//==============================================================================
void PluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    signalChain.prepare (sampleRate, maximumBlockSize, readControls());
    // Asked for after prepare, so that the host is told the latency of the chain as now prepared.
    setLatencySamples (signalChain.latency());
}

void PluginProcessor::reset()
{
    signalChain.reset (readControls());
}

template <typename Sample>
void PluginProcessor::process (juce::AudioBuffer<Sample>& audio, const juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const BlockCallbackLock lock (getCallbackLock());

    // Every controller is handled before the controls are read, once, for the whole block. An
    // event's position within the block therefore plays no part, and neither does its channel.
    for (const auto event : midi)
        if (isController (event))
            midiMap.handleController (event.data[1], event.data[2]);

    signalChain.process (audio.getArrayOfWritePointers(), audio.getNumChannels(), audio.getNumSamples(), readControls(),
                         hostPositionOf (*this));
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    process (audio, midi);
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& audio, juce::MidiBuffer& midi)
{
    process (audio, midi);
}

// Reads nothing but atomics, so the audio thread can call it without waiting. It adds to the
// mirrors the three controls that are not parameters.
ChainControls PluginProcessor::readControls() const
{
    auto controls = mirrors.read();
    controls.negWarn = negWarn;
    controls.scopeView = scopeView;
    controls.defeatMask = controlDefeatMask;
    return controls;
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const juce::ScopedLock lock (stateLock);
    // copyState first brings the tree up to date with the parameters and then copies it, so the
    // codec works on a snapshot.
    stateCodec::write (apvts.copyState(), getDisplaySettings(), loadedPreset, destination);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Has to come before read, which relies on the size and the nesting having been checked. It
    // looks only at the data and so needs no lock.
    if (! stateCodec::isWithinLimits (data, sizeInBytes))
        return;

    const juce::ScopedLock lock (stateLock);

    if (const auto restored = stateCodec::read (data, sizeInBytes, getDisplaySettings()))
    {
        setDisplaySettings (restored->display);
        apvts.replaceState (restored->tree);
    }

    loadedPreset = stateCodec::loadedPresetOf (apvts.state);
    seedSlotsAfterRestore();
    // Raised last, so that a window that sees the new count finds the tree and the loaded preset
    // in place. The A/B slots may still be waiting for the message thread.
    ++stateRestoreCount;
}

DisplaySettings PluginProcessor::getDisplaySettings() const
{
    return { negWarn, vuCal, scopeView, windowWidth };
}

void PluginProcessor::setDisplaySettings (const DisplaySettings& display)
{
    negWarn = display.negWarn;
    vuCal = display.vuCal;
    scopeView = display.scopeView;
    windowWidth = display.windowWidth;
}

// The caller holds stateLock, which guards seedName. Several restores before the message thread
// gets round to it end in one seeding, with the last name.
void PluginProcessor::seedSlotsAfterRestore()
{
    seedName = loadedPreset.name.isEmpty() ? ABSlotBank::initialName : loadedPreset.name;

    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        abSlots.seed (seedName);
    else
        slotSeeder.triggerAsyncUpdate();
}

void PluginProcessor::SlotSeeder::handleAsyncUpdate()
{
    // Only the name is taken under the lock, so that a host restoring on its own thread never waits for the message
    // thread. Should that restore be under way meanwhile, it triggers another seeding when it ends.
    juce::String name;
    {
        const juce::ScopedLock lock (owner.stateLock);
        name = owner.seedName;
    }

    owner.abSlots.seed (name);
}

bool PluginProcessor::hasNoSavedWindowWidth() const
{
    // Looks in the tree and not at windowWidth, which holds a number from the start and so cannot
    // tell whether one was ever saved.
    const juce::ScopedLock lock (stateLock);
    return ! apvts.state.hasProperty (stateKey::windowWidth) && ! apvts.state.hasProperty (stateKey::olderWindowWidth);
}

void PluginProcessor::storeWindowWidth (int width)
{
    const juce::ScopedLock lock (stateLock);
    windowWidth = width;
    // stateCodec::write does not write the width itself; it reaches a saved state only as this
    // property of the tree.
    apvts.state.setProperty (stateKey::windowWidth, width, nullptr);
}

//==============================================================================
ParameterValues PluginProcessor::getParameterValues() const
{
    ParameterValues values;

    for (const auto* parameter : rangedParametersOf (apvts))
        values[parameter->paramID] = *apvts.getRawParameterValue (parameter->paramID);

    return values;
}

PresetRecord PluginProcessor::capturePresetRecord (const juce::String& name, const juce::String& description) const
{
    PresetRecord record;
    record.name = stripModeWord (name, false, 0);
    record.description = applyModeNote (description, false, 0);

    for (const auto& [id, value] : getParameterValues())
        if (id != paramId::infoDump)
            record.values[id] = std::abs (value) < smallestCapturedValue ? 0.0f : value;

    return record;
}

PresetRecord PluginProcessor::captureSlotState() const
{
    auto record = capturePresetRecord ({}, {});
    // Without Bypass in the record, recalling a slot cannot switch it.
    record.values.erase (paramId::bypass);
    return record;
}

void PluginProcessor::applyParameterValues (const PresetRecord& record)
{
    for (const auto& [id, value] : record.values)
    {
        auto* parameter = apvts.getParameter (id);

        // An infinity would otherwise snap to the end of the range.
        if (parameter == nullptr || ! std::isfinite (value))
            continue;

        // Compared once snapped: a file's "37.3" is not always the very float that the parameter holds for it.
        const auto normalised = parameter->convertTo0to1 (value);

        // An exact comparison works because both sides went through the same snapping and scaling.
        // Equal values are skipped, so the host sees no gesture for a parameter that stays put.
        if (std::equal_to<>() (normalised, parameter->getValue()))
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
}

void PluginProcessor::applyPresetRecord (const PresetRecord& record, const juce::String& name)
{
    auto complete = record;
    // Dropped even when the record names it, so a preset can never set this switch.
    complete.values.erase (paramId::infoDump);

    // try_emplace leaves the record's own values alone and adds only what is absent: a record
    // without Sag gets Sag 0. Bypass moves only if the record names it.
    for (const auto* parameter : rangedParametersOf (apvts))
        if (parameter->paramID != paramId::infoDump && parameter->paramID != paramId::bypass)
            complete.values.try_emplace (parameter->paramID, parameter->convertFrom0to1 (parameter->getDefaultValue()));

    applyParameterValues (complete);
    abSlots.seed (name);
}

void PluginProcessor::applyStartupDefault()
{
    // The flag is set before the file is read, so a Default that is missing or empty is not tried
    // again by a later call.
    if (std::exchange (startupDefaultApplied, true))
        return;

    PresetRecord record;

    if (! readPresetFile (getDefaultPresetFile(), record) || record.values.empty())
        return;

    record.values.erase (paramId::bypass);
    applyPresetRecord (record, startupDefaultName);

    // Locked only now, so that a host's save does not wait while the file is read and the
    // parameters move.
    const juce::ScopedLock lock (stateLock);
    loadedPreset.name = startupDefaultName;
}

//==============================================================================
LoadedPreset PluginProcessor::getLoadedPreset() const
{
    const juce::ScopedLock lock (stateLock);
    return loadedPreset;
}

void PluginProcessor::setLoadedPreset (const juce::File& file, const juce::String& name)
{
    // Read before the lock is taken, so that a slow disk does not hold up a save or a restore.
    const auto mtime = platform::modificationTime (file);

    const juce::ScopedLock lock (stateLock);
    loadedPreset = { file, mtime, name, {}, {} };
}

void PluginProcessor::clearLoadedPreset()
{
    const juce::ScopedLock lock (stateLock);
    // The right-hand side is built in full before the assignment, so the name is copied out before
    // it is overwritten.
    loadedPreset = { {}, 0, loadedPreset.name, {}, {} };
}

juce::String PluginProcessor::takeStartupMessage()
{
    const juce::ScopedLock lock (stateLock);
    return std::exchange (startupMessage, {});
}
