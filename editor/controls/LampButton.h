#pragma once

#include "editor/common/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The MATCH lamp: lit while a level match would be heard, and blinking twice when one was made. Without frames it is
    a text button whose outline and fill show the same. Message thread only. */
class LampButton final : public juce::TextButton
{
public:
    explicit LampButton (Filmstrip lampFrames);

    /** Takes the mouse only within this proportion of half its smaller side; 0 means the whole bounds. */
    void setHitRadius (float proportion) { hitRadius = proportion; }

    /** Lights or darkens the lamp for a match of this many dB, with hysteresis. */
    void showMatchGain (float decibels);

    /** Darkens the lamp and starts the blinking. */
    void acknowledge();

    /** One step of the blinking; call it on every tick. */
    void updateBlink();

    bool isOn() const { return lit || blinkOn; }

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    bool hitTest (int x, int y) override;

private:
    void setLamp (bool shouldBeLit, bool shouldBlinkOn);

    Filmstrip frames;
    float hitRadius = 0.0f;
    bool lit = false;
    bool blinkOn = false;
    std::optional<std::uint32_t> blinkStart;
};
