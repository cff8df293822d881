/*
 * Checks the preset file down to its bytes, going both through the public read and write calls and
 * around them. Expected files are built by hand with envelope() and compared through bytesOf(), so
 * a mistake that the writer and the reader share cannot cancel itself out. Reading is fed bytes
 * placed on disk by writeBytes(), which lets a test store text the writer would not produce. Later
 * tests cover edits in place, refused writes and the window width kept in the default preset. The
 * last two cover copying and moving a record and turning numbers into text.
 */
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "presets/store/ValueText.h"

#include "tests/common/Testing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestProcessor.h"

#include <sys/stat.h>

namespace
{
/** The state envelope, spelt out: "VC2!", the text's length in four bytes, low byte first, the text, a zero. */
std::string envelope (const std::string& xml)
{
    std::string bytes = "VC2!";

    // A text of 300 bytes is 0x12c and gives the bytes 2c 01 00 00. The mask keeps the result the
    // same on machines of either byte order.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += (char) ((xml.size() >> shift) & 0xff);

    // The closing zero is appended after the length was taken, so the length field does not count
    // it.
    return bytes + xml + '\0';
}

// Gives an empty string when nothing could be read. Otherwise the size is passed along with the
// pointer, because the length field of a short preset contains zero bytes and a plain C string
// would end there.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString().isEmpty() ? std::string() : std::string ((const char*) block.getData(), block.getSize());
}

// Makes the parent folder first, since the framework does not create it when it replaces a file.
// Returning the file lets a call stand directly as the argument of readPresetFile().
juce::File writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// A record chosen to need work on its way to disk: the description holds characters that XML must
// escape, and the tags hold stray spaces and an empty entry.
PresetRecord warmRecord()
{
    PresetRecord record;
    record.name = "Warm";
    // The escapes are the UTF-8 bytes of two letters outside ASCII, code points 198 and 248, which
    // the file carries as &#198; and &#248;.
    record.description = juce::String::fromUTF8 ("Tape & \"air\" <soft> \xc3\x86r\xc3\xb8");
    record.tags = { "warm", " bright ", "", "dark" };
    // Both numbers are exact in binary, so their text has no rounding in it and they compare equal
    // after a round trip. The map sorts by id, so depth comes before drive in the file although it
    // is listed second here.
    record.values = { { "vt_q394_drive_s", 6.5f }, { "vt_q394_depth_s", 0.75f } };
    return record;
}

// The space at the end belongs to the format: the root element follows on the same line, with no
// line break between.
constexpr auto declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";
} // namespace

TEST (PresetFile, IsWrittenByteForByte)
{
    const auto file = test::scratchFolder().getChildFile ("Warm.Q394Preset");
    ASSERT_TRUE (writePresetFile (file, warmRecord()));

    // Parameters come first in the order of their ids, then name, note and tags. Of the four tags,
    // " bright " is trimmed and the empty one is dropped, which leaves "warm, bright, dark".
    const std::string xml =
        std::string (declaration)
        + R"(<Q394 fmt="1">)"
          R"(<PARAM id="vt_q394_depth_s" value="0.75"/>)"
          R"(<PARAM id="vt_q394_drive_s" value="6.5"/>)"
          R"(<EXTRA id="q394_presetname" value="Warm"/>)"
          R"(<EXTRA id="q394_presetnote" value="Tape &amp; &quot;air&quot; &lt;soft&gt; &#198;r&#248;"/>)"
          R"(<EXTRA id="q394_presettags" value="warm, bright, dark"/>)"
          R"(</Q394>)";
    EXPECT_EQ (bytesOf (file), envelope (xml));
}

