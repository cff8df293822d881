/*
 * Checks how a MIDI map is written to mapping files and read back, using real files. The fixture
 * starts each test with one learnt binding already saved, so a replaced map can be told from an
 * untouched one. A sound file replaces the whole map even when some entries are unusable, while an
 * unsound one is refused with the map and its change flag as they were. Writing is checked byte
 * for byte, then against targets and limits that make it fail, where the old content has to
 * survive.
 */
#include "platform/Platform.h"
#include "support/GuardedXml.h"
#include "tests/midimap/MidiMapFixture.h"

#if ! JUCE_WINDOWS
    #include <signal.h>
    #include <sys/resource.h>
    #include <sys/stat.h>
#endif

using test::Mappings;
using test::mappingText;

namespace
{
struct MappingFileTest : test::MapFixture
{
    void SetUp() override
    {
        // Something for a refused file to leave alone.
        learn (paramId::depth, 100);
        // Creates the current file and uses up the pending change, so that a true takeChange() in
        // a test can only come from something the test did.
        takeChange();
    }

    juce::File fileIn (const juce::String& name) const { return test::scratchFolder().getChildFile (name); }

    /** Loads `text` from a real file. */
    bool loadText (const juce::String& text)
    {
        // Written without a byte order mark or any change of line ends. EXPECT_TRUE, because
        // gtest's ASSERT macros cannot stand in a function that returns a value.
        const auto file = fileIn ("loaded.q394midi");
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return map.loadFromFile (file);
    }
};

// Raw bytes, since line ends are part of what is checked. A file that cannot be read gives an
// empty string.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString().toStdString();
}

TEST_F (MappingFileTest, AMapIsWrittenAsTheFrameworksDefaultXmlText)
{
    map.clearAll();
    // Learnt as 127, 1, 7 but expected as 1, 7, 127: the file is ordered by controller number, not
    // by time of learning.
    learn (paramId::rotator, 127);
    learn (paramId::depth, 1);
    learn (paramId::drive, 7);

    // In a folder that does not exist yet.
    const auto file = fileIn ("new folder/mine.q394midi");
    ASSERT_TRUE (map.writeToFile (file));
    EXPECT_EQ (bytesOf (file), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "\r\n"
                               "<Q394MIDIMAP>\r\n"
                               "  <map cc=\"1\" param=\"vt_q394_depth_s\"/>\r\n"
                               "  <map cc=\"7\" param=\"vt_q394_drive_s\"/>\r\n"
                               "  <map cc=\"127\" param=\"vt_q394_rotator_b\"/>\r\n"
                               "</Q394MIDIMAP>\r\n");

    map.clearAll();
    ASSERT_TRUE (map.loadFromFile (file));
    EXPECT_EQ (map.getMappings(),
               (Mappings { { 1, paramId::depth }, { 7, paramId::drive }, { 127, paramId::rotator } }));
}

