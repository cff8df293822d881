/*
 * Loads the built VST3 bundle the way a host does and checks what a host gets from it: its
 * description, its parameters and their texts, bus layouts, latency, sound and saved state. A test
 * loads its own instance, sets parameters by text, then prepares and runs it through the helpers
 * in bundle and host. Where the sound matters, two runs are compared sample by sample, so both
 * must start from the same input and a fresh preparation. Two further tests skip the framework's
 * host and open the module as a dynamic library, to question its factory through the VST3
 * interfaces; there, objects must be released before the module closes.
 */
#include "tests/plugin/Bundle.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
// One row of the bus layout table: a pair of channel sets and whether the plug-in is expected to
// take them.
struct Layout
{
    juce::AudioChannelSet input, output;
    bool isAccepted;
};

// The latency expected at one sample rate, in samples at that rate.
struct Latency
{
    double sampleRate;
    int samples;
};

/** Where the largest output of an impulse at the first sample lies, with the whole sound wet. */
template <typename Sample>
int measuredDelay (juce::AudioPluginInstance& plugin, double sampleRate)
{
    // The sample type picks the precision that the plug-in is prepared for, so the buffer passed
    // to processBlock matches it. The block size equals the one used for processing below.
    host::prepare (plugin, 2, sampleRate, 256, std::is_same_v<Sample, double>);

    // Eight blocks of 256, far longer than the largest delay expected here, 123 samples, so the
    // peak can't fall past the end.
    juce::AudioBuffer<Sample> audio (2, 2048);
    audio.clear();
    // Both channels get the same impulse, and the left one alone is measured.
    audio.setSample (0, 0, (Sample) 0.3);
    audio.setSample (1, 0, (Sample) 0.3);
    bundle::process (plugin, audio, 256);

    const auto* const left = audio.getReadPointer (0);
    // Compares magnitudes, so a peak that comes out negative counts too. Of equal peaks the first
    // wins, and a silent output would give 0.
    const auto* const loudest = std::max_element (left, left + audio.getNumSamples(),
                                                  [] (Sample a, Sample b) { return std::abs (a) < std::abs (b); });
    return (int) (loudest - left);
}

/** Releases the object of the module's that it holds, before the module is closed. */
struct ReleaseObject
{
    // VST3 objects count their references and delete themselves, so a holder gives its reference
    // back instead of calling delete.
    void operator() (Steinberg::FUnknown* object) const { object->release(); }
};

// Owns one reference. Declare it after the DynamicLibrary that the object comes from: locals are
// destroyed in reverse order, so the release then runs while the module's code is still loaded.
template <typename Interface>
using Released = std::unique_ptr<Interface, ReleaseObject>;

float normalised (float start, float end, float plain)
{
    return (plain - start) / (end - start);
}
} // namespace

// Checks the description that a scan of the file yields, then the same facts on a loaded instance.
TEST (Bundle, DescribesItselfAsTheProductOfItsMaker)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, host::pathForHosts (bundle::module()));

    // Stops the test here if the scan finds nothing, since the next lines index the first entry.
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "Q394 Halvern");
    EXPECT_EQ (found[0]->manufacturerName, "Vantrel");
    EXPECT_EQ (found[0]->category, "Fx|Distortion");
    EXPECT_EQ (found[0]->version, "1.2.1");
    EXPECT_FALSE (found[0]->isInstrument);

    const auto plugin = bundle::load();
    EXPECT_EQ (plugin->getName(), "Q394 Halvern");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->supportsDoublePrecisionProcessing());
}

