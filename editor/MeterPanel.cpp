/*
 * Connects the meters to the processor's atomics and drives them from the window's tick. Small
 * closures made here read, or read and clear, one value each, and the constructor hands them to
 * the meters, which therefore need not know the processor. The closures keep references, so the
 * processor must outlive the panel. After construction, addTo has to come before layOut, since the
 * boxes are scaled to the parent's size. Peaks and flags are cleared by reading them, so a second
 * reader elsewhere would steal events from the meters.
 */
#include "editor/MeterPanel.h"

#include "editor/HelpTexts.h"
#include "editor/common/Artwork.h"
#include "editor/common/Geometry.h"
#include "engine/PluginProcessor.h"

namespace
{
// The snapshot getter below copies the whole scope buffer through a bare pointer that carries no
// length, so both sides have to agree on the number of points.
static_assert (ScopeAnalysis::numPoints == Readouts::scopeSize);

std::function<float()> reading (const std::atomic<float>& value)
{
    // Captures the atomic itself, not its present value, so each call sees the latest one.
    return [&value] { return value.load(); };
}

std::function<float()> readingParameter (PluginProcessor& processor, const char* id)
{
    // The ID is looked up once, when the getter is made, and later calls are plain atomic loads.
    // An ID that the parameter tree lacks gives a null pointer here, so it must be a registered
    // one.
    return reading (*processor.apvts.getRawParameterValue (id));
}

/** Leaves zero behind, so that every peak and every flag is seen once. */
template <typename Value>
std::function<Value()> taking (std::atomic<Value>& value)
{
    // Exchange reads and clears in one step. With a separate load and store, a peak written
    // between the two would be lost.
    return [&value] { return value.exchange ({}); };
}

std::function<void (float)> storingDisplaySetting (PluginProcessor& processor, std::atomic<float>& setting)
{
    return [&processor, &setting] (float value)
    {
        // The value goes in before the flag is raised, so that whoever reacts to the flag finds
        // the new setting.
        setting = value;
        processor.displaySettingsChanged = true;
    };
}

LimitLamps::Sources lampSources (PluginProcessor& processor)
{
    auto& readouts = processor.getReadouts();

    const auto takeNegativeLimit = [&readouts]
    {
        // Both flags are taken before they are combined. Writing the two exchanges straight into
        // the || would skip the second whenever the first was set, and the cut-off flag would stay
        // behind to light the lamp again later.
        const auto low = readouts.modulationLowFlag.exchange (false);
        const auto cutOff = readouts.cutoffFlag.exchange (false);
        return low || cutOff;
    };

    return { .lamps = { taking (readouts.negWarnFlag), takeNegativeLimit, taking (readouts.overPeakFlag),
                        taking (readouts.sideOverloadFlag) },
             .getThreshold = reading (processor.negWarn),
             .setThreshold = storingDisplaySetting (processor, processor.negWarn) };
}

VuBridge::Sources vuSources (PluginProcessor& processor)
{
    auto& readouts = processor.getReadouts();

    // The input level at which depth and trim together reach full swing, in dB. Depth 0.5 with a
    // trim of +6 dB gives 6.02 - 6 = 0.02. The floor of 0.01 caps the depth part at 40 dB and
    // keeps log10 away from zero.
    const auto headroomDb = [depth = readingParameter (processor, paramId::depth),
                             inputTrim = readingParameter (processor, paramId::inputTrim)]
    { return -20.0f * std::log10 (std::max (depth(), 0.01f)) - inputTrim(); };

    return { .inputLevel = reading (readouts.inputLevel),
             .outputLevel = reading (readouts.outputLevel),
             .getCalibration = reading (processor.vuCal),
             .setCalibration = storingDisplaySetting (processor, processor.vuCal),
             .inputPeak = taking (readouts.inputPeakHold),
             .outputPeak = taking (readouts.outputPeakHold),
             .rail = headroomDb };
}

ScopeAnalysis::SnapshotGetter scopeSnapshotGetter (const Readouts& readouts)
{
    return [&readouts] (float* values)
    {
        // The index first: a point written meanwhile then counts as the oldest, which is too faint to see. Taken
        // last, it would make a stale point the brightest.
        const auto writeIndex = readouts.scopeWriteIndex.load();
        // Each point is loaded whole, but the set may mix older and newer points. Relaxed loads
        // are enough because no point depends on another.
        std::ranges::transform (readouts.scopeBuffer, values,
                                [] (const auto& value) { return value.load (std::memory_order_relaxed); });
        return writeIndex;
    };
}

Goniometer::ModeGetter scopeModeGetter (const Readouts& readouts)
{
    return [&readouts] (int& count)
    {
        // The mode first, so that the count is never left over from an earlier mode.
        const auto mode = readouts.scopeMode.load();
        count = readouts.scopeFillCount;
        return mode;
    };
}
} // namespace

