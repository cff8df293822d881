#include "editor/KeyboardFocusKeeper.h"

#include "support/Clock.h"

namespace
{
juce::TextEditor* fieldAt (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    if (auto* field = dynamic_cast<juce::TextEditor*> (component))
        return field;

    return component->findParentComponentOfClass<juce::TextEditor>();
}
} // namespace

KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& windowToWatch) : window (windowToWatch)
{
    window.addMouseListener (this, true);
}

KeyboardFocusKeeper::~KeyboardFocusKeeper()
{
    window.removeMouseListener (this);
}

void KeyboardFocusKeeper::mouseDown (const juce::MouseEvent& event)
{
#if JUCE_LINUX
    field = fieldAt (event.originalComponent);
    fieldPressed = field != nullptr;
    tookKeyboardBack = false;
    clickedAtMs = uiClock::now();
#else
    juce::ignoreUnused (event);
#endif
}

void KeyboardFocusKeeper::mouseUp (const juce::MouseEvent&)
{
#if JUCE_LINUX
    // Called after the clicked component's own handler, which may have opened a field and given it the keys.
    if (! fieldPressed)
    {
        auto* focused = fieldAt (juce::Component::getCurrentlyFocusedComponent());
        field = focused != nullptr && window.isParentOf (focused) ? focused : nullptr;
    }

    clickedAtMs = uiClock::now();
#endif
}

void KeyboardFocusKeeper::tick()
{
    if (field == nullptr)
        return;

    if (uiClock::now() - clickedAtMs > keepForMs || ! field->isShowing())
    {
        field = nullptr;
        return;
    }

    auto* peer = window.getPeer();

    if (peer == nullptr)
        return;

    if (! peer->isFocused())
    {
        // A pointer that has left the window went to give the keyboard to something else.
        if (! tookKeyboardBack && window.getScreenBounds().contains (juce::Desktop::getMousePosition()))
        {
            tookKeyboardBack = true;
            peer->grabFocus();
        }

        return;
    }

    if (! field->hasKeyboardFocus (false))
        field->grabKeyboardFocus();
}
