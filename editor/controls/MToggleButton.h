#pragma once

#include "editor/controls/ButtonLAF.h"
#include "editor/controls/MidiLearnHooks.h"
#include "editor/controls/RoundHitArea.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** A switch bound to a parameter, whose ID is its component name. It owns its look and its attachment, never takes the
    keyboard, and MIDI learn can arm it. Message thread only. */
class MToggleButton : public juce::ToggleButton, public MidiLearnHooks
{
public:
    /** With an ID that the tree does not hold, the switch still draws and toggles. */
    MToggleButton (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                   LAFs::ButtonLAF::Style style = LAFs::ButtonLAF::Style::plain, const Filmstrip& frames = {});
    ~MToggleButton() override;

    /** Until this is called, the whole bounds take the mouse. */
    void setHitArea (RoundHitArea area) { hitArea = area; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;

private:
    LAFs::ButtonLAF look;
    std::optional<RoundHitArea> hitArea;
    std::optional<juce::ButtonParameterAttachment> attachment;
};

/** The Rotator switch, complete: it only needs placing. */
class RotatorButton final : public MToggleButton
{
public:
    RotatorButton (juce::AudioProcessorValueTreeState& parameters, const Filmstrip& frames);
};
