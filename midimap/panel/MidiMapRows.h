#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One binding, as the mapping panel lists it. */
struct MidiMapRow
{
    int cc = 0;
    juce::String parameterId;
    juce::String displayName;
};

using MidiMapRows = std::vector<MidiMapRow>;

enum class MidiMapOrder
{
    byName,
    byController
};

/** The rows whose name, ID or "cc<number>" contains the search text, in any letter case. */
MidiMapRows filterRows (MidiMapRows, const juce::String& searchText);

/** Equal rows keep their order in either direction. */
void sortRows (MidiMapRows&, MidiMapOrder, bool forwards);
