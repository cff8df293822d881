/*
 * Turns bytes or files into an XML tree, giving the parser only text that outlineXml has accepted.
 * The parsing functions differ in how they unwrap their input: UTF-16 is converted to UTF-8, an
 * envelope is cut down to its text, and a file is first read into memory. They all end in
 * parseUtf8, which makes the checks and holds the only call of the parser. xmlNestingDepth uses
 * the same outline but does not parse.
 */
#include "support/GuardedXml.h"

#include "platform/Platform.h"
#include "support/XmlOutline.h"

#include <optional>

namespace
{
std::string_view viewOf (const void* bytes, size_t length)
{
    // Null becomes an empty view whatever the length, and an empty document then fails the
    // outline's check.
    return bytes != nullptr ? std::string_view (static_cast<const char*> (bytes), length) : std::string_view();
}

std::optional<std::string_view> textInEnvelope (std::string_view bytes)
{
    constexpr std::string_view magic = "VC2!";
    constexpr size_t headerSize = 8;

    if (bytes.size() <= headerSize || ! bytes.starts_with (magic))
        return std::nullopt;

    const auto statedLength = (juce::int32) juce::ByteOrder::littleEndianInt (bytes.data() + magic.size());
    // A negative length counts as 0, and substr stops at the end of the bytes: a stated 1000 with
    // 20 bytes left yields those 20.
    return bytes.substr (headerSize, (size_t) std::max (0, statedLength));
}

/** What the parser is given: no byte order mark, and nothing from the first zero on. */
std::string_view documentIn (std::string_view utf8)
{
    constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

    if (utf8.starts_with (byteOrderMark))
        utf8.remove_prefix (byteOrderMark.size());

    return utf8.substr (0, utf8.find ('\0'));
}

std::unique_ptr<juce::XmlElement> parseUtf8 (std::string_view utf8)
{
    // The copy supplies the terminating zero that a view lacks and that the calls taking c_str()
    // below rely on.
    const std::string text (documentIn (utf8));
    const auto outline = outlineXml (text);

    // A depth of 64 passes and 65 is refused. A DOCTYPE needs no test of its own, since the
    // outline reports it as not well-formed.
    if (! outline.isWellFormed || outline.depth > maxXmlNestingDepth || ! platform::isSoundUtf8 (text.c_str()))
        return nullptr;

    return juce::parseXML (juce::String (juce::CharPointer_UTF8 (text.c_str())));
}

juce::String decodeUtf16 (std::string_view bytes, bool isBigEndian)
{
    using Unit = juce::CharPointer_UTF16::CharType;
    std::vector<Unit> units;

    // An odd last byte is dropped: five bytes give two units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back ((Unit) (isBigEndian ? juce::ByteOrder::bigEndianShort (&bytes[i])
                                             : juce::ByteOrder::littleEndianShort (&bytes[i])));

    // Two, since the decoder steps over the unit after half a surrogate pair.
    units.insert (units.end(), 2, 0);
    return juce::CharPointer_UTF16 (units.data());
}

/** Empty when the file is unreadable. */
juce::MemoryBlock readBoundedFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    platform::readRegularFile (file, maxXmlFileBytes, bytes);
    return bytes;
}
} // namespace

int xmlNestingDepth (const void* bytes, size_t length)
{
    const auto all = viewOf (bytes, length);
    const auto outline = outlineXml (documentIn (textInEnvelope (all).value_or (all)));
    // The walk stops at a DOCTYPE with a depth of 0, which would pass any limit, so the depth is
    // replaced.
    return outline.hasDoctype ? unboundedXmlDepth : outline.depth;
}

std::unique_ptr<juce::XmlElement> parseGuardedXml (const void* bytes, size_t length)
{
    const auto all = viewOf (bytes, length);

    // The bytes FE and FF do not occur in UTF-8, so these marks cannot be the start of a UTF-8
    // document. The decoded string is a temporary that lives until parseUtf8 returns, which keeps
    // the view into it valid.
    if (const auto isBigEndian = all.starts_with ("\xfe\xff"); isBigEndian || all.starts_with ("\xff\xfe"))
        return parseUtf8 (decodeUtf16 (all.substr (2), isBigEndian).toRawUTF8());

    return parseUtf8 (all);
}

std::unique_ptr<juce::XmlElement> parseGuardedXmlEnvelope (const void* bytes, size_t length)
{
    const auto text = textInEnvelope (viewOf (bytes, length));
    return text ? parseUtf8 (*text) : nullptr;
}

std::unique_ptr<juce::XmlElement> readGuardedXmlFile (const juce::File& file)
{
    const auto bytes = readBoundedFile (file);
    return parseGuardedXml (bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> readGuardedXmlEnvelopeFile (const juce::File& file)
{
    const auto bytes = readBoundedFile (file);
    return parseGuardedXmlEnvelope (bytes.getData(), bytes.getSize());
}