// With a processor at hand, the number of decimals depends on the parameter and not on the value:
// -3.14159 is shortened to -3.14, while 100 is filled up to 100.0. An empty note and an empty tag
// list are still written, as empty attributes.
TEST (PresetFile, WithAProcessorValuesHaveTheDecimalsOfTheirSteps)
{
    test::TestProcessor processor;
    PresetRecord record;
    record.name = "Steps";
    // 0.123456789 comes out as 0.123457, rounded to six decimals, and 0.95 comes out clean
    // although the float nearest to it is slightly smaller.
    record.values = { { "vt_q394_depth_s", 0.95f }, { "vt_q394_drive_s", -3.14159f },
                      { "vt_q394_sag_s", 100.0f },  { "vt_q394_free_s", 0.123456789f },
                      { "vt_q394_bypass_b", 1.0f }, { "vt_q394_unknown_s", 0.25f } };

    const auto file = test::scratchFolder().getChildFile ("Steps.Q394Preset");
    ASSERT_TRUE (writePresetFile (file, record, &processor));

    const std::string xml = std::string (declaration)
                            + R"(<Q394 fmt="1">)"
                              R"(<PARAM id="vt_q394_bypass_b" value="1"/>)"
                              R"(<PARAM id="vt_q394_depth_s" value="0.95"/>)"
                              R"(<PARAM id="vt_q394_drive_s" value="-3.14"/>)"
                              R"(<PARAM id="vt_q394_free_s" value="0.123457"/>)"
                              R"(<PARAM id="vt_q394_sag_s" value="100.0"/>)"
                              R"(<PARAM id="vt_q394_unknown_s" value="0.25"/>)"
                              R"(<EXTRA id="q394_presetname" value="Steps"/>)"
                              R"(<EXTRA id="q394_presetnote" value=""/>)"
                              R"(<EXTRA id="q394_presettags" value=""/>)"
                              R"(</Q394>)";
    EXPECT_EQ (bytesOf (file), envelope (xml));
}

TEST (PresetFile, WithoutAProcessorAFloatIsWrittenAsTheFrameworkWritesItsExactValue)
{
    PresetRecord record;
    record.values["vt_q394_depth_s"] = 0.95f;
    const auto file = test::scratchFolder().getChildFile ("Exact.Q394Preset");
    ASSERT_TRUE (writePresetFile (file, record));

    // The expected text comes from the framework itself, so the test does not depend on how many
    // digits it prints for a double.
    juce::XmlElement expected ("PARAM");
    expected.setAttribute ("value", (double) 0.95f);
    // Proves that the case means something: 0.95f widened to double is about 0.94999998808, so its
    // text must differ from "0.95". Were the two alike, the next check could not tell exact
    // writing from rounded writing.
    EXPECT_NE (expected.getStringAttribute ("value"), "0.95");
    EXPECT_EQ (loadPresetXml (file)->getChildByName ("PARAM")->getStringAttribute ("value"),
               expected.getStringAttribute ("value"));
}

// Shows how lenient the reader is. Element names match in any case, ids only exactly, and of two
// entries with one id the last wins: drive becomes 3.5 and the note "second & last". The format
// number is read from " +7x" as 7, taking the leading digits.
TEST (PresetFile, IsReadFromBytesWrittenByHand)
{
    const std::string xml = std::string (declaration)
                            + R"(<q394 fmt=" +7x">)"
                              R"(<param id="vt_q394_drive_s" value="  2.5"/>)"
                              R"(<PARAM id="vt_q394_drive_s" value="3.5"/>)"
                              R"(<PARAM id="letters" value="abc"/>)"
                              R"(<PARAM id="infinite" value="1e999"/>)"
                              R"(<PARAM id="beyondFloat" value="1e39"/>)"
                              R"(<PARAM id="noValue"/>)"
                              R"(<PARAM id="" value="1"/>)"
                              R"(<EXTRA id="q394_presetname" value="Another name"/>)"
                              R"(<EXTRA id="Q394_PRESETNOTE" value="ids are case-sensitive"/>)"
                              R"(<EXTRA id="q394_presetnote" value="first"/>)"
                              R"(<extra id="q394_presetnote" value="second &amp; last"/>)"
                              R"(<EXTRA id="q394_presettags" value="warm, , bright ,dark"/>)"
                              R"(<EXTRA id="vt_q394_wwidth" value="1200"/>)"
                              R"(<OTHER id="vt_q394_sag_s" value="1"/>)"
                              R"(</q394>)";
    const auto file = writeBytes (test::scratchFolder().getChildFile ("Warm.Pad.Q394Preset"), envelope (xml));

    // The flag is set beforehand so that the check at the end shows that a successful read clears
    // what the record held before.
    PresetRecord record;
    record.hasChannelMode = true;
    ASSERT_TRUE (readPresetFile (file, record));

    // The name is taken from the file, not from the stored "Another name", so a preset renamed on
    // disk shows its new name.
    EXPECT_EQ (record.name, "Warm.Pad");
    EXPECT_EQ (record.formatVersion, 7);
    EXPECT_EQ (record.description, "second & last");
    EXPECT_EQ (record.tags, juce::StringArray ({ "warm", "bright", "dark" }));
    // Text that is no number reads as 0, so "letters" stays. 1e999 is too large for a double and
    // 1e39 too large for a float, whose limit is near 3.4e38; both are left out, as are entries
    // without a value or with an empty id. An element with another tag adds nothing.
    EXPECT_EQ (record.values, (std::map<juce::String, float> { { "letters", 0.0f }, { "vt_q394_drive_s", 3.5f } }));
    // The window width is recognised but not handed on: it does not turn up among the extras.
    EXPECT_TRUE (record.extras.empty());
    EXPECT_FALSE (record.hasChannelMode);
}