MeterPanel::MeterPanel (PluginProcessor& owner)
    : processor (owner),
      depthFace (readingParameter (owner, paramId::depth), ToleranceFace::depthScale()),
      mismatchFace (readingParameter (owner, paramId::mismatch), ToleranceFace::mismatchScale()),
      sagMeter (reading (owner.getReadouts().supplyFactor)),
      modulationMeter (reading (owner.getReadouts().modulationPeak)),
      limitLamps (lampSources (owner)),
      vuBridge (vuSources (owner)),
      goniometer (scopeSnapshotGetter (owner.getReadouts()), scopeModeGetter (owner.getReadouts()))
{
    depthFace.setName (helpKey::depthFace);
    mismatchFace.setName (helpKey::mismatchFace);
    sagMeter.setName (helpKey::sagGauge);
    // Lets the modulation dial react to a lamp that the lamp row has found lit, so the flags are
    // still taken in one place only. The callback holds this, which fits a panel that cannot be
    // copied.
    limitLamps.onLampLit = [this] (int lamp) { modulationMeter.lampLit (lamp); };
    // Sets the goniometer's view before the first tick, so it does not start out in a view that
    // was not chosen.
    followScopeView();
}

void MeterPanel::addTo (juce::Component& window)
{
    // The order of this list is the stacking order, later ones on top. The window does not take
    // ownership: the meters remain members of the panel.
    for (auto* meter : std::initializer_list<juce::Component*> { &depthFace, &mismatchFace, &sagMeter, &modulationMeter,
                                                                 &limitLamps, &vuBridge, &goniometer })
        window.addAndMakeVisible (meter);
}

void MeterPanel::loadArtwork (const Artwork& artwork)
{
    // Two needle strips serve four dials; the dial constant passed along is what tells the two
    // users of a strip apart.
    depthFace.setFilmstrip (artwork.squareNeedle1, layout::dial::depth);
    sagMeter.setFilmstrip (artwork.squareNeedle1, layout::dial::plateKilovolts);
    modulationMeter.setFilmstrip (artwork.squareNeedle2, layout::dial::modulationPercent);
    mismatchFace.setFilmstrip (artwork.squareNeedle2, layout::dial::mismatch);
    vuBridge.loadImages (artwork);
    limitLamps.setFilmstrips (artwork.redLamp, artwork.thresholdWheel);
    goniometer.setCorrelationFilmstrip (artwork.correlationMeter);
}

void MeterPanel::layOut (const layout::Window& boxes)
{
    const auto place = [] (juce::Component& meter, layout::Box box) {
        // The parent's size is zero until addTo has run, which would leave the meter without a
        // usable box.
        meter.setBounds (scaledBounds (box, { meter.getParentWidth(), meter.getParentHeight() }));
    };

    place (depthFace, boxes.depthFace);
    place (mismatchFace, boxes.mismatchFace);
    place (sagMeter, boxes.sagGauge);
    place (modulationMeter, boxes.modulationDial);
    place (limitLamps, boxes.limitLamps);
    place (vuBridge, boxes.vuMeter);
    place (goniometer, boxes.goniometer);
}

void MeterPanel::tick()
{
    depthFace.update();
    mismatchFace.update();
    sagMeter.update();
    modulationMeter.update();
    modulationMeter.updateLamps();
    limitLamps.update();
    vuBridge.tick();
    // Comes before analyse, so that a view changed since the last tick already applies to this
    // tick's analysis.
    followScopeView();
    goniometer.analyse();
}

void MeterPanel::setMono (bool isMono)
{
    limitLamps.setMono (isMono);
    goniometer.setMono (isMono);
}

void MeterPanel::followScopeView()
{
    // Loaded once, so both switches are judged by the same value even if it changes meanwhile: 1
    // gives transfer on and mode off, 2 the reverse, and any other value turns both off.
    const auto view = processor.scopeView.load();
    goniometer.setTransfer (view == 1);
    goniometer.setMode (view == 2);
}

juce::Component* MeterPanel::clickThroughMeterAt (juce::Point<int> position) const
{
    // The first match in this order wins where bounds overlap. The lamp row and the VU bridge are
    // not listed, so a point over them gives null here. The cast lets a const search return a
    // component that the caller can use.
    for (const auto* meter : std::initializer_list<const juce::Component*> { &modulationMeter, &depthFace,
                                                                             &mismatchFace, &sagMeter, &goniometer })
        if (meter->isVisible() && meter->getBounds().contains (position))
            return const_cast<juce::Component*> (meter);

    return nullptr;
}

std::optional<juce::String> MeterPanel::helpAt (const juce::Component& component, juce::Point<int> position) const
{
    // The meters expect points from their own top left corner: (130, 75) over a meter placed at
    // (100, 50) becomes (30, 25).
    const auto local = position - component.getPosition();

    if (&component == &modulationMeter)
        return modulationMeter.helpAt (local);

    if (&component == &limitLamps)
        return limitLamps.helpAt (local);

    if (&component == &vuBridge)
        return vuBridge.helpAt (local);

    if (&component == &goniometer)
        return goniometer.helpAt (local);

    return std::nullopt;
}

bool MeterPanel::isOverScope (juce::Point<int> position) const
{
    // The width test keeps the circle test from running on a scope that has not been laid out yet.
    return goniometer.isShowing() && goniometer.getWidth() > 0
           && goniometer.isInsideScope (position - goniometer.getPosition());
}
