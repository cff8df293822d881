/*
 * Checks how a PluginProcessor captures its parameters into preset records, applies records back,
 * swaps two A/B slots, remembers the loaded preset and handles the Default preset file at startup.
 * Tests set parameters through the host path, act on the processor or its abSlots, then read plain
 * values back, in places with a HostLog that records what the host was told. The Default file is
 * shared state on disk: an ordinary processor reads or writes it while being constructed, so a
 * test has to prepare the file before creating the instance. Instances made as AAX put that step
 * off until applyStartupDefault is called.
 */
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/PresetNames.h"
#include "tests/common/HostLog.h"
#include "tests/engine/Engine.h"

using namespace engine;

namespace
{
// Fills in the values alone and leaves the other fields at their defaults. Which IDs are absent
// matters as much as which are present, because applying a record resets most parameters it does
// not mention.
PresetRecord recordOf (std::map<juce::String, float> values)
{
    PresetRecord record;
    record.values = std::move (values);
    return record;
}

/** Constructs a processor as the framework's AAX client does. */
std::unique_ptr<PluginProcessor> asUnderAax()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    // The AudioProcessor base constructor copies this type into its constant wrapperType, so it
    // has to be set before the processor is made.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    auto processor = std::make_unique<PluginProcessor>();
    // Put back at once, or the next processor constructed on this thread would also believe it
    // runs under AAX and skip its startup Default.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

// The processor has eleven parameters. A preset record takes ten of them, all but Dump Info, and a
// slot takes nine, as it leaves out Bypass too. Adding a parameter changes these counts.
TEST (Presets, CaptureEveryParameterButDumpInfo)
{
    PluginProcessor processor;
    setPlain (processor, paramId::drive, 6.0f);
    setPlain (processor, paramId::bypass, 1.0f);
    setPlain (processor, paramId::infoDump, 1.0f);

    // The channel mode suffix is put on the name here to show that capturing strips it: "Warm"
    // plus the suffix is recorded as plain "Warm", and the record still claims no channel mode.
    const auto record = processor.capturePresetRecord ("Warm" + channelModeSuffix (1), "A description.");
    EXPECT_EQ (record.name, "Warm");
    EXPECT_EQ (record.description, "A description.");
    EXPECT_FALSE (record.hasChannelMode);
    EXPECT_EQ (record.values.size(), 10u);
    EXPECT_EQ (record.values.count (paramId::infoDump), 0u);
    EXPECT_EQ (record.values.at (paramId::drive), 6.0f);
    EXPECT_EQ (record.values.at (paramId::bypass), 1.0f);
    // Depth was not touched, so this is its default. A record holds unchanged parameters as well,
    // not just those that were moved.
    EXPECT_EQ (record.values.at (paramId::depth), 0.95f);

    const auto slot = processor.captureSlotState();
    EXPECT_EQ (slot.values.size(), 9u);
    EXPECT_EQ (slot.values.count (paramId::bypass), 0u);
    EXPECT_TRUE (slot.name.isEmpty());
}

// Drive is in the record and takes 4.5. Sag (40) and Mix (25) are not and fall back to 0. Bypass
// is left out too but keeps its 1, and Dump Info keeps its 1 although the record says 0. Depth
// already sits at its default, so the host hears nothing about it.
TEST (Presets, ApplyingResetsWhatTheRecordLeavesOutAndChangesOnlyWhatDiffers)
{
    PluginProcessor processor;
    setPlain (processor, paramId::sag, 40.0f);
    setPlain (processor, paramId::mix, 25.0f);
    setPlain (processor, paramId::bypass, 1.0f);
    setPlain (processor, paramId::infoDump, 1.0f);

    // Created after the set-up above, so the log starts empty and holds just what applying the
    // record causes.
    test::HostLog host (processor);
    processor.applyPresetRecord (recordOf ({ { paramId::drive, 4.5f }, { paramId::infoDump, 0.0f } }), "Only Drive");

    // One gesture for each that changed, in the order of the IDs.
    EXPECT_EQ (host.take(), test::HostLog::gesture ("Drive") + ", " + test::HostLog::gesture ("Mix") + ", "
                                + test::HostLog::gesture ("Sag"));
    // Each gesture that was begun has also been ended; one left open would make a host think the
    // control is still being held.
    EXPECT_EQ (host.openGestures, 0);
    EXPECT_EQ (plainValue (processor, paramId::drive), 4.5f);
    EXPECT_EQ (plainValue (processor, paramId::sag), 0.0f);
    EXPECT_EQ (plainValue (processor, paramId::mix), 0.0f);
    EXPECT_EQ (plainValue (processor, paramId::bypass), 1.0f);
    EXPECT_EQ (plainValue (processor, paramId::infoDump), 1.0f);
    EXPECT_EQ (processor.abSlots.getCurrentName(), "Only Drive");

    processor.applyPresetRecord (recordOf ({ { paramId::drive, 4.5f } }), "Only Drive");
    EXPECT_EQ (host.take(), "") << "the second time nothing differs";

    // A value from a file is snapped as the parameter would hold it, and so counts as the same.
    processor.applyPresetRecord (recordOf ({ { paramId::drive, 4.5f }, { paramId::depth, 0.73333f } }), "Snapped");
    // Drive is already at 4.5, so Depth is the one parameter that moves, from its default to the
    // snapped form of 0.73333.
    EXPECT_EQ (host.take(), test::HostLog::gesture ("Depth"));
    processor.applyPresetRecord (recordOf ({ { paramId::drive, 4.5f }, { paramId::depth, 0.73333f } }), "Snapped");
    EXPECT_EQ (host.take(), "");
}

// A value that is not finite counts as present but unusable. The parameter is neither reset, as it
// would be if missing, nor clamped to an end of its range, as an infinity could be: Drive stays at
// 6 and Mix at 40.
TEST (Presets, ApplyingLeavesAParameterWhoseValueIsNoNumberWhereItIs)
{
    PluginProcessor processor;
    setPlain (processor, paramId::drive, 6.0f);
    setPlain (processor, paramId::mix, 40.0f);
    test::HostLog host (processor);

    // Mix gets the negated value, so each infinity is tried on both parameters with opposite
    // signs; a negated NaN is still NaN.
    for (const auto value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() })
    {
        processor.applyParameterValues (recordOf ({ { paramId::drive, value }, { paramId::mix, -value } }));
        EXPECT_EQ (plainValue (processor, paramId::drive), 6.0f) << value;
        EXPECT_EQ (plainValue (processor, paramId::mix), 40.0f) << value;
    }

