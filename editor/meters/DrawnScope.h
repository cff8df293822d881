#pragma once

#include <juce_graphics/juce_graphics.h>

/** The parts of the goniometer that the artwork otherwise provides, in a design space of their own. */
namespace drawnScope
{
inline constexpr float designWidth = 200.0f;

void drawFace (juce::Graphics&, juce::Point<float> centre, float radius, float plotRadius);

juce::Rectangle<float> correlationTrack();
void drawCorrelation (juce::Graphics&, float correlation);
} // namespace drawnScope