TEST (PresetFile, NameIsTheFileNameUpToItsLastDotUnlessThatDotLeadsIt)
{
    const auto xml = std::string (declaration) + R"(<Q394/>)";

    // "A.b.c.Q394Preset" loses only its last part. In ".Q394Preset" the last dot is also the first
    // character, and cutting there would leave no name, so the whole file name is kept.
    for (const auto& [fileName, name] : std::vector<std::pair<const char*, const char*>> {
             { "Warm.Q394Preset", "Warm" }, { "A.b.c.Q394Preset", "A.b.c" }, { ".Q394Preset", ".Q394Preset" } })
    {
        PresetRecord record;
        ASSERT_TRUE (
            readPresetFile (writeBytes (test::scratchFolder().getChildFile (fileName), envelope (xml)), record));
        EXPECT_EQ (record.name, name);
        EXPECT_EQ (record.formatVersion, 1) << "no fmt attribute";
    }
}

TEST (PresetFile, LengthFieldLongerThanTheBytesReadsWhatIsThere)
{
    auto bytes = envelope (std::string (declaration) + R"(<Q394 fmt="1"><PARAM id="x" value="2"/></Q394>)");
    // Byte 5 is the second lowest byte of the length, so 0x10 there stands for 16 * 256. The text
    // is 85 bytes long, and the field now claims 4181.
    bytes[5] = 0x10; // 4096 more than the file holds
    // Takes the closing zero away too: the reader must manage without it.
    bytes.pop_back();

    PresetRecord record;
    ASSERT_TRUE (readPresetFile (writeBytes (test::scratchFolder().getChildFile ("Long.Q394Preset"), bytes), record));
    EXPECT_EQ (record.values.at ("x"), 2.0f);
}

// Each case departs from a usable file in its own way, and a refusal must leave the caller's
// record as it was, so a record can be passed in without a copy being kept.
TEST (PresetFile, UnusableFilesAreRefusedAndTheRecordIsLeftAlone)
{
    const auto folder = test::scratchFolder();
    const auto good = std::string (declaration) + R"(<Q394 fmt="1"/>)";
    auto zeroLength = envelope (good);
    // Only the four length bytes are cleared. Magic and text stay intact, so it is the length that
    // gets this file refused.
    std::fill (zeroLength.begin() + 4, zeroLength.begin() + 8, '\0');

    // Well-formed XML, opened and closed 65 times, so the depth is what is being tried and not a
    // syntax error.
    std::string nested;
    for (int i = 0; i < 65; ++i)
        nested += "<Q394>";
    for (int i = 0; i < 65; ++i)
        nested += "</Q394>";

    // The entity in the doctype case refers to itself, so a parser that kept expanding it would
    // not come to an end.
    const std::vector<std::pair<const char*, std::string>> cases {
        { "empty", "" },
        { "zero length field", zeroLength },
        { "wrong magic", "VC3!" + envelope (good).substr (4) },
        { "bare XML", good },
        { "another root", envelope (std::string (declaration) + "<Q395 fmt=\"1\"/>") },
        { "malformed", envelope (std::string (declaration) + "<Q394 fmt=\"1\"><PARAM") },
        { "nested 65 deep", envelope (nested) },
        { "a doctype", envelope ("<!DOCTYPE a [<!ENTITY e \"x&e;\">]><Q394>&e;</Q394>") },
    };

    for (const auto& [what, bytes] : cases)
    {
        PresetRecord record;
        // A marker that a read which cleared or filled the record before failing would wipe out.
        record.name = "untouched";
        EXPECT_FALSE (
            readPresetFile (writeBytes (folder.getChildFile (juce::String (what) + ".Q394Preset"), bytes), record))
            << what;
        EXPECT_EQ (record.name, "untouched") << what;
    }

    PresetRecord record;
    EXPECT_FALSE (readPresetFile (folder.getChildFile ("missing.Q394Preset"), record));
    EXPECT_FALSE (readPresetFile (juce::File(), record));
    // A folder may bear a preset's name; it exists at that path but has no bytes to read.
    ASSERT_TRUE (folder.getChildFile ("folder.Q394Preset").createDirectory());
    EXPECT_FALSE (readPresetFile (folder.getChildFile ("folder.Q394Preset"), record));
}

