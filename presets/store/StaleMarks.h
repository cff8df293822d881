#pragma once

#include <juce_core/juce_core.h>

#include <unordered_set>
#include <vector>

/** The presets and folders that the browser itself removed or renamed away since the bank index it holds was taken:
    that index still lists them until a pass started after the change arrives. Message thread. */
class StaleMarks
{
public:
    void markFile (const juce::String& path);
    void markFolder (const juce::String& folderPath);

    /** The path itself, compared exactly, or anything below a marked folder. */
    bool isStale (const juce::String& path) const;

    /** Counts the marks ever made; a pass remembers it when it starts. */
    int generation() const { return editGeneration; }

    /** Forgets the marks when nothing was marked since the pass that started at `passGeneration`. */
    void clearIfUnchangedSince (int passGeneration);

    bool isEmpty() const { return files.empty() && folderPrefixes.empty(); }

private:
    std::unordered_set<juce::String> files;
    std::vector<juce::String> folderPrefixes; ///< each a folder's path followed by the separator
    int editGeneration = 0;
};
