/*
 * Turns the lost share of the supply into a plate voltage and eases a needle towards it. The shape
 * and the scale are handed to the base class once, at construction; after that update() only moves
 * the value that the base keeps, by a share of the gap, so the needle's speed depends on the call
 * rate.
 */
#include "editor/meters/SagMeter.h"

#include "editor/meters/MeterDrawing.h"

namespace
{
constexpr float unloadedKilovolts = 12.0f;
constexpr float shareOfGapPerTick = 0.3f;

DialShape gaugeShape()
{
    return { .designWidth = 146.0f,
             .face = { 6.0f, 6.0f, 134.0f, 106.0f },
             .pivot = { 73.0f, 100.0f },
             .radius = 64.0f,
             .zoneThickness = 6.0f,
             .tickOuterRadius = 69.0f,
             .tickInnerRadius = 57.0f,
             .labelRadius = 78.0f,
             .labelWidth = 28.0f,
             .labelHeight = 11.0f,
             .labelFontHeight = 10.0f,
             .needleRadius = 60.0f,
             .needleThickness = 2.0f,
             .hubDiameter = 7.0f,
             .captionBox = { 14.0f, 14.0f, 118.0f, 90.0f },
             .captionFontHeight = 11.0f };
}

DialScale kilovoltScale()
{
    using namespace meterColour;
    // The label test gives 11.2 and 11.6 one decimal and sends 12 to wholeNumberLabel().
    return { .minimum = 11.2f,
             .maximum = unloadedKilovolts,
             .zones = { { 11.2f, 11.5f, zoneRed }, { 11.5f, 11.8f, amber }, { 11.8f, unloadedKilovolts, green } },
             .ticks = { 11.2f, 11.6f, unloadedKilovolts },
             .highlightedTick = std::nullopt,
             .label = [] (float kv) { return kv < 11.9f ? juce::String (kv, 1) : wholeNumberLabel (kv); },
             .caption = "PLATE kV" };
}
} // namespace

SagMeter::SagMeter (std::function<float()> getter)
    : NeedleDial (gaugeShape(), kilovoltScale(), unloadedKilovolts),
      sagGetter (std::move (getter))
{
}

void SagMeter::update()
{
    // A loss of 0.05 gives 0.95 * 12 = 11.4 kV; from 12, the first tick covers 0.3 * 0.6 and lands
    // on 11.82.
    moveTowards ((1.0f - readOr (sagGetter, 0.0f)) * unloadedKilovolts, shareOfGapPerTick);
}
