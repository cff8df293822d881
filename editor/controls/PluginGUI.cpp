/*
 * Builds, places and wires the knobs of the main surface from one table, knobPlaces. Whether the
 * background picture is empty picks one of two looks, and that same test steers the set-up, the
 * layout, the painting and the Mix shortcuts. MATCH reads a gain through a callback, moves Output
 * Trim by it inside a gesture, and then reports back. The tick calls drive the knobs' read-outs
 * and the MATCH lamp, while the mouse handlers here serve only the two words beside Mix.
 */
#include "editor/controls/PluginGUI.h"

#include "editor/common/Artwork.h"
#include "editor/common/Geometry.h"
#include "engine/dsp/ChainControls.h"
#include "support/JuceCompat.h"
#include "support/Strings.h"

namespace
{
constexpr float lampHitRadius = 0.55f;
// Applied to the mask in setHighlightMask() only; hoveredControlBit() still reports Depth and Tube
// Mismatch.
constexpr auto highlightedBits = ~(defeatBit::depth | defeatBit::mismatch);

constexpr layout::Box drawnPower { 28, 28, 192, 48 };
constexpr layout::Box drawnMatch { 1622, 500, 92, 28 };

// One knob's row: its member, its defeat bit and its place in either look. captions[i] belongs to
// knobPlaces[i], so the two arrays must keep the same length.
struct KnobPlace
{
    Q394Slider PluginGUI::*knob;
    std::uint32_t bit;
    layout::surface::Knob onArtwork;
    const char* caption;
    layout::Box drawnCaption, drawnKnob;
};

namespace surface = layout::surface;

// clang-format off
constexpr std::array<KnobPlace, 8> knobPlaces { {
    { &PluginGUI::driveKnob,      defeatBit::drive,      surface::drive,      "Drive",         { 334, 334, 192, 24 },  { 366, 360, 128, 124 } },
    { &PluginGUI::sagKnob,        defeatBit::sag,        surface::sag,        "Sag",           { 1120, 332, 292, 24 }, { 1202, 360, 128, 124 } },
    { &PluginGUI::biasKnob,       defeatBit::bias,       surface::bias,       "Bias",          { 310, 500, 280, 28 },  { 326, 532, 248, 200 } },
    { &PluginGUI::mismatchKnob,   defeatBit::mismatch,   surface::mismatch,   "Tube Mismatch", { 1424, 228, 292, 28 }, { 1506, 260, 128, 124 } },
    { &PluginGUI::inputTrimKnob,  defeatBit::inputTrim,  surface::inputTrim,  "Input Trim",    { 28, 500, 282, 28 },   { 44, 532, 250, 200 } },
    { &PluginGUI::outputTrimKnob, defeatBit::outputTrim, surface::outputTrim, "Output Trim",   { 1434, 500, 186, 28 }, { 1450, 532, 250, 200 } },
    { &PluginGUI::mixKnob,        defeatBit::mix,        surface::mix,        "Mix",           { 1154, 500, 280, 28 }, { 1170, 532, 248, 200 } },
    { &PluginGUI::depthKnob,      defeatBit::depth,      surface::depth,      "Depth",         { 28, 228, 192, 28 },   { 60, 260, 128, 124 } },
} };
// clang-format on

KnobScale biasScale()
{
    // The zones meet at 0.25 and 0.625, where the marks B and -6V stand; moving one of those marks
    // means moving the zone edges with it.
    return { "AB",
             "C",
             { { 0.0f, "+8V" }, { 0.25f, "B" }, { 0.625f, "-6V" }, { 1.0f, "-12V" } },
             { { 0.0f, 0.25f, juce::Colour (0xff3f8f4e) },
               { 0.25f, 0.625f, juce::Colour (0xffc79a3b) },
               { 0.625f, 1.0f, juce::Colour (0xffc0463a) } } };
}
} // namespace

