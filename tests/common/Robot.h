#pragma once

#include "tests/common/Testing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace test
{
/** A place on the screen: the middle of a component, or a point in its coordinates. */
struct Spot
{
    Spot (const juce::Component& component) : Spot (component, component.getLocalBounds().getCentre()) {}
    Spot (const juce::Component& component, juce::Point<int> local) : onScreen (component.localPointToGlobal (local)) {}

    Spot movedBy (int dx, int dy) const
    {
        auto moved = *this;
        moved.onScreen += { dx, dy };
        return moved;
    }

    juce::Point<int> onScreen;
};

/** A user at a private X display (2560 x 1440), which every test program that uses this class starts for itself.
    Events travel through the X server, as a real mouse's and keyboard's do, and each call returns when the window
    has handled them. Two clicks never merge into a double-click, however quickly they follow each other. */
class Robot
{
public:
    enum class Button
    {
        left = 1,
        right = 3
    };

    /** Starts with the pointer away from every window. */
    Robot();

    /** Lets go of all buttons and keys. */
    ~Robot();

    /** Puts a component on the screen as a window of its own, in front. It may be deleted at any time. */
    void show (juce::Component& window, juce::Point<int> topLeft = { 40, 40 });

    void moveTo (Spot);
    void moveAway();
    void press (Spot, Button = Button::left);
    void release (Button = Button::left);
    void click (Spot, Button = Button::left);
    void rightClick (Spot spot) { click (spot, Button::right); }
    void doubleClick (Spot);

    /** Moves in several steps; with a button down, that is a drag. */
    void glideTo (Spot);
    void drag (Spot from, Spot to);

    /** Positive notches scroll up. */
    void wheel (Spot, int notches);

    /** Holds exactly these of ModifierKeys' shiftModifier, ctrlModifier and altModifier, until the next call. */
    void hold (int modifierFlags);

    /** A KeyPress key code or an ASCII character, with modifiers held for this key only. */
    void key (int keyCode, int modifierFlags = 0);
    void type (const juce::String& text);

    /** Lets the windows handle whatever is under way: resizing, focus, asynchronous calls. */
    void settle();

    /** What the X server shows where the component is, once pending repaints are done. Stale pixels included. */
    juce::Image look (juce::Component&);

    /** Saves look() as <build>/screenshots/<name>.png. */
    void keepScreenshot (juce::Component&, const juce::String& name);

private:
    void deliver();
    void setModifiers (int modifierFlags);

    juce::Point<int> pointer;
    int heldModifiers = 0;
};
} // namespace test