    // The parameters missing from the record were at their defaults already, so resetting them
    // tells the host nothing either.
    EXPECT_EQ (host.take(), "");
}

TEST (Presets, ApplyingARecordWithBypassSetsIt)
{
    PluginProcessor processor;
    // Bypass is kept when a record leaves it out, but one that names it does set it. The unknown
    // ID beside it is skipped without spoiling the rest.
    processor.applyPresetRecord (recordOf ({ { paramId::bypass, 1.0f }, { "vt_q394_unknown_s", 3.0f } }), "On");
    EXPECT_EQ (plainValue (processor, paramId::bypass), 1.0f);
}

// Seeding writes the same sound and name into both slots and does not change which one is current.
TEST (Presets, SeedingFillsBothSlotsWithTheSoundNowHeard)
{
    PluginProcessor processor;
    processor.abSlots.select (1);
    setPlain (processor, paramId::drive, 2.0f);
    processor.abSlots.seed ("Seeded");

    EXPECT_EQ (processor.abSlots.getCurrentSlot(), 1);
    EXPECT_EQ (processor.abSlots.getCurrentName(), "Seeded");
    // The baseline holds all eleven parameters, Bypass and Dump Info included, unlike the nine
    // values of a captured slot.
    EXPECT_EQ (processor.abSlots.getCurrentBaseline().size(), 11u);
    EXPECT_EQ (processor.abSlots.getCurrentBaseline().at (paramId::drive), 2.0f);

    // Moves the current sound away from the seeded one, so that the 2.0 read below can come from
    // nowhere but slot 0.
    setPlain (processor, paramId::drive, -9.0f);
    EXPECT_EQ (processor.abSlots.select (0), ABSlotBank::Outcome::recalled);
    EXPECT_EQ (plainValue (processor, paramId::drive), 2.0f);
    EXPECT_EQ (processor.abSlots.getCurrentName(), "Seeded");
}

