/*
 * Checks what the processor writes as its state and what it accepts back: parameters, display
 * settings, window width, the loaded preset and the seeding of both A/B slots. Blobs come from a
 * second processor's saved state, some with their XML edited, or from arbitrary text wrapped by
 * envelope where the content has to be malformed or of an exact size. Each restore is judged by
 * its effect on a receiving processor, whose stateRestoreCount goes up when a blob is accepted.
 * The last tests turn to threads: parameters change on the calling thread, but the slots belong to
 * the message thread.
 */
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "tests/engine/Engine.h"

#include <thread>

using namespace engine;

namespace
{
/** A state as this system writes it, with one root attribute changed. */
juce::MemoryBlock withRootAttribute (PluginProcessor& processor, const char* key, const juce::String& value)
{
    // Starting from a real saved state keeps the parameters and other attributes valid, so the one
    // attribute is the sole difference. A key that a new state lacks, such as the window width, is
    // added.
    const auto xml = xmlOf (stateOf (processor));
    xml->setAttribute (key, value);

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

// Builds text instead of XML elements, so the depth is exact: nested (2) gives two elements, one
// inside the other. A root placed around it adds one more level.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<_>", depth) + juce::String::repeatedString ("</_>", depth);
}
} // namespace

TEST (State, RestoresEverythingItSavesIntoAFreshInstance)
{
    // The file has to exist while restoring, or the preset would be remembered as missing and
    // getLoadedPresetFile would be empty.
    const auto preset = getPresetBankFolder().getChildFile ("Warm/Glow.Q394Preset");
    ASSERT_TRUE (writePresetFile (preset, {}));

    PluginProcessor original;
    setPlain (original, paramId::drive, 6.5f);
    setPlain (original, paramId::bias, 30.0f);
    setPlain (original, paramId::mix, 12.3f);
    setPlain (original, paramId::bypass, 1.0f);
    setPlain (original, paramId::infoDump, 1.0f);
    setPlain (original, paramId::rotator, 1.0f);
    original.negWarn = 85.0f;
    original.vuCal = -10.0f;
    original.scopeView = 1;
    original.storeWindowWidth (1500);
    original.setLoadedPreset (preset, "Glow");

    PluginProcessor restored;
    // Taken after construction, so the check below measures this one restore, whatever the count
    // was before.
    const auto restores = restored.stateRestoreCount.load();
    restore (restored, stateOf (original));

    EXPECT_EQ (restored.stateRestoreCount, restores + 1);

    // Compared with the original's held values instead of the numbers set above, since a parameter
    // may snap what it is given. All eleven are listed, including Bypass and Dump Info, which
    // slots leave out.
    for (const auto* id :
         { paramId::depth, paramId::drive, paramId::sag, paramId::bias, paramId::mismatch, paramId::inputTrim,
           paramId::outputTrim, paramId::mix, paramId::bypass, paramId::infoDump, paramId::rotator })
        EXPECT_EQ (plainValue (restored, id), plainValue (original, id)) << id;

    EXPECT_EQ (restored.negWarn, 85.0f);
    EXPECT_EQ (restored.vuCal, -10.0f);
    EXPECT_EQ (restored.scopeView, 1);
    EXPECT_EQ (restored.windowWidth, 1500);
    EXPECT_FALSE (restored.hasNoSavedWindowWidth());
    EXPECT_EQ (restored.getLoadedPresetName(), "Glow");
    EXPECT_EQ (restored.getLoadedPresetFile(), preset);
    EXPECT_EQ (restored.getLoadedPreset().mtime, original.getLoadedPreset().mtime);

    // Both slots hold the restored sound, without Bypass, under the preset's name.
    EXPECT_EQ (restored.abSlots.getCurrentName(), "Glow");
    // Drive and Bypass are both moved off the restored values. Slot 1 then returns Drive to 6.5
    // but leaves Bypass at 0, although the restored state had it at 1.
    setPlain (restored, paramId::drive, -20.0f);
    setPlain (restored, paramId::bypass, 0.0f);
    EXPECT_EQ (restored.abSlots.select (1), ABSlotBank::Outcome::recalled);
    EXPECT_EQ (plainValue (restored, paramId::drive), 6.5f);
    EXPECT_EQ (plainValue (restored, paramId::bypass), 0.0f);
    EXPECT_EQ (restored.abSlots.getCurrentName(), "Glow");
}

