/*
 * Checks what an instance picks up from files as it is created, namely the default preset and the
 * default MIDI mapping, and that a state restored from another thread takes effect. Files are
 * therefore put in place or removed before bundle::load. Results are read as normalised parameter
 * values or compared as sound against a second instance set up by other means.
 */
#include "midimap/MidiMap.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "tests/plugin/Bundle.h"

#include <thread>

namespace
{
// Returns the normalised value from 0 to 1, not the plain one: Drive at 7 dB reads as 47 / 64.
float valueOf (juce::AudioPluginInstance& plugin, const char* name)
{
    return host::parameterNamed (plugin, name).getValue();
}
} // namespace

TEST (Startup, ANewInstanceWritesTheDefaultWithItsFreshValues)
{
    // The test means something only if no default preset exists yet, because an instance leaves an
    // existing one alone.
    ASSERT_FALSE (getDefaultPresetFile().exists());
    const auto plugin = bundle::load();

    PresetRecord record;
    ASSERT_TRUE (readPresetFile (getDefaultPresetFile(), record));
    EXPECT_EQ (record.description,
               "Loaded on every new instance of Q394. Save over it to make your own starting point.");

    // The file holds plain values, so Depth is 0.95 here where a host sees 1.0. The maps must
    // match exactly: an extra entry, such as one for Dump Info, would fail.
    const std::map<juce::String, float> fresh {
        { "vt_q394_depth_s", 0.95f },  { "vt_q394_drive_s", 0.0f },    { "vt_q394_sag_s", 0.0f },
        { "vt_q394_bias_s", 0.0f },    { "vt_q394_mismatch_s", 0.0f }, { "vt_q394_input_s", 0.0f },
        { "vt_q394_trim_s", 0.0f },    { "vt_q394_mix_s", 0.0f },      { "vt_q394_bypass_b", 0.0f },
        { "vt_q394_rotator_b", 0.0f },
    };
    EXPECT_EQ (record.values, fresh);
}

TEST (Startup, ANewInstanceAppliesTheDefaultButKeepsBypass)
{
    // Depth is left out and Bypass is switched on, to test how a missing value and one that must
    // not be applied are treated.
    PresetRecord record;
    record.values = { { "vt_q394_drive_s", 7.0f },
                      { "vt_q394_mix_s", 30.0f },
                      { "vt_q394_rotator_b", 1.0f },
                      { "vt_q394_bypass_b", 1.0f } };
    ASSERT_TRUE (writePresetFile (getDefaultPresetFile(), record));
    const auto bytes = getDefaultPresetFile().loadFileAsString();

    const auto fromDefault = bundle::load();
    EXPECT_EQ (getDefaultPresetFile().loadFileAsString(), bytes) << "an existing Default is never overwritten";
    EXPECT_NEAR (valueOf (*fromDefault, "Drive"), 47.0f / 64.0f, 1.0e-6);
    EXPECT_NEAR (valueOf (*fromDefault, "Mix"), 0.3f, 1.0e-6);
    EXPECT_EQ (valueOf (*fromDefault, "Rotator"), 1.0f);
    EXPECT_EQ (valueOf (*fromDefault, "Bypass"), 0.0f);
    EXPECT_EQ (valueOf (*fromDefault, "Depth"), 1.0f) << "what the Default leaves out is at its default";

    // The sound is that of the Default's values, set by hand in an instance that starts from the fresh values.
    ASSERT_TRUE (getDefaultPresetFile().deleteFile());
    const auto byHand = bundle::load();
    EXPECT_NEAR (valueOf (*byHand, "Drive"), 40.0f / 64.0f, 1.0e-6);
    host::setParameter (*byHand, "Drive", "7");
    host::setParameter (*byHand, "Mix", "30");
    host::setParameter (*byHand, "Rotator", "on");

    EXPECT_EQ (bundle::largestDifference (bundle::heardFrom (*fromDefault), bundle::heardFrom (*byHand)), 0.0);
}

TEST (Startup, AControllerInTheDefaultMappingFileMovesItsParameter)
{
    // Controller 7 turns Output Trim down to -12 dB; the default file is used only while there is no current one.
    ASSERT_TRUE (getDefaultMidiMapFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (
        getDefaultMidiMapFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Q394MIDIMAP>\r\n  "
                                                 "<map cc=\"7\" param=\"vt_q394_trim_s\"/>\r\n"
                                                 "</Q394MIDIMAP>\r\n"));

    // Both instances load with the mapping in place, but one alone is sent the controller, so the
    // trim is the difference between them.
    const auto reference = bundle::load();
    const auto mapped = bundle::load();
    EXPECT_FALSE (getCurrentMidiMapFile().exists()) << "loading the default one changes nothing to save";

    juce::MidiBuffer controller;
    // Channel 5, controller 7, value 0, at the first sample. The mapping names no channel, and
    // value 0 stands for the bottom of the range, -12 dB.
    controller.addEvent (juce::MidiMessage::controllerEvent (5, 7, 0), 0);

    // Measures from sample 12000 of 24000, so the first quarter of a second, with the latency and
    // the trim's move in it, doesn't count.
    const auto level = bundle::rms (bundle::heardFrom (*mapped, controller), 12000);
    const auto referenceLevel = bundle::rms (bundle::heardFrom (*reference), 12000);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (level / referenceLevel), -12.0, 0.01);
}

TEST (Startup, AStateRestoredAwayFromTheMessageThreadTakesEffect)
{
    const auto original = bundle::load();
    host::setParameter (*original, "Drive", "10");
    host::setParameter (*original, "Rotator", "on");
    const auto state = host::getState (*original);

    const auto restored = bundle::load();
    // The framework's host takes its message thread's lock for this, so that thread goes on working meanwhile.
    std::atomic<bool> isRestored { false };
    std::thread restorer (
        [&]
        {
            host::setState (*restored, state);
            isRestored = true;
        });
    // Joining at once would block this thread while the restorer waits for its lock, and neither
    // could go on. Pumping messages until the flag is set lets the restore finish, and the join
    // then returns quickly.
    EXPECT_TRUE (test::pumpUntil ([&] { return isRestored.load(); }));
    restorer.join();

    EXPECT_EQ (bundle::largestDifference (bundle::heardFrom (*original), bundle::heardFrom (*restored)), 0.0);
}
