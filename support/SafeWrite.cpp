#include "support/SafeWrite.h"

#include "platform/Platform.h"

#include <random>

namespace
{
constexpr auto temporaryMarker = "_temp";
} // namespace

juce::File unusedTemporaryFor (const juce::File& target)
{
    // Most file systems allow 255 bytes a name; a target with a name near that still gets a temporary file.
    constexpr int longestName = 255;
    constexpr int mostDigits = 8;
    const auto extension = target.getFileExtension();
    const auto room =
        longestName - (int) (std::string_view (temporaryMarker).size() + mostDigits + extension.getNumBytesAsUTF8());
    auto base = target.getFileNameWithoutExtension();

    while (base.isNotEmpty() && (int) base.getNumBytesAsUTF8() > room)
        base = base.dropLastCharacters (1);

    for (std::random_device random;;)
    {
        const auto name = base + temporaryMarker + juce::String::toHexString ((juce::uint32) random()) + extension;

        if (auto candidate = platform::childOf (target.getParentDirectory(), name); ! candidate.exists())
            return candidate;
    }
}

bool createFolders (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    const auto parent = folder.getParentDirectory();

    if (parent == folder || ! createFolders (parent))
        return false;

    // With the parent there, this is one attempt at the folder itself, which fails when another made it first.
    folder.createDirectory();
    return folder.isDirectory();
}

namespace
{
/** Writes the data whole under a free name beside `target`, flushed and measured, and then gives it the target's name
    by `step`. A failure leaves no temporary file. */
bool writeThroughTemporary (const juce::File& target, const void* data, size_t size,
                            bool (*step) (const juce::File& temporary, const juce::File& target))
{
    if (! createFolders (target.getParentDirectory()))
        return false;

    const auto temporary = unusedTemporaryFor (target);

    if (! platform::writeNewFile (temporary, data, size))
        return false;

    if (temporary.getSize() == (juce::int64) size && step (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}
} // namespace

bool writeFileSafely (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || target.isDirectory() || isWriteProtected (target))
        return false;

    return writeThroughTemporary (target, data, size, platform::replaceFile);
}

bool writeNewFileSafely (const juce::File& target, const void* data, size_t size)
{
    if (target == juce::File() || target.exists())
        return false;

    return writeThroughTemporary (target, data, size, platform::renameWithoutOverwriting);
}

bool writeXmlFileSafely (const juce::File& target, const juce::XmlElement& root)
{
    const auto text = root.toString();
    return writeFileSafely (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool isWriteProtected (const juce::File& file)
{
    return file.exists() && (platform::isReadOnly (file) || ! file.hasWriteAccess());
}

bool isSafeWriteLeftover (const juce::String& baseName)
{
    constexpr size_t mostDigits = 8;

    const std::string_view name (baseName.toRawUTF8()), marker (temporaryMarker);
    const auto position = name.rfind (marker);

    if (position == std::string_view::npos || position == 0)
        return false;

    const auto digits = name.substr (position + marker.size());
    return ! digits.empty() && digits.size() <= mostDigits
           && digits.find_first_not_of ("0123456789abcdef") == std::string_view::npos;
}
