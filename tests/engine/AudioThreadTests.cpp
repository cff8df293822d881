/*
 * Calls the processor's block callback directly, with no window, and checks what a host counts on:
 * the block stays inside the buffers it was given, takes no heap memory, holds the callback lock
 * and puts the floating-point mode back. Controller tests write a mapping file first or arm
 * learning, then send the messages with a block, whose effect shows in the parameters afterwards.
 * Buffers between forbidden memory pages turn a stray access into a crash, and an allocation
 * counter covers the block call alone. The tests at the end deal with settings that are read once
 * and then kept.
 */
#include "midimap/MidiMap.h"
#include "platform/Platform.h"
#include "support/GlobalSettings.h"
#include "tests/common/AllocationCounter.h"
#include "tests/engine/Engine.h"

#include <thread>
#include <xmmintrin.h>

#if JUCE_WINDOWS
    #include <windows.h>
#else
    #include <sys/mman.h>
    #include <unistd.h>
#endif

using namespace engine;

namespace
{
/** Whole pages of memory, some of which can be made untouchable. */
namespace pages
{
#if JUCE_WINDOWS
// Access can be forbidden for whole pages alone, so the layout of the fenced buffers is worked out
// in this unit.
size_t size()
{
    SYSTEM_INFO info;
    GetSystemInfo (&info);
    return info.dwPageSize;
}

std::byte* take (size_t bytes)
{
    return static_cast<std::byte*> (VirtualAlloc (nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

void forbid (std::byte* start, size_t bytes)
{
    DWORD previous;
    VirtualProtect (start, bytes, PAGE_NOACCESS, &previous);
}

// MEM_RELEASE wants the address that VirtualAlloc gave and a size of 0, so the caller's size is
// ignored; munmap below does need it.
void give (std::byte* start, size_t)
{
    VirtualFree (start, 0, MEM_RELEASE);
}
#else
size_t size()
{
    return (size_t) sysconf (_SC_PAGESIZE);
}

std::byte* take (size_t bytes)
{
    return static_cast<std::byte*> (mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
}

void forbid (std::byte* start, size_t bytes)
{
    mprotect (start, bytes, PROT_NONE);
}

void give (std::byte* start, size_t bytes)
{
    munmap (start, bytes);
}
#endif
} // namespace pages

/** Channels of exactly `length` samples between pages that may not be touched: a read or write past either end
    stops the program. */
template <typename Sample>
class FencedChannels
{
public:
    FencedChannels (int numChannels, int samples) : length (samples)
    {
        const auto page = pages::size();
        // Rounds up to whole pages. With 4096-byte pages, 300 floats take 1200 bytes and one page;
        // 4099 doubles take 32792 bytes and nine.
        const auto dataPages = ((size_t) length * sizeof (Sample) + page - 1) / page;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // Two mappings a channel: one ends at a fence, the other starts at one.
            for (const bool isFencedAtEnd : { true, false })
            {
                // One forbidden page lies on each side of the data pages, hence the two extra.
                // Samples seldom fill their pages exactly, so a single mapping could touch a fence
                // with one end alone; the pair covers both ends.
                const auto bytes = (dataPages + 2) * page;
                auto* const base = pages::take (bytes);
                pages::forbid (base, page);
                pages::forbid (base + (dataPages + 1) * page, page);
                mappings.push_back ({ base, bytes });

                // For 300 floats and 4096-byte pages the end-fenced start is base + 8192 - 1200 =
                // base + 6992, and the sample after the last would lie on the fence. The
                // start-fenced one begins at base + 4096, right behind its fence.
                auto* const start =
                    isFencedAtEnd ? base + (dataPages + 1) * page - (size_t) length * sizeof (Sample) : base + page;
                (isFencedAtEnd ? endFenced : startFenced).push_back (reinterpret_cast<Sample*> (start));
            }
        }
    }

    ~FencedChannels()
    {
        for (const auto& [base, bytes] : mappings)
            pages::give (base, bytes);
    }

    /** A host buffer of the channels; `atEnd` picks the mappings that are fenced after the last sample. */
    juce::AudioBuffer<Sample> buffer (bool atEnd, double amplitude)
    {
        auto& channels = atEnd ? endFenced : startFenced;

        for (auto* channel : channels)
            for (int i = 0; i < length; ++i)
                channel[i] = (Sample) (amplitude * std::sin (0.05 * i));

        // The returned buffer points into the mappings and copies nothing, so it must not outlive
        // this object.
        return { channels.data(), (int) channels.size(), length };
    }

private:
    int length;
    std::vector<std::pair<std::byte*, size_t>> mappings;
    std::vector<Sample*> endFenced, startFenced;
};

template <typename Sample>
bool isFinite (const juce::AudioBuffer<Sample>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return false;

    return true;
}

template <typename Sample>
void processFenced (PluginProcessor& processor, int numChannels, int length)
{
    FencedChannels<Sample> channels (numChannels, length);
    juce::MidiBuffer midi;

    // Two blocks run on the same processor, one for each fence, so the second starts from the
    // state the first left.
    for (const bool atEnd : { true, false })
    {
        auto audio = channels.buffer (atEnd, 0.5);
        processor.processBlock (audio, midi);
        EXPECT_TRUE (isFinite (audio)) << length;
    }
}

juce::MidiBuffer controllers (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer midi;
    int position = 0;

    // Positions 0, 1, 2 and so on keep the messages in the order given, which decides which value
    // of a repeated controller wins.
    for (const auto& message : messages)
        midi.addEvent (message, position++);

    return midi;
}

/** What a host's listener finds when a parameter changes while a block is being processed. */
class InsideTheBlock final : private juce::AudioProcessorListener
{
public:
    // Listens from construction to destruction, so it has to be declared after the processor and
    // go before it.
    explicit InsideTheBlock (juce::AudioProcessor& source) : processor (source) { processor.addListener (this); }
    ~InsideTheBlock() override { processor.removeListener (this); }

    int calls = 0;
    unsigned controlRegister = 0;
    // Starts at the failing answer, so a listener that is not called cannot look like a held lock.
    bool couldAnotherThreadTakeTheCallbackLock = true;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        ++calls;
        controlRegister = _mm_getcsr();

        // The callback lock is re-entrant: the thread that runs the block could take it again, so
        // the question needs another thread. The join brings the answer back before the callback
        // returns.
        std::thread (
            [this]
            {
                auto& lock = processor.getCallbackLock();
                couldAnotherThreadTakeTheCallbackLock = lock.tryEnter();

                if (couldAnotherThreadTakeTheCallbackLock)
                    lock.exit();
            })
            .join();
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
};

// Call it before the processor is built. A failed assertion returns from this helper alone; the
// calling test runs on.
void writeMapping (const juce::File& file, const juce::String& entries)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Q394MIDIMAP>" + entries
                                       + "</Q394MIDIMAP>\n"));
}
} // namespace

