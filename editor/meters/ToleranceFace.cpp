/*
 * Drives a needle dial from a parameter getter and supplies two scales whose colours run in
 * opposite directions. The constructor reads the getter once, so that the needle starts at the
 * present setting instead of sweeping up to it; update() then closes part of the gap on each call.
 */
#include "editor/meters/ToleranceFace.h"

#include "editor/meters/MeterDrawing.h"

namespace
{
constexpr float shareOfGapPerTick = 0.4f;

DialShape faceShape()
{
    return { .designWidth = 96.0f,
             .face = { 4.0f, 4.0f, 88.0f, 60.0f },
             .pivot = { 48.0f, 56.0f },
             .radius = 34.0f,
             .zoneThickness = 5.0f,
             .tickOuterRadius = 38.0f,
             .tickInnerRadius = 28.0f,
             .labelRadius = 45.0f,
             .labelWidth = 24.0f,
             .labelHeight = 10.0f,
             .labelFontHeight = 9.0f,
             .needleRadius = 31.0f,
             .needleThickness = 1.8f,
             .hubDiameter = 6.0f,
             .captionBox = { 9.0f, 9.0f, 78.0f, 50.0f },
             .captionFontHeight = 9.0f };
}
} // namespace

// The base is initialised before the members, so the getter is read here before it is moved into
// its own member.
ToleranceFace::ToleranceFace (std::function<float()> valueGetter, const DialScale& faceScale)
    : NeedleDial (faceShape(), faceScale, readOr (valueGetter, faceScale.minimum)),
      getter (std::move (valueGetter)),
      minimum (faceScale.minimum)
{
}

void ToleranceFace::update()
{
    // A jump from 0 to 50 shows as 20, 32, 39.2 and so on.
    moveTowards (readOr (getter, minimum), shareOfGapPerTick);
}

DialScale ToleranceFace::depthScale()
{
    using namespace meterColour;
    // High is good on this scale. The label has two decimals with trailing zeros cut, so 0.50
    // reads 0.5 and 0.85 stays.
    return { .minimum = 0.5f,
             .maximum = 0.95f,
             .zones = { { 0.5f, 0.6f, zoneRed }, { 0.6f, 0.85f, amber }, { 0.85f, 0.95f, green } },
             .ticks = { 0.5f, 0.6f, 0.85f, 0.95f },
             .highlightedTick = 0.85f,
             .label = [] (float depth) { return juce::String (depth, 2).trimCharactersAtEnd ("0"); },
             .caption = "MOD. m" };
}

DialScale ToleranceFace::mismatchScale()
{
    using namespace meterColour;
    // Low is good here. Neighbouring zones share an edge, which leaves no gap in the arc, and the
    // highlighted tick marks the limit of the green one, as in depthScale().
    return { .minimum = 0.0f,
             .maximum = 100.0f,
             .zones = { { 0.0f, 30.0f, green }, { 30.0f, 70.0f, amber }, { 70.0f, 100.0f, zoneRed } },
             .ticks = { 0.0f, 30.0f, 70.0f, 100.0f },
             .highlightedTick = 30.0f,
             .label = wholeNumberLabel,
             .caption = {} };
}
