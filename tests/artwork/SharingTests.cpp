#include "editor/MainMenu.h"
#include "support/JuceCompat.h"
#include "tests/editor/EditorFixture.h"

#include <dlfcn.h>
#include <malloc.h>

#include <atomic>

// Every PNG, whether the window's own decoder or the framework's reads it, is inflated through the system's zlib. This
// program stands in front of zlib's entry point, so that the tests can count decodings from outside the plug-in.
namespace
{
std::atomic<int> inflations = 0, onTheMessageThread = 0;
}

extern "C" int inflateInit2_ (void* stream, int windowBits, const char* version, int streamSize)
{
    using Real = int (*) (void*, int, const char*, int);
    static const auto real = reinterpret_cast<Real> (dlsym (RTLD_NEXT, "inflateInit2_"));
    ++inflations;

    if (juce::MessageManager::existsAndIsCurrentThread())
        ++onTheMessageThread;

    return real (stream, windowBits, version, streamSize);
}

namespace
{
/** The anonymous pages that hold something: what the heap has free is given back to the system first, so that
    only what is in use counts. */
double anonymousMegabytes()
{
    malloc_trim (0);

    for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
        if (line.startsWith ("RssAnon:"))
            return (double) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;

    return 0.0;
}

/** The window of the fixture, opened anew where nothing is decoded yet. */
class Decoding : public test::EditorFixture
{
protected:
    Decoding()
    {
        editor.reset();
        Filmstrip::letGoUnheld();
        inflations = 0;
        onTheMessageThread = 0;
        editor = std::make_unique<PluginEditor> (processor);
        decodedBeforeThePaint = inflations;
        robot.show (*editor);
        paint (*editor);
    }

    ~Decoding() override { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }

    int decodedBeforeThePaint = 0;

    /** Paints a window whole, as its first showing does. */
    static void paint (juce::Component& window) { window.createComponentSnapshot (window.getLocalBounds()); }

    /** Opens the about window over its blurred picture of the window, and closes it. */
    void openAndCloseTheAboutWindow()
    {
        editor->handleMenuResult (menuId::about);
        editor->getPeer()->performAnyPendingRepaintsNow();
        ASSERT_TRUE (editor->isOverlayUp());
        editor->getAboutWindow().showRequested = 0;
        tick();
        ASSERT_FALSE (editor->isOverlayUp());
    }

    /** Lets the message thread run for `ms`, as the time after a window closes passes. */
    static void wait (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
        {
            while (compat::dispatchPendingMessage())
            {
            }

            juce::Thread::sleep (5);
        }
    }
};
} // namespace

TEST_F (Decoding, NothingIsDecodedAgainWhileAWindowIsOpen)
{
#if JUCE_INCLUDE_ZLIB_CODE
    GTEST_SKIP() << "the framework inflates with a copy of zlib of its own, which no program can stand in front of";
#endif

    ASSERT_GT (decodedBeforeThePaint, 0) << "the first opening decodes, and the count sees it";
    EXPECT_EQ (inflations.load(), decodedBeforeThePaint) << "all of it before the window's first paint";
    EXPECT_EQ (onTheMessageThread.load(), 0) << "on worker threads, which the window waits for";
    const auto afterFirstPaint = inflations.load();

    // Open a while, as a window is before anyone drags it.
    wait (6000);

    for (const auto scale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        juce::Desktop::getInstance().setGlobalScaleFactor (scale);
        robot.settle();
        editor->getPeer()->performAnyPendingRepaintsNow();
        openAndCloseTheAboutWindow();
        EXPECT_EQ (inflations.load(), afterFirstPaint) << "for the about window's backdrop at display scale " << scale;
    }

    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    robot.settle();

    // A drag of the window's corner, a size a step.
    for (auto width = 1000; width <= 1820; width += 41)
    {
        editor->setSize (width, width * 505 / 910);
        paint (*editor);
    }

    editor->setSize (910, 505);
    robot.settle();
    EXPECT_EQ (inflations.load(), afterFirstPaint) << "on a drag of the corner";

    PluginProcessor other;
    auto second = std::make_unique<PluginEditor> (other);
    robot.show (*second, { 1000, 40 });
    second->setSize (1365, 758);
    paint (*second);
    EXPECT_EQ (inflations.load(), afterFirstPaint) << "for a second window at another size";

    // The last window closed, the pictures stay a few seconds: a window reopened at once decodes nothing...
    second.reset();
    editor.reset();
    editor = std::make_unique<PluginEditor> (processor);
    robot.show (*editor);
    paint (*editor);
    EXPECT_EQ (inflations.load(), afterFirstPaint) << "on reopening at once";

    // ...and one opened after that time decodes them all again.
    editor.reset();
    wait (6000);
    editor = std::make_unique<PluginEditor> (processor);
    const auto decodedAgain = inflations.load();
    robot.show (*editor);
    paint (*editor);
    EXPECT_GT (decodedAgain, afterFirstPaint) << "on opening once they were let go";
    EXPECT_EQ (inflations.load(), decodedAgain) << "again all before the first paint";
    EXPECT_EQ (onTheMessageThread.load(), 0);
}

// Each size drawn goes a moment after the window is drawn at another: after a drag, the window keeps about what it
// keeps when opened at its last size.
TEST_F (Decoding, ADragLeavesOnlyTheLastSizeHeld)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps what was freed, and its shadow, so the memory does not fall";
#endif

    editor->setSize (1365, 758);
    paint (*editor);
    wait (500);
    const auto atOneSize = anonymousMegabytes();

    auto duringTheDrag = 0.0;

    for (auto width = 1000; width <= 1820; width += 41)
    {
        editor->setSize (width, width * 505 / 910);
        paint (*editor);
        duringTheDrag = std::max (duringTheDrag, anonymousMegabytes());
        wait (30);
    }

    editor->setSize (1365, 758);
    paint (*editor);
    wait (500);
    paint (*editor);
    wait (500);

    EXPECT_GT (duringTheDrag - atOneSize, 10.0) << "the drag drew other sizes";
    EXPECT_LT (anonymousMegabytes() - atOneSize, 6.0) << "and they went";
}
