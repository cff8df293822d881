/*
 * Keeps file marks in a set for exact lookup and folder marks as path prefixes, and counts each
 * mark so that a pass can tell whether anything was marked after it began.
 */
#include "presets/store/StaleMarks.h"

void StaleMarks::markFile (const juce::String& path)
{
    files.insert (path);
    ++editGeneration;
}

void StaleMarks::markFolder (const juce::String& folderPath)
{
    // Without the separator, a mark on "Bass" would also cover everything in "Bass 2".
    folderPrefixes.push_back (juce::File::addTrailingSeparator (folderPath));
    ++editGeneration;
}

bool StaleMarks::isStale (const juce::String& path) const
{
    if (files.contains (path))
        return true;

    return std::any_of (folderPrefixes.begin(), folderPrefixes.end(),
                        [&] (const juce::String& prefix) { return path.startsWith (prefix); });
}

void StaleMarks::clearIfUnchangedSince (int passGeneration)
{
    if (passGeneration != editGeneration)
        return;

    files.clear();
    folderPrefixes.clear();
}
