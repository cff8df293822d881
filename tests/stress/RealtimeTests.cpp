// The audio thread with every control moving, as a VST3 host moves them: values set on the audio thread between
// blocks, MIDI controllers inside them. Built with RealtimeSanitizer, everything below `processMoving` that
// allocates, locks, waits or calls into the system is reported; elsewhere the allocations are counted.

#include "tests/common/AllocationCounter.h"
#include "tests/common/Testing.h"
#include "tests/stress/Workload.h"

#include "engine/PluginProcessor.h"

#if defined(__has_feature)
    #if __has_feature(realtime_sanitizer)
        #define HALVERN_NONBLOCKING [[clang::nonblocking]]
        #define HALVERN_REALTIME_SANITIZER 1
    #endif
#endif

#ifndef HALVERN_NONBLOCKING
    #define HALVERN_NONBLOCKING
    #define HALVERN_REALTIME_SANITIZER 0
#endif

// The sanitizer stops at the first allocation itself, and its own symbolising of the framework's calls that it lets
// pass allocates: there the count would measure the checker, not the plug-in.
constexpr bool countAllocations = HALVERN_REALTIME_SANITIZER == 0;

namespace
{
struct Movement
{
    juce::AudioProcessor& processor;
    const std::vector<juce::AudioProcessorParameter*>& controls;
    juce::AudioBuffer<float>& buffer;
    juce::AudioBuffer<double>& doubles;
    juce::MidiBuffer& midi;
    const std::vector<float>& values;
};

/** One block: every control moves to its next value, as the framework's VST3 wrapper delivers a host's changes. */
void processMoving (const Movement& movement, int block, bool doublePrecision) HALVERN_NONBLOCKING
{
    const auto& values = movement.values;

    for (size_t i = 0; i < movement.controls.size(); ++i)
    {
        const auto value = values[((size_t) block * 7 + i * 13) % values.size()];
        movement.controls[i]->setValue (value);
        movement.controls[i]->sendValueChangedMessageToListeners (value);
    }

    if (doublePrecision)
        movement.processor.processBlock (movement.doubles, movement.midi);
    else
        movement.processor.processBlock (movement.buffer, movement.midi);
}
} // namespace

class Realtime : public testing::TestWithParam<bool>
{
};

TEST_P (Realtime, EveryControlMovingTakesNothingFromTheHeapNorLocks)
{
    constexpr int blockSize = 128, numBlocks = 1500;
    const auto doublePrecision = GetParam();

    PluginProcessor processor;
    processor.setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                      : juce::AudioProcessor::singlePrecision);
    processor.prepareToPlay (44100.0, blockSize);

    // A learnt controller, so that MIDI moves a parameter too.
    ASSERT_TRUE (processor.midiMap.armLearn ("vt_q394_drive_s"));

    const auto controls = stress::controlsOf (processor);
    constexpr int numRandomValues = 97;
    std::vector<float> values;
    values.reserve (numRandomValues + 2);
    juce::Random random (11);

    for (int i = 0; i < numRandomValues; ++i)
        values.push_back (random.nextFloat());

    values.push_back (0.0f);
    values.push_back (1.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::AudioBuffer<double> doubles (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    const Movement movement { processor, controls, buffer, doubles, midi, values };

    std::size_t allocations = 0;
    bool sane = true;

    for (int block = 0; block < numBlocks; ++block)
    {
        stress::fillWithNoise (buffer, random);
        doubles.makeCopyOf (buffer, true);
        midi.clear();

        for (int event = 0; event < 4; ++event)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + event, random.nextInt (128)), event * 31);

        {
            const AllocationCounter counter;
            processMoving (movement, block, doublePrecision);

            if (countAllocations)
                allocations += counter.count();
        }

        if (doublePrecision)
            buffer.makeCopyOf (doubles, true);

        sane = sane && stress::isSane (buffer);
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (sane);
    EXPECT_NE (processor.midiMap.ccForParameter ("vt_q394_drive_s"), MidiMap::none);
}

INSTANTIATE_TEST_SUITE_P (Precision, Realtime, testing::Bool(),
                          [] (const auto& precision) { return precision.param ? "Double" : "Single"; });
