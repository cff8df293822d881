#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Tells whether help texts are switched on. Empty until the first editor installs it, so test it before calling it;
    it then stays installed for the whole process. Message thread only. */
std::function<bool()>& tooltipsEnabledQuery();

/** A level as help texts quote it: "+1.3", "-2.4", and "+0.0" for anything that rounds to zero. */
juce::String formatSignedOneDecimal (double value);
