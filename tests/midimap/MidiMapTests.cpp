/*
 * Exercises the map in memory and at start-up: arming a parameter, binding it to the next
 * controller, moving it by later values and forgetting it. The usual path is armLearn() and then
 * handleController(), with takeChange() telling whether the map really altered. Two tests run the
 * controller path on a second thread, one to count its allocations, the other against edits and
 * saves on the test's own thread. The start-up tests build their processors themselves, because a
 * map reads its files during construction.
 */
#include "tests/common/AllocationCounter.h"
#include "tests/midimap/MidiMapFixture.h"

#include <set>
#include <thread>

using test::Mappings;

namespace
{
struct MidiMapTest : test::MapFixture
{
};

TEST_F (MidiMapTest, LearnsEveryAutomatableParameterButDumpInfoInProcessorOrder)
{
    // The order fixes each parameter's index, counted from 0, so Drive is 1 and Mix is 7. Other
    // tests build controller numbers from these indices.
    const std::vector<juce::String> expected { paramId::depth,      paramId::drive,    paramId::sag,
                                               paramId::bias,       paramId::mismatch, paramId::inputTrim,
                                               paramId::outputTrim, paramId::mix,      paramId::bypass,
                                               paramId::rotator };
    EXPECT_EQ (map.getParameterIds(), expected);
    EXPECT_EQ (map.indexOfParameter (paramId::mix), 7);
    EXPECT_EQ (map.indexOfParameter (paramId::infoDump), MidiMap::none);
    EXPECT_EQ (map.indexOfParameter ("VT_Q394_MIX_S"), MidiMap::none);
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_FALSE (takeChange());
}

TEST_F (MidiMapTest, AnArmedParameterTakesTheNextControllerAndMovesInTheSameBlock)
{
    // The controller that binds also sets the value: 127 / 127 is exactly 1.
    learn (paramId::drive, 20, 127);
    EXPECT_EQ (map.getMappings(), (Mappings { { 20, paramId::drive } }));
    EXPECT_EQ (valueOf (paramId::drive), 1.0f);
    EXPECT_TRUE (takeChange());

    // Learning again moves the parameter: it keeps one controller.
    learn (paramId::drive, 21, 0);
    EXPECT_EQ (map.getMappings(), (Mappings { { 21, paramId::drive } }));
    EXPECT_EQ (valueOf (paramId::drive), 0.0f);

    // A controller taken from another parameter leaves that one unmapped.
    learn (paramId::mix, 5);
    learn (paramId::drive, 5);
    EXPECT_EQ (map.getMappings(), (Mappings { { 5, paramId::drive } }));
    EXPECT_EQ (map.ccForParameter (paramId::mix), MidiMap::none);
}

TEST_F (MidiMapTest, OneArmingBindsOneControllerFromAnyChannelOrNumber)
{
    ASSERT_TRUE (map.armLearn (paramId::sag));
    ASSERT_TRUE (map.armLearn (paramId::bias)); // replaces Sag
    EXPECT_TRUE (map.isLearnTarget (paramId::bias));
    EXPECT_FALSE (map.isLearnTarget (paramId::sag));

    // Number 0 is a controller like any other and takes Bias. Controller 1 then finds nothing
    // armed and no binding of its own, so it does nothing.
    map.handleController (0, 10);
    map.handleController (1, 10);

    EXPECT_FALSE (map.isLearnTarget (paramId::bias));
    EXPECT_EQ (map.getMappings(), (Mappings { { 0, paramId::bias } }));
}

TEST_F (MidiMapTest, WhatCannotBeLearntLeavesTheMapAlone)
{
    ASSERT_TRUE (map.armLearn (paramId::depth));
    EXPECT_FALSE (map.armLearn (paramId::infoDump));
    EXPECT_FALSE (map.armLearn ("no such parameter"));
    EXPECT_TRUE (map.isLearnTarget (paramId::depth));

    // Out of range: ignored before anything is learnt, so the arming waits for a real controller.
    map.handleController (-1, 64);
    map.handleController (128, 64);
    EXPECT_TRUE (map.isLearnTarget (paramId::depth));
    EXPECT_FALSE (takeChange());

    map.disarmLearn();
    const auto before = valueOf (paramId::depth);
    map.handleController (9, 100);
    EXPECT_EQ (valueOf (paramId::depth), before);
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_FALSE (takeChange());
}

TEST_F (MidiMapTest, ControllerValuesAreSpreadOverTheWholeRange)
{
    learn (paramId::mix, 7, 0);
    auto& mix = *processor.apvts.getParameter (paramId::mix);

    // 64 / 127 is about 0.504, which may fall between two steps of the parameter. The expected
    // value therefore makes the trip to the real range and back instead of being the raw fraction.
    for (const auto value : { 0, 1, 64, 126, 127 })
    {
        map.handleController (7, value);
        // As finely as the parameter's own steps allow.
        EXPECT_FLOAT_EQ (valueOf (paramId::mix), mix.convertTo0to1 (mix.convertFrom0to1 ((float) value / 127.0f)))
            << value;
    }

    EXPECT_EQ (valueOf (paramId::mix), 1.0f);
    map.handleController (7, 0);
    EXPECT_EQ (valueOf (paramId::mix), 0.0f);
}

TEST_F (MidiMapTest, ForgettingReleasesEveryControllerOfTheParameter)
{
    // Drive is on two controllers here, which a file may ask for but learning does not leave
    // behind. ccForParameter() then gives the lower one, 3, although 9 comes first in the text.
    ASSERT_TRUE (map.loadFromXml (*juce::parseXML ("<Q394MIDIMAP><map cc='9' param='vt_q394_drive_s'/>"
                                                   "<map cc='3' param='vt_q394_drive_s'/>"
                                                   "<map cc='4' param='vt_q394_sag_s'/></Q394MIDIMAP>")));
    takeChange();
    EXPECT_EQ (map.ccForParameter (paramId::drive), 3);
    EXPECT_EQ (map.ccForParameter (paramId::infoDump), MidiMap::none);

    map.forgetParameter ("no such parameter");
    map.forgetParameter (paramId::mix);
    EXPECT_FALSE (takeChange());

    map.forgetParameter (paramId::drive);
    EXPECT_EQ (map.getMappings(), (Mappings { { 4, paramId::sag } }));
    EXPECT_TRUE (takeChange());

    map.clearAll();
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_TRUE (takeChange());

    map.clearAll();
    EXPECT_FALSE (takeChange());
}

/** The controller path as the host's audio thread runs it. */
std::size_t allocationsOnAnotherThread (const std::function<void()>& work)
{
    // The counter is made inside the new thread and read before it ends, so it brackets `work` and
    // not the making of the std::thread object. After join() the count can be read without a race.
    std::size_t count = 0;
    std::thread audio (
        [&]
        {
            const AllocationCounter counter;
            work();
            count = counter.count();
        });
    audio.join();
    return count;
}

TEST_F (MidiMapTest, TheControllerPathNeverAllocates)
{
    learn (paramId::drive, 1, 0);

    EXPECT_EQ (allocationsOnAnotherThread (
                   [this]
                   {
                       for (int value = 0; value < 128; ++value)
                       {
                           map.handleController (1, value); // mapped
                           map.handleController (2, value); // not mapped
                       }
                   }),
               0u);

    // Arming is counted as well. Each parameter goes to its index plus 30, so Drive, index 1,
    // moves from controller 1 to 31 and no two share a number.
    EXPECT_EQ (allocationsOnAnotherThread (
                   [this]
                   {
                       for (const auto& id : map.getParameterIds())
                       {
                           map.armLearn (id);
                           map.handleController (map.indexOfParameter (id) + 30, 99);
                       }
                   }),
               0u);

    // Drive left controller 1 for its new one.
    EXPECT_EQ (map.getMappings().size(), map.getParameterIds().size());
    EXPECT_EQ (map.ccForParameter (paramId::drive), 31);
}

TEST_F (MidiMapTest, TheTwoThreadsMeetOnlyOnWholeWords)
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            // 37 and 128 have no common factor, so the numbers run 0, 37, 74, 111, 20 and reach
            // all 128 controllers before one repeats.
            for (int i = 0; ! stop; ++i, ++blocks)
                map.handleController ((i * 37) % MidiMap::numControllers, i % 128);
        });

    const auto file = test::scratchFolder().getChildFile ("busy.q394midi");
    const auto& ids = map.getParameterIds();

    // Runs until both sides have done enough: 2000 rounds alone could be over before the other
    // thread had sent many controllers.
    for (int round = 0; round < 2000 || blocks < 20000; ++round)
    {
        const auto& id = ids[(size_t) round % ids.size()];
        map.armLearn (id);

        if (round % 7 == 0)
            map.forgetParameter (ids[(size_t) (round / 7) % ids.size()]);

        if (round % 97 == 0)
            map.clearAll();

        for (const auto& [cc, mappedId] : map.getMappings())
        {
            // Bindings can change while the list is being taken, yet each entry must still pair a
            // real controller with a known parameter.
            ASSERT_TRUE (juce::isPositiveAndBelow (cc, MidiMap::numControllers)
                         && map.indexOfParameter (mappedId) >= 0);
        }

        if (round % 50 == 0)
        {
            ASSERT_TRUE (map.writeToFile (file));
        }
    }

    stop = true;
    audio.join();

    // Whatever the audio thread did meanwhile, each file was written whole, and learning kept one controller per
    // parameter.
    const auto written = map.getMappings();
    // Replaces the map with the last save, which is why `written` is taken first.
    ASSERT_TRUE (map.loadFromFile (file));
    std::set<juce::String> seen;

    for (const auto& [cc, id] : written)
        EXPECT_TRUE (seen.insert (id).second) << id << " on two controllers";
}

