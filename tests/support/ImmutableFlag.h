#pragma once

#include <juce_core/juce_core.h>

#ifndef _WIN32
    #include <fcntl.h>
    #include <linux/fs.h>
    #include <sys/ioctl.h>
    #include <unistd.h>
#endif

namespace test
{
/** Sets the file system's immutable flag on a file or folder, past which not even root may write, rename or remove,
    and clears it again when it goes. `isSet` is false where the file system or this process's rights do not allow it.
 */
class ImmutableFlag
{
public:
    explicit ImmutableFlag (const juce::File& item) : path (item.getFullPathName()) { isSet = change (true); }

    ~ImmutableFlag()
    {
        if (isSet)
            change (false);
    }

    ImmutableFlag (const ImmutableFlag&) = delete;
    ImmutableFlag& operator= (const ImmutableFlag&) = delete;

    bool isSet = false;

private:
    bool change (bool immutable) const
    {
#ifdef _WIN32
        // Windows has no such flag: what it calls read-only, its owner may clear.
        juce::ignoreUnused (immutable);
        return false;
#else
        const auto descriptor = open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0)
            return false;

        int flags = 0;
        auto done = ioctl (descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl (descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        close (descriptor);
        return done;
#endif
    }

    juce::String path;
};
} // namespace test