TEST (PresetFile, APipeOrAHugeFileIsUnreadableAndNeverHangs)
{
#ifndef _WIN32
    // Windows has no named pipe among files.
    const auto pipe = test::scratchFolder().getChildFile ("Pipe.Q394Preset");
    // Opening a named pipe for reading normally blocks until some process opens it for writing,
    // and here none does.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0666), 0);

    // A read that waited for a writer would be ended by the alarm.
    EXPECT_EQ (test::runInChild (
                   [&]
                   {
                       // The alarm ends the process it is set in, which is why the read runs in a
                       // child: a hang would cost this one check and not the whole test program.
                       // The child answers 0 when the pipe is refused.
                       alarm (10);
                       PresetRecord record;
                       return readPresetFile (pipe, record) ? 1 : 0;
                   }),
               0);
#endif

    auto huge = envelope (std::string (declaration) + "<Q394 fmt=\"1\"/>");
    // One byte more than 16 MiB. Magic, length field and text at the front are still valid and the
    // rest is padding, so the size is the reason for the refusal.
    huge.resize (16 * 1024 * 1024 + 1, ' ');
    PresetRecord record;
    EXPECT_FALSE (readPresetFile (writeBytes (test::scratchFolder().getChildFile ("Huge.Q394Preset"), huge), record));
}

// The parent has no role. It starts a child that writes, reads the result itself, writes a changed
// preset over it, and starts a second child that reads that. Both directions therefore cross a
// process boundary, and nothing held in memory can stand in for the file.
TEST (PresetFile, ASavedPresetLoadsInAnotherProcess)
{
    // The same test, run again as a new process of this program, takes the other side.
    const auto role = juce::SystemStats::getEnvironmentVariable ("HALVERN_PRESET_ROLE", {});
    // The parent hands its own path to the children, since they must meet on one file. The folder
    // "Shared" is not made here, so the first write has to create it.
    const juce::File shared (juce::SystemStats::getEnvironmentVariable (
        "HALVERN_PRESET_FILE", test::scratchFolder().getFullPathName() + "/Shared/Across.Q394Preset"));
    // Built before the roles divide, because the parent writes this record and the reading child
    // compares with it. Both get the same values from the same code.
    auto changed = warmRecord();
    changed.values["vt_q394_sag_s"] = 40.0f;
    changed.description = "second";

    if (role == "write")
    {
        ASSERT_TRUE (writePresetFile (shared, warmRecord()));
        return;
    }

    if (role == "read")
    {
        PresetRecord other;
        ASSERT_TRUE (readPresetFile (shared, other));
        // The record was saved with the name "Warm"; the name that comes back is that of the file.
        EXPECT_EQ (other.name, "Across");
        EXPECT_EQ (other.description, "second");
        EXPECT_EQ (other.values, changed.values);
        return;
    }

    const auto variable = "HALVERN_PRESET_FILE=" + shared.getFullPathName().toStdString();
    // Must succeed before going on, as the parent's read below has nothing to read otherwise.
    ASSERT_EQ (test::runThisTestInNewProcess ({ "HALVERN_PRESET_ROLE=write", variable }), 0);

    PresetRecord read;
    ASSERT_TRUE (readPresetFile (shared, read));
    EXPECT_EQ (read.description, warmRecord().description);
    EXPECT_EQ (read.tags, juce::StringArray ({ "warm", "bright", "dark" }));
    EXPECT_EQ (read.values, warmRecord().values);

    ASSERT_TRUE (writePresetFile (shared, changed));
    EXPECT_EQ (test::runThisTestInNewProcess ({ "HALVERN_PRESET_ROLE=read", variable }), 0);
}

