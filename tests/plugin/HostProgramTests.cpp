/*
 * Runs the host program as a separate process and judges it by its exit code, its printed lines
 * and the WAV file it leaves. Inputs are written to the scratch folder before a run, and results
 * are read back from there or from the path that the program prints. A click with a known position
 * serves as the test sound, because the place of its peak in the output shows whether the
 * plug-in's latency was taken out.
 */
#include "tests/plugin/Bundle.h"
#include "tests/plugin/HostProgram.h"
#include "tools/host/Sound.h"

namespace
{
// Full paths are needed because the child process gets them as plain arguments.
juce::String inScratch (const juce::String& name)
{
    return test::scratchFolder().getChildFile (name).getFullPathName();
}

/** Half a second of silence at 48 kHz with one click in it. */
host::Sound click (int numChannels, int at)
{
    // The sample rate is left at the default of Sound, which the render test expects to read back
    // as 48000.
    host::Sound sound;
    sound.samples.setSize (numChannels, 24000);
    // setSize leaves new memory undefined, so it is cleared before the click is set.
    sound.samples.clear();

    for (int channel = 0; channel < numChannels; ++channel)
        sound.samples.setSample (channel, at, 0.5);

    return sound;
}

// Position of the largest magnitude in the left channel, the first one if several are equal.
int loudestSample (const host::Sound& sound)
{
    const auto* const left = sound.samples.getReadPointer (0);
    const auto* const loudest = std::max_element (left, left + sound.samples.getNumSamples(),
                                                  [] (double a, double b) { return std::abs (a) < std::abs (b); });
    return (int) (loudest - left);
}
} // namespace

// Each case must end with a non-zero exit code and exactly one line that names the trouble.
TEST (HostProgram, RefusesWhatItCannotUseInOneLine)
{
    host::writeSound (click (2, 100), test::scratchFolder().getChildFile ("in.wav"));
    host::writeSound (click (3, 100), test::scratchFolder().getChildFile ("three.wav"));
    test::scratchFolder().getChildFile ("bad.wav").replaceWithText ("RIFF, but not really");
    // A folder with a WAV name serves two cases: as input it is no file, and as output it can't be
    // written.
    test::scratchFolder().getChildFile ("folder.wav").createDirectory();

    struct Case
    {
        // What follows the program's name on the command line: paths, switches and Name=value
        // settings.
        juce::StringArray arguments;
        const char* says;
    };

    const Case cases[] {
        { { inScratch ("missing.wav"), inScratch ("out.wav") }, "There is no file" },
        { { inScratch ("bad.wav"), inScratch ("out.wav") }, "is not a WAV file" },
        { { inScratch ("three.wav"), inScratch ("out.wav") }, "The plug-in takes mono or stereo, not 3 channels." },
        { { inScratch ("folder.wav"), inScratch ("out.wav") }, "There is no file" },
        { { inScratch ("in.wav"), inScratch ("out.wav"), "Warmth=3" }, "There is no parameter \"Warmth\"" },
        { { inScratch ("in.wav"), inScratch ("out.wav"), "Drive=loud" }, "Drive takes a number" },
        { { inScratch ("in.wav"), inScratch ("out.wav"), "Bypass=maybe" }, "Bypass takes on or off" },
        { { inScratch ("in.wav"), inScratch ("out.wav"), inScratch ("third.wav") }, "Cannot make sense" },
        { { "--loud" }, "Cannot make sense" },
        { { inScratch ("in.wav"), inScratch ("folder.wav") }, "Cannot write" },
    };

    for (const auto& c : cases)
    {
        // A program that fails to start also yields a non-zero code, -1, but no lines, so the
        // check for one line below catches that.
        const auto outcome = hostProgram::run (c.arguments);
        EXPECT_NE (outcome.exitCode, 0) << c.arguments.joinIntoString (" ");
        ASSERT_EQ (outcome.lines.size(), 1) << outcome.lines.joinIntoString ("\n");
        EXPECT_TRUE (outcome.lines[0].contains (c.says)) << outcome.lines[0];
    }

    // Checked after the loop, so it covers all the cases that name out.wav: a refused run must
    // leave no output behind.
    EXPECT_FALSE (test::scratchFolder().getChildFile ("out.wav").exists());
}

TEST (HostProgram, RendersAFileWithTheLatencyTakenOut)
{
    constexpr int clickAt = 1000;
    host::writeSound (click (2, clickAt), test::scratchFolder().getChildFile ("in.wav"));

    const auto processed = hostProgram::run ({ inScratch ("in.wav"), inScratch ("out.wav"), "Drive=3" });
    ASSERT_EQ (processed.exitCode, 0) << processed.lines.joinIntoString ("\n");
    EXPECT_EQ (processed.lines.joinIntoString ("\n"), "Rendered " + inScratch ("out.wav"));

    const auto output = host::readSound (test::scratchFolder().getChildFile ("out.wav"));
    EXPECT_EQ (output.samples.getNumChannels(), 2);
    // As long as the input, so taking out the latency must not shorten the file.
    EXPECT_EQ (output.samples.getNumSamples(), 24000);
    EXPECT_EQ (output.sampleRate, 48000.0);
    // With the latency of 123 samples at 48 kHz left in, the click would sit at 1123.
    EXPECT_EQ (loudestSample (output), clickAt) << "the click comes out where it went in";

    // Bypassed, the render is the input itself, sample for sample.
    const auto bypassed =
        hostProgram::run ({ inScratch ("in.wav"), inScratch ("through.wav"), "Bypass=on", "Drive=3" });
    ASSERT_EQ (bypassed.exitCode, 0) << bypassed.lines.joinIntoString ("\n");

    // The input is read back from its file, not made anew with click, so both sides of the exact
    // comparison have been through the WAV format.
    const auto input = host::readSound (test::scratchFolder().getChildFile ("in.wav"));
    const auto through = host::readSound (test::scratchFolder().getChildFile ("through.wav"));
    EXPECT_EQ (bundle::largestDifference (through.samples, input.samples), 0.0);
}

// No input path is given, so the program makes its own signal. The run has DISPLAY removed from
// its environment except on Windows.
TEST (HostProgram, RendersTheGeneratedSignalWhenThereIsNoDisplay)
{
    const auto outcome = hostProgram::run ({ "--mono", "Tube Mismatch=25" });
    ASSERT_EQ (outcome.exitCode, 0) << outcome.lines.joinIntoString ("\n");
    ASSERT_EQ (outcome.lines.size(), 1) << outcome.lines.joinIntoString ("\n");
    ASSERT_TRUE (outcome.lines[0].startsWith ("Rendered ")) << outcome.lines[0];

    // No output path was given either, so it is cut from the printed line.
    const auto rendered = host::readSound (outcome.lines[0].fromFirstOccurrenceOf ("Rendered ", false, false));
    EXPECT_EQ (rendered.samples.getNumChannels(), 1);
    EXPECT_EQ (rendered.samples.getNumSamples(), 4 * 48000);
    // A silent file of the right length would pass the checks above; this one asks for real
    // signal.
    EXPECT_GT (rendered.samples.getMagnitude (0, rendered.samples.getNumSamples()), 0.1);
}
