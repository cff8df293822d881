#include "editor/MainMenu.h"
#include "support/JuceCompat.h"
#include "tests/editor/EditorFixture.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

// Every PNG is inflated through the system's zlib, and every picture's pixels, decoded or made at a size, get pages of
// their own from the system. This program stands in front of both, so that the tests can count decodings and the
// pictures made, and refuse memory to the decoding, from outside the plug-in.
namespace
{
std::atomic<int> inflations = 0, onTheMessageThread = 0;

/** Where the framework inflates with a copy of zlib of its own, no program can stand in front of it. */
constexpr bool countsDecodings = ! JUCE_INCLUDE_ZLIB_CODE;
constexpr auto cannotCountDecodings =
    "the framework inflates with a copy of zlib of its own, which no program can stand in front of";

/** While set, every decoding fails as it would for want of memory; while above zero, the next ones do. */
std::atomic<bool> refusingMemory = false;
std::atomic<int> refusals = 0;

/** Anonymous pages mapped, and the bytes of them not given back yet. */
std::atomic<int> mappings = 0;
std::atomic<juce::int64> mappedBytes = 0;

/** Each anonymous mapping's length, by its address; never freed, as mappings are given back until the very end. */
std::mutex mappingLock;
std::unordered_map<void*, size_t>* anonymousMappings = new std::unordered_map<void*, size_t>();
} // namespace

extern "C" int inflateInit2_ (void* stream, int windowBits, const char* version, int streamSize)
{
    using Real = int (*) (void*, int, const char*, int);
    static const auto real = reinterpret_cast<Real> (dlsym (RTLD_NEXT, "inflateInit2_"));
    ++inflations;

    if (juce::MessageManager::existsAndIsCurrentThread())
        ++onTheMessageThread;

    constexpr int noMemory = -4;

    if (refusingMemory || refusals.fetch_sub (1) > 0)
        return noMemory;

    return real (stream, windowBits, version, streamSize);
}

