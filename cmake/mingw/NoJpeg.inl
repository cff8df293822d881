// The framework's list of image formats names juce::JPEGImageFormat, so it has to exist. The plug-in has no JPEG:
// this one recognises nothing and writes nothing.

namespace juce
{
JPEGImageFormat::JPEGImageFormat() : quality (0.0f) {}
JPEGImageFormat::~JPEGImageFormat() = default;

String JPEGImageFormat::getFormatName()
{
    return "JPEG";
}

bool JPEGImageFormat::usesFileExtension (const File&)
{
    return false;
}

bool JPEGImageFormat::canUnderstand (InputStream&)
{
    return false;
}

Image JPEGImageFormat::decodeImage (InputStream&)
{
    return {};
}

bool JPEGImageFormat::writeImageToStream (const Image&, OutputStream&)
{
    return false;
}
} // namespace juce
