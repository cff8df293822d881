#include "editor/common/Filmstrip.h"

#include "editor/common/Geometry.h"
#include "editor/common/PngFrames.h"
#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <compare>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <thread>

namespace
{
/** What makes a picture's frames: the PNG compiled in, by its place and length, or the number of a strip cut from an
    image; and the frame count. */
struct PictureKey
{
    const char* png = nullptr;
    int pngSize = 0;
    juce::int64 ownNumber = 0;
    int frameCount = 0;

    auto operator<=> (const PictureKey&) const = default;
};

/** What makes one drawn size of a picture: the picture, and the area its frames are stretched over, in the screen's
    pixels from the corner of the pixel where the area starts. */
struct SizeKey
{
    PictureKey picture;
    std::array<juce::uint32, 4> area {};

    SizeKey (const PictureKey& key, juce::Rectangle<float> physicalArea)
        : picture (key),
          area { std::bit_cast<juce::uint32> (physicalArea.getX()), std::bit_cast<juce::uint32> (physicalArea.getY()),
                 std::bit_cast<juce::uint32> (physicalArea.getWidth()),
                 std::bit_cast<juce::uint32> (physicalArea.getHeight()) }
    {
    }

    auto operator<=> (const SizeKey&) const = default;
};

juce::AffineTransform stretching (juce::Rectangle<int> from, juce::Rectangle<float> to)
{
    return juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (from.toFloat(), to);
}

/** Decodes a PNG into its frames, cut to their ink. Safe on any thread. */
std::optional<PngFrames> decode (const PictureKey& key)
{
    if (key.png == nullptr || key.pngSize <= 0)
        return {};

    if (auto frames = decodePngFrames (key.png, static_cast<size_t> (key.pngSize), key.frameCount))
        return frames;

    // Some other kind of PNG, which the framework's decoder takes whole.
    juce::MemoryInputStream png (key.png, static_cast<size_t> (key.pngSize), false);
    juce::PNGImageFormat format;

    // That decoder, over the system's libpng, does not survive data that is no PNG at all.
    if (! format.canUnderstand (png))
        return {};

    png.setPosition (0);
    return cutFrames (format.decodeImage (png), key.frameCount);
}

/** Runs `work` once on the message thread after a delay, unless it is called off before. */
class Later final : private juce::Timer
{
public:
    explicit Later (std::function<void()> toDo) : work (std::move (toDo)) {}
    ~Later() override { stopTimer(); }

    void after (int ms) { startTimer (ms); }
    void callOff() { stopTimer(); }
    bool isDue() const { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        stopTimer();
        work();
    }

    std::function<void()> work;
};
} // namespace

/** What every copy of a strip knows without its pixels. */
struct Filmstrip::Picture
{
    PictureKey key;
    juce::Rectangle<int> frameBounds;

    /** Each frame's ink, in the picture's own pixels. */
    std::vector<juce::Rectangle<int>> ink;

    /** The frames of a strip cut from an image, which has no PNG to decode them from again. */
    std::vector<Sprite> ownFrames;

    ~Picture();
};

namespace
{
using Picture = Filmstrip::Picture;

/** The window's pictures: the decoded frames of each picture in use, and every size drawn of them, each owned here
    and nowhere else. A size is made a frame at a time, as each frame is first drawn at it; at a picture's own size
    the decoded frames serve.

    A moment after a picture is first drawn at a new width or height, its sizes of other dimensions that were not
    drawn since go: those of a window before a drag of its corner or a change of display scale. While any Hold is
    held the decoded frames stay; a few seconds after the last Hold went, everything goes.

    Message thread only: only the decoding runs on worker threads, and the message thread waits for them. */
class WindowPictures final : private juce::DeletedAtShutdown
{
public:
    static WindowPictures& get()
    {
        if (instance == nullptr)
            instance = new WindowPictures();

        return *instance;
    }

    /** None before the first use, or once the framework has shut down. */
    static WindowPictures* existing() { return instance; }

    void hold()
    {
        ++holds;
        letGo.callOff();
    }

    void release()
    {
        if (--holds == 0)
            letGo.after (letGoMs);
    }

    /** Decodes those of `keys` that are not held, on up to four threads at once, and waits for them. */
    void decodeMissing (const std::vector<PictureKey>& keys)
    {
        std::vector<PictureKey> missing;

        for (const auto& key : keys)
            if (key.png != nullptr && ! decoded.contains (key) && std::ranges::find (missing, key) == missing.end())
                missing.push_back (key);

        if (missing.empty())
            return;

        // A strip in the decoder takes a few megabytes, which more threads would only pile up.
        const auto threadCount = std::min (missing.size(), size_t (4));
        std::vector<std::optional<PngFrames>> results (missing.size());
        std::atomic<size_t> next = 0;

        const auto decodeRemaining = [&]
        {
            // A picture that cannot be decoded, for want of memory say, is drawn by no one.
            for (auto i = next++; i < missing.size(); i = next++)
            {
                try
                {
                    results[i] = decode (missing[i]);
                }
                catch (const std::exception&)
                {
                }
            }
        };

        {
            std::vector<std::jthread> threads;

            try
            {
                for (size_t t = 0; t < threadCount; ++t)
                    threads.emplace_back (decodeRemaining);
            }
            catch (const std::system_error&)
            {
                // A host that allows no more threads: those there are, or this one, do it all.
                if (threads.empty())
                    decodeRemaining();
            }
        }

        for (size_t i = 0; i < missing.size(); ++i)
            if (results[i])
                decoded.emplace (missing[i], std::move (*results[i]));

        letGoLaterUnlessHeld();
    }

