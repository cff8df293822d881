/*
 * Runs the level and peak sources through the ballistics into one set of readings, which a
 * replaceable look draws. Ticks and clicks change the readings or the calibration and then go
 * through showReadings(), which refreshes the calibration and the rail before the look sees them.
 */
#include "editor/meters/VuBridge.h"

#include "editor/common/Artwork.h"
#include "editor/common/Layout.h"
#include "editor/meters/MeterDrawing.h"
#include "support/Clock.h"

VuBridge::VuBridge (Sources bridgeSources) : sources (std::move (bridgeSources)), look (makeDrawnVuLook (*this))
{
    showReadings();
}

void VuBridge::loadImages (const Artwork& artwork)
{
    if (artwork.vuInputNeedle.isEmpty() || artwork.vuOutputNeedle.isEmpty())
        return;

    // The new look has been shown nothing yet, so it gets the readings at once, and the full
    // repaint replaces what the old look drew.
    look = makeImageVuLook (*this, artwork);
    showReadings();
    repaint();
}

void VuBridge::tick()
{
    constexpr std::uint32_t flashHalfPeriodMs = 200;
    auto& [input, output] = readings.sides;
    const auto now = uiClock::now();
    const auto calDbfs = readCalibration();

    vuBallistics (readOr (sources.inputLevel, 0.0f), calDbfs, input.needle);
    vuBallistics (readOr (sources.outputLevel, 0.0f), calDbfs, output.needle);
    // A peak getter reports the peak since its last call, so a second reader would take peaks away
    // from this meter.
    peakDb (now, readOr (sources.inputPeak, 0.0f), input.peaks);
    peakDb (now, readOr (sources.outputPeak, 0.0f), output.peaks);
    // Testing the held number keeps a brief over flashing until a lower number replaces it or a
    // click resets it. The clock sets the phase: 1000 ms is dark (5 is odd), 1200 ms lit.
    readings.overFlash = output.peaks.number >= 0.0f && (now / flashHalfPeriodMs) % 2 == 0;
    showReadings();
}

float VuBridge::readCalibration() const
{
    return readOr (sources.getCalibration, layout::vu::calDbfs.front());
}

void VuBridge::showReadings()
{
    readings.calDbfs = readCalibration();
    readings.railDbfs = readOr (sources.rail, 0.0f);
    look->show (readings);
}

juce::String VuBridge::helpAt (juce::Point<int> position) const
{
    return look->helpFor (look->areaAt (position.toFloat()));
}

void VuBridge::paint (juce::Graphics& g)
{
    look->paint (g);
}

void VuBridge::mouseUp (const juce::MouseEvent& event)
{
    switch (look->areaAt (event.position))
    {
        case VuLook::Area::inputPeak: readings.sides[VuReadings::input].peaks.reset (uiClock::now()); break;
        case VuLook::Area::outputPeak: readings.sides[VuReadings::output].peaks.reset (uiClock::now()); break;
        case VuLook::Area::calibration: clickCalibration (event); break;
        // A click on the face changes nothing, so there is nothing to show.
        case VuLook::Area::face: return;
    }

    showReadings();
}

void VuBridge::clickCalibration (const juce::MouseEvent& event)
{
    // The look gets an empty value when there is no getter, not the fallback of readCalibration(),
    // so it can tell unknown from set.
    const auto chosen = look->calibrationForClick (
        event, sources.getCalibration ? std::optional (sources.getCalibration()) : std::nullopt);

    // The choice is not stored here: showReadings() reads it back through the getter.
    if (chosen && sources.setCalibration)
        sources.setCalibration (*chosen);
}