TEST (AudioThread, NeverLeavesTheHostsBuffersWhateverWasPrepared)
{
    for (const int channels : { 1, 2 })
    {
        // Without prepareToPlay the peak of the audio must come out as it went in, and a
        // one-sample block must not touch a fence either.
        PluginProcessor beforePrepare;
        FencedChannels<float> untouched (channels, 300);
        auto audio = untouched.buffer (true, 0.5);
        juce::AudioBuffer<float> copy;
        copy.makeCopyOf (audio);
        juce::MidiBuffer midi;
        beforePrepare.processBlock (audio, midi);
        EXPECT_EQ (copy.getMagnitude (0, 300), audio.getMagnitude (0, 300));
        processFenced<double> (beforePrepare, channels, 1);

        // Rates and sizes that a host should not send stand beside plain ones: zero, negative,
        // huge and no number. Whatever was prepared, the blocks below have to stay finite and
        // inside their fences.
        const std::pair<double, int> prepares[] {
            { 0.0, 0 },      { -48000.0, -512 }, { 48000.0, 0 },        { 44100.0, -1 },
            { 96000.0, 64 }, { 1.0e300, 1 },     { std::nan (""), 256 }
        };

        for (const auto& [sampleRate, blockSize] : prepares)
        {
            PluginProcessor processor;
            processor.prepareToPlay (sampleRate, blockSize);

            // 63, 64 and 65 lie around the prepared size of 64; 1000 and 4099 exceed every size in
            // the table. One processor runs them in turn, switching between float and double.
            for (const int length : { 1, 7, 63, 64, 65, 1000, 4099 })
            {
                processFenced<float> (processor, channels, length);
                processFenced<double> (processor, channels, length);
            }
        }
    }
}