// Pins the exact text of the format, so renaming or reordering an attribute or parameter fails
// here.
TEST (State, WritesTheTreeWithItsRootAttributesInOrder)
{
    PluginProcessor processor;
    setPlain (processor, paramId::sag, 12.5f);
    const auto xml = xmlOf (stateOf (processor));
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "Q394");
    juce::StringArray attributes;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        attributes.add (xml->getAttributeName (i) + "=" + xml->getAttributeValue (i));

    // No window width appears because none was stored. The name is Default from the startup
    // preset, which has no file, hence the empty path and time 0.
    EXPECT_EQ (attributes.joinIntoString (" "),
               "vt_q394_version=1.2.1 negWarn=95.0 vuCal=-18.0 scopeView=2 "
               "q394_loadedname=Default q394_loadedpath= q394_loadedmtime=0 q394fmt=1");

    juce::StringArray parameters;

    for (const auto* child : xml->getChildIterator())
        parameters.add (child->getTagName() + ":" + child->getStringAttribute ("id") + "="
                        + child->getStringAttribute ("value"));

    // Parameters are written as children in this order, not sorted by ID. Depth is the float
    // nearest to 0.95 printed as a double, which is why it has so many digits.
    EXPECT_EQ (parameters.joinIntoString (" "),
               "PARAM:vt_q394_depth_s=0.949999988079071 PARAM:vt_q394_drive_s=0.0 PARAM:vt_q394_sag_s=12.5 "
               "PARAM:vt_q394_bias_s=0.0 PARAM:vt_q394_mismatch_s=0.0 PARAM:vt_q394_input_s=0.0 "
               "PARAM:vt_q394_trim_s=0.0 PARAM:vt_q394_mix_s=0.0 PARAM:vt_q394_bypass_b=0.0 "
               "PARAM:vt_q394_infodump_b=0.0 PARAM:vt_q394_rotator_b=0.0");
}

TEST (State, ValidatesWhatARestoredStateSays)
{
    // Each row changes one root attribute and lists all four settings expected afterwards, so a
    // bad value that disturbs one of its neighbours is caught as well.
    struct Case
    {
        // The attributes do not treat bad values alike. A negWarn of 79.5 is raised to 80, while
        // "nan" gives 95. A vuCal of -12 is not one of the accepted levels and gives -18. A
        // scopeView outside the range becomes 0, not the fresh 2.
        const char* key;
        const char* text;
        float negWarn, vuCal;
        // Widths are limited to 910 at the bottom and 2275 at the top, and fractions are cut off:
        // 1200.7 becomes 1200. The attribute uiWidth is read as a width too.
        int scopeView, windowWidth;
    };

    // What a fresh instance has: 95 %, -18 dB, view 2 (the program-wide style), 910 pixels.
    const Case cases[] {
        { "negWarn", "100", 95, -18, 2, 910 },
        { "negWarn", "79.5", 80, -18, 2, 910 },
        { "negWarn", "nan", 95, -18, 2, 910 },
        { "negWarn", "88", 88, -18, 2, 910 },
        { "vuCal", "-12", 95, -18, 2, 910 },
        { "vuCal", "-14.0", 95, -14, 2, 910 },
        { "vuCal", "-6", 95, -6, 2, 910 },
        { "scopeView", "3", 95, -18, 0, 910 },
        { "scopeView", "-1", 95, -18, 0, 910 },
        { "scopeView", "1", 95, -18, 1, 910 },
        { "vt_q394_wwidth", "400", 95, -18, 2, 910 },
        { "vt_q394_wwidth", "3000", 95, -18, 2, 2275 },
        { "vt_q394_wwidth", "1200.7", 95, -18, 2, 1200 },
        { "uiWidth", "1200", 95, -18, 2, 1200 },
    };

    for (const auto& c : cases)
    {
        PluginProcessor source;
        // A new receiver for each row, so no setting carries over from the row before.
        PluginProcessor processor;
        restore (processor, withRootAttribute (source, c.key, c.text));

        EXPECT_EQ (processor.negWarn, c.negWarn) << c.key << "=" << c.text;
        EXPECT_EQ (processor.vuCal, c.vuCal) << c.key << "=" << c.text;
        EXPECT_EQ (processor.scopeView, c.scopeView) << c.key << "=" << c.text;
        EXPECT_EQ (processor.windowWidth, c.windowWidth) << c.key << "=" << c.text;
    }
}

