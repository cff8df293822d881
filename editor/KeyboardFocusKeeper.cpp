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

/** The field that a label opened for typing, when `component` is or lies inside such a label. */
juce::TextEditor* fieldOfLabelAt (juce::Component* component)
{
    auto* label = dynamic_cast<juce::Label*> (component);

    if (label == nullptr && component != nullptr)
        label = component->findParentComponentOfClass<juce::Label>();

    return label != nullptr ? label->getCurrentTextEditor() : nullptr;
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
    forget();
    window.removeMouseListener (this);
}

juce::TextEditor* KeyboardFocusKeeper::fieldInWindow (juce::Component* component) const
{
    auto* found = fieldAt (component);
    return found != nullptr && window.isParentOf (found) ? found : nullptr;
}

void KeyboardFocusKeeper::keep (juce::TextEditor* newField)
{
    forget();
    field = newField;

    // A label's field is its child for as long as it is open.
    if (auto* owner = newField != nullptr ? newField->findParentComponentOfClass<juce::Label>() : nullptr;
        owner != nullptr && owner->getCurrentTextEditor() == newField)
    {
        label = owner;
        owner->addListener (this);
    }
}

void KeyboardFocusKeeper::forget()
{
    if (label != nullptr)
        label->removeListener (this);

    field = nullptr;
    label = nullptr;
    labelClosedWithoutKeys = false;
}

void KeyboardFocusKeeper::editorHidden (juce::Label*, juce::TextEditor& closed)
{
    // Return, Escape and a click elsewhere close the field while it has the keys; losing them closes it without.
    labelClosedWithoutKeys = ! closed.hasKeyboardFocus (true);
}

void KeyboardFocusKeeper::mouseDown (const juce::MouseEvent& event)
{
    // Called after the pressed component's own handler, which may have given a field the keys.
    heldBefore = heldLastTick;
    auto* pressed = fieldAt (event.originalComponent);

    if (pressed == nullptr)
        if (auto* focused = fieldInWindow (juce::Component::getCurrentlyFocusedComponent()); focused != heldBefore)
            pressed = focused;

    keep (pressed);
    tookKeyboardBack = false;
    clickedAtMs = uiClock::now();
}

void KeyboardFocusKeeper::mouseUp (const juce::MouseEvent& event)
{
    // Called after the clicked component's own handler, which may have opened a field and given it the keys, or
    // opened one that could not have them because the host held the keyboard.
    if (field == nullptr)
    {
        auto* opened = fieldInWindow (juce::Component::getCurrentlyFocusedComponent());

        if (opened == nullptr)
            opened = fieldOfLabelAt (event.originalComponent);

        keep (opened);
    }

    clickedAtMs = uiClock::now();
}

bool KeyboardFocusKeeper::keysCameBackUnasked (juce::ComponentPeer& peer) const
{
    // The framework hands them to what held them before the window lost them, or to the window itself when that
    // has gone; anything else was a key or a click that moved them on.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused == nullptr || focused == heldBefore || focused == &peer.getComponent()
           || heldBefore == &peer.getComponent();
}

void KeyboardFocusKeeper::tick()
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return;

    const auto reopening = field == nullptr && label != nullptr && labelClosedWithoutKeys;

    if (field == nullptr && ! reopening)
    {
        forget();

        // What the framework would give the keys to if the window regained the keyboard now: what holds them, or
        // held them when the window last lost the keyboard, or the window itself. A press has already moved them
        // by the time it reaches us, so this is taken between clicks.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        heldLastTick = focused != nullptr ? focused : peer->getLastFocusedSubcomponent();
        return;
    }

    const auto* shown = reopening ? static_cast<juce::Component*> (label.getComponent()) : field.getComponent();

    if (uiClock::now() - clickedAtMs > keepForMs || ! shown->isShowing())
    {
        forget();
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

    if (reopening)
    {
        if (! keysCameBackUnasked (*peer))
        {
            forget();
            return;
        }

        auto* owner = label.getComponent();
        forget();
        owner->showEditor();
        keep (owner->getCurrentTextEditor());

        if (field == nullptr)
            return;
    }

    if (field->hasKeyboardFocus (true))
        return;

    if (keysCameBackUnasked (*peer))
        field->grabKeyboardFocus();
}
