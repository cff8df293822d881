/*
 * Turns a vertical strip into separate sprites, either from a finished image or straight from PNG
 * bytes. For the latter, Chunks walks the file, ImageData joins the IDAT chunks into one stream,
 * and the framework's decompressor inflates it. Each row is then unfiltered against the row above
 * and stored in a single frame-sized image, which is cut and filled again for the next frame.
 * Chunks and ImageData point into the caller's bytes, which must stay in place until decoding
 * ends.
 */
#include "editor/common/PngFrames.h"

#include <array>
#include <cstring>
#include <limits>

namespace
{
constexpr std::array<juce::uint8, 8> signature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

/** Larger frames are refused. */
constexpr juce::int64 largestFrameBytes = 256 << 20;

// Widens each byte before shifting, because a top byte of 0x80 or more would overflow a signed
// int. The bytes 00 00 03 8e give 910.
juce::uint32 bigEndian (const juce::uint8* bytes)
{
    return (juce::uint32 (bytes[0]) << 24) | (juce::uint32 (bytes[1]) << 16) | (juce::uint32 (bytes[2]) << 8)
           | bytes[3];
}

/** One chunk of the file, checked to lie within it. */
struct Chunk
{
    const juce::uint8* data = nullptr;
    size_t length = 0;
    std::array<char, 4> type {};
};

/** The chunks in order; an empty one at the end of the data, or where a chunk would run past it. */
class Chunks
{
public:
    Chunks (const juce::uint8* file, size_t fileSize) : bytes (file), size (fileSize) {}

    std::optional<Chunk> next()
    {
        // Besides its data, a chunk has 12 bytes: length, type and checksum, four each. The
        // subtraction is unsigned, so `position` must never pass `size`.
        if (size - position < 12)
            return {};

        const auto length = static_cast<size_t> (bigEndian (bytes + position));

        // Compares with what is left rather than adding to `position`, so that a huge length
        // cannot wrap round.
        if (length > size - position - 12)
            return {};

        Chunk chunk { bytes + position + 8, length, {} };
        std::memcpy (chunk.type.data(), bytes + position + 4, 4);
        // For the header at position 8 with 13 bytes of data, the data starts at 16 and the next
        // chunk at 33.
        position += 12 + length;
        return chunk;
    }

    void restartAt (size_t offset) { position = offset; }

private:
    const juce::uint8* bytes;
    size_t size, position = signature.size();
};

bool is (const Chunk& chunk, const char* type)
{
    // The type has no terminating zero, so exactly four bytes are compared.
    return std::memcmp (chunk.type.data(), type, 4) == 0;
}

/** The image data of every IDAT chunk, one after another, as the compressed stream they make together. */
class ImageData final : public juce::InputStream
{
public:
    ImageData (const juce::uint8* file, size_t fileSize, size_t firstChunk) : chunks (file, fileSize)
    {
        // `firstChunk` must be the offset of a chunk's length field, not of its data.
        chunks.restartAt (firstChunk);
        advance();
    }

    // -1 is the framework's value for an unknown length.
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return ! current; }
    juce::int64 getPosition() override { return delivered; }
    bool setPosition (juce::int64) override { return false; }

    int read (void* destination, int maxBytes) override
    {
        auto* out = static_cast<juce::uint8*> (destination);
        auto done = 0;

        // Carries on across chunk borders, since the compressed stream may be split at any byte.
        // Fewer than `maxBytes` come back only when the image data has ended.
        while (current && done < maxBytes)
        {
            const auto count = std::min (static_cast<size_t> (maxBytes - done), current->length - offset);
            std::memcpy (out + done, current->data + offset, count);
            done += static_cast<int> (count);
            offset += count;

            if (offset == current->length)
                advance();
        }

        delivered += done;
        return done;
    }

private:
    void advance()
    {
        offset = 0;

        // Skips empty IDAT chunks, so that `current` is set only while unread bytes remain, which
        // isExhausted() relies on. The first chunk of another type ends the stream.
        do
            current = chunks.next();
        while (current && is (*current, "IDAT") && current->length == 0);

        if (current && ! is (*current, "IDAT"))
            current.reset();
    }

