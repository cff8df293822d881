#include "editor/common/Filmstrip.h"

#include "editor/common/Geometry.h"
#include "editor/common/PngFrames.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <future>
#include <limits>
#include <mutex>
#include <optional>

/** What every copy of a strip knows without its pixels. */
struct Filmstrip::Strip
{
    /** Where the pixels can be decoded again; null for a strip cut from an image. */
    const void* png = nullptr;
    int pngSize = 0;
    bool isCompiledIn = false;

    /** Names the pixels in the image cache: the PNG's address, or a number of the strip's own. */
    juce::int64 key = 0;

    juce::Rectangle<int> frameBounds;

    /** Each frame's ink, in the picture's own pixels. */
    std::vector<juce::Rectangle<int>> ink;

    /** How many sets of this strip's frames exist, at any size. */
    std::shared_ptr<std::atomic<int>> sets = std::make_shared<std::atomic<int>> (0);

    /** The frames as decoded, for a strip that cannot decode them again. */
    juce::Image keptFrames;
};

namespace
{
using Strip = Filmstrip::Strip;

using Cut = PngFrames;

/** One size of a strip: its frames, resampled to the screen's pixels and cut to their ink. Frames are made as they
    are first drawn; those not yet drawn are made a little later, after which the decoded frames can go. */
struct FrameSet
{
    FrameSet (const Strip& strip, std::optional<juce::Rectangle<float>> at)
        : key (strip.key),
          frameBounds (strip.frameBounds),
          geometry (at),
          frames (strip.ink.size()),
          count (strip.sets)
    {
        ++*count;
        ++liveSets;
    }

    ~FrameSet()
    {
        --*count;
        --liveSets;
        ownBytes -= bytes;
    }

    void keep (size_t index, Sprite sprite, bool isOwnCopy)
    {
        if (isOwnCopy && sprite.pixels.isValid())
        {
            const juce::Image::BitmapData data (sprite.pixels, juce::Image::BitmapData::readOnly);
            const auto size = static_cast<juce::int64> (data.lineStride) * data.height;
            bytes += size;
            ownBytes += size;
        }

        frames[index] = std::move (sprite);
        ++made;
    }

    bool isComplete() const { return made == frames.size(); }

    const juce::int64 key;
    const juce::Rectangle<int> frameBounds;

    /** The area a frame is stretched over, in the screen's pixels from the corner of the pixel it starts in; none
        for the frames as decoded. */
    const std::optional<juce::Rectangle<float>> geometry;

    std::vector<std::optional<Sprite>> frames;
    size_t made = 0;
    juce::int64 bytes = 0;
    const std::shared_ptr<std::atomic<int>> count;

    /** The decoded frames, held until every frame is made. */
    juce::Image decoded;

    /** What holds this set in the image cache; it lives as long as the set. */
    juce::ImagePixelData* holder = nullptr;

    static inline std::atomic<int> liveSets = 0, decodings = 0;
    static inline std::atomic<juce::int64> ownBytes = 0;
};

/** The one pixel by which the framework's image cache holds a set of frames. Each copy of a strip that draws the
    set holds it too, so that the cache lets it go a few seconds after the last of them. */
class SetHolder final : public juce::ImagePixelData
{
public:
    explicit SetHolder (std::shared_ptr<FrameSet> held)
        : ImagePixelData (juce::Image::ARGB, 1, 1),
          set (std::move (held))
    {
        set->holder = this;
    }

    static FrameSet* setIn (const juce::Image& image)
    {
        if (image.isNull())
            return nullptr;

        auto* holder = dynamic_cast<SetHolder*> (&*image.getPixelData());
        return holder != nullptr ? holder->set.get() : nullptr;
    }

    static std::weak_ptr<FrameSet> weakSetIn (const juce::Image& image)
    {
        auto* holder = dynamic_cast<SetHolder*> (&*image.getPixelData());
        return holder != nullptr ? holder->set : std::weak_ptr<FrameSet>();
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (this));
    }

