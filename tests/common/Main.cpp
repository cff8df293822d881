/*
 * Runs the tests with a listener that gives each one a new scratch folder, redirected user folders
 * and a clock set to 1'000'000, and clears up after it.
 */
#include "tests/common/Testing.h"

#include "platform/Platform.h"
#include "support/Clock.h"

namespace
{
juce::File scratch;

class FreshSurroundings : public testing::EmptyTestEventListener
{
    // Google Test calls this before it constructs the fixture, so fixture members already find the
    // new folders.
    void OnTestStart (const testing::TestInfo&) override
    {
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("halvern-test-" + juce::Uuid().toString());
        scratch.createDirectory();
        platform::redirectUserFolders (scratch);
        uiClock::set (1'000'000);
    }

    void OnTestEnd (const testing::TestInfo&) override
    {
        // Calls the test left queued run here, while its folder still exists.
        test::pumpMessages();
        scratch.deleteRecursively();
    }
};
} // namespace

juce::File test::scratchFolder()
{
    return scratch;
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    // The listener list takes ownership of the object.
    testing::UnitTest::GetInstance()->listeners().Append (new FreshSurroundings);

    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