    Chunks chunks;
    std::optional<Chunk> current;
    size_t offset = 0;
    juce::int64 delivered = 0;
};

// Picks the neighbour nearest to left + up - upLeft. For 10, 20 and 12 the estimate is 18, at
// distances 8, 2 and 6, so up wins. The estimate can leave 0 to 255, hence the ints.
juce::uint8 paeth (int left, int up, int upLeft)
{
    const auto estimate = left + up - upLeft;
    const auto toLeft = std::abs (estimate - left), toUp = std::abs (estimate - up),
               toUpLeft = std::abs (estimate - upLeft);

    // PNG fixes the order for ties: left, then up, then upper left. Another order would decode to
    // other pixels.
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<juce::uint8> (left);

    return static_cast<juce::uint8> (toUp <= toUpLeft ? up : upLeft);
}

/** Undoes a row's filter in place, against the row above it. False for a filter that PNG does not have. */
bool unfilter (juce::uint8 filter, std::vector<juce::uint8>& row, const std::vector<juce::uint8>& above, size_t stride)
{
    // `stride` is the bytes per pixel, so `i - stride` is the same channel one pixel to the left.
    // Going left to right, that byte is already restored, as the filters need. Sums wrap at 256:
    // 200 + 100 gives 44.
    const auto length = row.size();

    switch (filter)
    {
        case 0: return true;
        // The first pixel has no left neighbour, which counts as zero, so it stays as it is.
        case 1:
            for (auto i = stride; i < length; ++i)
                row[i] = static_cast<juce::uint8> (row[i] + row[i - stride]);
            return true;
        case 2:
            for (size_t i = 0; i < length; ++i)
                row[i] = static_cast<juce::uint8> (row[i] + above[i]);
            return true;
        // The two neighbours are added as ints before halving, so the sum keeps its ninth bit: 10
        // with neighbours 101 and 50 becomes 10 + 75 = 85.
        case 3:
            for (size_t i = 0; i < length; ++i)
                row[i] = static_cast<juce::uint8> (row[i] + ((i >= stride ? row[i - stride] : 0) + above[i]) / 2);
            return true;
        case 4:
            for (size_t i = 0; i < length; ++i)
                row[i] = static_cast<juce::uint8> (
                    row[i] + paeth (i >= stride ? row[i - stride] : 0, above[i], i >= stride ? above[i - stride] : 0));
            return true;
        default: return false;
    }
}

/** As the framework's decoder does: RGBA becomes premultiplied ARGB, RGB stays RGB. */
void storeRow (const std::vector<juce::uint8>& row, const juce::Image::BitmapData& frame, int y, bool hasAlpha)
{
    auto* destination = frame.getLinePointer (y);
    const auto* source = row.data();

    // The source is packed at 4 or 3 bytes a pixel, while the step in the destination is the
    // image's own.
    for (int x = 0; x < frame.width; ++x, destination += frame.pixelStride)
    {
        if (hasAlpha)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (destination);
            pixel->setARGB (source[3], source[0], source[1], source[2]);
            pixel->premultiply();
            source += 4;
        }
        else
        {
            reinterpret_cast<juce::PixelRGB*> (destination)->setARGB (0, source[0], source[1], source[2]);
            source += 3;
        }
    }
}

} // namespace

std::optional<PngFrames> cutFrames (const juce::Image& image, int frameCount)
{
    // The count is tested before it divides. A height of 600 with 20 frames gives frames 30 high,
    // with frame 3 starting at y = 90.
    if (image.isNull() || frameCount <= 0 || image.getHeight() % frameCount != 0)
        return {};

    PngFrames cut { { image.getWidth(), image.getHeight() / frameCount }, {} };
    // Converted once, ahead of the loop, so that all frames are cut from the same software image.
    const auto source = juce::SoftwareImageType().convert (image);
    cut.frames.reserve (static_cast<size_t> (frameCount));

    for (auto i = 0; i < frameCount; ++i)
        cut.frames.push_back (Sprite::cutFrom (source, cut.frameBounds.withY (i * cut.frameBounds.getHeight())));

    return cut;
}