TEST_F (MappingFileTest, AnEmptyMapIsTheRootAloneAndReadsBackAsEmpty)
{
    // The fixture's binding on 100 makes this a real change. Clearing a map that was already empty
    // would leave nothing to save.
    map.clearAll();
    ASSERT_TRUE (map.saveCurrentIfChanged());
    EXPECT_EQ (bytesOf (getCurrentMidiMapFile()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Q394MIDIMAP/>\r\n");

    learn (paramId::bias, 50);
    ASSERT_TRUE (map.loadFromFile (getCurrentMidiMapFile()));
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_TRUE (takeChange()) << "a load makes the loaded map the current one";
}

TEST_F (MappingFileTest, TheFixedFilesLieInTheMakersMidiFolder)
{
    const auto folder =
        platform::userApplicationDataFolder().getChildFile ("Vantrel MIDI").getChildFile ("Q394 Halvern");
    EXPECT_EQ (getMidiMapFolder(), folder);
    EXPECT_EQ (getDefaultMidiMapFile(), folder.getChildFile ("Default.q394midi"));
    EXPECT_EQ (getCurrentMidiMapFile(), folder.getChildFile ("Current.q394midi"));
    EXPECT_TRUE (getCurrentMidiMapFile().existsAsFile());

    ASSERT_TRUE (map.saveAsDefault());
    EXPECT_EQ (bytesOf (getDefaultMidiMapFile()), bytesOf (getCurrentMidiMapFile()));
}

struct ReadingCase
{
    const char* what;
    const char* entries;
    Mappings expected;
};

TEST_F (MappingFileTest, UnusableEntriesAreSkippedOneByOne)
{
    // Tag names match in any case, but attribute names and parameter ids do not, so `CC='3'`
    // counts as no controller. A number is read from its leading digits: `12abc` gives 12, and `x`
    // gives 0, which is a valid controller and does bind. Only direct children of the root are
    // read, so the `map` inside `entry` is passed over.
    const ReadingCase cases[] {
        { "tags in any case", "<MAP cc='4' param='vt_q394_mix_s'/>", { { 4, paramId::mix } } },
        { "controllers out of range", "<map cc='128' param='vt_q394_mix_s'/><map cc='-1' param='vt_q394_sag_s'/>", {} },
        { "a number too large for any type", "<map cc='99999999999999999999' param='vt_q394_mix_s'/>", {} },
        { "no digits read as 0", "<map cc='x' param='vt_q394_mix_s'/>", { { 0, paramId::mix } } },
        { "digits up to the first other character",
          "<map cc='12abc' param='vt_q394_mix_s'/>",
          { { 12, paramId::mix } } },
        { "leading space and sign", "<map cc=' +6' param='vt_q394_mix_s'/>", { { 6, paramId::mix } } },
        { "no controller", "<map param='vt_q394_mix_s'/><map CC='3' param='vt_q394_mix_s'/>", {} },
        { "unknown, unlearnable, missing or miscased parameters",
          "<map cc='1' param='vt_q394_infodump_b'/><map cc='2'/><map cc='3' param='VT_Q394_MIX_S'/>"
          "<map cc='5' param='volume'/>",
          {} },
        { "other elements",
          "<mapping cc='1' param='vt_q394_mix_s'/><entry><map cc='2' param='vt_q394_mix_s'/></entry>",
          {} },
        { "a later entry for a controller wins",
          "<map cc='7' param='vt_q394_drive_s'/><map cc='7' param='vt_q394_mix_s'/>",
          { { 7, paramId::mix } } },
        { "a parameter on several controllers",
          "<map cc='9' param='vt_q394_drive_s'/><map cc='3' param='vt_q394_drive_s'/>",
          { { 3, paramId::drive }, { 9, paramId::drive } } },
    };

    for (const auto& c : cases)
    {
        // Gives each case a binding to lose, so an expected empty map proves that the load
        // replaced the old one.
        learn (paramId::depth, 100);
        // True even where no entry is usable: the document is accepted and just the entries are
        // dropped. The root's name is matched in any case too.
        EXPECT_TRUE (loadText (mappingText (juce::String ("<q394midimap>") + c.entries + "</q394midimap>"))) << c.what;
        EXPECT_EQ (map.getMappings(), c.expected) << c.what;
    }
}

struct BadFile
{
    const char* what;
    std::function<void (const juce::File&)> make;
};

juce::String validMapping (const juce::String& padding)
{
    return "<Q394MIDIMAP><map cc='1' param='vt_q394_drive_s'/>" + padding + "</Q394MIDIMAP>";
}

// nested (2) gives `<x><x></x></x>`. Inside validMapping() the root adds a level, so a depth of
// maxXmlNestingDepth - 1 still loads and maxXmlNestingDepth is one too many.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<x>", depth) + juce::String::repeatedString ("</x>", depth);
}

void writeText (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}

TEST_F (MappingFileTest, WhatIsNotAMappingFileChangesNothing)
{
    // Each of these loads when it is made sound, so the refusals below are for the fault alone.
    ASSERT_TRUE (loadText (validMapping (nested (maxXmlNestingDepth - 1))));
    ASSERT_TRUE (loadText (validMapping (juce::String::repeatedString (" ", 1 << 20))));
    map.clearAll();
    learn (paramId::depth, 100);
    takeChange();

    // The padding of the oversized file is as long as the limit by itself, so the tags around it
    // take the file over. The entity refers to itself.
    const BadFile cases[]
    {
        { "missing", [] (const juce::File&) {} }, { "empty", [] (const juce::File& f) { writeText (f, {}); } },
            { "not XML", [] (const juce::File& f) { writeText (f, "cc=1 param=vt_q394_drive_s"); } },
            { "cut short", [] (const juce::File& f) { writeText (f, validMapping ({}).dropLastCharacters (3)); } },
            { "another root",
              [] (const juce::File& f) { writeText (f, "<Q394><map cc='1' param='vt_q394_drive_s'/></Q394>"); } },
            { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); } },
#if ! JUCE_WINDOWS
            { "a pipe, which would block the reader",
              [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); } },
