#pragma once

#include "editor/common/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Each meter draws in a design space of a fixed width of its own. This is pixels per design unit, and 1 while the
    component has no width. */
float designScale (const juce::Component&, float designWidth);

/** Stretches a frame over `area`, which is in design units. */
void drawFilmstripFrame (juce::Graphics&, const Filmstrip&, int frame, const juce::Component&, float designWidth,
                         juce::Rectangle<float> area);

/** Repaints every pixel that something drawn inside `area`, in design units, can touch. */
void repaintDesignArea (juce::Component&, float designWidth, juce::Rectangle<float> area);

/** 0 degrees points up, and positive angles lean to the right. */
juce::Point<float> pointOnDial (juce::Point<float> pivot, float radius, float degrees);

/** A band of a scale, with butt ends; angles as for pointOnDial(). */
void drawDialArc (juce::Graphics&, juce::Point<float> pivot, float radius, float fromDegrees, float toDegrees,
                  float thickness);

/** A meter's getter may be empty. */
inline float readOr (const std::function<float()>& getter, float otherwise)
{
    return getter ? getter() : otherwise;
}

/** A drawn look is not repainted for a smaller change of a reading. */
inline constexpr float smallestShownChange = 1.0e-4f;

/** The colours that the drawn looks share. */
namespace meterColour
{
inline constexpr juce::uint32 face = 0xff23201c;
inline constexpr juce::uint32 green = 0xff3f8f4e;
inline constexpr juce::uint32 amber = 0xffc79a3b;
inline constexpr juce::uint32 zoneRed = 0xffc0463a;
inline constexpr juce::uint32 alarmRed = 0xffe0584a;

inline juce::Colour white (juce::uint8 alpha)
{
    return juce::Colours::white.withAlpha (alpha);
}
} // namespace meterColour
