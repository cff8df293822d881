/*
 * Narrows the list of bindings by search text and orders it by name or controller number:
 * filterRows works on its own copy, sortRows in place.
 */
#include "midimap/panel/MidiMapRows.h"

#include <algorithm>

MidiMapRows filterRows (MidiMapRows rows, const juce::String& searchText)
{
    const auto wanted = searchText.trim().toLowerCase();

    std::erase_if (rows,
                   [&] (const MidiMapRow& row)
                   {
                       const auto searchable = row.displayName + " " + row.parameterId + " cc" + juce::String (row.cc);
                       // A blank search keeps every row; "cc7" finds controller 7 as well as 70 to
                       // 79.
                       return ! searchable.toLowerCase().contains (wanted);
                   });

    return rows;
}

void sortRows (MidiMapRows& rows, MidiMapOrder order, bool forwards)
{
    std::ranges::stable_sort (rows,
                              [=] (const MidiMapRow& a, const MidiMapRow& b)
                              {
                                  const auto difference = order == MidiMapOrder::byController
                                                              ? a.cc - b.cc
                                                              : a.displayName.compareNatural (b.displayName);
                                  // Swapping the test, rather than reversing the sorted list,
                                  // leaves equal rows in their order.
                                  return forwards ? difference < 0 : difference > 0;
                              });
}