PluginGUI::PluginGUI (juce::AudioProcessorValueTreeState& parameters, const Artwork& artwork)
    : juce::Component ("Product surface"),
      depthKnob (parameters, paramId::depth, artwork.depthKnob),
      mismatchKnob (parameters, paramId::mismatch, artwork.mismatchKnob),
      driveKnob (parameters, paramId::drive, artwork.driveKnob),
      sagKnob (parameters, paramId::sag, artwork.sagKnob),
      biasKnob (parameters, paramId::bias, artwork.biasKnob),
      mixKnob (parameters, paramId::mix, artwork.mixKnob),
      inputTrimKnob (parameters, paramId::inputTrim, artwork.inputTrimKnob, LAFs::SliderLAF::Origin::middle),
      outputTrimKnob (parameters, paramId::outputTrim, artwork.outputTrimKnob, LAFs::SliderLAF::Origin::middle),
      powerSwitch (parameters, paramId::bypass, LAFs::ButtonLAF::Style::power, artwork.powerButton),
      matchButton (artwork.matchButton),
      dumpSwitch (parameters, paramId::infoDump),
      background (artwork.background),
      stereoOverlay (artwork.stereoOverlay)
{
    // Opaque promises that every pixel gets painted, which the fill at the start of paint() keeps.
    setOpaque (true);

    for (const auto& place : knobPlaces)
        addAndMakeVisible (this->*place.knob);

    // Either trim resets both. The one that was double-clicked is already at its default by then,
    // so setting it again changes nothing and opens no gesture at the host.
    inputTrimKnob.onShiftDoubleClick = outputTrimKnob.onShiftDoubleClick = [this] { resetTrims(); };
    matchButton.onClick = [this] { onMatchClicked(); };
    powerSwitch.setButtonText ("BYPASS");

    addAndMakeVisible (matchButton);
    addAndMakeVisible (powerSwitch);
    // Added without being shown, unlike the other children.
    addChildComponent (dumpSwitch);

    if (hasArtwork())
        setUpArtworkLook();
    else
        setUpDrawnLook();
}

void PluginGUI::setUpArtworkLook()
{
    for (const auto& place : knobPlaces)
    {
        // The picture fills the top of its box, and the knob's centre is given in units of half
        // the box's height. A picture 80 high in a box 100 high has its centre at 40, which is 0.8
        // of 50, the same as 80 / 100.
        const auto& [box, pictureHeight, dragScale] = place.onArtwork;
        (this->*place.knob)
            .setKnobGeometry (dragScale, static_cast<float> (pictureHeight) / static_cast<float> (box.h));
    }

    powerSwitch.setHitArea ({ .radius = lampHitRadius });
    matchButton.setHitRadius (lampHitRadius);
}

void PluginGUI::setUpDrawnLook()
{
    biasKnob.setScale (biasScale());
    mixKnob.setScale ({ "AIR", "LINE", {}, {} });

    for (size_t i = 0; i < captions.size(); ++i)
    {
        auto& caption = captions[i];
        caption.setText (knobPlaces[i].caption, juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centred);
        caption.setInterceptsMouseClicks (false, false);
        caption.setColour (juce::Label::textColourId, juce::Colour (0xb8ffffff));
        addAndMakeVisible (caption);
    }
}

// Either callback may be empty: without the reader MATCH does nothing and the lamp is given no
// gain, and without the second nobody is told.
void PluginGUI::setMatchCallbacks (std::function<float()> gainReader, std::function<void()> applied)
{
    getMatchGain = std::move (gainReader);
    onMatchApplied = std::move (applied);
}

void PluginGUI::updateHoverFades()
{
    for (const auto& place : knobPlaces)
        (this->*place.knob).updateValueLabel();
}

void PluginGUI::updateThresholdLamp()
{
    if (getMatchGain)
        matchButton.showMatchGain (getMatchGain());

    // The blink is stepped on every call, with or without a gain to show.
    matchButton.updateBlink();
}

// Children count as part of a knob, so the mouse over a read-out still reports that knob's bit.
// The first match in table order wins.
int PluginGUI::hoveredControlBit() const
{
    for (const auto& place : knobPlaces)
        if ((this->*place.knob).isMouseOver (true))
            return static_cast<int> (place.bit);

    return 0;
}

void PluginGUI::setHighlightMask (int mask)
{
    for (const auto& place : knobPlaces)
        (this->*place.knob).setHighlighted ((static_cast<std::uint32_t> (mask) & highlightedBits & place.bit) != 0);
}

void PluginGUI::setMono (bool mono)
{
    if (std::exchange (isMono, mono) != mono)
        repaint();
}

