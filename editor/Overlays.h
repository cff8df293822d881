#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The panels that cover the whole window, the about window and the MIDI mapping panel among them. While one is up,
    the window's other children are hidden behind a dimmed, blurred picture of the window as it was.

    The window paints the picture by calling paintBackdrop() from its paint(). An overlay must be a child of the
    window, and leave through hide() before it is deleted. Message thread only. */
class Overlays
{
public:
    /** `beforeHiding` runs before the other children are hidden: the window closes its pop-up menu there. */
    Overlays (juce::Component& window, std::function<void()> beforeHiding);

    /** Takes the picture when nothing is up yet, hides the other children, and brings the overlay to the front. */
    void show (juce::Component& overlay);

    /** Hides the overlay; when it was the last one up, shows the other children again. */
    void hide (juce::Component& overlay);

    bool isUp() const { return ! shown.empty(); }
    bool isShown (const juce::Component& overlay) const;

    /** Nothing while no overlay is up. Notes too how many of the screen's pixels the window paints to its unit. */
    void paintBackdrop (juce::Graphics&);

private:
    void takeBackdrop();
    juce::Image atScreenScale();
    void hideOthers();
    void restoreOthers();

    juce::Component& window;
    std::function<void()> beforeHiding;
    std::vector<juce::Component*> shown;
    std::vector<juce::Component::SafePointer<juce::Component>> hidden;
    // The blurred picture, kept until the next overlay replaces it.
    juce::Image backdrop;
    float screenScale = 1.0f;
    bool isTakingBackdrop = false;
};