TEST_F (MidiMapTest, LearnModeIsOnlyAFlagForTheWindow)
{
    EXPECT_FALSE (map.learnActive);
    map.learnActive = true;
    // Nothing is armed, so controller 3 binds nothing even with the flag set: arming alone decides
    // that.
    map.handleController (3, 3);
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_FALSE (takeChange());
}

//==============================================================================
void writeMapping (const juce::File& file, const juce::String& entries)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<Q394MIDIMAP>" + entries + "</Q394MIDIMAP>"));
}

// A plain TEST, because MapFixture would construct its processor before these files are written.
TEST (MidiMapStartup, ANewInstanceReadsTheCurrentFileElseTheDefault)
{
    writeMapping (getDefaultMidiMapFile(), "<map cc='2' param='vt_q394_sag_s'/>");

    {
        // Reading the default is not a change, so neither the save below nor the end of this block
        // creates a current file.
        PluginProcessor processor;
        EXPECT_EQ (processor.midiMap.getMappings(), (Mappings { { 2, paramId::sag } }));
        EXPECT_FALSE (processor.midiMap.saveCurrentIfChanged());
    }

    EXPECT_FALSE (getCurrentMidiMapFile().exists()) << "the default was copied without anything having changed";

    writeMapping (getCurrentMidiMapFile(), "<map cc='11' param='vt_q394_bias_s'/>");
    EXPECT_EQ (PluginProcessor().midiMap.getMappings(), (Mappings { { 11, paramId::bias } }));

    // A current file that is not a mapping file gives way to the default.
    ASSERT_TRUE (getCurrentMidiMapFile().replaceWithText ("<Settings/>"));
    EXPECT_EQ (PluginProcessor().midiMap.getMappings(), (Mappings { { 2, paramId::sag } }));

    // The current file still has the wrong root, so with the default gone there is nothing to read
    // and the map starts empty.
    ASSERT_TRUE (getDefaultMidiMapFile().deleteFile());
    EXPECT_TRUE (PluginProcessor().midiMap.getMappings().empty());
}

TEST (MidiMapStartup, LearningIsWrittenForTheNextInstanceToFind)
{
    {
        // The block ends this instance before `next` is built, so the binding can reach `next`
        // only through the current file.
        PluginProcessor processor;
        processor.midiMap.armLearn (paramId::rotator);
        processor.midiMap.handleController (64, 127);
        // Closed before the 30 ms timer wrote the file: destruction writes it.
    }

    PluginProcessor next;
    EXPECT_EQ (next.midiMap.getMappings(), (Mappings { { 64, paramId::rotator } }));
}
} // namespace
