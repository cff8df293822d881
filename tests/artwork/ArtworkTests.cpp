#include "editor/common/Artwork.h"
#include "editor/common/Layout.h"
#include "editor/common/PngFrames.h"
#include "editor/meters/VuBallistics.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <type_traits>

namespace
{
using Point = juce::Point<float>;

juce::File resourceFolder()
{
    // Made absolute by the system, which under Wine adds the drive.
    return { juce::String (std::filesystem::absolute (HALVERN_RESOURCE_FOLDER).make_preferred().wstring().c_str()) };
}

juce::Image load (const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom (resourceFolder().getChildFile (name + ".png"));
}

/** A needle's strip, where the window puts it, and a point of its frames near the root of the needle. */
struct Instrument
{
    juce::Image needle;
    Point origin, root;
};

/** The middle of those solid pixels of a frame that lie `from` to `to` pixels short of the needle's tip. */
Point middleOfBlade (const juce::Image& frame, Point root, float from, float to)
{
    std::vector<Point> blade;
    auto length = 0.0f;

    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (frame.getPixelAt (x, y).getFloatAlpha() > 0.5f)
                length = std::max (length, blade.emplace_back (juce::Point (x, y).toFloat()).getDistanceFrom (root));

    Point sum;
    auto count = 0.0f;

    for (const auto pixel : blade)
    {
        if (const auto shortOfTip = length - pixel.getDistanceFrom (root); shortOfTip >= from && shortOfTip <= to)
        {
            sum += pixel;
            ++count;
        }
    }

    return sum / count;
}

/** Only the numbered marks reach out as far as a needle's tip: there must be ink under it, and paper either side. */
void expectOnMark (const juce::Image& background, const Instrument& instrument, float position)
{
    const auto height = instrument.needle.getHeight() / layout::frames::needle;
    const auto top = juce::roundToInt (position * (layout::frames::needle - 1)) * height;
    const auto frame = instrument.needle.getClippedImage ({ 0, top, instrument.needle.getWidth(), height });
    const auto tip = middleOfBlade (frame, instrument.root, 0, 3);
    const auto along = tip - middleOfBlade (frame, instrument.root, 40, 50);
    const auto across = Point (along.y, -along.x) / along.getDistanceFromOrigin();

    const auto lightAt = [&] (float offset)
    {
        const auto pixel = (instrument.origin + tip + across * offset).roundToInt();
        return background.getPixelAt (pixel.x, pixel.y).getFloatGreen();
    };

    const auto underNeedle = std::min ({ lightAt (-0.7f), lightAt (0), lightAt (0.7f) });
    EXPECT_LT (underNeedle, 0.5f * std::min (lightAt (-4), lightAt (4)));
}

Point cornerOf (layout::Box box)
{
    return juce::Point (box.x, box.y).toFloat();
}
} // namespace

TEST (Artwork, EveryPictureHasItsSizeAndAllFitTheBudget)
{
    struct Pictures
    {
        std::vector<const char*> names;
        int width, frameHeight, frames;
    };

    const std::vector<Pictures> table {
        { { "_Q394_background" }, 1820, 1010, 1 },
        { { "L_R_overlay" }, 613, 429, 1 },
        { { "Q394_knob_sml1", "Q394_knob_sml2", "Q394_knob_sml4" }, 141, 140, 141 },
        { { "Q394_knob_sml3" }, 140, 141, 141 },
        { { "Q394_knob_big1", "Q394_knob_big2" }, 202, 193, 141 },
        { { "Q394_knob_big3", "Q394_knob_big4" }, 203, 193, 141 },
        { { "Q394_button_POWER", "Q394_button_MATCH" }, 85, 84, 2 },
        { { "Q394_button_ROTATOR" }, 187, 81, 2 },
        { { "Q394_needle_VU_IN", "Q394_needle_VU_OUT" }, 364, 188, 141 },
        { { "Q394_needle_SQ1", "Q394_needle_SQ2" }, 166, 172, 141 },
        { { "Q394_meter_PK_IN", "Q394_meter_PK_OUT", "Q394_meter_PK_IN_hold", "Q394_meter_PK_OUT_hold" }, 19, 131, 20 },
        { { "Q394_meter_corellation" }, 323, 67, 20 },
        { { "Q394_led_GRN" }, 65, 65, 2 },
        { { "Q394_led_RED" }, 66, 65, 2 },
        { { "Q394_wheel" }, 72, 47, 16 },
        { { "Q394_icon_bypass_2f" }, 60, 38, 2 },
        { { "Q394_icon_arrow_previous_2f", "Q394_icon_arrow_next_2f" }, 39, 38, 2 },
        { { "Q394_icon_state_switch_2f" }, 96, 38, 2 },
        { { "Q394_icon_state_copy_4f" }, 64, 38, 4 },
        { { "Q394_icon_tips_2f" }, 40, 38, 2 },
        { { "Q394_icon_menu_2f" }, 62, 38, 2 },
    };

    for (const auto& row : table)
    {
        for (const auto* name : row.names)
        {
            const auto picture = load (name);
            EXPECT_EQ (picture.getWidth(), row.width) << name;
            EXPECT_EQ (picture.getHeight(), row.frameHeight * row.frames) << name;
        }
    }

    juce::int64 bytes = 0;

    for (const auto& file : resourceFolder().findChildFiles (juce::File::findFiles, false, "*.png"))
        bytes += file.getSize();

    EXPECT_LT (bytes, 20'000'000);
}