    juce::ImagePixelData::Ptr clone() override { return new SetHolder (set); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int, int,
                               juce::Image::BitmapData::ReadWriteMode) override
    {
        bitmap.data = pixel;
        bitmap.size = sizeof (pixel);
        bitmap.pixelFormat = juce::Image::ARGB;
        bitmap.lineStride = bitmap.pixelStride = sizeof (pixel);
    }

private:
    std::shared_ptr<FrameSet> set;
    juce::uint8 pixel[4] {};
};

/** Up to this many sizes of one strip are kept by a copy; a row of like lamps draws one strip at a few. */
constexpr size_t setsPerCopy = 4;

juce::AffineTransform stretching (juce::Rectangle<int> from, juce::Rectangle<float> to)
{
    return juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (from.toFloat(), to);
}

/** The image cache's name for one set of a strip's frames. */
juce::int64 cacheKey (juce::int64 stripKey, std::optional<juce::Rectangle<float>> geometry)
{
    auto hash = static_cast<juce::uint64> (stripKey) ^ 0x51a7e5ca1ed5ull;
    const auto mix = [&hash] (juce::uint64 value)
    {
        hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
        hash *= 0xff51afd7ed558ccdull;
    };

    if (geometry)
        for (const auto value : { geometry->getX(), geometry->getY(), geometry->getWidth(), geometry->getHeight() })
            mix (std::bit_cast<juce::uint32> (value));
    else
        mix (0xdec0dedull);

    return static_cast<juce::int64> (hash);
}

juce::Image holding (std::shared_ptr<FrameSet> set)
{
    return juce::Image (juce::ImagePixelData::Ptr (new SetHolder (std::move (set))));
}

/** The set in the cache under this name, if it is the one meant. */
juce::Image cachedSet (juce::int64 key, std::optional<juce::Rectangle<float>> geometry)
{
    auto image = juce::ImageCache::getFromHashCode (cacheKey (key, geometry));
    const auto* set = SetHolder::setIn (image);
    return set != nullptr && set->key == key && set->geometry == geometry ? image : juce::Image();
}

juce::Image addToCache (std::shared_ptr<FrameSet> set)
{
    // The framework's cache asks whether its timer runs, and starts it, outside its own lock: two decoding threads
    // adding at once would race there.
    static std::mutex adding;

    const auto key = cacheKey (set->key, set->geometry);
    auto anchor = holding (std::move (set));
    const std::scoped_lock held (adding);
    juce::ImageCache::addImageToCache (anchor, key);
    return anchor;
}

/** Safe on any thread. */
std::optional<Cut> decode (const void* data, int size, int frameCount, bool isCompiledIn)
{
    if (data == nullptr || size <= 0)
        return {};

    ++FrameSet::decodings;
    auto frames = decodePngFrames (data, static_cast<size_t> (size), frameCount);

    if (isCompiledIn)
        forgetCompiledPng (data, static_cast<size_t> (size));

    if (frames)
        return frames;

    // Some other kind of PNG, which the framework's decoder takes whole.
    juce::MemoryInputStream png (data, static_cast<size_t> (size), false);
    juce::PNGImageFormat format;

    // That decoder, over the system's libpng, does not survive data that is no PNG at all.
    if (! format.canUnderstand (png))
        return {};

    png.setPosition (0);
    return cutFrames (format.decodeImage (png), frameCount);
}

/** The frames as decoded, of a strip that they describe. */
std::shared_ptr<FrameSet> decodedSet (const Strip& strip, Cut cut)
{
    if (cut.frameBounds != strip.frameBounds || cut.frames.size() != strip.ink.size())
        return {};

    auto set = std::make_shared<FrameSet> (strip, std::nullopt);

    for (size_t i = 0; i < cut.frames.size(); ++i)
        set->keep (i, std::move (cut.frames[i]), true);

    return set;
}