// Fixes the order of the parameters, which the tests below rely on when they pick one by its
// index.
TEST (Bundle, ShowsElevenParametersInOrderWithBypassAsTheHostsOwn)
{
    const auto plugin = bundle::load();
    juce::StringArray names;

    // Walks the whole list, not just the first eleven, so whatever follows the plug-in's own
    // parameters must report itself as not automatable for the joined names to match. One string
    // compares names, order and count at once.
    for (auto* parameter : plugin->getParameters())
        if (parameter->isAutomatable())
            names.add (parameter->getName (64));

    EXPECT_EQ (names.joinIntoString (", "),
               "Depth, Drive, Sag, Bias, Tube Mismatch, Input Trim, Output Trim, Mix, Bypass, Dump Info, Rotator");
    // Index 10 is the last of the eleven that ownParameters returns, so this ties its default
    // count to the list above.
    EXPECT_EQ (bundle::ownParameters (*plugin)[10]->getName (64), "Rotator");

    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    EXPECT_EQ (plugin->getBypassParameter()->getName (64), "Bypass");

    // A fresh instance: Depth 0.95 at the top of its range, Drive 0 dB, everything else at its bottom.
    const std::array<float, 11> defaults { 1.0f, 40.0f / 64.0f, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0 };

    // Values are normalised: Drive's 0 dB lies 40 above the bottom of a range 64 wide, hence 40 /
    // 64, and the two trims have their 0 dB in the middle of -12 to 12, hence 0.5.
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR (bundle::ownParameters (*plugin)[i]->getValue(), defaults[(size_t) i], 1.0e-6) << i;
}

TEST (Bundle, ShowsEachValueAsItsText)
{
    // A plain value within its parameter's range and the text that a host should show for it. The
    // range is repeated here because the host interface deals in normalised values.
    struct Case
    {
        int index;
        float start, end, plain;
        const char* text;
    };

    // Bias is kept as 0 to 100 but shown in volts, falling from +8 at 0 through 0 at 25 to -12 at
    // 100. These points don't lie on one line: the first quarter drops 0.32 V per unit, the rest
    // 0.16 on average. A tiny negative Drive must show no minus sign, and Mix drops its decimal
    // for whole numbers. Parameter 9 shows a single space in both positions.
    const Case cases[] {
        { 0, 0.5f, 0.95f, 0.95f, "0.95" },
        { 0, 0.5f, 0.95f, 0.7333f, "0.73" },
        { 1, -40.0f, 24.0f, -0.000004f, "0.00" },
        { 1, -40.0f, 24.0f, 12.5f, "12.50" },
        { 2, 0.0f, 100.0f, 12.5f, "12.5" },
        { 3, 0.0f, 100.0f, 0.0f, "+8.0 V" },
        { 3, 0.0f, 100.0f, 25.0f, "0.0 V" },
        { 3, 0.0f, 100.0f, 100.0f, "-12.0 V" },
        { 3, 0.0f, 100.0f, 12.5f, "+4.0 V" },
        { 4, 0.0f, 100.0f, 25.0f, "25.0" },
        { 5, -12.0f, 12.0f, -3.0f, "-3.00" },
        { 6, -12.0f, 12.0f, 0.0f, "0.00" },
        { 7, 0.0f, 100.0f, 50.0f, "50% D" },
        { 7, 0.0f, 100.0f, 37.5f, "37.5% D" },
        { 7, 0.0f, 100.0f, 0.0f, "0% D" },
        { 8, 0.0f, 1.0f, 0.0f, "Off" },
        { 8, 0.0f, 1.0f, 1.0f, "On" },
        { 9, 0.0f, 1.0f, 0.0f, " " },
        { 9, 0.0f, 1.0f, 1.0f, " " },
        { 10, 0.0f, 1.0f, 1.0f, "On" },
    };

    const auto plugin = bundle::load();
    const auto parameters = bundle::ownParameters (*plugin);

    for (const auto& c : cases)
    {
        auto& parameter = *parameters[c.index];
        EXPECT_EQ (parameter.getText (normalised (c.start, c.end, c.plain), 128), c.text)
            << parameter.getName (64) << " " << c.plain;
    }
}

