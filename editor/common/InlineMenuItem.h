#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace juce
{
class Component;
}

/** One row of an InlineMenu. */
struct InlineMenuItem
{
    int id = 0;
    juce::String text;
    bool enabled = false;
    bool ticked = false;
    bool isSeparator = false;
    bool isHeader = false;

    static InlineMenuItem item (int id, const juce::String& text, bool enabled = true, bool ticked = false)
    {
        return { id, text, enabled, ticked, false, false };
    }

    static InlineMenuItem separator() { return { 0, {}, false, false, true, false }; }
    static InlineMenuItem header (const juce::String& title) { return { 0, title, false, false, false, true }; }

    /** An item with this id opens that level of the menu instead of delivering a result. */
    static constexpr int idOpeningLevel (int level) { return -100 - level; }

    /** Negative for an item that delivers a result. */
    int levelOpened() const { return idOpeningLevel (0) - id; }

    bool isSelectable() const { return enabled && ! isSeparator && ! isHeader; }
};

using InlineMenuItems = std::vector<InlineMenuItem>;

/** Called once with the chosen id, after the menu has closed; never for a menu that is dismissed. */
using InlineMenuResult = std::function<void (int)>;

/** How a panel asks the window for a menu whose top-left corner is at `position` in `anchor`'s coordinates. */
using ShowInlineMenu =
    std::function<void (juce::Component* anchor, juce::Point<int> position, InlineMenuItems, InlineMenuResult)>;