std::shared_ptr<Strip> describe (const Cut& cut)
{
    auto strip = std::make_shared<Strip>();
    strip->frameBounds = cut.frameBounds;

    for (const auto& frame : cut.frames)
        strip->ink.push_back (frame.getBounds());

    return strip;
}

/** Decodes these strips, several at a time, into the cache. */
void decodeTogether (const std::vector<const Strip*>& wanted)
{
    // A strip in the decoder takes up to 80 MB, which more threads would only pile up.
    const auto threadCount = static_cast<size_t> (std::clamp (juce::SystemStats::getNumCpus(), 1, 4));
    std::vector<std::optional<Cut>> cuts (wanted.size());
    std::atomic<size_t> next = 0;

    const auto decodeRemaining = [&]
    {
        for (auto i = next++; i < wanted.size(); i = next++)
            cuts[i] = decode (wanted[i]->png, wanted[i]->pngSize, static_cast<int> (wanted[i]->ink.size()),
                              wanted[i]->isCompiledIn);
    };

    std::vector<std::future<void>> threads (std::min (threadCount, wanted.size()));

    for (auto& thread : threads)
        thread = std::async (std::launch::async, decodeRemaining);

    for (auto& thread : threads)
        thread.get();

    for (size_t i = 0; i < wanted.size(); ++i)
        if (cuts[i])
            if (auto set = decodedSet (*wanted[i], std::move (*cuts[i])))
                addToCache (std::move (set));
}

/** Every strip of a PNG described so far, so that a new size decodes at once all that are drawn. */
class DescribedStrips
{
public:
    static void add (const std::shared_ptr<const Strip>& strip)
    {
        const std::scoped_lock held (lock);
        std::erase_if (all, [] (const auto& known) { return known.expired(); });
        all.push_back (strip);
    }

    /** Those drawn at some size whose frames as decoded are not at hand, with `needed` among them. */
    static std::vector<std::shared_ptr<const Strip>> toDecodeWith (const Strip& needed)
    {
        const std::scoped_lock held (lock);
        std::vector<std::shared_ptr<const Strip>> wanted;

        for (const auto& known : all)
        {
            const auto strip = known.lock();
            const auto isWanted = strip != nullptr && strip->png != nullptr
                                  && (strip.get() == &needed || *strip->sets > 0)
                                  && std::ranges::none_of (wanted, [&] (const auto& w) { return w->key == strip->key; })
                                  && cachedSet (strip->key, std::nullopt).isNull();

            if (isWanted)
                wanted.push_back (strip);
        }

        return wanted;
    }

private:
    static inline std::mutex lock;
    static inline std::vector<std::weak_ptr<const Strip>> all;
};

/** The strip's frames as decoded: its own, those in the cache, or decoded again. */
juce::Image decodedFrames (const Strip& strip)
{
    if (strip.keptFrames.isValid())
        return strip.keptFrames;

    if (auto cached = cachedSet (strip.key, std::nullopt); cached.isValid())
        return cached;

    // A window drawn at a new size needs every strip it draws at that size: they are decoded together.
    const auto others = DescribedStrips::toDecodeWith (strip);
    std::vector<const Strip*> wanted;

    for (const auto& other : others)
        wanted.push_back (other.get());

    if (std::ranges::none_of (wanted, [&] (const auto* w) { return w->key == strip.key; }))
        wanted.push_back (&strip);

    decodeTogether (wanted);
    return cachedSet (strip.key, std::nullopt);
}

void makeFrame (FrameSet& set, size_t index)
{
    const auto* decoded = SetHolder::setIn (set.decoded);

    if (decoded != nullptr && decoded->frames[index])
    {
        const auto scaling = stretching (set.frameBounds, *set.geometry);
        set.keep (index, decoded->frames[index]->resampled (scaling), ! scaling.isIdentity());
    }
    else
    {
        set.keep (index, {}, false);
    }

    if (set.isComplete())
        set.decoded = {};
}

