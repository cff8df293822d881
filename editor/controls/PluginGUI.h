#pragma once

#include "editor/controls/LampButton.h"
#include "editor/controls/MShiftCounterLink.h"
#include "editor/controls/MToggleButton.h"
#include "editor/controls/Q394Slider.h"

#include <array>

struct Artwork;

/** The main surface, which fills the window: the background, the eight knobs, POWER and MATCH. It links the two trims
    for Shift-drags and Shift-double-clicks itself. On an empty Artwork it takes the drawn look, with captions.

    The meters, the rotator switch and the head icons are not its children; the editor lays them over it, and calls
    updateHoverFades() and updateThresholdLamp() on every tick. Message thread only.
*/
class PluginGUI final : public juce::Component
{
public:
    PluginGUI (juce::AudioProcessorValueTreeState& parameters, const Artwork& artwork);

    /** `gainReader` gives the dB that Output Trim is off by; `applied` is called when MATCH has corrected it. */
    void setMatchCallbacks (std::function<float()> gainReader, std::function<void()> applied);

    void updateHoverFades();
    void updateThresholdLamp();

    /** The bit, in the processor's control-defeat mask, of the knob under the mouse; 0 for none. */
    int hoveredControlBit() const;

    /** Greys over the knobs whose bits are set, except Depth and Tube Mismatch. */
    void setHighlightMask (int mask);

    /** A mono track has no L-R lamp printed on the background. Repaints only on a change. */
    void setMono (bool);

    /** Darkens the artwork behind the help strip. Repaints only on a change. */
    void setStripShaded (bool);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    Q394Slider depthKnob, mismatchKnob, driveKnob, sagKnob, biasKnob, mixKnob, inputTrimKnob, outputTrimKnob;
    MToggleButton powerSwitch;
    LampButton matchButton;

    /** Never visible. Its triggerClick() flips "Dump Info", which makes the host see a change. */
    MToggleButton dumpSwitch;

private:
    bool hasArtwork() const { return ! background.isEmpty(); }
    void setUpArtworkLook();
    void setUpDrawnLook();
    void layOutCaptions();
    void resetTrims();
    void onMatchClicked();
    juce::Rectangle<float> stripBounds() const;
    float artworkScale() const;

    /** The value that a click at `point` gives Mix, when one of the two words by that knob is there. */
    std::optional<double> mixShortcutAt (juce::Point<int> point) const;

    Filmstrip background, stereoOverlay;
    std::array<juce::Label, 8> captions;
    MShiftCounterLink trimLink { inputTrimKnob, outputTrimKnob };
    std::function<float()> getMatchGain;
    std::function<void()> onMatchApplied;
    bool isMono = false;
    bool stripShaded = false;
};