    /** The frames of `key` as decoded, if they are held. */
    const PngFrames* decodedFrames (const PictureKey& key) const
    {
        const auto found = decoded.find (key);
        return found != decoded.end() ? &found->second : nullptr;
    }

    /** A frame of `picture` stretched over `area`, in the screen's pixels from the corner of the pixel where it
        starts; empty when its frames cannot be had. It stays valid until sizes are dropped or everything is let go,
        both of which only a timer does. */
    const Sprite& frame (const Picture& picture, size_t index, juce::Rectangle<float> area)
    {
        static const Sprite nothing;
        const auto* frames = framesOf (picture);

        if (frames == nullptr || index >= frames->size())
            return nothing;

        auto [found, isNew] = sizes.try_emplace (SizeKey (picture.key, area));
        auto& size = found->second;
        size.lastDrawn = ++draws;

        if (isNew)
        {
            size.made = draws;

            if (! look.isDue())
                look.after (lookMs);
        }

        const auto scaling = stretching (picture.frameBounds, area);

        if (scaling.isIdentity())
            return (*frames)[index];

        if (size.frames.empty())
            size.frames.resize (frames->size());

        auto& made = size.frames[index];

        if (! made)
            made = (*frames)[index].resampled (scaling);

        return *made;
    }

    /** Every size of a picture that is gone. */
    void forget (const PictureKey& key)
    {
        std::erase_if (sizes, [&] (const auto& entry) { return entry.first.picture == key; });
    }

    void letGoUnheld()
    {
        if (holds > 0)
            return;

        letGo.callOff();
        sizes.clear();
        decoded.clear();
    }

private:
    WindowPictures() = default;
    ~WindowPictures() override { instance = nullptr; }

    /** How long after a new size the sizes it replaced go, unless drawn again, and how long everything stays after
        the last window. */
    static constexpr int lookMs = 250, letGoMs = 5000;

    struct DrawnSize
    {
        /** Frames made so far, by index; none at the picture's own size, where the decoded frames serve. */
        std::vector<std::optional<Sprite>> frames;

        /** When it was made and when last drawn, by the count of draws. */
        juce::uint64 made = 0, lastDrawn = 0;
    };

    /** A size's width and height, without its place: like lamps in a row differ only in the fraction of a pixel where
        they start, and none of them is old. */
    static std::array<juce::uint32, 2> dimensionsOf (const SizeKey& key) { return { key.area[2], key.area[3] }; }

    const std::vector<Sprite>* framesOf (const Picture& picture)
    {
        if (! picture.ownFrames.empty())
            return &picture.ownFrames;

        auto* frames = decodedFrames (picture.key);

        if (frames == nullptr)
        {
            // Drawn where no window holds the pictures.
            decodeMissing ({ picture.key });
            frames = decodedFrames (picture.key);
        }

        return frames != nullptr ? &frames->frames : nullptr;
    }

    /** The sizes of a picture that a newer size replaced, and that were not drawn again since it was made, go. */
    void lookAtSizes()
    {
        std::map<PictureKey, const std::pair<const SizeKey, DrawnSize>*> newest;

        for (const auto& entry : sizes)
            if (auto& latest = newest[entry.first.picture];
                latest == nullptr || entry.second.made > latest->second.made)
                latest = &entry;

        std::erase_if (sizes,
                       [&] (const auto& entry)
                       {
                           const auto& latest = *newest.at (entry.first.picture);
                           return dimensionsOf (entry.first) != dimensionsOf (latest.first)
                                  && entry.second.lastDrawn < latest.second.made;
                       });
    }

    void letGoLaterUnlessHeld()
    {
        if (holds == 0 && ! letGo.isDue())
            letGo.after (letGoMs);
    }

    std::map<PictureKey, PngFrames> decoded;
    std::map<SizeKey, DrawnSize> sizes;
    juce::uint64 draws = 0;
    int holds = 0;
    Later look { [this] { lookAtSizes(); } };
    Later letGo { [this] { letGoUnheld(); } };

