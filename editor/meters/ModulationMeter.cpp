/*
 * Turns a modulation getter into a needle reading in percent and fades the names of limit lamps
 * that lit. update() hands the reading to the base dial as a target, and the dial smooths it and
 * decides on repainting. lampLit() stores when a name starts to fade, updateLamps() lowers its
 * strength from then on, and paint() uses that strength as opacity. In image mode the names are
 * not drawn, though their state still advances. helpAt() turns a position back into a percentage
 * by the geometry of the look that is showing.
 */
#include "editor/meters/ModulationMeter.h"

#include "editor/meters/MeterDrawing.h"
#include "support/Clock.h"
#include "support/JuceCompat.h"

namespace
{
constexpr float loudPercent = 85.0f;
constexpr float fullPercent = 100.0f;
constexpr float highestPercent = 125.0f;

// The share of the remaining distance covered in one update(): from 0 towards 100 the needle
// reaches 70, then 91, and from 100 towards 0 it drops to 40, then 16.
constexpr float risingSharePerTick = 0.7f;
constexpr float fallingSharePerTick = 0.6f;

constexpr std::uint32_t lampHoldMs = 1000;
constexpr float lampFadeMs = 600.0f;
// Indexed by limitLamp value, so the order here must follow those indices.
constexpr std::array<const char*, limitLamp::count> lampTexts { "NEG. WARN", "NEG. LIMIT", "125% MOD", "L-R LIMIT" };

constexpr float drawnWidth = 198.0f;
constexpr juce::Point<float> drawnPivot { 99.0f, 102.0f };

DialShape meterShape()
{
    return { .designWidth = drawnWidth,
             .face = { 6.0f, 6.0f, 186.0f, 106.0f },
             .pivot = drawnPivot,
             .radius = 72.0f,
             .zoneThickness = 7.0f,
             .tickOuterRadius = 78.0f,
             .tickInnerRadius = 64.0f,
             .labelRadius = 89.0f,
             .labelWidth = 30.0f,
             .labelHeight = 12.0f,
             .labelFontHeight = 11.0f,
             .needleRadius = 68.0f,
             .needleThickness = 2.2f,
             .hubDiameter = 9.0f,
             .captionBox = { 16.0f, 16.0f, 166.0f, 86.0f },
             .captionFontHeight = 12.0f };
}

DialScale percentScale()
{
    using namespace meterColour;
    return { .minimum = 0.0f,
             .maximum = highestPercent,
             .zones = { { 0.0f, loudPercent, green },
                        { loudPercent, fullPercent, amber },
                        { fullPercent, highestPercent, zoneRed } },
             .ticks = { 0.0f, 50.0f, loudPercent, fullPercent, highestPercent },
             .highlightedTick = fullPercent,
             .label = wholeNumberLabel,
             .caption = "MOD. %" };
}

juce::Rectangle<float> lampNameBox (int lamp)
{
    // Rows are 10 units high and 11 apart, so lamp 0 spans 64 to 74 and lamp 3 spans 97 to 107.
    return { 88.0f, 64.0f + 11.0f * static_cast<float> (lamp), 94.0f, 10.0f };
}
} // namespace

// The reading is in percent; the drawn needle moves for a change of a ten-thousandth of full modulation.
ModulationMeter::ModulationMeter (std::function<float()> getter)
    : NeedleDial (meterShape(), percentScale(), 0.0f, smallestShownChange * fullPercent),
      modulationGetter (std::move (getter))
{
}

void ModulationMeter::update()
{
    const auto percent = readOr (modulationGetter, 0.0f) * fullPercent;
    moveTowards (percent, percent > shownValue() ? risingSharePerTick : fallingSharePerTick);
}

void ModulationMeter::lampLit (int lamp)
{
    if (! juce::isPositiveAndBelow (lamp, limitLamp::count))
        return;

    // A lamp that lights again during its hold or fade starts over at full strength.
    lampNames[lamp].fadeStart = uiClock::now() + lampHoldMs;
    showLampName (lamp, 1.0f);
}

void ModulationMeter::updateLamps()
{
    for (auto lamp = 0; lamp < limitLamp::count; ++lamp)
    {
        auto& fadeStart = lampNames[lamp].fadeStart;

        if (! fadeStart || ! uiClock::hasReached (*fadeStart))
            continue;

        // At 300 ms into the fade, `left` is 0.5 and the strength 0.25, so a name dims fast at
        // first and slowly towards the end.
        const auto left = std::max (0.0f, 1.0f - static_cast<float> (uiClock::now() - *fadeStart) / lampFadeMs);
        showLampName (lamp, left * left);

        // Cleared only after a strength of 0 has been passed on, so the last faint text is erased
        // and later ticks skip the lamp.
        if (left <= 0.0f)
            fadeStart.reset();
    }
}

