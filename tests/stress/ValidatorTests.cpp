// The built VST3 as the strictest validators treat it, through the framework's own VST3 host.

#include "tests/common/Robot.h"
#include "tests/common/Testing.h"
#include "tests/stress/Workload.h"

#include "tools/host/Loader.h"

namespace
{
// load() prepares each instance for this size, and AudioThread sends blocks of exactly this size.
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

using Plugin = std::unique_ptr<juce::AudioPluginInstance>;

/** Processes blocks of noise on a thread of its own until destroyed; counts them, and those that came out insane. */
class AudioThread
{
public:
    // The thread starts inside this constructor, so the plug-in must already be prepared for
    // `numChannels`, and must outlive this object, which holds only a reference.
    AudioThread (juce::AudioPluginInstance& pluginToRun, int numChannels, int seed)
        : plugin (pluginToRun),
          buffer (numChannels, blockSize),
          random (seed)
    {
        crew.add (
            [this] (int)
            {
                // Fresh noise every round, because processBlock writes its output over the input.
                stress::fillWithNoise (buffer, random);
                plugin.processBlock (buffer, midi);
                // Counted before `blocks`, so whoever sees a block counted also sees whether it
                // was insane.
                insane += stress::isSane (buffer) ? 0 : 1;
                ++blocks;
            });
    }

    // Stopping twice does no harm: the first stop joins the threads and empties the list, and the
    // second finds nothing to join.
    ~AudioThread() { crew.stop(); }

    // Once this returns no further block runs, so the counts are final and the plug-in is free for
    // the calling thread.
    void stop() { crew.stop(); }

    std::atomic<int> blocks { 0 }, insane { 0 };

private:
    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::Random random;
    // Declared last, so that all the job uses is built before its thread starts.
    stress::Crew crew;
};

// `count` is the total since the thread began, not a number of further blocks. A failed ASSERT
// leaves only this helper; the calling test goes on.
void waitForBlocks (const AudioThread& audio, int count)
{
    ASSERT_TRUE (test::pumpUntil ([&] { return audio.blocks >= count; })) << "the audio thread stalled";
}

// Runs one block on the calling thread, so no AudioThread may be playing the same instance. With 0
// samples isSane has nothing to look at and returns true, which leaves the call itself as the
// test.
bool processesSanely (juce::AudioPluginInstance& plugin, int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::MidiBuffer midi;
    juce::Random random (5);
    stress::fillWithNoise (buffer, random);
    plugin.processBlock (buffer, midi);
    return stress::isSane (buffer);
}

// Normalised values in the order of controlsOf, so that equal indexes in two instances mean the
// same parameter.
std::vector<float> valuesOf (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;

    for (auto* control : stress::controlsOf (plugin))
        values.push_back (control->getValue());

    return values;
}

class Validator : public testing::Test
{
protected:
    Plugin load()
    {
        auto plugin = host::load();
        host::prepare (*plugin, 2, sampleRate, blockSize, false);
        return plugin;
    }
};
} // namespace

TEST_F (Validator, ParametersFuzzedFromSeveralThreadsWhileItPlays)
{
    const auto plugin = load();
    const auto controls = stress::controlsOf (*plugin);
    AudioThread audio (*plugin, 2, 1);
    stress::Crew fuzzers;

    for (int seed = 0; seed < 4; ++seed)
    {
        // Each job owns its generator, copied into the lambda, which is `mutable` because drawing
        // a number changes it. `controls` is shared by reference and only read.
        fuzzers.add (
            [&controls, random = juce::Random (100 + seed)] (int) mutable
            {
                // Half of the draws are exactly 0 or 1, so the ends of each range and both sides
                // of the switches come up often.
                stress::automate (*controls[(size_t) random.nextInt ((int) controls.size())],
                                  random.nextBool() ? random.nextFloat() : (float) random.nextInt (2));
            });
    }

    juce::Thread::sleep (stress::durationMs());
    fuzzers.stop();
    // Ten blocks in all, so this returns at once if they ran during the sleep.
    waitForBlocks (audio, 10);
    audio.stop();

    EXPECT_EQ (audio.insane.load(), 0);
}

TEST_F (Validator, StateRestoresExactlyAfterRandomChangesSwitchesToo)
{
    // Shared by all trials, so that each one draws different settings.
    juce::Random random (21);

    for (int trial = 0; trial < 8; ++trial)
    {
        SCOPED_TRACE ("trial " + std::to_string (trial));
        const auto original = load();
        std::vector<float> setValues;

        for (auto* control : stress::controlsOf (*original))
        {
            // A switch gets exactly 0 or 1: a value between, such as 0.4, would not read back
            // unchanged, and the check below allows switches no difference.
            const auto isSwitch = control->getNumSteps() == 2;
            setValues.push_back (isSwitch ? (float) random.nextInt (2) : random.nextFloat());
            stress::automate (*control, setValues.back());
        }

        // The framework's VST3 host passes parameter changes on with the next block, so one has to
        // run before the state is taken. Its sound is not judged here.
        processesSanely (*original, 2, blockSize);
        const auto state = host::getState (*original);

        const auto copy = load();
        host::setState (*copy, state);
        processesSanely (*copy, 2, blockSize);

        // The plug-in keeps each value to its parameter's step, which is finer than a thousandth of the range.
        const auto restored = valuesOf (*copy);
        ASSERT_EQ (restored.size(), setValues.size());

        for (size_t i = 0; i < setValues.size(); ++i)
        {
            const auto isSwitch = stress::controlsOf (*copy)[i]->getNumSteps() == 2;
            EXPECT_NEAR (restored[i], setValues[i], isSwitch ? 0.0f : 1e-3f) << "parameter " << i;
        }

        // Exactly what the original holds, as it reads back after restoring its own state.
        host::setState (*original, state);
        // Both instances have now taken their values from the same state, so they are compared
        // without a tolerance.
        EXPECT_EQ (restored, valuesOf (*original));

        const auto xml = [] (const juce::MemoryBlock& block)
        { return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()); };
        const auto saved = xml (state), savedAgain = xml (host::getState (*copy));
        ASSERT_NE (saved, nullptr);
        ASSERT_NE (savedAgain, nullptr);
        // Compares the parsed XML rather than the bytes; `true` ignores the order of attributes.
        EXPECT_TRUE (saved->isEquivalentTo (savedAgain.get(), true));
    }
}