TEST (Artwork, DialNeedlesStandOnTheirMarksAtEveryCalibrationPoint)
{
    const auto background = load ("_Q394_background");

    const auto check = [&] (layout::Box box, const char* needle, std::span<const layout::CalibrationPoint> points)
    {
        const Instrument dial { load (needle), cornerOf (box), { layout::dial::pivot, layout::dial::pivot } };

        for (const auto point : points)
        {
            SCOPED_TRACE (testing::Message() << "the dial at x = " << box.x << " showing " << point.value);
            expectOnMark (background, dial, point.degrees / layout::dial::sweepDegrees);
        }
    };

    check (layout::window.depthFace, "Q394_needle_SQ1", layout::dial::depth);
    check (layout::window.sagGauge, "Q394_needle_SQ1", layout::dial::plateKilovolts);
    check (layout::window.modulationDial, "Q394_needle_SQ2", layout::dial::modulationPercent);
    check (layout::window.mismatchFace, "Q394_needle_SQ2", layout::dial::mismatch);
}

TEST (Artwork, VuNeedlesStandOnEveryNumberedMark)
{
    const auto background = load ("_Q394_background");
    const auto box = layout::vu::needles;

    for (const auto* needle : { "Q394_needle_VU_IN", "Q394_needle_VU_OUT" })
    {
        const Instrument meter { load (needle), cornerOf (layout::window.vuMeter) + cornerOf (box),
                                 juce::Point (box.w / 2, box.h).toFloat() };

        for (const auto vu : { -20.0f, -10.0f, -7.0f, -5.0f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f })
        {
            SCOPED_TRACE (testing::Message() << needle << " at " << vu << " VU");
            expectOnMark (background, meter, std::pow (10.0f, vu / 20) / layout::vu::fullScaleGain);
        }
    }
}

TEST (Artwork, ASineAtTheCalibrationLevelSwingsBothNeedlesOntoZeroVu)
{
    const auto background = load ("_Q394_background");
    const auto box = layout::vu::needles;

    for (const auto cal : layout::vu::calDbfs)
    {
        // A sine that peaks at the CAL level, after three seconds of the needle's own ballistics.
        const auto rms = std::pow (10.0f, cal / 20.0f) / std::sqrt (2.0f);
        VuNeedle needle;

        for (int tick = 0; tick < 90; ++tick)
            vuBallistics (rms, cal, needle);

        // The frame of the 0 VU mark, not of a neighbouring one.
        const auto frameOf = [] (float position) { return juce::roundToInt (position * (layout::frames::needle - 1)); };
        EXPECT_EQ (frameOf (needle.position), frameOf (vuScalePosition (0.0f))) << cal;

        for (const auto* strip : { "Q394_needle_VU_IN", "Q394_needle_VU_OUT" })
        {
            SCOPED_TRACE (testing::Message() << strip << " at CAL " << cal);
            const Instrument meter { load (strip), cornerOf (layout::window.vuMeter) + cornerOf (box),
                                     juce::Point (box.w / 2, box.h).toFloat() };
            expectOnMark (background, meter, needle.position);
        }
    }
}

