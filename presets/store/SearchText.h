#pragma once

#include <juce_core/juce_core.h>

/*  The text rules of the search. Any thread. */

/** Lower case, without accents, with plain quotes, hyphens and spaces: what is typed then finds what was meant. */
juce::String foldForSearch (const juce::String& text);

/** The folded words of what the user typed. */
juce::StringArray searchWords (const juce::String& text);

/** A word must occur in the text, "#word" in one of the tags; a bare "#" asks for any tag. All three are folded. */
bool matchesSearchTerm (const juce::String& term, const juce::String& text, const juce::StringArray& tags);