std::optional<PngFrames> decodePngFrames (const void* data, size_t size, int frameCount)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    // The size is tested before the bytes are compared, so shorter data is never read past its
    // end.
    if (data == nullptr || size < signature.size() || std::memcmp (bytes, signature.data(), signature.size()) != 0)
        return {};

    Chunks chunks (bytes, size);
    const auto header = chunks.next();

    // The exact length matters: the fields below are read at fixed offsets up to byte 12.
    if (! header || ! is (*header, "IHDR") || header->length != 13)
        return {};

    const auto width = bigEndian (header->data), height = bigEndian (header->data + 4);
    const auto bitDepth = header->data[8], colourType = header->data[9], interlaced = header->data[12];
    const auto hasAlpha = colourType == 6;
    const auto channels = hasAlpha ? size_t (4) : size_t (3);

    // What comes before the image data: a palette or a transparent colour is not for this reader.
    auto firstData = signature.size() + 12 + header->length;
    // Colour type 2 is RGB and 6 is RGBA.
    auto isPlain = bitDepth == 8 && (colourType == 2 || colourType == 6) && interlaced == 0;

    for (auto chunk = chunks.next(); chunk && isPlain && ! is (*chunk, "IDAT"); chunk = chunks.next())
    {
        isPlain = ! is (*chunk, "PLTE") && ! is (*chunk, "tRNS");
        // The end of this chunk, its data plus the 4-byte checksum, so after the loop it is where
        // the first IDAT chunk begins. Without any IDAT, the first row read fails and the result
        // is none.
        firstData = static_cast<size_t> (chunk->data - bytes) + chunk->length + 4;
    }

    // The width limit keeps a row of up to 4 bytes per pixel within the int that read() takes. The
    // count is known to be positive before it divides.
    if (! isPlain || width == 0 || height == 0 || width > std::numeric_limits<int>::max() / 4
        || height > std::numeric_limits<int>::max() || frameCount <= 0
        || height % static_cast<juce::uint32> (frameCount) != 0)
        return {};

    const auto frameHeight = static_cast<int> (height / static_cast<juce::uint32> (frameCount));

    // Counts 4 bytes a pixel for RGB too. A frame of 8192 x 8192 is exactly at the limit and
    // passes. The product is formed in 64 bits.
    if (static_cast<juce::int64> (width) * frameHeight * 4 > largestFrameBytes)
        return {};

    PngFrames result { { static_cast<int> (width), frameHeight }, {} };
    result.frames.reserve (static_cast<size_t> (frameCount));

    ImageData compressed (bytes, size, firstData);
    // Keeps a reference to `compressed`, which therefore has to be declared first and outlive it.
    juce::GZIPDecompressorInputStream rows (compressed);
    // Both start as zeros, which is what PNG prescribes above the first row. They live outside the
    // frame loop because the strip is one picture: the first row of a frame is filtered against
    // the last row of the frame before.
    std::vector<juce::uint8> row (width * channels), above (row.size());
    const auto frame =
        pagedImage (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, result.frameBounds.getWidth(), frameHeight);

    for (auto f = 0; f < frameCount; ++f)
    {
        {
            // Scoped so that write access to the pixels ends before the frame is cut. Every row is
            // written for each frame, so nothing of the previous one remains.
            const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::writeOnly);

            for (auto y = 0; y < frameHeight; ++y)
            {
                juce::uint8 filter = 0;
                // The finished row becomes the one above; the older buffer is then overwritten in
                // full.
                std::swap (row, above);

                // A row is one filter byte followed by its pixels. If the data ends early or the
                // filter is unknown, the frames already cut are dropped too.
                if (rows.read (&filter, 1) != 1
                    || rows.read (row.data(), static_cast<int> (row.size())) != static_cast<int> (row.size())
                    || ! unfilter (filter, row, above, channels))
                    return {};

                storeRow (row, pixels, y, hasAlpha);
            }
        }

        result.frames.push_back (Sprite::cutFrom (frame, result.frameBounds));
    }

    return result;
}