// Only the note and the tags may change. The value "6.50" keeps its final zero, which shows that
// parameters are not turned into numbers and written anew, and the unknown element stays in its
// place.
TEST (PresetFile, MetadataIsRewrittenAndEverythingElseKept)
{
    const std::string before = std::string (declaration)
                               + R"(<Q394 fmt="1">)"
                                 R"(<PARAM id="vt_q394_drive_s" value="6.50"/>)"
                                 R"(<EXTRA id="q394_presetnote" value="old"/>)"
                                 R"(<Keep a="b"/>)"
                                 R"(<EXTRA id="q394_presetnote" value="older"/>)"
                                 R"(</Q394>)";
    const auto file = writeBytes (test::scratchFolder().getChildFile ("Meta.Q394Preset"), envelope (before));

    // The two leading mode sentences and the outer spaces are removed from the note. The first
    // note entry takes the new text where it stands, the second goes, and the tags are appended at
    // the end because there was no entry for them.
    ASSERT_TRUE (updatePresetMetadata (file, "  Saved in MID mode. Saved in L mode. Warm pad ", { "a", " b", "" }));

    const std::string after = std::string (declaration)
                              + R"(<Q394 fmt="1">)"
                                R"(<PARAM id="vt_q394_drive_s" value="6.50"/>)"
                                R"(<EXTRA id="q394_presetnote" value="Warm pad"/>)"
                                R"(<Keep a="b"/>)"
                                R"(<EXTRA id="q394_presettags" value="a, b"/>)"
                                R"(</Q394>)";
    EXPECT_EQ (bytesOf (file), envelope (after));

    EXPECT_FALSE (updatePresetMetadata (test::scratchFolder().getChildFile ("none.Q394Preset"), "x", {}));
}

// An entry matches when its tag is EXTRA in any case and its id is exactly the same. Of the four
// children the first is updated and the third removed; the PARAM with the same id and the entry
// "K" are left.
TEST (PresetFile, SetExtraValueKeepsTheFirstEntryAndDropsTheRest)
{
    juce::XmlElement root ("Q394");
    root.createNewChildElement ("extra")->setAttribute ("id", "k");
    root.createNewChildElement ("PARAM")->setAttribute ("id", "k");
    root.createNewChildElement ("EXTRA")->setAttribute ("id", "k");
    root.createNewChildElement ("EXTRA")->setAttribute ("id", "K");

    setExtraValue (root, "k", "v");
    // Stops the test if the count is wrong, since the lines below use children by index and would
    // follow a null pointer.
    ASSERT_EQ (root.getNumChildElements(), 3);
    EXPECT_EQ (root.getChildElement (0)->getStringAttribute ("value"), "v");
    EXPECT_EQ (root.getChildElement (1)->getTagName(), "PARAM");
    EXPECT_FALSE (root.getChildElement (2)->hasAttribute ("value")) << "K is another id";

    // With no entry to update, a new one is added behind the three that are left.
    setExtraValue (root, "new", "w");
    EXPECT_EQ (root.getChildElement (3)->getStringAttribute ("id"), "new");
}