#endif
            { "larger than 16 MB", [] (const juce::File& f)
              { writeText (f, validMapping (juce::String::repeatedString (" ", (int) maxXmlFileBytes))); } },
            { "nested too deeply",
              [] (const juce::File& f) { writeText (f, validMapping (nested (maxXmlNestingDepth))); } },
            { "entities that expand without end", [] (const juce::File& f)
              { writeText (f, "<!DOCTYPE Q394MIDIMAP [<!ENTITY e \"x&e;\">]><Q394MIDIMAP>&e;</Q394MIDIMAP>"); } },
    };

    for (const auto& c : cases)
    {
        // Keeps the small letters of the label, so `cut short` becomes `cutshort.q394midi`. The
        // names stay distinct, and one case's folder or pipe is not in the next one's way.
        const auto file = fileIn (juce::String (c.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz") + ".q394midi");
        c.make (file);
        EXPECT_FALSE (map.loadFromFile (file)) << c.what;
        EXPECT_EQ (map.getMappings(), (Mappings { { 100, paramId::depth } })) << c.what;
        EXPECT_FALSE (takeChange()) << c.what;
    }

    EXPECT_FALSE (map.loadFromFile (juce::File()));
}

#if ! JUCE_WINDOWS
//==============================================================================
/** Files may grow to `bytes` while this lives: the way to make a write fail that works for root too. */
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the caller can report.
        signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &before);
        rlimit limited = before;
        // Lowers the soft limit alone. An unprivileged process may raise that again up to the hard
        // limit, which the destructor needs, but could not raise a lowered hard limit.
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit() { setrlimit (RLIMIT_FSIZE, &before); }

    rlimit before {};
};

TEST_F (MappingFileTest, AFailedWriteKeepsTheOldFileWhole)
{
    const auto file = getCurrentMidiMapFile();
    const auto old = bytesOf (file);
    ASSERT_FALSE (old.empty());

    // Puts parameter 0 on controller 0, parameter 1 on controller 1 and so on. Ten entries instead
    // of one, at about forty bytes each, take the new text well past the old size plus 10.
    for (const auto& id : map.getParameterIds())
        learn (id, map.indexOfParameter (id));

    {
        const FileSizeLimit limit (old.size() + 10);
        EXPECT_FALSE (map.writeToFile (file));
        // False can mean no change or a failed write. The new bindings are a pending change, so
        // here it is the failure.
        EXPECT_FALSE (map.saveCurrentIfChanged()) << "a failed write reported as success";
    }

    EXPECT_EQ (bytesOf (file), old);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
        << "a temporary file was left behind";

    // The change is written with the next one, not retried on its own.
    EXPECT_FALSE (map.saveCurrentIfChanged());
    // Moves Mix from controller 7 to 77: a fresh change, made after the limit was lifted.
    learn (paramId::mix, 77);
    EXPECT_TRUE (map.saveCurrentIfChanged());
    EXPECT_NE (bytesOf (file), old);
}

#endif

TEST_F (MappingFileTest, AWriteWhereNoFileCanBeRefuses)
{
    const auto folder = fileIn ("a folder.q394midi");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_FALSE (map.writeToFile (folder));
    EXPECT_TRUE (folder.isDirectory());

    // A plain file where the parent folder would have to be, so that folder cannot be created.
    const auto notAFolder = fileIn ("plain");
    writeText (notAFolder, "kept");
    EXPECT_FALSE (map.writeToFile (notAFolder.getChildFile ("x.q394midi")));
    EXPECT_EQ (notAFolder.loadFileAsString(), "kept");
    EXPECT_FALSE (map.writeToFile (juce::File()));
}
} // namespace