// The width in use and the question of whether the state brought one are separate: the window
// stays at 1300, yet the flag still says that nothing was saved.
TEST (State, KeepsTheWidthWhenTheStateHasNone)
{
    PluginProcessor source, processor;
    processor.storeWindowWidth (1300);
    restore (processor, stateOf (source));

    EXPECT_EQ (processor.windowWidth, 1300);
    EXPECT_TRUE (processor.hasNoSavedWindowWidth());
}

// A restored state differs here from an applied record, which leaves a parameter alone when its
// value is not a number. Restoring puts it at its default, and the other parameters are still
// read.
TEST (State, GivesAParameterThatIsNotANumberItsDefault)
{
    PluginProcessor source;
    setPlain (source, paramId::drive, 12.0f);
    setPlain (source, paramId::sag, 50.0f);

    auto text = xmlOf (stateOf (source))->toString();
    text = text.replace ("id=\"vt_q394_drive_s\" value=\"12.0\"", "id=\"vt_q394_drive_s\" value=\"nan\"");
    // The replacement silently does nothing if the XML is ever spelled differently, so this makes
    // sure that the text was really changed.
    ASSERT_TRUE (text.contains ("value=\"nan\""));

    PluginProcessor processor;
    // Three outcomes can be told apart: -5 if the parameter was left alone, 12 if the source's
    // value came through, and 0 for the default.
    setPlain (processor, paramId::drive, -5.0f);
    restore (processor, envelope (text));

    EXPECT_EQ (plainValue (processor, paramId::drive), 0.0f);
    EXPECT_EQ (plainValue (processor, paramId::sag), 50.0f);
}

// The state is saved while the file exists and restored after it is deleted. The path then moves
// to missingFile, and file and time are empty even though the state carries a real time. The name
// survives and labels the slots.
TEST (State, RemembersAPresetThatIsNoLongerThere)
{
    const auto preset = getPresetBankFolder().getChildFile ("Gone.Q394Preset");
    ASSERT_TRUE (writePresetFile (preset, {}));

    PluginProcessor source;
    source.setLoadedPreset (preset, "Gone");
    const auto state = stateOf (source);
    ASSERT_TRUE (preset.deleteFile());

    PluginProcessor processor;
    restore (processor, state);

    const auto loaded = processor.getLoadedPreset();
    EXPECT_EQ (loaded.name, "Gone");
    EXPECT_EQ (loaded.file, juce::File());
    EXPECT_EQ (loaded.mtime, 0);
    EXPECT_EQ (loaded.missingFile, preset);
    EXPECT_EQ (loaded.missingName, "Gone");
    EXPECT_EQ (processor.abSlots.getCurrentName(), "Gone");
}