TEST_F (Validator, PreparesAgainWithoutAReleaseAndTakesAnyBlockSize)
{
    const auto plugin = load();

    struct Setting
    {
        double sampleRate;
        int maximumBlockSize;
    };

    // Rates and sizes go both up and down, so a later setting can't simply fit within what an
    // earlier one prepared.
    for (const auto setting : { Setting { 44100.0, 64 }, Setting { 96000.0, 2048 }, Setting { 22050.0, 1 },
                                Setting { 192000.0, 4096 }, Setting { 48000.0, 333 } })
    {
        plugin->prepareToPlay (setting.sampleRate, setting.maximumBlockSize);

        // A maximum of 64 gives blocks of 64, 1, 0 and 21. For a maximum of 1 the third rounds
        // down to 0, and std::max lifts it back to 1.
        for (const auto numSamples : { setting.maximumBlockSize, 1, 0, std::max (1, setting.maximumBlockSize / 3) })
            EXPECT_TRUE (processesSanely (*plugin, 2, numSamples))
                << setting.sampleRate << " Hz, " << numSamples << " of " << setting.maximumBlockSize;
    }
}

TEST_F (Validator, TakesMonoAndStereoInAnyOrderAndRefusesTheRest)
{
    const auto plugin = load();

    // Covers every step between the two layouts, repeats included, and ends on mono, which the
    // check after the refusals relies on.
    for (const auto numChannels : { 1, 2, 1, 1, 2, 2, 1 })
    {
        SCOPED_TRACE (numChannels);
        host::prepare (*plugin, numChannels, sampleRate, blockSize, false);
        EXPECT_EQ (plugin->getTotalNumOutputChannels(), numChannels);
        EXPECT_TRUE (processesSanely (*plugin, numChannels, blockSize));
    }

    plugin->releaseResources();
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    EXPECT_FALSE (plugin->setBusesLayout ({ { mono }, { stereo } }));
    EXPECT_FALSE (plugin->setBusesLayout (
        { { juce::AudioChannelSet::create5point1() }, { juce::AudioChannelSet::create5point1() } }));
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1) << "a refused layout must leave the last one in force";

    // Playing again after the refusals shows that mono still works, not just that it is still
    // reported.
    plugin->prepareToPlay (sampleRate, blockSize);
    EXPECT_TRUE (processesSanely (*plugin, 1, blockSize));
}

TEST_F (Validator, WindowOpensAndClosesWhileItPlays)
{
    const auto plugin = load();
    ASSERT_TRUE (plugin->hasEditor());
    // Declared after the plug-in, so that a failed ASSERT below still joins the thread before the
    // plug-in is destroyed.
    AudioThread audio (*plugin, 2, 3);
    test::Robot robot;

    for (int round = 0; round < 4; ++round)
    {
        // Destroyed at the end of each round, which closes the window while blocks are still being
        // processed.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        robot.show (*editor);
        robot.settle();
        EXPECT_GT (editor->getWidth(), 0);
        // The target is fixed at the call: at 37 blocks it waits for 41, so audio runs on with the
        // window open.
        waitForBlocks (audio, audio.blocks + 4);
    }

    audio.stop();
    EXPECT_EQ (audio.insane.load(), 0);
}

TEST_F (Validator, ManyInstancesPlayAtOnceEachWithItsOwnSound)
{
    constexpr int numInstances = 16;
    std::vector<Plugin> plugins;
    std::vector<std::unique_ptr<AudioThread>> threads;
    plugins.reserve (numInstances);
    threads.reserve (numInstances);

    for (int i = 0; i < numInstances; ++i)
    {
        plugins.push_back (load());
        // Every instance gets its own value, 0 for the first, 0.25 for the fifth and 0.9375 for
        // the last, so a mix-up would show.
        stress::automate (host::parameterNamed (*plugins.back(), "Drive"), (float) i / numInstances);
    }

    // Started only once all instances are loaded and set, so that they play side by side.
    for (int i = 0; i < numInstances; ++i)
        threads.push_back (std::make_unique<AudioThread> (*plugins[(size_t) i], 2, i));

    for (const auto& thread : threads)
        waitForBlocks (*thread, 20);

    for (const auto& thread : threads)
    {
        thread->stop();
        EXPECT_EQ (thread->insane.load(), 0);
    }

    // The threads refer to the plug-ins, so they go first.
    threads.clear();

    for (int i = 0; i < numInstances; ++i)
    {
        // Neighbouring settings lie 0.0625 apart, far beyond the tolerance, so another instance's
        // value can't pass.
        EXPECT_NEAR (host::parameterNamed (*plugins[(size_t) i], "Drive").getValue(), (float) i / numInstances, 1e-4f)
            << "instance " << i << " lost its setting to another";
    }

    plugins.clear();
}
