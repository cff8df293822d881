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
    // Elsewhere the window system gives the keys to the window that was clicked and leaves them there.
#if JUCE_LINUX
    window.addMouseListener (this, true);
#endif
}

KeyboardFocusKeeper::~KeyboardFocusKeeper()
{
    window.removeMouseListener (this);
}

void KeyboardFocusKeeper::mouseDown (const juce::MouseEvent& event)
{
    field = fieldAt (event.originalComponent);
    heldBefore = heldLastTick;
    tookKeyboardBack = false;
    clickedAtMs = uiClock::now();
}

void KeyboardFocusKeeper::mouseUp (const juce::MouseEvent&)
{
    // Called after the clicked component's own handler, which may have opened a field and given it the keys.
    if (field == nullptr)
    {
        auto* focused = fieldAt (juce::Component::getCurrentlyFocusedComponent());
        field = focused != nullptr && window.isParentOf (focused) ? focused : nullptr;
    }

    clickedAtMs = uiClock::now();
}

void KeyboardFocusKeeper::tick()
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return;

    if (field == nullptr)
    {
        // What the framework would give the keys to if the window regained the keyboard now: what holds them, or
        // held them when the window last lost the keyboard, or the window itself. A press has already moved them
        // by the time it reaches us, so this is taken between clicks.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        heldLastTick = focused != nullptr ? focused : peer->getLastFocusedSubcomponent();
        return;
    }

    if (uiClock::now() - clickedAtMs > keepForMs || ! field->isShowing())
    {
        field = nullptr;
        return;
    }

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

    if (field->hasKeyboardFocus (true))
        return;

    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused == nullptr || focused == heldBefore || heldBefore == &peer->getComponent())
        field->grabKeyboardFocus();
}