// The way back from text to value, on the same ranges as the test above.
TEST (Bundle, ReadsTypedTextsAsValues)
{
    struct Case
    {
        int index;
        float start, end;
        const char* text;
        float plain;
    };

    // Units and surrounding spaces are ignored, and numbers beyond the range stop at its end: 20 V
    // is past +8 V and gives 0. Values also snap to steps: 0.73333 must become 0.7333, a gap of
    // about 0.00007 once normalised and so well above the tolerance. A text with no number in it,
    // such as abc, reads as 0.
    const Case cases[] {
        { 3, 0.0f, 100.0f, "+4 V", 12.5f },     { 3, 0.0f, 100.0f, "-12", 100.0f },
        { 3, 0.0f, 100.0f, "20", 0.0f },        { 3, 0.0f, 100.0f, "0.0 V", 25.0f },
        { 7, 0.0f, 100.0f, "75% D", 75.0f },    { 7, 0.0f, 100.0f, " 12.5 ", 12.5f },
        { 0, 0.5f, 0.95f, "0.73333", 0.7333f }, { 1, -40.0f, 24.0f, "24.004", 24.0f },
        { 1, -40.0f, 24.0f, "abc", 0.0f },      { 1, -40.0f, 24.0f, "-7.5 dB", -7.5f },
        { 2, 0.0f, 100.0f, "33.33", 33.3f },    { 5, -12.0f, 12.0f, "99", 12.0f },
        { 8, 0.0f, 1.0f, "on", 1.0f },          { 8, 0.0f, 1.0f, "Off", 0.0f },
        { 10, 0.0f, 1.0f, "1", 1.0f },
    };

    const auto plugin = bundle::load();
    const auto parameters = bundle::ownParameters (*plugin);

    for (const auto& c : cases)
    {
        auto& parameter = *parameters[c.index];
        EXPECT_NEAR (parameter.getValueForText (c.text), normalised (c.start, c.end, c.plain), 1.0e-6)
            << parameter.getName (64) << " " << c.text;
    }
}

// Infinities and NaN are told apart from plain words: abc gives 0 dB in the test above, while
// these must give back the current value.
TEST (Bundle, LeavesAKnobWhereItIsForATextThatIsNoNumber)
{
    const auto plugin = bundle::load();
    auto& drive = *bundle::ownParameters (*plugin)[1];
    // Moves Drive off its default first, to 46 / 64 for 6 dB. At the default of 40 / 64, keeping
    // the value and falling back to 0 dB would look the same.
    drive.setValueNotifyingHost (drive.getValueForText ("6"));
    ASSERT_NEAR (drive.getValue(), 46.0f / 64.0f, 1.0e-6);

    for (const auto* text : { "inf", "-inf", "nan" })
        EXPECT_NEAR (drive.getValueForText (text), 46.0f / 64.0f, 1.0e-6) << text;
}

// Asks about each layout first, then sets two of them, as asking alone changes nothing.
TEST (Bundle, TakesMonoOrStereoOnBothSidesAndNothingElse)
{
    using Set = juce::AudioChannelSet;
    const Layout layouts[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    const auto plugin = bundle::load();

    for (const auto& layout : layouts)
    {
        const juce::AudioProcessor::BusesLayout buses { { layout.input }, { layout.output } };
        EXPECT_EQ (plugin->checkBusesLayoutSupported (buses), layout.isAccepted)
            << layout.input.getDescription() << " to " << layout.output.getDescription();
    }

    // After mono is accepted, the refused change to a stereo output must leave the mono layout in
    // force, so the output count stays 1.
    EXPECT_TRUE (plugin->setBusesLayout ({ { Set::mono() }, { Set::mono() } }));
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 1);
    EXPECT_FALSE (plugin->setBusesLayout ({ { Set::mono() }, { Set::stereo() } }));
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1);
}

// Compares the latency that the plug-in reports with the delay measured on an impulse, in both
// precisions.
TEST (Bundle, ReportsTheLatencyThatAnImpulseTakes)
{
    // The latency falls as the rate rises: 123 samples at the two lowest rates, 99 at the doubled
    // ones and none at the quadrupled ones.
    const Latency latencies[] { { 44100.0, 123 }, { 48000.0, 123 }, { 88200.0, 99 },
                                { 96000.0, 99 },  { 176400.0, 0 },  { 192000.0, 0 } };

    const auto plugin = bundle::load();

    for (const auto& [sampleRate, samples] : latencies)
    {
        // The measurement comes first because it prepares the plug-in at this rate; the reported
        // latency read next then belongs to the same rate. One instance serves all rates, so it
        // must also adapt when prepared again.
        EXPECT_EQ (measuredDelay<double> (*plugin, sampleRate), samples) << sampleRate;
        EXPECT_EQ (plugin->getLatencySamples(), samples) << sampleRate;
        EXPECT_EQ (measuredDelay<float> (*plugin, sampleRate), samples) << sampleRate;
    }
}

