#include "engine/PluginProcessor.h"

/** The framework's plug-in client calls this for every instance, and owns the result. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
