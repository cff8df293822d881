#pragma once

#include "midimap/panel/PanelLAF.h"

#include <functional>

namespace q394p
{
/** A question before something is destroyed, in a box on a veil that takes every click meant for what lies beneath.
    Its owner shows it, and hides it from the two callbacks. */
class ConfirmOverlay final : public juce::Component
{
public:
    explicit ConfirmOverlay (const juce::String& confirmText);
    ~ConfirmOverlay() override;

    juce::String message;
    std::function<void()> onConfirm, onCancel;

    juce::Rectangle<int> getBoxBounds() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    PanelLAF look;
    juce::TextButton confirmButton, cancelButton { "Cancel" };
};
} // namespace q394p
