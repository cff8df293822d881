#include "platform/Platform.h"

#include <cstdlib>

namespace platform
{
namespace
{
juce::File xdgFolder (const char* variable, const char* belowHome)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});

    // The convention tells programs to ignore a relative path.
    if (path.startsWithChar ('/'))
        return juce::File (path);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (belowHome);
}
} // namespace

juce::File commonDocumentsFolder()
{
    return xdgFolder ("XDG_DATA_HOME", ".local/share");
}

juce::File userApplicationDataFolder()
{
    return xdgFolder ("XDG_CONFIG_HOME", ".config");
}

void redirectUserFolders (const juce::File& root)
{
    // Through the environment, a loaded plug-in bundle and child processes follow as well.
    setenv ("XDG_DATA_HOME", root.getChildFile ("documents").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", root.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
}
} // namespace platform
