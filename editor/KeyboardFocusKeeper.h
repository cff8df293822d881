#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the keys with the text field that a click has just put them in, on Linux. A click into the window of a host
    that was not in front makes the window manager bring the host's window forward, and some hosts then give the
    keyboard to their own window a moment after the click has given it to the field; when the window gets it back, the
    framework hands it to whatever held it before. Either way the field shows no caret and hears no key.

    The field is the one pressed, the one that the press gave the keys to (a list row that focuses the search box), or
    the one that has the keys or was opened when the click ends (a button that opens a name field, a knob's read-out).
    For a moment after the click, while the pointer is still over the window, the window takes the keyboard back once,
    and when the framework has handed the keys to what held them before the click, or to nothing, the field is given
    them again; a key that moves them on, such as Tab, is left alone. A label's field closes when the keys leave it:
   when they left because the host took them, the label is opened again once the window has them back, while Return,
   Escape or a click elsewhere close it for good. A click that leaves no field with the keys leaves the host its keys,
   and with them its shortcuts. */
class KeyboardFocusKeeper final : private juce::MouseListener, private juce::Label::Listener
{
public:
    explicit KeyboardFocusKeeper (juce::Component& window);
    ~KeyboardFocusKeeper() override;

    /** Call often, on the message thread: the window's tick does. */
    void tick();

    /** How long after a click its field is kept with the keys. */
    static constexpr std::uint32_t keepForMs = 400;

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void labelTextChanged (juce::Label*) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    juce::TextEditor* fieldInWindow (juce::Component*) const;
    void keep (juce::TextEditor*);
    void forget();
    bool keysCameBackUnasked (juce::ComponentPeer&) const;

    juce::Component& window;
    juce::Component::SafePointer<juce::TextEditor> field;

    /** The label whose field is kept, and whether that field closed because the keys left it. */
    juce::Component::SafePointer<juce::Label> label;
    bool labelClosedWithoutKeys = false;

    juce::Component::SafePointer<juce::Component> heldBefore, heldLastTick;
    bool tookKeyboardBack = false;
    std::uint32_t clickedAtMs = 0;
};