TEST (AudioThread, IgnoresAParameterValueThatIsNoNumber)
{
    PluginProcessor processor;
    setPlain (processor, paramId::drive, 6.0f);

    for (const auto value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() })
    {
        auto& drive = parameter (processor, paramId::drive);
        // Both ways in are tried: with the host told and without. Drive must keep its 6 in plain
        // and in normalised form, not fall to its default or an end of its range.
        drive.setValueNotifyingHost (value);
        drive.setValue (value);
        EXPECT_EQ (plainValue (processor, paramId::drive), 6.0f);
        EXPECT_EQ (drive.getValue(), drive.convertTo0to1 (6.0f));

        auto& rotator = parameter (processor, paramId::rotator);
        rotator.setValueNotifyingHost (value);
        EXPECT_EQ (plainValue (processor, paramId::rotator), 0.0f);
    }

    // A switch takes only its two positions.
    parameter (processor, paramId::bypass).setValueNotifyingHost (0.3f);
    EXPECT_EQ (plainValue (processor, paramId::bypass), 0.0f);
    parameter (processor, paramId::bypass).setValueNotifyingHost (0.7f);
    EXPECT_EQ (plainValue (processor, paramId::bypass), 1.0f);
}

TEST (AudioThread, SnapsEveryValueToItsStep)
{
    PluginProcessor processor;
    // Depth keeps four decimals here and Sag one: 0.73333 becomes 0.7333 and 33.36 becomes 33.4.
    setPlain (processor, paramId::depth, 0.73333f);
    EXPECT_FLOAT_EQ (plainValue (processor, paramId::depth), 0.7333f);
    setPlain (processor, paramId::drive, 24.004f);
    EXPECT_EQ (plainValue (processor, paramId::drive), 24.0f);
    setPlain (processor, paramId::sag, 33.36f);
    EXPECT_FLOAT_EQ (plainValue (processor, paramId::sag), 33.4f);
    // Rounding a small negative number can give minus zero, which compares equal to 0; hence the
    // look at the sign bit.
    setPlain (processor, paramId::drive, -0.004f);
    EXPECT_FALSE (std::signbit (plainValue (processor, paramId::drive)));
}

TEST (AudioThread, AnswersTheHostsQuestions)
{
    PluginProcessor processor;
    // The latency stands before prepareToPlay has run, and the check at the end finds another
    // after preparing: 99 at 96 kHz.
    EXPECT_EQ (processor.getLatencySamples(), 123);
    EXPECT_EQ (processor.getProcessingPrecision(), juce::AudioProcessor::doublePrecision);
    EXPECT_EQ (processor.getBypassParameter(), &parameter (processor, paramId::bypass));
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Q394 Halvern");

    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (processor.checkBusesLayoutSupported ({ { Set::mono() }, { Set::mono() } }));
    EXPECT_FALSE (processor.checkBusesLayoutSupported ({ { Set::disabled() }, { Set::disabled() } }));
    EXPECT_FALSE (processor.checkBusesLayoutSupported ({ { Set::disabled() }, { Set::stereo() } }));

    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 99);
}

TEST (AudioThread, RunsEachBlockWithoutDenormalsUnderTheCallbackLockAndThenRestoresTheMode)
{
    writeMapping (getCurrentMidiMapFile(), "<map cc=\"7\" param=\"vt_q394_mix_s\"/>");

    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<double> audio (2, 256);
    audio.clear();
    auto midi = controllers ({ juce::MidiMessage::controllerEvent (1, 7, 100) });

    // A host hears a mapped controller from inside the block, and looks around from there.
    InsideTheBlock inside (processor);

    // The block runs with flush-to-zero and denormals-are-zero (0x8040), which the host's code must not inherit.
    const auto before = _mm_getcsr();
    ASSERT_EQ (before & 0x8040u, 0u);
    processor.processBlock (audio, midi);
    // Compares the whole register, so the rounding mode and the exception flags have to come back
    // as well.
    EXPECT_EQ (_mm_getcsr(), before);

    ASSERT_EQ (inside.calls, 1);
    EXPECT_EQ (inside.controlRegister & 0x8040u, 0x8040u);
    EXPECT_FALSE (inside.couldAnotherThreadTakeTheCallbackLock);
}

