#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** Line charts of measured figures, drawn at twice their size in pixels for sharp text on any screen. */
namespace measure
{
struct Axis
{
    juce::String label; ///< with its unit
    double lowest = 0.0, highest = 1.0;
    bool isLogarithmic = false;
    std::vector<double> ticks;
    std::function<juce::String (double)> tickText;
};

struct Series
{
    juce::String name;
    juce::Colour colour;
    std::vector<juce::Point<double>> points;
    bool isDashed = false;
};

enum class Corner
{
    upperLeft,
    upperRight,
    lowerLeft,
    lowerRight
};

struct Chart
{
    juce::String title, note; ///< the note says how the figures were measured
    Axis x, y;
    std::vector<Series> series;
    Corner legend = Corner::lowerRight;
};

juce::Image draw (const Chart&);

/** Throws a host::Refusal when the file cannot be written. */
void writePng (const juce::Image&, const juce::File&);

/** Colours that stay apart for readers who see fewer of them. */
namespace chartColour
{
inline const juce::Colour blue { 0xff0072b2 }, vermilion { 0xffd55e00 }, green { 0xff009e73 }, purple { 0xffcc79a7 },
    orange { 0xffe69f00 }, grey { 0xff7f7f7f }, black { 0xff000000 };
} // namespace chartColour
} // namespace measure