/** Makes, a little at a time on the message thread, the frames not yet drawn of the sets that are drawn. */
class Finisher final : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    static void remember (const juce::Image& anchor)
    {
        if (instance == nullptr)
            instance = new Finisher();

        instance->unfinished.push_back (SetHolder::weakSetIn (anchor));
        instance->startTimer (quietMs);
    }

    static void finishAll()
    {
        if (instance == nullptr)
            return;

        while (! instance->unfinished.empty())
            instance->finishSome (std::numeric_limits<double>::max());

        instance->stopTimer();
    }

private:
    Finisher() = default;
    ~Finisher() override { instance = nullptr; }

    /** After the window opens or its size settles, and in slices that leave the meters their ticks. */
    static constexpr int quietMs = 500, sliceMs = 6, betweenSlicesMs = 10;

    void timerCallback() override
    {
        finishSome (juce::Time::getMillisecondCounterHiRes() + sliceMs);

        if (unfinished.empty())
            stopTimer();
        else
            startTimer (betweenSlicesMs);
    }

    void finishSome (double end)
    {
        while (! unfinished.empty() && juce::Time::getMillisecondCounterHiRes() < end)
        {
            auto set = unfinished.back().lock();

            // A set that only the cache holds is on its way out; one drawn again is remembered again.
            if (set == nullptr || set->isComplete() || set->holder->getReferenceCount() <= 1)
            {
                unfinished.pop_back();
                continue;
            }

            for (size_t i = 0; i < set->frames.size() && juce::Time::getMillisecondCounterHiRes() < end; ++i)
                if (! set->frames[i])
                    makeFrame (*set, i);
        }
    }

    std::vector<std::weak_ptr<FrameSet>> unfinished;
    static inline Finisher* instance = nullptr;
};

/** The set of a strip's frames at one size: from the cache, or made anew with only the frames it is first asked
    for. Empty when the frames cannot be had. */
juce::Image setAt (const Strip& strip, juce::Rectangle<float> geometry)
{
    if (auto cached = cachedSet (strip.key, geometry); cached.isValid())
    {
        if (! SetHolder::setIn (cached)->isComplete())
            Finisher::remember (cached);

        return cached;
    }

    const auto decoded = decodedFrames (strip);
    const auto* frames = SetHolder::setIn (decoded);

    if (frames == nullptr)
        return {};

    auto set = std::make_shared<FrameSet> (strip, geometry);

    // At the picture's own size the frames are the decoded ones.
    if (stretching (strip.frameBounds, geometry).isIdentity())
        for (size_t i = 0; i < set->frames.size(); ++i)
            set->keep (i, *frames->frames[i], false);
    else
        set->decoded = decoded;

    auto anchor = addToCache (std::move (set));

    if (! SetHolder::setIn (anchor)->isComplete())
        Finisher::remember (anchor);

    return anchor;
}
} // namespace

Filmstrip::Filmstrip (const juce::Image& image, int frameCount)
{
    static std::atomic<juce::int64> ownKeys = 0;
    auto cut = cutFrames (image, frameCount);

    if (! cut)
        return;

    auto described = describe (*cut);

    // Below every address, so that no PNG has the same key.
    described->key = -(++ownKeys);
    described->keptFrames = holding (decodedSet (*described, std::move (*cut)));
    strip = std::move (described);
}

int Filmstrip::size() const
{
    return isEmpty() ? 0 : static_cast<int> (strip->ink.size());
}

juce::Rectangle<int> Filmstrip::getFrameBounds() const
{
    return isEmpty() ? juce::Rectangle<int>() : strip->frameBounds;
}

int Filmstrip::frameAt (double proportion) const
{
    return isEmpty() ? 0 : clampIndex (roundHalfEven ((size() - 1) * proportion));
}