TEST (Presets, SwitchingSlotsKeepsEachSoundAndLeavesBypassAlone)
{
    // Under AAX nothing has seeded the slots yet.
    const auto instance = asUnderAax();
    auto& processor = *instance;
    test::HostLog host (processor);
    auto& slots = processor.abSlots;

    // Slot 0 is already current and slot 2 does not exist; both requests are answered with the
    // same outcome and change nothing.
    EXPECT_EQ (slots.select (0), ABSlotBank::Outcome::unchanged);
    EXPECT_EQ (slots.select (2), ABSlotBank::Outcome::unchanged);

    setPlain (processor, paramId::drive, 5.0f);
    slots.setCurrentName ("Mine");
    // Slot 1 is still empty, so it starts with the sound and name of slot 0 instead of recalling
    // anything.
    EXPECT_EQ (slots.select (1), ABSlotBank::Outcome::startedFromOther);
    EXPECT_EQ (slots.getCurrentName(), "Mine");
    EXPECT_EQ (plainValue (processor, paramId::drive), 5.0f);

    setPlain (processor, paramId::drive, -3.0f);
    setPlain (processor, paramId::rotator, 1.0f);
    // Empties the log, so that the comparison below sees just the two sets that follow and the
    // switch itself.
    host.take();

    setPlain (processor, paramId::bypass, 1.0f);
    setPlain (processor, paramId::infoDump, 1.0f);
    // Leaving slot 1 stores Drive -3 and Rotator 1 in it, then slot 0 brings back 5 and 0. The two
    // parameters that differ are sent as gestures, while Bypass and Dump Info stay as they were
    // just set.
    EXPECT_EQ (slots.select (0), ABSlotBank::Outcome::recalled);
    EXPECT_EQ (plainValue (processor, paramId::infoDump), 1.0f);
    EXPECT_EQ (plainValue (processor, paramId::drive), 5.0f);
    EXPECT_EQ (plainValue (processor, paramId::rotator), 0.0f);
    EXPECT_EQ (plainValue (processor, paramId::bypass), 1.0f);
    EXPECT_EQ (host.take(), "set Bypass, set Dump Info, " + test::HostLog::gesture ("Drive") + ", "
                                + test::HostLog::gesture ("Rotator"));

    // Bypass was 1 when slot 0 was entered and is 0 now; recalling slot 1 must not bring either
    // state back from a slot.
    setPlain (processor, paramId::bypass, 0.0f);
    EXPECT_EQ (slots.select (1), ABSlotBank::Outcome::recalled);
    EXPECT_EQ (plainValue (processor, paramId::drive), -3.0f);
    EXPECT_EQ (plainValue (processor, paramId::rotator), 1.0f);
    EXPECT_EQ (plainValue (processor, paramId::bypass), 0.0f);
}

TEST (Presets, CopyingGivesTheOtherSlotTheSoundNowHeard)
{
    PluginProcessor processor;
    auto& slots = processor.abSlots;
    slots.seed ("Start");
    setPlain (processor, paramId::mix, 60.0f);
    // Writes Mix 60 to slot 1 while slot 0 stays current, so the later change to 10 does not reach
    // the copy.
    slots.copyToOther();

    EXPECT_EQ (slots.getCurrentSlot(), 0);
    setPlain (processor, paramId::mix, 10.0f);
    EXPECT_EQ (slots.select (1), ABSlotBank::Outcome::recalled);
    EXPECT_EQ (plainValue (processor, paramId::mix), 60.0f);
    EXPECT_EQ (slots.getCurrentName(), "Start");

    EXPECT_EQ (slots.select (0), ABSlotBank::Outcome::recalled);
    EXPECT_EQ (plainValue (processor, paramId::mix), 10.0f) << "the current slot kept what was heard when leaving it";
}

// The modification time is taken from the file when the preset is set, which is why a real file is
// written first. Clearing forgets file and time but keeps the name on show, and a file that does
// not exist gives time 0.
TEST (Presets, RecordTheLoadedPresetWithItsTime)
{
    const auto preset = getPresetBankFolder().getChildFile ("Loaded.Q394Preset");
    ASSERT_TRUE (writePresetFile (preset, {}));

    PluginProcessor processor;
    processor.setLoadedPreset (preset, "Loaded");
    auto loaded = processor.getLoadedPreset();
    EXPECT_EQ (loaded.file, preset);
    EXPECT_GT (loaded.mtime, 0);
    EXPECT_EQ (loaded.name, "Loaded");

    processor.clearLoadedPreset();
    loaded = processor.getLoadedPreset();
    EXPECT_EQ (loaded.file, juce::File());
    EXPECT_EQ (loaded.mtime, 0);
    EXPECT_EQ (loaded.name, "Loaded");

    processor.setLoadedPreset (getPresetBankFolder().getChildFile ("Nowhere.Q394Preset"), "Nowhere");
    EXPECT_EQ (processor.getLoadedPreset().mtime, 0);
}

//==============================================================================
TEST (StartupDefault, IsWrittenWithTheFreshValuesWhenMissing)
{
    // Constructing the processor is what writes the missing file; no further call is needed.
    PluginProcessor first;
    PresetRecord record;
    ASSERT_TRUE (readPresetFile (getDefaultPresetFile(), record));
    EXPECT_EQ (record.values, first.capturePresetRecord ({}, {}).values);
    EXPECT_EQ (first.takeStartupMessage(), "");

    // A second instance leaves an existing Default as it is; one deleted meanwhile is written again.
    ASSERT_TRUE (writePresetFile (getDefaultPresetFile(), recordOf ({ { paramId::drive, 8.0f } })));
    const auto bytes = getDefaultPresetFile().loadFileAsString();
    // This instance loads Drive 8 from the file, so a rewrite from its current values or from the
    // factory ones would risk showing up as changed text.
    PluginProcessor second;
    EXPECT_EQ (getDefaultPresetFile().loadFileAsString(), bytes);

    ASSERT_TRUE (getDefaultPresetFile().deleteFile());
    PluginProcessor third;
    ASSERT_TRUE (readPresetFile (getDefaultPresetFile(), record));
    // The rewritten file has the fresh 0, not the 8 of the deleted one: its content comes from the
    // new instance, not from an earlier one.
    EXPECT_EQ (record.values.at (paramId::drive), 0.0f);
}