TEST (Bundle, ProcessesFloatAndDoubleAlike)
{
    constexpr double sampleRate = 48000.0;
    const auto input = bundle::sine<double> (2, 24000, sampleRate, 0.5);

    const auto inDouble = bundle::load();
    host::setParameter (*inDouble, "Drive", "9");
    host::prepare (*inDouble, 2, sampleRate, 512, true);
    // Processing works in place, so a copy goes in and the input stays as it was for the float run
    // and the last comparison.
    auto doubles = input;
    bundle::process (*inDouble, doubles, 512);

    const auto inFloat = bundle::load();
    host::setParameter (*inFloat, "Drive", "9");
    host::prepare (*inFloat, 2, sampleRate, 512, false);
    juce::AudioBuffer<float> floats;
    // makeCopyOf converts between sample types, here from double to float, and below back again so
    // that both results can be compared as doubles.
    floats.makeCopyOf (input);
    bundle::process (*inFloat, floats, 512);

    juce::AudioBuffer<double> floatsAsDoubles;
    floatsAsDoubles.makeCopyOf (floats);

    // The path runs in double precision either way; only the host's samples are rounded.
    EXPECT_LT (bundle::largestDifference (doubles, floatsAsDoubles), 1.0e-5);
    EXPECT_GT (bundle::largestDifference (doubles, input), 0.1) << "the sound went through untouched";
}

TEST (Bundle, RestoresItsStateIntoAnotherInstance)
{
    // Each setting differs from its fresh value, so a parameter missing from the state would show.
    // Bypass is left out on purpose and handled below.
    const std::pair<const char*, const char*> settings[] {
        { "Depth", "0.8" },        { "Drive", "6" },       { "Sag", "40" },          { "Bias", "+2 V" },
        { "Tube Mismatch", "25" }, { "Input Trim", "-3" }, { "Output Trim", "2.5" }, { "Mix", "20" },
        { "Dump Info", "on" },     { "Rotator", "on" },
    };

    const auto original = bundle::load();

    for (const auto& [name, text] : settings)
        host::setParameter (*original, name, text);

    const auto state = host::getState (*original);
    ASSERT_GT (state.getSize(), 0u);

    const auto restored = bundle::load();
    // Bypass is on here but off in the saved state, so restoring must switch it off, not merely
    // leave alone what it finds.
    host::setParameter (*restored, "Bypass", "on");
    host::setState (*restored, state);

    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR (bundle::ownParameters (*restored)[i]->getValue(), bundle::ownParameters (*original)[i]->getValue(),
                     1.0e-6)
            << bundle::ownParameters (*original)[i]->getName (64);

    // What counts is the sound that the restored parameters make.
    EXPECT_EQ (bundle::largestDifference (bundle::heardFrom (*original), bundle::heardFrom (*restored)), 0.0);
}

TEST (Bundle, RestoresBypass)
{
    const auto original = bundle::load();
    host::setParameter (*original, "Bypass", "on");
    // Drive is raised so that the processed sound would differ clearly from the delayed input if
    // bypass were not restored.
    host::setParameter (*original, "Drive", "12");
    const auto state = host::getState (*original);

    const auto restored = bundle::load();
    host::setState (*restored, state);
    EXPECT_EQ (restored->getBypassParameter()->getValue(), 1.0f);

    // Bypassed, the output is the input delayed by the latency.
    const auto input = bundle::sine<double> (2, 4800, 48000.0);
    auto output = input;
    // The 48 kHz rate matters: the 123 samples of delay used below are the latency at this rate.
    host::prepare (*restored, 2, 48000.0, 512, true);
    bundle::process (*restored, output, 512);

    double largest = 0.0;

    // Output sample 123 belongs to input sample 0; the samples before it have no counterpart in
    // the input and are skipped.
    for (int i = 123; i < output.getNumSamples(); ++i)
        largest = std::max (largest, std::abs (output.getSample (0, i) - input.getSample (0, i - 123)));

    EXPECT_LT (largest, 1.0e-12);
}