void Filmstrip::draw (juce::Graphics& g, int index, juce::Rectangle<float> area, float opacity) const
{
    if (isEmpty() || area.isEmpty() || ! g.clipRegionIntersects (getInkBounds (index, area)))
        return;

    // Only the fraction of the position shapes the pixels, so a row of like lamps shares its scaled frames.
    const auto pixelsPerUnit = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto physicalArea = area * pixelsPerUnit;
    const auto corner = physicalArea.getSmallestIntegerContainer().getPosition();
    const auto& sprite = scaledFrame (clampIndex (index), physicalArea - corner.toFloat());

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

    const auto ink = strip->ink[static_cast<size_t> (clampIndex (index))].toFloat();

    // The filter's fringe, and the step to the nearest pixel of a scaled display.
    constexpr int margin = 2;
    return ink.isEmpty() ? juce::Rectangle<int>()
                         : ink.transformedBy (stretching (strip->frameBounds, area))
                               .getSmallestIntegerContainer()
                               .expanded (margin);
}

const Sprite& Filmstrip::scaledFrame (int index, juce::Rectangle<float> physicalArea) const
{
    static const Sprite nothing;
    FrameSet* set = nullptr;

    for (auto it = drawnSets.rbegin(); it != drawnSets.rend() && set == nullptr; ++it)
        if (auto* known = SetHolder::setIn (*it); known->geometry == physicalArea)
            set = known;

    if (set == nullptr)
    {
        auto anchor = setAt (*strip, physicalArea);

        if (anchor.isNull())
            return nothing;

        if (drawnSets.size() >= setsPerCopy)
            drawnSets.erase (drawnSets.begin());

        drawnSets.push_back (anchor);
        set = SetHolder::setIn (anchor);
    }

    const auto i = static_cast<size_t> (index);

    if (! set->frames[i])
        makeFrame (*set, i);

    return *set->frames[i];
}

void Filmstrip::finishDrawnSets()
{
    Finisher::finishAll();
}

Filmstrip::Held Filmstrip::held()
{
    return { FrameSet::decodings.load(), FrameSet::liveSets.load(), FrameSet::ownBytes.load() };
}

void Filmstrip::decodeAhead (const std::vector<const Filmstrip*>& strips)
{
    std::vector<const Strip*> wanted;

    // One held at any size is let be: a window that reopens at that size needs no decoding.
    for (const auto* filmstrip : strips)
        if (const auto* strip = filmstrip->strip.get(); strip != nullptr && strip->png != nullptr && *strip->sets == 0
                                                        && std::ranges::find (wanted, strip) == wanted.end())
            wanted.push_back (strip);

    decodeTogether (wanted);
}

Filmstrip loadFilmstrip (const void* data, int size, int frameCount, bool isCompiledIn)
{
    const auto key = static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (data));

    // Decoded already, and still held by some window or by the cache.
    if (const auto cached = cachedSet (key, std::nullopt); cached.isValid())
    {
        if (const auto* set = SetHolder::setIn (cached); static_cast<int> (set->frames.size()) == frameCount)
        {
            auto strip = std::make_shared<Strip>();
            strip->png = data;
            strip->pngSize = size;
            strip->key = key;
            strip->isCompiledIn = isCompiledIn;
            strip->frameBounds = set->frameBounds;
            strip->sets = set->count;

            for (const auto& frame : set->frames)
                strip->ink.push_back (frame->getBounds());

            DescribedStrips::add (strip);
            return Filmstrip (std::move (strip));
        }
    }

    auto cut = decode (data, size, frameCount, isCompiledIn);

    if (! cut)
        return {};

    auto strip = describe (*cut);
    strip->png = data;
    strip->pngSize = size;
    strip->isCompiledIn = isCompiledIn;
    strip->key = key;
    addToCache (decodedSet (*strip, std::move (*cut)));
    DescribedStrips::add (strip);
    return Filmstrip (std::move (strip));
}