// checkPresetWritable() answers with a sentence for the user, or with an empty string when nothing
// stands in the way. The texts are compared whole: a folder is named with its extension, a locked
// preset without.
TEST (PresetFile, WritabilityIsExplainedAndALockedFileIsLeftAlone)
{
    const auto folder = test::scratchFolder().getChildFile ("Pads.Q394Preset");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_EQ (checkPresetWritable (folder),
               "\"Pads.Q394Preset\" is a folder on disk, not a preset. Move it or remove it, then try again.");
    EXPECT_FALSE (writePresetFile (folder, warmRecord()));
    EXPECT_TRUE (folder.isDirectory());

    const auto locked = test::scratchFolder().getChildFile ("Locked.Q394Preset");
    ASSERT_TRUE (writePresetFile (locked, warmRecord()));
    const auto before = bytesOf (locked);
    // Takes away write permission for everyone. A save that put a new file in the old one's place
    // could still get round this, because renaming depends on the folder's permissions, so the
    // bytes are compared as well.
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);

    EXPECT_EQ (checkPresetWritable (locked), "\"Locked\" is locked (read-only). Unlock it, then save again.");
    // An empty record differs from the stored one, so a write that went through would show in the
    // bytes.
    EXPECT_FALSE (writePresetFile (locked, PresetRecord()));
    EXPECT_EQ (bytesOf (locked), before);

    // A file that does not exist yet, and an empty path, raise no objection here.
    EXPECT_EQ (checkPresetWritable (test::scratchFolder().getChildFile ("New.Q394Preset")), "");
    EXPECT_EQ (checkPresetWritable (juce::File()), "");
}

// The record being saved holds no width, yet a save over the default preset must carry over the
// one already stored there; otherwise saving a startup sound would forget the window size.
TEST (PresetFile, TheDefaultKeepsItsWindowWidth)
{
    const auto defaultFile = getDefaultPresetFile();
    // Stores a second width entry of 1300 behind the first. The first alone counts: when it is
    // unusable the result is 0, not 1300.
    const auto withWidth = [] (const char* width)
    {
        return envelope (std::string (declaration) + R"(<Q394 fmt="1"><EXTRA id="vt_q394_wwidth" value=")" + width
                         + R"("/><EXTRA id="vt_q394_wwidth" value="1300"/></Q394>)");
    };

    // A width out of range, or one that is no finite number, counts as none, which is 0; 2275 is
    // still accepted and 2276 is not. Halves go to the even neighbour, so 1500.5 gives 1500 and
    // 1501.5 gives 1502.
    for (const auto& [stored, kept] : std::vector<std::pair<const char*, int>> { { "1200", 1200 },
                                                                                 { "3000", 0 },
                                                                                 { "909", 0 },
                                                                                 { "2276", 0 },
                                                                                 { "1500.4", 1500 },
                                                                                 { "1500.5", 1500 },
                                                                                 { "1501.5", 1502 },
                                                                                 { "2275", 2275 },
                                                                                 { "wide", 0 },
                                                                                 { "inf", 0 } })
    {
        writeBytes (defaultFile, withWidth (stored));
        EXPECT_EQ (readDefaultWindowWidth(), kept) << stored;

        ASSERT_TRUE (writePresetFile (defaultFile, warmRecord()));
        // Looks into the file itself, because readDefaultWindowWidth() would hide a bad width that
        // had been copied along.
        const auto root = loadPresetXml (defaultFile);
        const auto* width = root->getChildByAttribute ("id", "vt_q394_wwidth");
        EXPECT_EQ (width != nullptr ? width->getIntAttribute ("value") : 0, kept) << stored;
    }

    // With the file gone there is no width to carry over, and the next save must not invent an
    // entry.
    ASSERT_TRUE (defaultFile.deleteFile());
    EXPECT_EQ (readDefaultWindowWidth(), 0);
    ASSERT_TRUE (writePresetFile (defaultFile, warmRecord()));
    EXPECT_EQ (loadPresetXml (defaultFile)->getChildByAttribute ("id", "vt_q394_wwidth"), nullptr);
}

