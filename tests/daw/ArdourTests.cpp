// The Linux VST3 in a real DAW, headless: Ardour scans it, puts it on a track that records noise, sets Drive, saves,
// reopens the project and bounces it. The setting must come back, and the bounce must be the plug-in's sound of that
// recording, sample for sample in time with it.

#include "tests/common/Testing.h"
#include "tests/common/VirtualDisplay.h"
#include "tests/support/ChildProcess.h"

#include "tools/host/Loader.h"
#include "tools/host/Sound.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
const juce::File lua ("/usr/bin/ardour7-lua"), exporter ("/usr/bin/ardour7-export"),
    scanner ("/usr/lib/ardour7/ardour-vst3-scanner");

constexpr double sampleRate = 48000.0;
constexpr auto driveText = "12";
constexpr float driveNormalised = (12.0f + 40.0f) / 64.0f; // Drive spans -40 to +24 dB
constexpr int driveIndex = 1;                              // Ardour counts the plug-in's parameters from 0

/** Runs a program of Ardour's with the scratch folder as its home, on this test's private display, where the
    plug-in's framework finds an X server that lasts; its output, or a failure. The program and all it started are
    stopped when it has not finished in time. */
juce::String runArdour (const juce::StringArray& command, int timeoutMs = 60000)
{
    test::VirtualDisplay::get();
    const auto log = test::scratchFolder().getNonexistentChildFile ("ardour", ".log");

    std::vector<std::string> arguments { "/usr/bin/env",
                                         "HOME=" + test::scratchFolder().getFullPathName().toStdString(),
                                         "LD_LIBRARY_PATH=/usr/lib/ardour7" };
    arguments.reserve (arguments.size() + (size_t) command.size());
    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());

    const auto run = test::runProgram (std::move (arguments), log.getFullPathName().toStdString(), timeoutMs);
    auto output = log.loadFileAsString();

    if (! run.started)
        ADD_FAILURE() << "cannot start " << command[0];
    else if (! run.finished)
        ADD_FAILURE() << command[0] << " did not finish in " << timeoutMs / 1000 << " s; it wrote:\n" << output;
    else
        EXPECT_EQ (run.exitCode, 0) << command[0] << " failed; it wrote:\n" << output;

    return output;
}

juce::String valueAfter (const juce::String& output, const juce::String& label)
{
    return output.fromLastOccurrenceOf (label, false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return {};
    }

    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    return samples;
}

/** The plug-in's sound of `input`, rendered by the project's own host with the song position running from 0 and the
    latency taken out, as a DAW renders it. */
juce::AudioBuffer<float> renderThroughHost (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input)
{
    host::Sound sound;
    sound.sampleRate = sampleRate;
    sound.samples.makeCopyOf (input);

    juce::AudioBuffer<float> output;
    output.makeCopyOf (host::render (plugin, sound).samples);
    return output;
}

struct Match
{
    int lag = 0;
    double correlation = 0.0;
};

/** The lag, within ±maxLag samples, at which `b` best matches `a` over a window past the start, and the normalised
    correlation there. */
Match bestMatch (const float* a, const float* b, int length, int maxLag)
{
    constexpr int windowStart = 4800, windowLength = 16384;
    Match best { 0, -2.0 };

    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0, energyA = 0.0, energyB = 0.0;

        for (int i = windowStart; i < windowStart + windowLength && i + lag < length; ++i)
        {
            const double x = a[i], y = b[i + lag];
            sum += x * y;
            energyA += x * x;
            energyB += y * y;
        }

        if (const auto correlation = sum / std::sqrt (energyA * energyB + 1e-30); correlation > best.correlation)
            best = { lag, correlation };
    }

    return best;
}