// The file asks for Bypass 1, yet Bypass stays 0, whereas applying an ordinary record with Bypass
// would set it. The Default shows its name but no file, so it does not count as a preset loaded
// from the bank.
TEST (StartupDefault, IsAppliedOnceKeepingBypass)
{
    ASSERT_TRUE (
        writePresetFile (getDefaultPresetFile(), recordOf ({ { paramId::drive, 8.0f }, { paramId::bypass, 1.0f } })));

    PluginProcessor processor;
    EXPECT_EQ (plainValue (processor, paramId::drive), 8.0f);
    EXPECT_EQ (plainValue (processor, paramId::bypass), 0.0f);
    EXPECT_EQ (processor.getLoadedPresetName(), "Default");
    EXPECT_EQ (processor.getLoadedPresetFile(), juce::File());
    EXPECT_EQ (processor.abSlots.getCurrentName(), "Default");

    setPlain (processor, paramId::drive, 1.0f);
    processor.applyStartupDefault();
    EXPECT_EQ (plainValue (processor, paramId::drive), 1.0f) << "only once an instance";
}

// A failed read uses up the single attempt. The valid file written afterwards is therefore ignored
// and Drive stays at 0.
TEST (StartupDefault, ThatCannotBeReadIsNotTriedAgain)
{
    ASSERT_TRUE (getDefaultPresetFile().replaceWithText ("not a preset"));

    // Made as AAX so that the test decides when the first attempt happens; the constructor would
    // otherwise make it.
    const auto processor = asUnderAax();
    processor->applyStartupDefault();
    EXPECT_EQ (processor->getLoadedPresetName(), "");

    ASSERT_TRUE (writePresetFile (getDefaultPresetFile(), recordOf ({ { paramId::drive, 8.0f } })));
    processor->applyStartupDefault();
    EXPECT_EQ (plainValue (*processor, paramId::drive), 0.0f);
}

TEST (StartupDefault, UnderAaxWaitsForTheWindow)
{
    ASSERT_TRUE (
        writePresetFile (getDefaultPresetFile(), recordOf ({ { paramId::drive, 8.0f }, { paramId::bypass, 1.0f } })));

    // The file is in place before construction, so the untouched Drive shows that the constructor
    // held back and not that there was nothing to load.
    const auto processor = asUnderAax();
    EXPECT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_AAX);
    EXPECT_EQ (plainValue (*processor, paramId::drive), 0.0f);
    EXPECT_EQ (processor->getLoadedPresetName(), "");
    EXPECT_TRUE (processor->hasNoSavedWindowWidth());

    // What the first window does when the host restored no width.
    setPlain (*processor, paramId::bypass, 1.0f);
    processor->applyStartupDefault();
    EXPECT_EQ (plainValue (*processor, paramId::drive), 8.0f);
    EXPECT_EQ (plainValue (*processor, paramId::bypass), 1.0f);
    EXPECT_EQ (processor->getLoadedPresetName(), "Default");

    // A restored width tells the window that there is a project to keep.
    PluginProcessor source;
    // Storing a width is what makes the saved state carry one; a state from a processor without it
    // would leave the flag set.
    source.storeWindowWidth (1200);
    const auto restored = asUnderAax();
    restore (*restored, stateOf (source));
    EXPECT_FALSE (restored->hasNoSavedWindowWidth());
}

TEST (StartupDefault, ThatCannotBeWrittenLeavesAMessageForTheWindow)
{
    // A folder at the file's own path makes writing fail in a repeatable way.
    ASSERT_TRUE (getDefaultPresetFile().createDirectory());

    PluginProcessor processor;
    const auto message = processor.takeStartupMessage();
    EXPECT_TRUE (message.startsWith ("The startup Default could not be written: ")) << message;
    // Something has to follow the fixed text, namely the reason for the failure.
    EXPECT_GT (message.length(), juce::String ("The startup Default could not be written: ").length());
    // Taking the message also clears it, so it is shown once.
    EXPECT_EQ (processor.takeStartupMessage(), "");
    EXPECT_TRUE (getDefaultPresetFile().isDirectory());
}
