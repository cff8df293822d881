#include "editor/common/Filmstrip.h"

#include "editor/common/Geometry.h"
#include "editor/common/PngFrames.h"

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
    return decodePngFrames (key.png, static_cast<size_t> (key.pngSize), key.frameCount);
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
};

/** The frames one window made, each by its picture and the area it was drawn over, all at one display scale, and the
    window's size they were made for. A size is made a frame at a time, as each frame is first drawn at it. */
struct Filmstrip::Sizes
{
    /** A strip of the window draws at this display scale: the frames made at any other go. */
    void drawnAt (float pixelsPerUnit)
    {
        if (pixelsPerUnit != scale)
            made.clear();

        scale = pixelsPerUnit;
    }

    /** The frames made for a picture over an area, by index, so far: none at the picture's own size, where the
        decoded frames serve. */
    std::vector<std::optional<Sprite>>& framesOver (const PictureKey& key, juce::Rectangle<float> area,
                                                    size_t frameCount)
    {
        auto& frames = made[SizeKey (key, area)];

        if (frames.empty())
            frames.resize (frameCount);

        return frames;
    }

    void windowResized (int newWidth, int newHeight)
    {
        if (newWidth != width || newHeight != height)
            made.clear();

        width = newWidth;
        height = newHeight;
    }

    std::map<SizeKey, std::vector<std::optional<Sprite>>> made;
    float scale = 0.0f;
    int width = 0, height = 0;
};

namespace
{
using Picture = Filmstrip::Picture;

/** The decoded frames of every picture in use, shared by all windows of the process and owned here alone. While any
    Hold is held they stay; a few seconds after the last Hold went, they go.

    Message thread only: only the decoding runs on worker threads, and the message thread waits for them. */
class DecodedPictures final : private juce::DeletedAtShutdown
{
public:
    static DecodedPictures& get()
    {
        if (instance == nullptr)
            instance = new DecodedPictures();

        return *instance;
    }

    /** None before the first use, or once the framework has shut down. */
    static DecodedPictures* existing() { return instance; }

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

    /** Decodes those of `keys` that are not held, on up to four threads at once, and waits for them. A picture that
        does not decode, for want of memory say, is left out, to be tried again when next asked for. */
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

        // Each thread takes the next picture by the shared index and writes its result only there.
        std::vector<std::optional<PngFrames>> results (missing.size());
        std::atomic<size_t> next = 0;

        const auto decodeRemaining = [&]
        {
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

        if (holds == 0 && ! letGo.isDue())
            letGo.after (letGoMs);
    }

    /** The frames of `key` as decoded, if they are held. */
    const PngFrames* decodedFrames (const PictureKey& key) const
    {
        const auto found = decoded.find (key);
        return found != decoded.end() ? &found->second : nullptr;
    }

    /** The frames of `picture` at its own size: its own, or decoded, decoding them here if they are not held. None
        where they do not decode. Valid until the timer lets them go. */
    const std::vector<Sprite>* framesOf (const Picture& picture)
    {
        if (! picture.ownFrames.empty())
            return &picture.ownFrames;

        auto* frames = decodedFrames (picture.key);

        if (frames == nullptr)
        {
            // Drawn where no window holds the pictures, or after they were let go and did not decode again.
            decodeMissing ({ picture.key });
            frames = decodedFrames (picture.key);
        }

        return frames != nullptr ? &frames->frames : nullptr;
    }

    void letGoUnheld()
    {
        if (holds > 0)
            return;

        letGo.callOff();
        decoded.clear();
    }

private:
    DecodedPictures() = default;
    ~DecodedPictures() override { instance = nullptr; }

    /** How long the decoded pictures stay after the last window. */
    static constexpr int letGoMs = 5000;

    std::map<PictureKey, PngFrames> decoded;
    int holds = 0;
    Later letGo { [this] { letGoUnheld(); } };

    static inline DecodedPictures* instance = nullptr;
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

Sprite Filmstrip::frameOver (size_t index, juce::Rectangle<float> area, float pixelsPerUnit) const
{
    // Even a frame drawn at its own size tells the window its display scale, so that frames of another go.
    if (sizes != nullptr)
        sizes->drawnAt (pixelsPerUnit);

    const auto* frames = DecodedPictures::get().framesOf (*picture);

    if (frames == nullptr || index >= frames->size())
        return {};

    const auto scaling = stretching (picture->frameBounds, area);

    if (scaling.isIdentity())
        return (*frames)[index];

    if (sizes == nullptr)
        return (*frames)[index].resampled (scaling);

    auto& made = sizes->framesOver (picture->key, area, frames->size())[index];

    if (! made)
        made = (*frames)[index].resampled (scaling);

    return *made;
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
    Sprite sprite;

    try
    {
        sprite = frameOver (static_cast<size_t> (clampIndex (index)), physicalArea - corner.toFloat(), pixelsPerUnit);
    }
    catch (const std::bad_alloc&)
    {
        // No memory for the frame at this size: nothing is drawn now, and the next paint tries again.
    }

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

    DecodedPictures::get().decodeMissing (keys);
}

Filmstrip::Hold::Hold() : sizes (std::make_shared<Sizes>())
{
    DecodedPictures::get().hold();
}

Filmstrip::Hold::~Hold()
{
    // The window's frames go with it; a copy of its strips kept beyond it would make them again as it draws.
    sizes->made.clear();

    if (auto* pictures = DecodedPictures::existing())
        pictures->release();
}

Filmstrip Filmstrip::Hold::bind (const Filmstrip& strip) const
{
    auto bound = strip;

    if (! bound.isEmpty())
        bound.sizes = sizes;

    return bound;
}

void Filmstrip::Hold::windowResized (int width, int height)
{
    sizes->windowResized (width, height);
}

void Filmstrip::letGoUnheld()
{
    if (auto* pictures = DecodedPictures::existing())
        pictures->letGoUnheld();
}

std::vector<Filmstrip> loadFilmstrips (const std::vector<std::pair<CompiledPng, int>>& pngs)
{
    std::vector<PictureKey> keys;

    for (const auto& [png, frameCount] : pngs)
        keys.push_back (keyOf (png, frameCount));

    auto& pictures = DecodedPictures::get();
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
