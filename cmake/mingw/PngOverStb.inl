// juce::PNGImageFormat over stb, compiled as a part of the framework's graphics module.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace juce
{
namespace
{
constexpr int rgbaBytes = 4;

template <typename Pixel>
void copyFromRgba (const stbi_uc* rgba, const Image::BitmapData& bitmap)
{
    for (int y = 0; y < bitmap.height; ++y)
    {
        for (int x = 0; x < bitmap.width; ++x, rgba += rgbaBytes)
        {
            PixelARGB pixel (rgba[3], rgba[0], rgba[1], rgba[2]);
            pixel.premultiply();
            reinterpret_cast<Pixel*> (bitmap.getPixelPointer (x, y))->set (pixel);
        }
    }
}
} // namespace

PNGImageFormat::PNGImageFormat() = default;
PNGImageFormat::~PNGImageFormat() = default;

String PNGImageFormat::getFormatName()
{
    return "PNG";
}

bool PNGImageFormat::usesFileExtension (const File& file)
{
    return file.hasFileExtension ("png");
}

bool PNGImageFormat::canUnderstand (InputStream& input)
{
    constexpr int signatureStart = (int) 0x89504e47;
    return input.readIntBigEndian() == signatureStart;
}

Image PNGImageFormat::decodeImage (InputStream& input)
{
    MemoryBlock png;
    input.readIntoMemoryBlock (png);

    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, decltype (&stbi_image_free)> rgba (
        stbi_load_from_memory (static_cast<const stbi_uc*> (png.getData()), (int) png.getSize(), &width, &height,
                               &channels, rgbaBytes),
        stbi_image_free);

    if (rgba == nullptr)
        return {};

    const auto hasAlpha = channels % 2 == 0;
    Image image (hasAlpha ? Image::ARGB : Image::RGB, width, height, false, SoftwareImageType());
    const Image::BitmapData bitmap (image, Image::BitmapData::writeOnly);

    if (hasAlpha)
        copyFromRgba<PixelARGB> (rgba.get(), bitmap);
    else
        copyFromRgba<PixelRGB> (rgba.get(), bitmap);

    return image;
}

bool PNGImageFormat::writeImageToStream (const Image& image, OutputStream& output)
{
    const Image::BitmapData bitmap (image, Image::BitmapData::readOnly);
    std::vector<uint8> rgba;

    for (int y = 0; y < bitmap.height; ++y)
    {
        for (int x = 0; x < bitmap.width; ++x)
        {
            const auto colour = bitmap.getPixelColour (x, y);
            rgba.insert (rgba.end(), { colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha() });
        }
    }

    int size = 0;
    const std::unique_ptr<unsigned char, decltype (&std::free)> png (
        stbi_write_png_to_mem (rgba.data(), bitmap.width * rgbaBytes, bitmap.width, bitmap.height, rgbaBytes, &size),
        std::free);

    return png != nullptr && output.write (png.get(), (size_t) size);
}
} // namespace juce
