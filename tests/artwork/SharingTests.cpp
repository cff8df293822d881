#include "support/Strings.h"
#include "tests/editor/EditorFixture.h"

namespace
{
/** The window of the fixture, and the framework's image cache keeping what no window uses for as long as a test
    takes, until the test lets it go. */
class PicturesInMemory : public test::EditorFixture
{
protected:
    PicturesInMemory() { juce::ImageCache::setCacheTimeout (600'000); }
    ~PicturesInMemory() override { juce::ImageCache::setCacheTimeout (5000); }

    /** Paints a window whole, as its first showing does. */
    static void paint (juce::Component& window) { window.createComponentSnapshot (window.getLocalBounds()); }
};
} // namespace

TEST_F (PicturesInMemory, TwoWindowsShareThemAndTheyGoAfterTheLast)
{
    paint (*editor);
    const auto first = Filmstrip::held();
    ASSERT_GT (first.decodings, 0);
    ASSERT_GT (first.frameSets, 0);

    // A second window while the first still holds them: nothing is decoded again, at its size or at another.
    PluginProcessor other;
    auto second = std::make_unique<PluginEditor> (other);
    robot.show (*second);
    paint (*second);
    second->setSize (1365, 758);
    paint (*second);
    EXPECT_EQ (Filmstrip::held().decodings, first.decodings);

    // Closed, the windows leave their pictures to the cache, which lets them go when their time is up.
    second.reset();
    editor.reset();
    robot.settle();
    EXPECT_GT (Filmstrip::held().pixelBytes, 0);
    juce::ImageCache::releaseUnusedImages();
    EXPECT_EQ (Filmstrip::held().frameSets, 0);
    EXPECT_EQ (Filmstrip::held().pixelBytes, 0);

    // A window after that decodes them again, and draws the same.
    editor = std::make_unique<PluginEditor> (processor);
    robot.show (*editor);
    paint (*editor);
    EXPECT_GT (Filmstrip::held().decodings, first.decodings);
    EXPECT_GT (Filmstrip::held().frameSets, 0);
}

// A window that stays open lets go of the pictures as decoded once it has every frame at its own size, which at half
// the design size takes a quarter of the memory.
TEST_F (PicturesInMemory, AnOpenWindowKeepsOnlyTheSizeItDraws)
{
    editor->setSize (910, 505);
    paint (*editor);
    const auto whileDrawing = Filmstrip::held().pixelBytes;

    Filmstrip::finishDrawnSets();
    juce::ImageCache::releaseUnusedImages();
    const auto kept = Filmstrip::held().pixelBytes;
    EXPECT_GT (kept, 0);
    EXPECT_LT (kept, whileDrawing / 3);

    // Everything it draws from then on is at hand.
    const auto decodings = Filmstrip::held().decodings;
    setValue (paramId::drive, 12.0f);
    paint (*editor);
    EXPECT_EQ (Filmstrip::held().decodings, decodings);
    EXPECT_EQ (Filmstrip::held().pixelBytes, kept);

    // A new size needs them as decoded again: every strip the window draws is decoded, once.
    editor->setSize (1365, 758);
    paint (*editor);
    const auto decodedAgain = Filmstrip::held().decodings - decodings;
    EXPECT_GT (decodedAgain, 0);
    paint (*editor);
    EXPECT_EQ (Filmstrip::held().decodings - decodings, decodedAgain);
}