    static inline WindowPictures* instance = nullptr;
};

std::shared_ptr<Picture> describe (const PictureKey& key, const PngFrames& frames)
{
    auto picture = std::make_shared<Picture>();
    picture->key = key;
    picture->frameBounds = frames.frameBounds;

    for (const auto& frame : frames.frames)
        picture->ink.push_back (frame.getBounds());

    return picture;
}

PictureKey keyOf (CompiledPng png, int frameCount)
{
    return { png.data(), png.size(), 0, frameCount };
}
} // namespace

CompiledPng::CompiledPng (const char* moduleBytes, int size)
{
    if (size > 0 && platform::isModuleData (moduleBytes, static_cast<size_t> (size)))
    {
        bytes = moduleBytes;
        length = size;
    }
}

Filmstrip::Picture::~Picture()
{
    if (auto* pictures = WindowPictures::existing(); pictures != nullptr && key.ownNumber != 0)
        pictures->forget (key);
}

Filmstrip::Filmstrip (const juce::Image& image, int frameCount)
{
    static std::atomic<juce::int64> ownNumbers = 0;
    auto cut = cutFrames (image, frameCount);

    if (! cut)
        return;

    auto described = describe ({ nullptr, 0, ++ownNumbers, frameCount }, *cut);
    described->ownFrames = std::move (cut->frames);
    picture = std::move (described);
}

int Filmstrip::size() const
{
    return isEmpty() ? 0 : static_cast<int> (picture->ink.size());
}

juce::Rectangle<int> Filmstrip::getFrameBounds() const
{
    return isEmpty() ? juce::Rectangle<int>() : picture->frameBounds;
}

int Filmstrip::frameAt (double proportion) const
{
    return isEmpty() ? 0 : clampIndex (roundHalfEven ((size() - 1) * proportion));
}

void Filmstrip::draw (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity) const
{
    if (isEmpty() || area.isEmpty() || ! g.clipRegionIntersects (getInkBounds (index, area)))
        return;

    // The pixels depend on the area's size and on where it starts within its first screen pixel, not on which pixel
    // that is: like lamps in a row that start at the same fraction of a pixel share their frames.
    const auto pixelsPerUnit = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto physicalArea = area * pixelsPerUnit;
    const auto corner = physicalArea.getSmallestIntegerContainer().getPosition();
    const auto& sprite = WindowPictures::get().frame (*picture, static_cast<size_t> (clampIndex (index)),
                                                      physicalArea - corner.toFloat());

    if (sprite.pixels.isNull())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (opacity);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); // pixel for pixel
    drawPixelForPixel (g, sprite.pixels, corner + sprite.position, pixelsPerUnit);
}

void Filmstrip::drawFitted (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity) const
{
    const juce::RectanglePlacement centred (juce::RectanglePlacement::centred);
    draw (g, index, centred.appliedTo (getFrameBounds().toFloat(), area), opacity);
}

juce::Rectangle<int> Filmstrip::getInkBounds (int index, juce::Rectangle<float> area) const
{
    if (isEmpty())
        return {};

    const auto ink = picture->ink[static_cast<size_t> (clampIndex (index))].toFloat();

    // The filter's fringe, and the step to the nearest pixel of a scaled display.
    constexpr int margin = 2;
    return ink.isEmpty() ? juce::Rectangle<int>()
                         : ink.transformedBy (stretching (picture->frameBounds, area))
                               .getSmallestIntegerContainer()
                               .expanded (margin);
}

bool Filmstrip::sharesPixelsWith (const Filmstrip& other) const
{
    return ! isEmpty() && ! other.isEmpty() && picture->key == other.picture->key;
}

void Filmstrip::decodeAhead (const std::vector<const Filmstrip*>& strips)
{
    std::vector<PictureKey> keys;

    for (const auto* strip : strips)
        if (! strip->isEmpty())
            keys.push_back (strip->picture->key);

    WindowPictures::get().decodeMissing (keys);
}

Filmstrip::Hold::Hold()
{
    WindowPictures::get().hold();
}

Filmstrip::Hold::~Hold()
{
    if (auto* pictures = WindowPictures::existing())
        pictures->release();
}

void Filmstrip::letGoUnheld()
{
    if (auto* pictures = WindowPictures::existing())
        pictures->letGoUnheld();
}

std::vector<Filmstrip> loadFilmstrips (const std::vector<std::pair<CompiledPng, int>>& pngs)
{
    std::vector<PictureKey> keys;

    for (const auto& [png, frameCount] : pngs)
        keys.push_back (keyOf (png, frameCount));

    auto& pictures = WindowPictures::get();
    pictures.decodeMissing (keys);

    std::vector<Filmstrip> strips;

    for (const auto& key : keys)
    {
        const auto* frames = pictures.decodedFrames (key);
        strips.push_back (frames != nullptr ? Filmstrip (describe (key, *frames)) : Filmstrip());
    }

    return strips;
}

Filmstrip loadFilmstrip (CompiledPng png, int frameCount)
{
    return loadFilmstrips ({ { png, frameCount } }).front();
}
