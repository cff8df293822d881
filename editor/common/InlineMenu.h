#pragma once

#include "editor/common/InlineMenuItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Where a menu of this size goes: below `anchor` if it fits into `area`, else above it, else beside it. */
juce::Rectangle<int> placeInlineMenu (int width, int height, juce::Point<int> anchor, juce::Rectangle<int> area);

/** A pop-up list drawn inside the window rather than in one of its own, so that it scales with the window and no host
    can hide it. It shows one of its levels at a time, level 0 first. Message thread only. */
class InlineMenu final : public juce::Component
{
public:
    InlineMenu();

    /** Magnifies the menu and its backdrop. The anchor and area given to show() are in unmagnified units. */
    void setScale (float scale);

    /** Opens the menu as a child of `parent`, replacing any that is open. Without levels nothing happens. */
    void show (juce::Component& parent, juce::Point<int> wantedTopLeft, juce::Rectangle<int> allowedArea,
               std::vector<InlineMenuItems> newLevels, InlineMenuResult resultFunction);

    /** Closes the menu without a result. */
    void dismiss();

    /** Ignores a level that the menu does not have. */
    void openLevel (int level);

    /** Closes the menu, then delivers `id`. */
    void choose (int id);

    /** The rows of the level on show; none while the menu is closed. */
    const InlineMenuItems& getItems() const;
    juce::Rectangle<int> getRowBounds (int row) const;

    /** The selectable row at `point`, or -1. */
    int rowAt (juce::Point<int> point) const;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    /** Invisible; catches the clicks that miss the menu. */
    struct Backdrop final : juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { onClick(); }

        std::function<void()> onClick;
    };

    int rowCount() const { return static_cast<int> (getItems().size()); }
    const InlineMenuItem& itemAt (int row) const { return getItems()[static_cast<size_t> (row)]; }

    void layoutItems();
    void paintRow (juce::Graphics&, int row) const;
    void setHighlighted (int row);
    void highlightNext (int fromRow, int direction);
    void activate (int row);

    Backdrop backdrop;
    std::vector<InlineMenuItems> levels;
    int currentLevel = 0;
    int highlighted = -1;
    juce::Point<int> anchor;
    juce::Rectangle<int> area;
    InlineMenuResult onResult;
};
