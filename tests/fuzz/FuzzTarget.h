#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/** What each fuzz target defines. FuzzMain.cpp gives them libFuzzer's entry points, or, where there is no libFuzzer,
    a main() that replays saved inputs: every file named, and every file in every folder named.

    Each program runs with the user's folders pointed at a scratch folder of its own. */
namespace juce
{
class ScopedJuceInitialiser_GUI;
}

namespace fuzz
{
/** Never destroyed, nor what the targets keep: libFuzzer ends the process with exit(), and what they keep must outlive
    the framework. Held where the leak checker sees them. */
extern juce::ScopedJuceInitialiser_GUI* framework;

/** Writes inputs that the real writers make, to start the corpus from. */
void writeSeeds (const juce::File& folder);

/** Reads one input; a fault that a sanitizer cannot see ends the program through `require`. */
void testOne (const std::uint8_t* data, std::size_t size);

/** The scratch folder that the user's folders point at. Emptied before each input. */
juce::File scratch();

/** A file in the scratch folder that holds the input. */
juce::File writeInput (const juce::String& name, const std::uint8_t* data, std::size_t size);

/** Ends the program as a finding when `condition` is false. */
void require (bool condition, const char* what);
} // namespace fuzz