juce::String projectScript (const juce::File& project)
{
    return juce::String (R"lua(
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_device_name ("Uniform White Noise")
create_session (FOLDER, NAME, 48000)
local track = Session:new_audio_track (1, 2, nil, 1, "Voice", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Q394 Halvern", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "Ardour did not find the plug-in")
track:add_processor_by_index (plugin, 0, nil, true)
assert (ARDOUR.LuaAPI.set_processor_param (plugin, DRIVE_INDEX, DRIVE_VALUE))
track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
sleep (2)
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep (1)
Session:save_state ("", false, false, false, false, false)
close_session ()

load_session (FOLDER, NAME)
local reopened = Session:route_by_name ("Voice"):nth_plugin (0)
assert (not reopened:isnil (), "the reopened project lost the plug-in")
print ("drive after reopening: " .. ARDOUR.LuaAPI.get_processor_param (reopened, DRIVE_INDEX, true))
close_session ()
)lua")
        .replace ("FOLDER", project.getFullPathName().quoted())
        .replace ("NAME", project.getFileName().quoted())
        .replace ("DRIVE_INDEX", juce::String (driveIndex))
        .replace ("DRIVE_VALUE", juce::String (driveNormalised));
}
} // namespace

TEST (Ardour, KeepsDriveAcrossSaveAndReopenAndBouncesTheProcessedSoundInTime)
{
    if (! lua.existsAsFile() || ! exporter.existsAsFile() || ! scanner.existsAsFile())
        GTEST_SKIP() << "Ardour 7 is not installed";

    const auto home = test::scratchFolder();
    const auto bundle = host::builtModule().getChildFile ("../../..");
    const auto installed = home.getChildFile (".vst3").getChildFile (bundle.getFileName());
    ASSERT_TRUE (bundle.copyDirectoryTo (installed));

    // Ardour takes a cache that is not newer than the module, to the second, as out of date.
    juce::Thread::sleep (1100);
    EXPECT_TRUE (
        runArdour ({ scanner.getFullPathName(), "-f", installed.getFullPathName() }).contains ("Q394 Halvern"));

    const auto project = home.getChildFile ("Project");
    const auto script = home.getChildFile ("project.lua");
    ASSERT_TRUE (script.replaceWithText (projectScript (project)));
    const auto output = runArdour ({ lua.getFullPathName(), script.getFullPathName() });
    EXPECT_NEAR (valueAfter (output, "drive after reopening:").getFloatValue(), driveNormalised, 1e-4f) << output;

    const auto bounced = home.getChildFile ("bounce.wav");
    runArdour ({ exporter.getFullPathName(), "-b", "float", "-o", bounced.getFullPathName(), project.getFullPathName(),
                 project.getFileName() });

    const auto takes = project.getChildFile ("interchange").findChildFiles (juce::File::findFiles, true, "*.wav");
    ASSERT_EQ (takes.size(), 1) << output;
    const auto recording = readWav (takes[0]);
    const auto bounce = readWav (bounced);
    ASSERT_EQ (recording.getNumChannels(), 1);
    ASSERT_EQ (bounce.getNumChannels(), 2);
    ASSERT_GE (bounce.getNumSamples(), recording.getNumSamples() / 2) << "the bounce is shorter than the take";

    // Ardour feeds the mono take into the plug-in's first input, and silence into its second.
    juce::AudioBuffer<float> source (2, recording.getNumSamples());
    source.clear();
    source.copyFrom (0, 0, recording, 0, 0, recording.getNumSamples());

    const auto plugin = host::load();
    host::setParameter (*plugin, "Drive", driveText);
    const auto expected = renderThroughHost (*plugin, source);

    const auto length = std::min (bounce.getNumSamples(), expected.getNumSamples());
    constexpr int maxLag = 2048;
    const auto processed = bestMatch (expected.getReadPointer (0), bounce.getReadPointer (0), length, maxLag);
    const auto dry = bestMatch (recording.getReadPointer (0), bounce.getReadPointer (0), length, maxLag);

    EXPECT_EQ (processed.lag, 0) << "the bounce is out of time with the source";
    EXPECT_GT (processed.correlation, 0.999);
    EXPECT_LT (dry.correlation, processed.correlation - 0.01) << "the bounce sounds like the dry take";
    RecordProperty ("correlation", juce::String (processed.correlation, 6).toStdString());
    RecordProperty ("dryCorrelation", juce::String (dry.correlation, 6).toStdString());
}