// A size can be saved before there is a default preset. The file then has no parameters, name or
// tags, only the width and a note that explains to the user why it is otherwise empty.
TEST (PresetFile, ADefaultSizeWithoutADefaultIsStoredAlone)
{
    ASSERT_TRUE (saveDefaultWindowWidth (1400));

    const std::string xml =
        std::string (declaration)
        + R"(<Q394 fmt="1">)"
          R"(<EXTRA id="q394_presetnote" value="Window size only - no startup sound is stored here yet. Save over this preset to set one."/>)"
          R"(<EXTRA id="vt_q394_wwidth" value="1400"/>)"
          R"(</Q394>)";
    EXPECT_EQ (bytesOf (getDefaultPresetFile()), envelope (xml));

    ASSERT_TRUE (saveDefaultWindowWidth (1500));
    EXPECT_EQ (readDefaultWindowWidth(), 1500);

    // A file that cannot be read as a preset is refused and kept as it is, rather than replaced by
    // one that holds a width alone.
    writeBytes (getDefaultPresetFile(), "not a preset");
    EXPECT_FALSE (saveDefaultWindowWidth (1600));
    EXPECT_EQ (bytesOf (getDefaultPresetFile()), "not a preset");
}

TEST (PresetRecord, IsAPlainValue)
{
    const PresetRecord fresh;
    EXPECT_EQ (fresh.formatVersion, 1);
    EXPECT_TRUE (fresh.tags.isEmpty() && fresh.values.empty() && fresh.extras.empty());
    EXPECT_FALSE (fresh.hasChannelMode);
    EXPECT_EQ (fresh.channelMode, 0);

    auto original = warmRecord();
    auto copy = original;
    copy.values["vt_q394_drive_s"] = -1.0f;
    copy.tags.add ("x");
    EXPECT_EQ (original.values.at ("vt_q394_drive_s"), 6.5f);
    // Still four: the record keeps blank and untrimmed tags as given, and tidying happens when
    // they are written.
    EXPECT_EQ (original.tags.size(), 4);

    original.extras["k"] = "v";
    PresetRecord moved (std::move (original));
    // The standard promises only a valid state for a moved-from container, so this pins down the
    // stronger rule that the source is left empty.
    EXPECT_TRUE (original.values.empty() && original.extras.empty() && original.tags.isEmpty());
    EXPECT_EQ (moved.values.size(), 2u);

    copy = std::move (moved);
    EXPECT_TRUE (moved.values.empty() && moved.extras.empty() && moved.tags.isEmpty());
    EXPECT_EQ (copy.extras.at ("k"), "v");

    copy.values.erase ("not there");
    EXPECT_EQ (copy.values.size(), 2u);
}

TEST (ValueText, DecimalsAndSpellings)
{
    // The result is the number of decimals needed to show the number in full, whatever its sign,
    // or -1 when it needs too many, as 0.0000001 does. 1e-13 is so small that it counts as zero.
    for (const auto& [x, decimals] : std::vector<std::pair<double, int>> { { 0.01, 2 },
                                                                           { 0.5, 1 },
                                                                           { 1, 0 },
                                                                           { 40, 0 },
                                                                           { -40, 0 },
                                                                           { 0.0001, 4 },
                                                                           { 0, 0 },
                                                                           { 1e-13, 0 },
                                                                           { 0.1, 1 },
                                                                           { 0.1234567891, -1 },
                                                                           { 0.0000001, -1 } })
        EXPECT_EQ (decimalsFor (x), decimals) << x;

    // 0.125 and 2.5 are exact in binary and so are true ties. They round away from zero, to 0.13
    // and 3, where rounding to even would give 0.12 and 2.
    EXPECT_EQ (formatFixed (0.125, 2), "0.13");
    EXPECT_EQ (formatFixed (-0.125, 2), "-0.13");
    EXPECT_EQ (formatFixed (-0.001, 2), "0.00") << "no negative zero";
    EXPECT_EQ (formatFixed (-0.4, 0), "0");
    EXPECT_EQ (formatFixed (2.5, 0), "3");
    // Rounds to at most six decimals, then drops trailing zeros and a point left bare. -0.0000001
    // rounds to zero and loses its sign with it.
    EXPECT_EQ (formatTrimmed (0.5), "0.5");
    EXPECT_EQ (formatTrimmed (2), "2");
    EXPECT_EQ (formatTrimmed (-0.0000001), "0");
    EXPECT_EQ (formatTrimmed (1.23456789), "1.234568");
}