TEST (AudioThread, HandsControllerMessagesOfAnyChannelToTheMap)
{
    writeMapping (getDefaultMidiMapFile(),
                  "<map cc=\"7\" param=\"vt_q394_mix_s\"/><map cc=\"9\" param=\"vt_q394_bypass_b\"/>");

    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();

    // A note, a 2-byte program change and a pitch bend with controller 7's bytes change nothing.
    auto ignored =
        controllers ({ juce::MidiMessage::noteOn (1, 7, (juce::uint8) 100), juce::MidiMessage::programChange (1, 7),
                       juce::MidiMessage::pitchWheel (1, 7 + 100 * 128) });
    // The pitch bend value 7 + 100 * 128 = 12807 travels as the bytes 7 and 100, like controller 7
    // at 100.
    processor.processBlock (audio, ignored);
    EXPECT_EQ (plainValue (processor, paramId::mix), 0.0f);
    EXPECT_EQ (ignored.getNumEvents(), 3);

    auto mapped =
        controllers ({ juce::MidiMessage::controllerEvent (16, 7, 127), juce::MidiMessage::controllerEvent (1, 9, 127),
                       juce::MidiMessage::controllerEvent (3, 7, 64) });
    processor.processBlock (audio, mapped);
    // 64 / 127 * 100 = 50.39, which snaps to 50.4; the earlier 127 from channel 16 is overwritten.
    EXPECT_NEAR (plainValue (processor, paramId::mix), 50.4f, 1.0e-4) << "the last one counts: 64 / 127";
    EXPECT_EQ (plainValue (processor, paramId::bypass), 1.0f);
    EXPECT_EQ (mapped.getNumEvents(), 3);
}

TEST (AudioThread, PrefersTheCurrentMappingFileToTheDefault)
{
    // Both files claim controller 7 for different parameters, so the one that moves tells which
    // file was read.
    writeMapping (getDefaultMidiMapFile(), "<map cc=\"7\" param=\"vt_q394_mix_s\"/>");
    writeMapping (getCurrentMidiMapFile(), "<map cc=\"7\" param=\"vt_q394_drive_s\"/>");

    PluginProcessor processor;
    juce::AudioBuffer<float> audio (2, 64);
    auto midi = controllers ({ juce::MidiMessage::controllerEvent (1, 7, 127) });
    // No prepareToPlay has run; controllers are heard even so. 127 / 127 puts Drive at the top of
    // its range, 24.
    processor.processBlock (audio, midi);

    EXPECT_EQ (plainValue (processor, paramId::drive), 24.0f);
    EXPECT_EQ (plainValue (processor, paramId::mix), 0.0f);
}