void ModulationMeter::showLampName (int lamp, float strength)
{
    // The strength is stored in either look, but only a real change in the drawn look costs a
    // repaint, and only of that name's box.
    if (std::exchange (lampNames[lamp].strength, strength) != strength && ! isImageMode())
        repaintDesignArea (*this, drawnWidth, lampNameBox (lamp));
}

juce::Colour ModulationMeter::needleColourAt (float percent) const
{
    return percent >= fullPercent ? juce::Colour (meterColour::alarmRed) : juce::Colours::white;
}

void ModulationMeter::paint (juce::Graphics& g)
{
    {
        // The base paint() leaves its own scale on the context in the drawn look; without the
        // restore, the scale below would be applied on top of it.
        const juce::Graphics::ScopedSaveState saved (g);
        NeedleDial::paint (g);
    }

    if (isImageMode())
        return;

    g.addTransform (juce::AffineTransform::scale (designScale (*this, drawnWidth)));
    g.setFont (compat::font (10.0f));

    for (auto lamp = 0; lamp < limitLamp::count; ++lamp)
    {
        const juce::Colour colour (lamp == limitLamp::negativeWarning ? meterColour::amber : meterColour::alarmRed);
        g.setColour (colour.withMultipliedAlpha (lampNames[lamp].strength));
        g.drawText (lampTexts[lamp], lampNameBox (lamp), juce::Justification::centredRight);
    }
}

/** The lower end of the zone under the point. */
std::optional<float> ModulationMeter::percentOnPrintedScale (juce::Point<float> position) const
{
    using namespace layout::dial;
    constexpr float slackDegrees = 3.0f;
    // `pivot` serves as both x and y. Measuring from the point towards the pivot puts 0 degrees at
    // the left and 90 straight up.
    const auto towardsPivot = juce::Point<float> (pivot, pivot) - position / designScale (*this, width);
    const auto radius = towardsPivot.getDistanceFromOrigin();
    const auto degrees = juce::radiansToDegrees (std::atan2 (towardsPivot.y, towardsPivot.x));

    if (radius <= scaleInnerRadius || radius >= scaleOuterRadius || degrees <= -slackDegrees
        || degrees >= sweepDegrees + slackDegrees)
        return std::nullopt;

    if (degrees < needleDegreesFor (loudPercent))
        return 0.0f;

    return degrees < needleDegreesFor (fullPercent) ? loudPercent : fullPercent;
}

std::optional<float> ModulationMeter::percentOnDrawnScale (juce::Point<float> position) const
{
    constexpr float innerRadius = 58.0f, outerRadius = 88.0f, slackDegrees = 4.0f;
    constexpr auto halfSweep = DialShape::halfSweepDegrees;
    const auto fromPivot = position / designScale (*this, drawnWidth) - drawnPivot;
    const auto radius = fromPivot.getDistanceFromOrigin();
    // Here 0 degrees is straight up and the right is positive; y is negated because it grows
    // downwards.
    const auto degrees = juce::radiansToDegrees (std::atan2 (fromPivot.x, -fromPivot.y));

    if (radius <= innerRadius || radius >= outerRadius || std::abs (degrees) >= halfSweep + slackDegrees)
        return std::nullopt;

    // Straight up gives 62.5. The result is not clamped, so the slack yields values just below 0
    // or above 125, which helpAt() still sorts into the outer zones.
    return juce::jmap (degrees, -halfSweep, halfSweep, 0.0f, highestPercent);
}

juce::String ModulationMeter::helpAt (juce::Point<int> position) const
{
    const auto percent =
        isImageMode() ? percentOnPrintedScale (position.toFloat()) : percentOnDrawnScale (position.toFloat());

    if (! percent)
        return "How hard the signal works the transmitter, as a peak reading in %. Hover each colored zone to see what "
               "it means.";

    if (*percent < loudPercent)
        return "The clean range, 0-85%. The tubes are working and nothing reaches a limit.";

    if (*percent < fullPercent)
        return "Loud, 85-100%. The tubes start to lean on peaks and the lamps begin to blink.";

    return "Only positive peaks reach 100-125%, and the tubes round them off softly. Negative peaks clip at 100.";
}
