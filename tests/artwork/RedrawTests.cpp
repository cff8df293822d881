#include "tests/common/Testing.h"

#include <juce_core/juce_core.h>

// The pictures are committed, so that the plug-in builds without the program that draws them. They must be exactly
// what that program draws now: a change to it that was not followed by a redraw would otherwise go unnoticed.
TEST (Artwork, TheCommittedPicturesAreWhatTheProgramDraws)
{
    const auto drawn = test::scratchFolder().getChildFile ("drawn");
    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray { HALVERN_ARTWORK_PROGRAM, drawn.getFullPathName() }));

    const auto listed = juce::StringArray::fromLines (program.readAllProcessOutput().trim());
    ASSERT_TRUE (program.waitForProcessToFinish (300'000));
    ASSERT_EQ (program.getExitCode(), 0u);

    const juce::File committed (HALVERN_RESOURCE_FOLDER);
    const auto pictures = committed.findChildFiles (juce::File::findFiles, false, "*.png");
    EXPECT_EQ (listed.size(), pictures.size());
    EXPECT_EQ (pictures.size(), 32);

    for (const auto& picture : pictures)
    {
        const auto twin = drawn.getChildFile (picture.getFileName());
        EXPECT_TRUE (twin.existsAsFile()) << picture.getFileName();
        EXPECT_TRUE (twin.hasIdenticalContentTo (picture)) << picture.getFileName() << " differs: redraw the pictures";
    }
}