TEST (State, NeverCarriesTheSlotsOrTheMidiMap)
{
    PluginProcessor source;
    auto xml = xmlOf (stateOf (source));
    // Adds children that a state may contain but that the processor does not keep. They must
    // neither stop the restore nor come back when it saves again.
    xml->createNewChildElement ("ABSlots")->setAttribute ("a", 1);
    xml->createNewChildElement ("q394midimap")->createNewChildElement ("map")->setAttribute ("cc", 7);

    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);

    PluginProcessor processor;
    restore (processor, older);
    const auto saved = xmlOf (stateOf (processor));

    // One child for each of the eleven parameters, so nothing else was carried along under another
    // name either.
    EXPECT_EQ (saved->getNumChildElements(), 11);
    EXPECT_EQ (saved->getChildByName ("ABSlots"), nullptr);
    EXPECT_EQ (saved->getChildByName ("Q394MIDIMAP"), nullptr);
    EXPECT_EQ (saved->getChildByName ("q394midimap"), nullptr);
}

// A blob may be 65536 bytes long, envelope included, and its elements 64 deep, root included. Each
// limit is tried at the last accepted value and one beyond it.
TEST (State, IgnoresABlobThatIsEmptyTooLargeOrTooDeep)
{
    PluginProcessor source;
    setPlain (source, paramId::drive, 3.0f);
    // The envelope adds nine bytes: two four-byte integers in front and a zero byte at the end.
    // The padding makes up the rest, so a blob of 65536 bytes holds 65527 bytes of text.
    const auto valid = xmlOf (stateOf (source))->toString (juce::XmlElement::TextFormat().singleLine());

    // Padded with white space to a given size, envelope included.
    const auto ofSize = [&] (int bytes)
    { return envelope (valid + juce::String::repeatedString (" ", bytes - 9 - (int) valid.getNumBytesAsUTF8())); };

    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
        // Whether the restore count is expected to go up by one.
        bool isRead;
    };

    // With the root, nested (63) is 64 deep and nested (64) is 65. The "/>" inside a quoted
    // attribute must not be taken for the end of the root, or that blob would be counted one level
    // too shallow and let in. The DOCTYPE row has an entity that refers to itself.
    const Case cases[] {
        { "empty", {}, false },
        { "65536 bytes", ofSize (65536), true },
        { "65537 bytes", ofSize (65537), false },
        { "nested 64 deep", envelope ("<Q394>" + nested (63) + "</Q394>"), true },
        { "nested 65 deep", envelope ("<Q394>" + nested (64) + "</Q394>"), false },
        { "a slash in an attribute", envelope ("<Q394 a=\"/>\">" + nested (64) + "</Q394>"), false },
        { "a DOCTYPE", envelope ("<!DOCTYPE a [<!ENTITY e \"x&e;\">]><Q394>&e;</Q394>"), false },
    };

    for (const auto& c : cases)
    {
        PluginProcessor processor;
        const auto restores = processor.stateRestoreCount.load();
        processor.setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        EXPECT_EQ (processor.stateRestoreCount, restores + (c.isRead ? 1 : 0)) << c.what;
    }

    // The count above tells that the largest blob was accepted; this tells that its values arrived
    // despite the padding.
    PluginProcessor processor;
    const auto blob = ofSize (65536);
    restore (processor, blob);
    EXPECT_EQ (plainValue (processor, paramId::drive), 3.0f);
}

// Rejection has to come before anything is changed. The texts carry Drive 9 or negWarn 80, which
// would show if part of one were applied: the first lacks its closing tag, the second has a
// foreign root, the third is too deep and the last has a DOCTYPE.
TEST (State, LeavesParametersAndDisplayAsTheyWereForWhatItCannotRead)
{
    const juce::String unreadable[] {
        "<Q394><PARAM id=\"vt_q394_drive_s\" value=\"9\"/>",
        "<Other><PARAM id=\"vt_q394_drive_s\" value=\"9\"/></Other>",
        "<Q394 negWarn=\"80\">" + nested (70) + "</Q394>",
        "<!DOCTYPE Q394><Q394 negWarn=\"80\"><PARAM id=\"vt_q394_drive_s\" value=\"9\"/></Q394>",
    };

    for (const auto& text : unreadable)
    {
        PluginProcessor processor;
        setPlain (processor, paramId::drive, -4.0f);
        // A valid setting that is neither the fresh 95 nor the 80 in the texts, so a reset would
        // be noticed as well.
        processor.negWarn = 90.0f;
        restore (processor, envelope (text));

        EXPECT_EQ (plainValue (processor, paramId::drive), -4.0f) << text;
        EXPECT_EQ (processor.negWarn, 90.0f) << text;
    }
}