namespace
{
const Artwork::Picture& pictureNamed (std::string_view stem)
{
    return *std::ranges::find (Artwork::pictures(), stem,
                               [] (const auto& picture) { return std::string_view (picture.fileStem); });
}

juce::Image decodedByTheFramework (const Artwork::Picture& picture)
{
    juce::MemoryInputStream png (picture.png.data(), static_cast<size_t> (picture.png.size()), false);
    return juce::PNGImageFormat().decodeImage (png);
}

bool haveTheSamePixels (const Sprite& a, const Sprite& b)
{
    if (a.getBounds() != b.getBounds() || a.pixels.getFormat() != b.pixels.getFormat())
        return false;

    if (a.pixels.isNull())
        return true;

    const juce::Image::BitmapData one (a.pixels, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData other (b.pixels, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < one.height; ++y)
        if (std::memcmp (one.getLinePointer (y), other.getLinePointer (y),
                         static_cast<size_t> (one.width * one.pixelStride))
            != 0)
            return false;

    return true;
}
} // namespace

// The window's pictures are decoded a frame at a time, never whole; what comes out must be what the framework's
// decoder gives, cut the same way, for every picture and every frame. The window has no other decoder: every picture
// it is given must be of the kinds that this one reads.
TEST (Artwork, TheFrameDecoderGivesTheFrameworksPixels)
{
    for (const auto& picture : Artwork::pictures())
    {
        SCOPED_TRACE (picture.fileStem);
        const auto ours =
            decodePngFrames (picture.png.data(), static_cast<size_t> (picture.png.size()), picture.frameCount);
        const auto theirs = cutFrames (decodedByTheFramework (picture), picture.frameCount);
        ASSERT_TRUE (ours.has_value());
        ASSERT_TRUE (theirs.has_value());
        EXPECT_EQ (ours->frameBounds, theirs->frameBounds);
        ASSERT_EQ (ours->frames.size(), static_cast<size_t> (picture.frameCount));

        for (size_t i = 0; i < ours->frames.size(); ++i)
            ASSERT_TRUE (haveTheSamePixels (ours->frames[i], theirs->frames[i])) << "frame " << i;
    }
}

TEST (Artwork, TheFrameDecoderRefusesWhatItCannotRead)
{
    const auto& knob = pictureNamed ("Q394_knob_sml3");
    const auto* bytes = static_cast<const juce::uint8*> (static_cast<const void*> (knob.png.data()));
    const std::vector<juce::uint8> whole (bytes, bytes + knob.png.size());

    const auto withByte = [&] (size_t at, juce::uint8 value)
    {
        auto copy = whole;
        copy[at] = value;
        return copy;
    };

    // The first row's filter byte follows the two bytes of the zlib header in the first IDAT; 9 is no filter.
    const auto firstImageData = [&]
    {
        for (size_t at = 8; at + 8 < whole.size();)
        {
            const auto length = (size_t (whole[at]) << 24) | (size_t (whole[at + 1]) << 16)
                                | (size_t (whole[at + 2]) << 8) | whole[at + 3];

            if (std::memcmp (&whole[at + 4], "IDAT", 4) == 0)
                return at + 8;

            at += 12 + length;
        }

        return size_t (0);
    }();

    struct Case
    {
        const char* what;
        std::vector<juce::uint8> data;
        int frameCount;
    };

    const Case cases[] = {
        { "cut short in its image data",
          { whole.begin(), whole.begin() + static_cast<std::ptrdiff_t> (whole.size() / 2) },
          141 },
        { "cut short in its header", { whole.begin(), whole.begin() + 20 }, 141 },
        { "no PNG", { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e' }, 1 },
        { "a header claiming a chunk beyond the end", withByte (8, 0x7f), 141 },
        { "a compressed stream that is not one", withByte (firstImageData, 0xff), 141 },
        { "a frame count that does not divide the height", whole, 140 },
        { "no frames", whole, 0 },
    };

    for (const auto& [what, data, frameCount] : cases)
        EXPECT_FALSE (decodePngFrames (data.data(), data.size(), frameCount).has_value()) << what;

    EXPECT_EQ (decodePngFrames (whole.data(), whole.size(), 141)->frames.size(), 141u);
}

// Byte-identical files, such as the two left-hand big knobs, are decoded and held once; different ones never share.
TEST (Artwork, IdenticalPicturesShareOneStrip)
{
    const auto& art = Artwork::embedded();
    ASSERT_FALSE (art.isEmpty());
    auto shared = 0;

    for (const auto& one : Artwork::pictures())
    {
        for (const auto& other : Artwork::pictures())
        {
            if (&one == &other)
                continue;

            const auto isSame =
                one.png.size() == other.png.size()
                && std::memcmp (one.png.data(), other.png.data(), static_cast<size_t> (one.png.size())) == 0;
            EXPECT_EQ ((art.*one.strip).sharesPixelsWith (art.*other.strip), isSame)
                << one.fileStem << " and " << other.fileStem;
            shared += isSame ? 1 : 0;
        }
    }

    // big1 and big2, big3 and big4, three small knobs, the square needles and both pairs of peak strips.
    EXPECT_EQ (shared, 2 * (1 + 1 + 3 + 1 + 1 + 1));
}

namespace
{
/** A frame of `strip` drawn over `area` of a clear picture just large enough for it. */
juce::Image drawnFrame (const Filmstrip& strip, int index, juce::Rectangle<float> area)
{
    juce::Image image (juce::Image::ARGB, (int) std::ceil (area.getRight()), (int) std::ceil (area.getBottom()), true);
    juce::Graphics g (image);
    strip.draw (g, index, area);
    return image;
}

/** How many pixels differ at all. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    auto count = 0;

    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB() ? 1 : 0;

    return count;
}
} // namespace

// A strip decodes its PNG again whenever its pixels were let go, so it must never be given bytes that could be gone by
// then, from the heap or the stack: only the artwork's own table makes the bytes it takes.
static_assert (! std::is_constructible_v<CompiledPng, const char*, int>);

// The frame count is part of what a picture is: the same PNG cut into two and into four frames draws each strip's own
// frames at every size, however the two take turns.
TEST (Filmstrip, OnePngCutTwoWaysIsTwoPictures)
{
    const auto& icon = pictureNamed ("Q394_icon_state_copy_4f");
    const auto& png = icon.png;
    const auto whole = decodedByTheFramework (icon);

    const auto halves = loadFilmstrip (png, 2);
    const auto quarters = loadFilmstrip (png, 4);
    ASSERT_EQ (halves.size(), 2);
    ASSERT_EQ (quarters.size(), 4);
    EXPECT_FALSE (halves.sharesPixelsWith (quarters));

    for (const auto scale : { 1.0f, 0.5f, 1.5f })
    {
        for (auto index = 0; index < 4; ++index)
        {
            for (const auto* strip : { &halves, &quarters })
            {
                SCOPED_TRACE (juce::String (strip->size()) + " frames, frame " + juce::String (index) + " at "
                              + juce::String (scale));
                const auto frameHeight = whole.getHeight() / strip->size();
                const auto region = juce::Rectangle<int> (
                    0, strip == &halves ? index / 2 * frameHeight : index * frameHeight, whole.getWidth(), frameHeight);
                const Filmstrip alone (whole.getClippedImage (region), 1);
                const auto area = strip->getFrameBounds().toFloat() * scale;
                const auto frame = strip == &halves ? index / 2 : index;

                EXPECT_EQ (differingPixels (drawnFrame (*strip, frame, area), drawnFrame (alone, 0, area)), 0);
            }
        }
    }
}

// Whatever goes first, the strip it was copied from, the picture it was cut from or the decoded pixels, a copy draws
// what it drew before.
TEST (Filmstrip, ACopyDrawsTheSameWhateverGoesFirst)
{
    const auto& needle = pictureNamed ("Q394_needle_SQ1");
    auto fromPng = std::make_unique<Filmstrip> (loadFilmstrip (needle.png, needle.frameCount));
    auto image = decodedByTheFramework (pictureNamed ("Q394_led_GRN"));
    auto fromImage = std::make_unique<Filmstrip> (image, 2);

    struct Case
    {
        const char* what;
        std::unique_ptr<Filmstrip>& original;
    };

    for (const auto& [what, original] : { Case { "from a PNG", fromPng }, Case { "cut from an image", fromImage } })
    {
        SCOPED_TRACE (what);
        ASSERT_FALSE (original->isEmpty());
        const auto copy = *original;
        const auto area = copy.getFrameBounds().toFloat().withPosition (0.25f, 0.5f) * 0.7f;
        const auto before = drawnFrame (copy, 1, area);

        original.reset();
        image = {};
        Filmstrip::letGoUnheld();
        EXPECT_EQ (differingPixels (drawnFrame (copy, 1, area), before), 0);
        EXPECT_EQ (differingPixels (drawnFrame (copy, 1, copy.getFrameBounds().toFloat()),
                                    drawnFrame (copy, 1, copy.getFrameBounds().toFloat())),
                   0);
    }
}