extern "C" void* mmap (void* address, size_t length, int protection, int flags, int fd, off_t offset)
{
    using Real = void* (*) (void*, size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<Real> (dlsym (RTLD_NEXT, "mmap"));
    auto* mapped = real (address, length, protection, flags, fd, offset);

    if (mapped != MAP_FAILED && (flags & MAP_ANONYMOUS) != 0)
    {
        const std::scoped_lock locked (mappingLock);
        (*anonymousMappings)[mapped] = length;
        ++mappings;
        mappedBytes += (juce::int64) length;
    }

    return mapped;
}

extern "C" int munmap (void* address, size_t length)
{
    using Real = int (*) (void*, size_t);
    static const auto real = reinterpret_cast<Real> (dlsym (RTLD_NEXT, "munmap"));
    const auto result = real (address, length);
    const std::scoped_lock locked (mappingLock);

    // Pictures give back whole mappings.
    if (const auto found = anonymousMappings->find (address); result == 0 && found != anonymousMappings->end())
    {
        mappedBytes -= (juce::int64) found->second;
        anonymousMappings->erase (found);
    }

    return result;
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
    if (! countsDecodings)
        GTEST_SKIP() << cannotCountDecodings;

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

// Each size drawn goes when the window takes another: after a drag, the window keeps about what it keeps when opened at
// its last size.
TEST_F (Decoding, ADragLeavesOnlyTheLastSizeHeld)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps what was freed, and its shadow, so the memory does not fall";
#endif

    editor->setSize (1365, 758);
    paint (*editor);
    wait (500);
    const auto atOneSize = anonymousMegabytes();

    const auto beforeTheDrag = mappings.load();

    for (auto width = 1000; width <= 1820; width += 41)
    {
        editor->setSize (width, width * 505 / 910);
        paint (*editor);
        wait (30);
    }

    editor->setSize (1365, 758);
    paint (*editor);
    wait (500);
    paint (*editor);
    wait (500);

    EXPECT_GT (mappings.load() - beforeTheDrag, 20 * 30) << "the drag drew other sizes";
    EXPECT_LT (anonymousMegabytes() - atOneSize, 6.0) << "and they went";
}

namespace
{
/** Paints a window on the screen, as the system's repaint does. */
void repaintOnScreen (juce::Component& window)
{
    window.repaint();
    window.getPeer()->performAnyPendingRepaintsNow();
}

double megabytes (juce::int64 bytes)
{
    return (double) bytes / (1024.0 * 1024.0);
}
} // namespace

// Windows at 910 and 1365, and one at a display scale of 1.5, each keep the frames they drew: repainted in turns, each
// long after it was last drawn, none makes a frame again, and nothing is decoded. A window's own frames go when it is
// drawn at another display scale, and when it closes; the decoded pictures stay for the others.
TEST_F (Decoding, EachWindowKeepsTheSizesItDraws)
{
    PluginProcessor second, third;
    auto wide = std::make_unique<PluginEditor> (second);
    robot.show (*wide, { 0, 560 });
    wide->setSize (1365, 758);

    // As a host shows a window at its display's scale: the window inside one of its own, scaled.
    juce::Component host;
    auto scaled = std::make_unique<PluginEditor> (third);
    host.setOpaque (true);
    host.addAndMakeVisible (*scaled);
    scaled->setScaleFactor (1.5f);
    host.setSize (1365, 758);
    robot.show (host, { 1100, 0 });

    const std::vector<juce::Component*> windows { editor.get(), wide.get(), &host };

    for (auto* window : windows)
        repaintOnScreen (*window);

    const auto made = mappings.load();
    const auto decoded = inflations.load();

    for (auto round = 0; round < 3; ++round)
    {
        for (auto* window : windows)
        {
            wait (400);
            repaintOnScreen (*window);
        }
    }

    EXPECT_EQ (mappings.load() - made, 0) << "frames made again";
    EXPECT_TRUE (! countsDecodings || inflations.load() == decoded) << "pictures decoded again";

    // Another display scale, and back: the frames of the first scale went, so the window holds what it held.
    const auto atOneAndAHalf = mappedBytes.load();
    scaled->setScaleFactor (1.25f);
    robot.settle();
    repaintOnScreen (host);
    EXPECT_GT (mappings.load() - made, 20) << "the window drew its pictures at the new scale";
    scaled->setScaleFactor (1.5f);
    robot.settle();
    repaintOnScreen (host);
    EXPECT_NEAR (megabytes (mappedBytes.load() - atOneAndAHalf), 0.0, 0.25);

    // At twice, the pictures' own size, nothing is made, and what was made at 1.5 goes all the same.
    scaled->setScaleFactor (2.0f);
    robot.settle();
    repaintOnScreen (host);
    EXPECT_LT (megabytes (mappedBytes.load() - atOneAndAHalf), -1.0);
    scaled->setScaleFactor (1.5f);
    robot.settle();
    repaintOnScreen (host);

    const auto withAll = mappedBytes.load();
    wide.reset();
    EXPECT_LT (megabytes (mappedBytes.load() - withAll), -1.0) << "a window's frames go with it";

    const auto afterClosing = mappings.load();
    repaintOnScreen (*editor);
    repaintOnScreen (host);
    EXPECT_EQ (mappings.load(), afterClosing) << "and only its own";
    EXPECT_TRUE (! countsDecodings || inflations.load() == decoded);
}

namespace
{
/** From before the first window on, every decoding fails, as it does for want of memory. */
struct NoMemoryToDecode
{
    NoMemoryToDecode() { refusingMemory = true; }
};

/** From before the first window on, the next three decodings fail. */
struct NoMemoryForThreeDecodings
{
    NoMemoryForThreeDecodings() { refusals = 3; }
};

/** How many of a window's pictures it has not. */
int missingPictures (const PluginEditor& window)
{
    return (int) std::ranges::count_if (Artwork::pictures(), [&] (const auto& picture)
                                        { return (window.getArtwork().*picture.strip).isEmpty(); });
}

/** The fixture's window, opened with memory refused as `Refusal` says. Like every case here, each runs in a process of
    its own, where its first opening is the process's first. */
template <typename Refusal>
class WithMemoryRefused : protected Refusal, public test::EditorFixture
{
protected:
    void reopen()
    {
        editor.reset();
        editor = std::make_unique<PluginEditor> (processor);
        robot.show (*editor);
    }
};

using AFailedDecoding = WithMemoryRefused<NoMemoryToDecode>;
using APartlyFailedDecoding = WithMemoryRefused<NoMemoryForThreeDecodings>;
} // namespace

// Pictures that could not be decoded are decoded at the next opening, once there is memory again.
TEST_F (AFailedDecoding, IsTriedAgainAtTheNextOpening)
{
    if (! countsDecodings)
        GTEST_SKIP() << cannotCountDecodings;

    EXPECT_FALSE (editor->hasArtwork()) << "without its pictures, the window takes its drawn look";
    refusingMemory = false;
    reopen();
    EXPECT_TRUE (editor->hasArtwork());
    EXPECT_EQ (missingPictures (*editor), 0);
}

TEST_F (APartlyFailedDecoding, IsTriedAgainAtTheNextOpening)
{
    if (! countsDecodings)
        GTEST_SKIP() << cannotCountDecodings;

    ASSERT_TRUE (editor->hasArtwork());
    EXPECT_GE (missingPictures (*editor), 3) << "three pictures, or more where identical files share one";
    reopen();
    EXPECT_EQ (missingPictures (*editor), 0);
}