TEST (State, SeedsTheSlotsAtOnceOnTheMessageThread)
{
    PluginProcessor source;
    setPlain (source, paramId::drive, 10.0f);
    const auto state = stateOf (source);

    PluginProcessor processor;
    setPlain (processor, paramId::drive, 3.0f);
    // Gives both slots Drive 3 and a name of their own, so that stale slots can be told from newly
    // seeded ones.
    processor.abSlots.seed ("Before");

    restore (processor, state);
    // Checked without pumping messages: on this thread the slots are seeded before the restore
    // returns. The name comes from the source, which had loaded the startup Default.
    EXPECT_EQ (processor.abSlots.getCurrentName(), "Default");

    setPlain (processor, paramId::drive, 0.0f);
    processor.abSlots.select (1);
    EXPECT_EQ (plainValue (processor, paramId::drive), 10.0f);
}

TEST (State, SeedsTheSlotsOnTheMessageThreadWhenRestoredOnAnother)
{
    PluginProcessor source;
    setPlain (source, paramId::drive, 10.0f);
    auto xml = xmlOf (stateOf (source));
    // With no preset name in the state, the slots are named "INIT" once they are seeded.
    xml->setAttribute ("q394_loadedname", "");
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);

    PluginProcessor processor;
    setPlain (processor, paramId::drive, 3.0f);
    processor.abSlots.seed ("Before");

    // Joined without pumping, so a restore that waited for the message thread would hang here. The
    // parameters are set by the time it returns, and seeding the slots is left to a message.
    std::thread ([&] { restore (processor, state); }).join();
    EXPECT_EQ (plainValue (processor, paramId::drive), 10.0f);
    EXPECT_EQ (processor.abSlots.getCurrentName(), "Before") << "not yet: the slots belong to the message thread";

    // Delivers that message.
    test::pumpMessages();
    EXPECT_EQ (processor.abSlots.getCurrentName(), "INIT");

    setPlain (processor, paramId::drive, 0.0f);
    processor.abSlots.select (1);
    EXPECT_EQ (plainValue (processor, paramId::drive), 10.0f);
}

TEST (State, SeedsTheSlotsAtOnceForAThreadThatHoldsTheMessageLock)
{
#ifdef _WIN32
    GTEST_SKIP() << "under Wine the message-lock handshake with another thread never completes";
#endif
    PluginProcessor source;
    const auto state = stateOf (source);

    PluginProcessor processor;
    processor.abSlots.seed ("Before");

    // Atomic because this thread polls it while the other one sets it. The name needs no such
    // care, as it is read after the join.
    std::atomic<bool> done { false };
    juce::String nameWhileLocked;
    std::thread restorer (
        [&]
        {
            // The lock is granted while the message thread is dispatching messages, so the main
            // thread has to pump until done is set; joining first would leave each waiting for the
            // other.
            const juce::MessageManagerLock lock;
            restore (processor, state);
            // Read while the lock is still held and before any later message could seed the slots,
            // so "Default" shows that the restore did it directly.
            nameWhileLocked = processor.abSlots.getCurrentName();
            done = true;
        });

    EXPECT_TRUE (test::pumpUntil ([&] { return done.load(); }));
    restorer.join();
    EXPECT_EQ (nameWhileLocked, "Default");
}