TEST (AudioThread, SavesALearntControllerWithinMomentsAndAtTheEnd)
{
#ifdef _WIN32
    GTEST_SKIP() << "under Wine the message loop's timers do not save it within moments";
#endif
    auto processor = std::make_unique<PluginProcessor>();
    juce::AudioBuffer<float> audio (2, 64);
    audio.clear();

    // After arming, the next controller message is bound to Sag and moves it in the same block:
    // 127 gives 100.
    ASSERT_TRUE (processor->midiMap.armLearn (paramId::sag));
    auto midi = controllers ({ juce::MidiMessage::controllerEvent (2, 21, 127) });
    processor->processBlock (audio, midi);
    EXPECT_EQ (plainValue (*processor, paramId::sag), 100.0f);

    // The processor's own timer writes the file, with no window open.
    const auto start = juce::Time::getMillisecondCounter();
    // Timers run from the message loop, so the test has to pump it while it waits.
    ASSERT_TRUE (test::pumpUntil ([] { return getCurrentMidiMapFile().existsAsFile(); }, 2000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1000u);
    EXPECT_TRUE (getCurrentMidiMapFile().loadFileAsString().contains ("<map cc=\"21\" param=\"vt_q394_sag_s\"/>"));

    // A change that the timer has not seen yet is written as the processor goes.
    processor->midiMap.forgetParameter (paramId::sag);
    processor.reset();
    EXPECT_FALSE (getCurrentMidiMapFile().loadFileAsString().contains ("cc=\"21\""));
}

TEST (AudioThread, TakesNothingFromTheHeap)
{
    {
        const AllocationCounter counter;
        const auto* const allocated = new std::string (100, 'x');
        EXPECT_GE (counter.count(), 1u) << "the counter must see what it is there to catch";
        delete allocated;
    }

    // Every control but Dump Info has a controller, and each moves in every block.
    juce::String entries;
    const char* const learnable[] { paramId::depth,    paramId::drive,     paramId::sag,        paramId::bias,
                                    paramId::mismatch, paramId::inputTrim, paramId::outputTrim, paramId::mix,
                                    paramId::bypass,   paramId::rotator };

    // Controllers 20 to 29 go to the ten parameters in turn; the message loop below uses the same
    // numbers.
    for (int i = 0; i < 10; ++i)
        entries << "<map cc=\"" << (i + 20) << "\" param=\"" << learnable[i] << "\"/>";

    writeMapping (getCurrentMidiMapFile(), entries);

    for (const int channels : { 1, 2 })
    {
        PluginProcessor processor;
        processor.setBusesLayout ({ { juce::AudioChannelSet::canonicalChannelSet (channels) },
                                    { juce::AudioChannelSet::canonicalChannelSet (channels) } });
        processor.prepareToPlay (48000.0, 256);

        // Blocks of 1000 samples on a processor prepared for 256, so the longer-than-promised case
        // must do without the heap too.
        juce::AudioBuffer<float> floats (channels, 1000);
        juce::AudioBuffer<double> doubles (channels, 1000);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        const auto play = [&] (int block)
        {
            midi.clear();

            // The value steps by 37 a block, modulo 128, so it differs from that of the block
            // before: controller 20 sends 0, 37, 74, 111, 20.
            for (int i = 0; i < 10; ++i)
                midi.addEvent (juce::MidiMessage::controllerEvent (1 + block % 16, 20 + i, (block * 37 + i * 11) % 128),
                               i);

            processor.negWarn = 80.0f + (float) (block % 16);
            processor.scopeView = block % 3;
            processor.controlDefeatMask = (std::uint32_t) (block % 5 == 0 ? 0xff : 0);

            for (int i = 0; i < 1000; ++i)
            {
                for (int channel = 0; channel < channels; ++channel)
                {
                    floats.setSample (channel, i, 0.5f * std::sin (0.01f * (float) (i + block)));
                    doubles.setSample (channel, i, 0.5 * std::sin (0.013 * (i + block)));
                }
            }

            // Made after the input is filled, so that what the test itself allocates is not
            // counted.
            const AllocationCounter counter;

            if (block % 2 == 0)
                processor.processBlock (floats, midi);
            else
                processor.processBlock (doubles, midi);

            return counter.count();
        };

        for (int block = 0; block < 200; ++block)
            EXPECT_EQ (play (block), 0u) << "block " << block << ", " << channels << " channel(s)";
    }
}

TEST (ProgramSettings, AreReadOnceAndValidated)
{
    ASSERT_TRUE (writeGlobalSetting (settingKey::scopeStyle, "1"));
    ASSERT_TRUE (writeGlobalSetting (settingKey::tooltipOn, "7"));

    PluginProcessor first;
    // A stored 1 starts in view 2, and a stored 7, which is neither 0 nor 1, leaves help off.
    EXPECT_EQ (first.scopeView, 2);
    EXPECT_EQ (tooltipsEnabled, 0);

    // Changed while the module stays loaded: new instances keep what the first one read.
    ASSERT_TRUE (writeGlobalSetting (settingKey::scopeStyle, "0"));
    ASSERT_TRUE (writeGlobalSetting (settingKey::tooltipOn, "1"));
    PluginProcessor second;
    EXPECT_EQ (second.scopeView, 2);
    EXPECT_EQ (tooltipsEnabled, 0);
}

// Expects fresh values, while the test above shows that the first ones read are kept. Both can
// pass in one run only when something clears them between, such as a process for each test.
TEST (ProgramSettings, StartEveryInstanceWithTheStoredScopeStyle)
{
    ASSERT_TRUE (writeGlobalSetting (settingKey::scopeStyle, "0"));
    ASSERT_TRUE (writeGlobalSetting (settingKey::tooltipOn, "1"));

    PluginProcessor processor;
    EXPECT_EQ (processor.scopeView, 0);
    EXPECT_EQ (tooltipsEnabled, 1);
    EXPECT_EQ (getGlobalSettingsFile(), platform::userApplicationDataFolder().getChildFile (
                                            "Vantrel/Q394 Halvern/Settings/Q394 Halvern_Globals.settings"));
}
