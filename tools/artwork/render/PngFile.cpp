#include "tools/artwork/render/PngFile.h"

#include <png.h>

#include <fstream>
#include <stdexcept>

namespace artwork
{
namespace
{
/** Takes out every fourth byte if all of them say "opaque". */
bool dropUnusedAlpha (std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> colours;

    for (size_t i = 0; i < bytes.size(); i += 4)
    {
        if (bytes[i + 3] != 0xff)
            return false;

        colours.insert (colours.end(), { bytes[i], bytes[i + 1], bytes[i + 2] });
    }

    bytes = std::move (colours);
    return true;
}

/** The last bit of a colour cannot be seen on a moving part, but it is a large share of a long strip's file. */
void dropLastColourBit (std::vector<std::uint8_t>& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        if (i % 4 != 3)
            bytes[i] &= 0xfe;
}

void appendTo (png_structp png, png_bytep data, size_t size)
{
    static_cast<std::ostream*> (png_get_io_ptr (png))->write (reinterpret_cast<const char*> (data), size);
}

/** libpng aborts on an error, which here can only be a lack of memory; the stream keeps its own. */
void encode (const std::vector<std::uint8_t>& bytes, int width, int channels, int filters, std::ostream& stream)
{
    const size_t rowSize = width * channels;
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);

    png_set_write_fn (png, &stream, appendTo, [] (png_structp) {});
    png_set_compression_level (png, 9);
    png_set_filter (png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR (png, info, width, static_cast<png_uint_32> (bytes.size() / rowSize), 8,
                  channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    for (size_t row = 0; row < bytes.size(); row += rowSize)
        png_write_row (png, &bytes[row]);

    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
}
} // namespace

void writePng (const Strip& strip, const std::filesystem::path& file)
{
    std::vector<std::uint8_t> bytes;

    for (const auto& frame : strip)
    {
        const auto frameBytes = frame.toBytes();
        bytes.insert (bytes.end(), frameBytes.begin(), frameBytes.end());
    }

    // Knobs and needles have few colours, and those pack better without row filters.
    const auto isSweep = strip.size() >= layout::frames::knob;

    if (isSweep)
        dropLastColourBit (bytes);

    const auto channels = dropUnusedAlpha (bytes) ? 3 : 4;
    std::ofstream stream (file, std::ios::binary);
    encode (bytes, strip.front().getArea().w, channels, isSweep ? PNG_FILTER_NONE : PNG_ALL_FILTERS, stream);
    stream.close();

    if (stream.fail())
        throw std::runtime_error ("cannot write " + file.string());
}
} // namespace artwork
