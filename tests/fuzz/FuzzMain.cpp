/*
 * Runs a fuzz target inside a scratch folder of its own, driven by libFuzzer or, where
 * HALVERN_LIBFUZZER is off, by a main() that replays saved files through the same two entry
 * points. Initialisation starts the framework, points the user's folders at the scratch folder and
 * only then looks for a seed request, which ends the process. After that each input gets an
 * emptied `home` before it reaches the target. A broken rule aborts in `require`, so a finding
 * ends a replay as it ends a fuzzing run.
 */
#include "tests/fuzz/FuzzTarget.h"

#include "platform/Platform.h"
#include "support/SafeWrite.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
juce::File scratchRoot;

void startUp()
{
    fuzz::framework = new juce::ScopedJuceInitialiser_GUI;
    // The fresh Uuid keeps programs that run side by side from deleting each other's files.
    scratchRoot = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("halvern-fuzz-" + juce::Uuid().toString());
    scratchRoot.createDirectory();
    platform::redirectUserFolders (scratchRoot.getChildFile ("home"));
    // Registered after scratchRoot was constructed, so it runs before that object is destroyed.
    // abort() skips exit handlers, so a finding leaves its folder on disk.
    std::atexit ([] { scratchRoot.deleteRecursively(); });
}

/** `--write-seeds FOLDER` writes the seeds and ends; anything else is left for the driver. */
void writeSeedsIfAsked (int argc, char** argv)
{
    // Stops one short of the end, so a flag with no folder after it is ignored.
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp (argv[i], "--write-seeds") == 0)
        {
            const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]);
            // The seeds of all the targets are written at once, into new folders beside each other.
            fuzz::require (createFolders (folder), "the seed folder could not be made");
            fuzz::writeSeeds (folder);
            fuzz::require (folder.getNumberOfChildFiles (juce::File::findFiles) > 0, "no seed was written");
            std::exit (0);
        }
    }
}
} // namespace

juce::ScopedJuceInitialiser_GUI* fuzz::framework = nullptr;

juce::File fuzz::scratch()
{
    return scratchRoot;
}

juce::File fuzz::writeInput (const juce::String& name, const std::uint8_t* data, std::size_t size)
{
    // Lies beside `home`, not in it; a second call with the same name replaces the content.
    auto file = scratchRoot.getChildFile ("input").getChildFile (name);
    file.getParentDirectory().createDirectory();
    require (file.replaceWithData (data, size), "the input could not be written to the scratch folder");
    return file;
}

void fuzz::require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "Finding: %s\n", what);
        std::abort();
    }
}

// libFuzzer's signature, which lets the target change its arguments.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv) // NOLINT(readability-non-const-parameter)
{
    startUp();
    writeSeedsIfAsked (*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // What one input leaves behind must not steer the next.
    scratchRoot.getChildFile ("home").deleteRecursively();
    scratchRoot.getChildFile ("home").createDirectory();
    fuzz::testOne (data, size);
    return 0;
}

#if ! HALVERN_LIBFUZZER
namespace
{
int replay (const juce::File& file)
{
    juce::MemoryBlock input;

    if (! file.loadFileAsData (input))
    {
        std::fprintf (stderr, "Cannot read %s\n", file.getFullPathName().toRawUTF8());
        return 1;
    }

    LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (input.getData()), input.getSize());
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    LLVMFuzzerInitialize (&argc, &argv);
    int failures = 0, replayed = 0;

    for (int i = 1; i < argc; ++i)
    {
        const auto named = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
        auto files = named.isDirectory() ? named.findChildFiles (juce::File::findFiles, true)
                                         : juce::Array<juce::File> { named };
        // Directory listings come in no fixed order; sorting makes two replays of a folder run
        // alike.
        files.sort();

        for (const auto& file : files)
        {
            failures += replay (file);
            ++replayed;
        }
    }

    std::printf ("Replayed %d inputs\n", replayed);
    // Replaying nothing counts as failure, so an empty folder cannot pass for a good run.
    return failures == 0 && replayed > 0 ? 0 : 1;
}
#endif
