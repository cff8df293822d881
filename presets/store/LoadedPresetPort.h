#pragma once

#include <juce_core/juce_core.h>

/** The record of which preset is loaded, as the bank's operations see it: the processor keeps it, and the store
    reaches it only through this, so that it needs no processor. Message thread. */
class LoadedPresetPort
{
public:
    virtual ~LoadedPresetPort() = default;

    /** None when nothing is loaded, or its file has gone. */
    virtual juce::File loadedFile() const = 0;

    /** The file's modification time when it was loaded, as platform::modificationTime; 0 when not known. */
    virtual juce::int64 loadedTime() const = 0;

    virtual juce::String loadedName() const = 0;

    /** Records the file with its present modification time. */
    virtual void setLoaded (const juce::File&, const juce::String& name) = 0;

    /** Forgets the file and keeps the name. */
    virtual void clearLoaded() = 0;
};