TEST (Bundle, NamesItsMakersCodesAndWebAddressInItsFactory)
{
    using GetFactory = Steinberg::IPluginFactory* (*) ();

    // Opened directly, without the framework's host, so that the factory can be asked for fields
    // that a plug-in description doesn't carry.
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (bundle::module().getFullPathName()));
    // GetPluginFactory is the entry point that a VST3 module exports under this fixed name.
    const auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);

    Steinberg::IPluginFactory* const factory = getFactory();
    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Vantrel");
    EXPECT_STREQ (info.url, "https://" HALVERN_WEB_HOST);

    // The class IDs are made from the maker's code and the plug-in's, which saved projects find it by.
    Steinberg::PClassInfo effect;
    ASSERT_EQ (factory->getClassInfo (0, &effect), Steinberg::kResultOk);
    EXPECT_STREQ (effect.name, "Q394 Halvern");
    EXPECT_STREQ (effect.category, kVstAudioEffectClass);
    // A class ID is 16 raw bytes without a terminator, so the length is given: the last eight
    // bytes must spell the two four-letter codes.
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (effect.cid) + 8, 8), "VntlQ394");
    factory->release();
}

TEST (Bundle, ListsOneProgramNamedAfterTheProduct)
{
    using GetFactory = Steinberg::IPluginFactory* (*) ();
    using namespace Steinberg;

    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (bundle::module().getFullPathName()));
    const auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);
    // Takes over the reference that the entry point returns. The holders declared below are
    // released before this one, and the module closes last.
    const Released<IPluginFactory> factory { getFactory() };

    PClassInfo effect;
    ASSERT_EQ (factory->getClassInfo (0, &effect), kResultOk);
    Vst::IComponent* component = nullptr;
    // The new instance comes with one reference, which the holder on the next line takes over.
    ASSERT_EQ (factory->createInstance (effect.cid, Vst::IComponent::iid, (void**) &component), kResultOk);
    const Released<Vst::IComponent> owned { component };
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    // What a host's program list shows, read as the format's own validator reads it.
    Vst::IUnitInfo* units = nullptr;
    // A successful queryInterface adds a reference of its own, even on the same object, so this
    // pointer needs a second holder.
    ASSERT_EQ (component->queryInterface (Vst::IUnitInfo::iid, (void**) &units), kResultOk);
    const Released<Vst::IUnitInfo> ownedUnits { units };
    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (list.programCount, 1);
    Vst::String128 name {};
    // The name arrives as zero-terminated UTF-16 in a fixed array and is converted before it is
    // compared.
    ASSERT_EQ (units->getProgramName (list.id, 0, name), kResultOk);
    EXPECT_EQ (
        juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))),
        "Q394 Halvern");

    // Pairs with initialize and must come before the last reference goes, which happens when the
    // holders leave scope.
    component->terminate();
}

// Both instances are set to Drive 6, and one of them is then sent a NaN. The reference has the
// sound expected when the earlier value stays.
TEST (Bundle, IgnoresAParameterValueThatIsNoNumber)
{
    const auto reference = bundle::load();
    const auto plugin = bundle::load();
    host::setParameter (*reference, "Drive", "6");
    host::setParameter (*plugin, "Drive", "6");

    // Not an infinity: the framework's VST3 client limits that to the end of the range before the plug-in sees it.
    auto& drive = host::parameterNamed (*plugin, "Drive");
    drive.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    EXPECT_EQ (bundle::largestDifference (bundle::heardFrom (*reference), bundle::heardFrom (*plugin)), 0.0);
}