void PluginGUI::setStripShaded (bool shaded)
{
    // The exchange comes first so that the state is stored even in the drawn look, which has no
    // strip to repaint.
    if (std::exchange (stripShaded, shaded) != shaded && hasArtwork())
        repaint (stripBounds().getSmallestIntegerContainer().expanded (1));
}

juce::Rectangle<float> PluginGUI::stripBounds() const
{
    return toRectangle (surface::helpShade) * artworkScale();
}

// Taken from the width alone, so the strip matches the background only while the window keeps the
// artwork's proportions.
float PluginGUI::artworkScale() const
{
    return static_cast<float> (getWidth()) / layout::artWidth;
}

void PluginGUI::resetTrims()
{
    for (auto* trim : { &inputTrimKnob, &outputTrimKnob })
        trim->setValueWithGesture (trim->getDoubleClickReturnValue());
}

void PluginGUI::onMatchClicked()
{
    if (! getMatchGain)
        return;

    // The sum is held to the trim's range: at 10, with a gain of 5 and a range that ended at 12,
    // the trim would stop at 12. The change is sent synchronously, so it is complete before
    // onMatchApplied() runs.
    outputTrimKnob.setValueWithGesture (
        outputTrimKnob.getRange().clipValue (outputTrimKnob.getValue() + getMatchGain()));

    if (onMatchApplied)
        onMatchApplied();

    matchButton.acknowledge();
}

// The order is back to front: background, stereo overlay, then the shade. Child components are
// painted after this, so the shade never covers a knob.
void PluginGUI::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff17150f));

    if (! hasArtwork())
        return;

    background.draw (g, 0, getLocalBounds().toFloat());

    if (! isMono)
        stereoOverlay.draw (g, 0, scaledArea (surface::stereoOverlay, getLocalBounds()));

    if (stripShaded)
    {
        g.setColour (juce::Colour (0xcc1c1c18));
        g.fillRoundedRectangle (stripBounds(), 3.0f * artworkScale());
    }
}

void PluginGUI::resized()
{
    const auto window = getLocalBounds();

    // The surface already has its new size here, which matters because an artwork knob sizes its
    // read-out from its parent's height.
    for (const auto& place : knobPlaces)
        (this->*place.knob).setBounds (scaledBounds (hasArtwork() ? place.onArtwork.box : place.drawnKnob, window));

    powerSwitch.setBounds (scaledBounds (hasArtwork() ? surface::power : drawnPower, window));
    matchButton.setBounds (scaledBounds (hasArtwork() ? surface::match : drawnMatch, window));

    if (! hasArtwork())
        layOutCaptions();
}

// Must follow the placing of the knobs, whose own resized() sets the read-out font that is
// replaced below for Depth and Tube Mismatch. The captions' font has a floor of 6: a height of 400
// gives 8.8, while 200 would give 4.4 and so gets 6.
void PluginGUI::layOutCaptions()
{
    const auto font = compat::font (std::max (6.0f, 0.022f * static_cast<float> (getHeight())));

    for (size_t i = 0; i < captions.size(); ++i)
    {
        captions[i].setBounds (scaledBounds (knobPlaces[i].drawnCaption, getLocalBounds()));
        captions[i].setFont (font);
    }

    depthKnob.getValueLabel().setFont (font);
    mismatchKnob.getValueLabel().setFont (font);
}

// Gives nothing in the drawn look, so neither the hand cursor nor the jump to an end of Mix's
// range occurs there.
std::optional<double> PluginGUI::mixShortcutAt (juce::Point<int> point) const
{
    if (hasArtwork() && scaledBounds (surface::mixAir, getLocalBounds()).contains (point))
        return mixKnob.getMinimum();

    if (hasArtwork() && scaledBounds (surface::mixLine, getLocalBounds()).contains (point))
        return mixKnob.getMaximum();

    return std::nullopt;
}

void PluginGUI::mouseMove (const juce::MouseEvent& event)
{
    setMouseCursor (mixShortcutAt (event.getPosition()) ? juce::MouseCursor::PointingHandCursor
                                                        : juce::MouseCursor::NormalCursor);
}

void PluginGUI::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

// The jump is a complete gesture of its own, and goes through the knob so that its read-out shows
// as well.
void PluginGUI::mouseDown (const juce::MouseEvent& event)
{
    if (const auto value = mixShortcutAt (event.getPosition()))
        mixKnob.setValueWithGesture (*value);
}
