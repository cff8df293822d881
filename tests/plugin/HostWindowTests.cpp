/*
 * Starts a virtual display, has the host program save a picture of its window there, and checks
 * that the picture has a sensible size and content.
 */
#include "tests/common/Testing.h"
#include "tests/common/VirtualDisplay.h"
#include "tests/plugin/HostProgram.h"

#include <juce_graphics/juce_graphics.h>

#include <set>

TEST (HostProgram, ShowsTheWindowWhereThereIsADisplay)
{
    // The display comes first, since the child process inherits its environment from this one.
    test::VirtualDisplay::get();
    const auto shot = test::scratchFolder().getChildFile ("window.png");

    const auto outcome = hostProgram::run ({ "--screenshot", shot.getFullPathName(), "Drive=6" }, true);
    ASSERT_EQ (outcome.exitCode, 0) << outcome.lines.joinIntoString ("\n");

    const auto image = juce::ImageFileFormat::loadFrom (shot);
    ASSERT_TRUE (image.isValid());
    EXPECT_GE (image.getWidth(), 300);
    EXPECT_GE (image.getHeight(), 300);

    // Something is drawn: the picture is not one colour.
    std::set<juce::uint32> colours;

    // Every seventh pixel each way is enough: 300 by 300 still gives 43 by 43 samples.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            colours.insert (image.getPixelAt (x, y).getARGB());

    EXPECT_GT (colours.size(), 10u);
}
