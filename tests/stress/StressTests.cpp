// Everything that hosts and users do to one instance, all at once: audio with MIDI, automation, MIDI learning, saving
// and restoring the state from another thread, preset loads, the bank scan, and opening and closing the window. Run
// under ThreadSanitizer, a race anywhere in it is a finding.

#include "tests/common/Testing.h"
#include "tests/stress/Workload.h"

#include "engine/PluginProcessor.h"
#include "presets/store/BankIndex.h"
#include "presets/store/PresetBank.h"
#include "presets/store/PresetFile.h"
#include "support/Strings.h"

#if HALVERN_STRESS_WITH_WINDOW
    #include "tests/common/VirtualDisplay.h"
#endif

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;
constexpr int numPresets = 12;

juce::Array<juce::File> writeBank()
{
    juce::Array<juce::File> files;
    juce::Random random (7);

    for (int i = 0; i < numPresets; ++i)
    {
        PresetRecord record;
        record.name = "Stress " + juce::String (i);
        record.tags = { "stress" };
        record.values = { { "vt_q394_drive_s", random.nextFloat() * 24.0f },
                          { "vt_q394_sag_s", random.nextFloat() * 100.0f },
                          { "vt_q394_rotator_b", (float) (i % 2) } };
        const auto file = getPresetBankFolder()
                              .getChildFile (i % 3 == 0 ? "Folder" : "")
                              .getChildFile (record.name + product::presetExtension);
        EXPECT_TRUE (writePresetFile (file, record));
        files.add (file);
    }

    return files;
}

juce::StringArray learnableIds (PluginProcessor& processor)
{
    juce::StringArray ids;

    for (auto* parameter : processor.getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (processor.midiMap.indexOfParameter (ranged->getParameterID()) != MidiMap::none)
                ids.add (ranged->getParameterID());

    return ids;
}
} // namespace

TEST (Stress, EverythingAtOnceLeavesTheSoundSaneAndTheStateWhole)
{
#if HALVERN_STRESS_WITH_WINDOW
    // A display of this test's own, before the window looks for one.
    test::VirtualDisplay::get();
#endif
    const auto presets = writeBank();
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto controls = stress::controlsOf (processor);
    const auto learnable = learnableIds (processor);
    ASSERT_FALSE (controls.empty());
    ASSERT_FALSE (learnable.isEmpty());

    std::atomic<int> blocks { 0 }, insaneBlocks { 0 }, restores { 0 }, scans { 0 };
    stress::Crew crew;

    juce::Random audioRandom (1);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    crew.add (
        [&] (int round)
        {
            stress::fillWithNoise (buffer, audioRandom);
            midi.clear();
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1 + round % 32, audioRandom.nextInt (128)),
                           audioRandom.nextInt (blockSize));
            processor.processBlock (buffer, midi);
            insaneBlocks += stress::isSane (buffer) ? 0 : 1;
            ++blocks;
        });

    juce::Random automationRandom (2);
    crew.add (
        [&] (int)
        {
            stress::automate (*controls[(size_t) automationRandom.nextInt ((int) controls.size())],
                              automationRandom.nextFloat());
            // A host moves automation once a block; faster, the window's updates would flood the message queue.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        });

    crew.add (
        [&] (int)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
            ++restores;
        });

    crew.add (
        [&] (int)
        {
            BankIndex index;
            scanBank (getPresetBankFolder(), nullptr, index, nullptr);
            scans += index.entries.size() >= (size_t) numPresets ? 1 : 0;
        });

    // The message thread: learning, presets and the window, as a user works them.
    juce::Random userRandom (3);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) stress::durationMs();
    int windowsOpened = 0;

    for (int round = 0; juce::Time::getMillisecondCounter() < deadline; ++round)
    {
        processor.midiMap.armLearn (learnable[userRandom.nextInt (learnable.size())]);

        PresetRecord record;
        const auto& file = presets.getReference (userRandom.nextInt (presets.size()));
        ASSERT_TRUE (readPresetFile (file, record));
        processor.applyPresetRecord (record, record.name);

        if (round % 8 == 0)
        {
            if (std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() })
            {
                editor->addToDesktop (0);
                editor->setVisible (true);

                // Painted once here rather than by its display's refresh: under a slow checker a window that takes
                // longer to paint than a refresh lasts keeps the framework's message queue from ever running dry.
                EXPECT_TRUE (editor->createComponentSnapshot (editor->getLocalBounds()).isValid());
                ++windowsOpened;
            }
        }

        test::pumpMessagesFor (250);
    }

    crew.stop();
    test::pumpMessages();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (insaneBlocks.load(), 0);
    EXPECT_GT (restores.load(), 0);
    EXPECT_GT (scans.load(), 0) << "no scan saw the whole bank";
    EXPECT_FALSE (processor.midiMap.getMappings().empty()) << "no controller was learnt";

#if HALVERN_STRESS_WITH_WINDOW
    EXPECT_GT (windowsOpened, 0);
#endif
    RecordProperty ("windowsOpened", windowsOpened);

    // After all that, the state still restores to itself.
    juce::MemoryBlock state, again;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    processor.getStateInformation (again);
    const auto xml = [] (const juce::MemoryBlock& block)
    { return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()); };
    ASSERT_NE (xml (state), nullptr);
    EXPECT_TRUE (xml (state)->isEquivalentTo (xml (again).get(), true));
}
