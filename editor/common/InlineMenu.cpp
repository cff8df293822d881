/*
 * Lays out, draws and steers a pop-up list that lives inside its parent component. show() stores
 * the levels, the anchor and the allowed area, sizes the menu for level 0 and stacks it above a
 * backdrop. Mouse and keyboard both move one highlight and end in activate(), which either
 * switches level or goes through choose() to close the menu and hand over the id. An empty
 * `levels` is the closed state, which painting and key handling test before they touch a row.
 */
#include "editor/common/InlineMenu.h"

#include "editor/common/SharedPalette.h"
#include "support/JuceCompat.h"

namespace
{
constexpr int edgeMargin = 4;
constexpr int rowInset = 4;
constexpr int narrowest = 150;
constexpr int widest = 360;
// Leaves room for the tick, which paintRow() draws from x = 7 to 16.
constexpr int textLeft = 22;
// Leaves room for the arrow, which reaches 13.5 in from the right edge.
constexpr int textRight = 16;
constexpr float cornerSize = 6.0f;

// Layout, painting and hit testing all take row heights from here, so they agree on where a row
// lies.
int heightOf (const InlineMenuItem& item)
{
    if (item.isSeparator)
        return 7;

    return item.isHeader ? 18 : 22;
}

juce::Font fontOf (const InlineMenuItem& item)
{
    return compat::font (item.isHeader ? 12.0f : 14.4f);
}

juce::Colour textColourOf (const InlineMenuItem& item)
{
    // Tested first because header() leaves `enabled` false, which would otherwise give titles the
    // disabled colour.
    if (item.isHeader)
        return sharedPalette().textSecondary;

    return item.enabled ? sharedPalette().textPrimary : sharedPalette().textDisabled;
}

void strokeCorner (juce::Graphics& g, juce::Point<float> from, juce::Point<float> via, juce::Point<float> to,
                   float thickness)
{
    juce::Path corner;
    corner.startNewSubPath (from);
    corner.lineTo (via);
    corner.lineTo (to);
    g.strokePath (corner, juce::PathStrokeType (thickness));
}
} // namespace

// With an area of 400 x 300 at the origin, the room spans 4 to 396 and 4 to 296. A 150 x 100 menu
// anchored at (300, 250) is pulled left to x = 246; its bottom would be at 350, so it goes above
// the anchor, at y = 150.
juce::Rectangle<int> placeInlineMenu (int width, int height, juce::Point<int> anchor, juce::Rectangle<int> area)
{
    const auto room = area.reduced (edgeMargin);
    auto x = std::min (anchor.x, room.getRight() - width);
    auto y = anchor.y;

    if (y + height > room.getBottom())
    {
        y = anchor.y - height;

        if (y < room.getY())
        {
            // Fits neither below nor above: the menu stands on the bottom edge and moves beside
            // the anchor, right if there is room, else left. If neither side has room, x stays as
            // first limited.
            y = room.getBottom() - height;

            if (anchor.x + edgeMargin + width <= room.getRight())
                x = anchor.x + edgeMargin;
            else if (anchor.x - edgeMargin - width >= room.getX())
                x = anchor.x - edgeMargin - width;
        }
    }

    // Applied last, so a menu larger than the room keeps its top-left corner inside and runs over
    // at the right and bottom.
    return { std::max (x, room.getX()), std::max (y, room.getY()), width, height };
}

InlineMenu::InlineMenu()
{
    setWantsKeyboardFocus (true);
    backdrop.onClick = [this] { dismiss(); };
}

void InlineMenu::setScale (float scale)
{
    // The backdrop is a sibling of the menu, not its child, so it needs the same transform to
    // cover the same units.
    backdrop.setTransform (juce::AffineTransform::scale (scale));
    setTransform (juce::AffineTransform::scale (scale));
}

void InlineMenu::show (juce::Component& parent, juce::Point<int> wantedTopLeft, juce::Rectangle<int> allowedArea,
                       std::vector<InlineMenuItems> newLevels, InlineMenuResult resultFunction)
{
    if (newLevels.empty())
        return;

    levels = std::move (newLevels);
    onResult = std::move (resultFunction);
    anchor = wantedTopLeft;
    area = allowedArea;
    // Needs `levels`, `anchor` and `area` in place, since it lays out the menu from them.
    openLevel (0);

    backdrop.setBounds (area);
    parent.addAndMakeVisible (backdrop);
    backdrop.toFront (false);

    parent.addAndMakeVisible (*this);
    // Raised after the backdrop, so that clicks on rows reach the menu; `true` also asks for the
    // keyboard focus.
    toFront (true);
}

void InlineMenu::dismiss()
{
    setVisible (false);
    backdrop.setVisible (false);
    levels.clear();
    onResult = nullptr;
    highlighted = -1;
    currentLevel = 0;
}

void InlineMenu::openLevel (int level)
{
    if (! juce::isPositiveAndBelow (level, levels.size()))
        return;

    currentLevel = level;
    highlighted = -1;
    layoutItems();
    repaint();
}

void InlineMenu::choose (int id)
{
    // Taken out first because dismiss() clears `onResult`. Delivering last lets the callback open
    // this menu again without having it closed afterwards.
    const auto deliver = std::move (onResult);
    dismiss();

    if (deliver)
        deliver (id);
}

const InlineMenuItems& InlineMenu::getItems() const
{
    // Gives callers something to refer to while the menu is closed.
    static const InlineMenuItems none;
    return levels.empty() ? none : levels[static_cast<size_t> (currentLevel)];
}

// `row` must exist. Heights differ, so the rows above are added up: after an item and a separator,
// the third row starts at 4 + 22 + 7 = 33.
juce::Rectangle<int> InlineMenu::getRowBounds (int row) const
{
    auto top = rowInset;

    for (auto above = 0; above < row; ++above)
        top += heightOf (itemAt (above));

    return { 0, top, getWidth(), heightOf (itemAt (row)) };
}

int InlineMenu::rowAt (juce::Point<int> point) const
{
    for (auto row = 0; row < rowCount(); ++row)
        if (getRowBounds (row).contains (point))
            return itemAt (row).isSelectable() ? row : -1;

    return -1;
}

// Measures only the level on show, so each level gets its own size but starts from the same
// anchor. A text 200.3 wide needs 22 + 201 + 16 = 239; beyond 360 the text has to fit the space
// left.
void InlineMenu::layoutItems()
{
    auto width = narrowest;
    auto height = 2 * rowInset;

    for (const auto& item : getItems())
    {
        const auto textWidth = static_cast<int> (std::ceil (compat::textWidth (fontOf (item), item.text)));
        width = std::max (width, textLeft + textWidth + textRight);
        height += heightOf (item);
    }

    setBounds (placeInlineMenu (std::min (width, widest), height, anchor, area));
}

void InlineMenu::paint (juce::Graphics& g)
{
    if (levels.empty())
        return;

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (sharedPalette().menuFill);
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (sharedPalette().outline);
    // Inset by half the line width, so that the whole outline falls within the bounds.
    g.drawRoundedRectangle (bounds.reduced (0.7f), cornerSize, 1.4f);

    for (auto row = 0; row < rowCount(); ++row)
        paintRow (g, row);
}

void InlineMenu::paintRow (juce::Graphics& g, int row) const
{
    const auto& palette = sharedPalette();
    const auto& item = itemAt (row);
    const auto bounds = getRowBounds (row);

    if (item.isSeparator)
    {
        g.setColour (palette.separator);
        g.fillRect (bounds.reduced (10, 3));
        return;
    }

    if (row == highlighted)
    {
        g.setColour (palette.menuHighlight);
        g.fillRect (bounds.reduced (2, 0));
    }

    g.setColour (textColourOf (item));
    g.setFont (fontOf (item));
    g.drawText (item.text, bounds.withTrimmedLeft (textLeft).withTrimmedRight (textRight),
                juce::Justification::centredLeft);

    const auto middle = bounds.toFloat().getCentreY();
    const auto right = bounds.toFloat().getRight();

    if (item.ticked)
    {
        g.setColour (palette.accent);
        strokeCorner (g, { 7.0f, middle }, { 10.5f, middle + 3.5f }, { 16.0f, middle - 4.0f }, 1.8f);
    }

    // Only deeper levels get the arrow: on level 1, a row leading back to level 0 shows none.
    if (item.levelOpened() > currentLevel)
    {
        g.setColour (palette.textSecondary);
        strokeCorner (g, { right - 13.5f, middle - 4.0f }, { right - 9.0f, middle }, { right - 13.5f, middle + 4.0f },
                      1.5f);
    }
}

bool InlineMenu::keyPressed (const juce::KeyPress& key)
{
    using juce::KeyPress;

    // This comparison wants no modifier keys held; isKeyCode() below ignores them. Unhandled keys
    // return false, so that they can travel on to the parent.
    if (key == KeyPress::escapeKey)
        dismiss();
    else if (levels.empty())
        return false;
    else if (highlighted >= 0
             && (key.isKeyCode (KeyPress::returnKey)
                 || (key.isKeyCode (KeyPress::rightKey) && itemAt (highlighted).levelOpened() >= 0)))
        activate (highlighted);
    else if (key.isKeyCode (KeyPress::downKey))
        highlightNext (highlighted, 1);
    else if (key.isKeyCode (KeyPress::upKey))
        highlightNext (highlighted, -1);
    else if (key.isKeyCode (KeyPress::homeKey))
        highlightNext (-1, 1);
    else if (key.isKeyCode (KeyPress::endKey))
        highlightNext (rowCount(), -1);
    else if (key.isKeyCode (KeyPress::leftKey) && currentLevel != 0)
        openLevel (0);
    else
        return false;

    return true;
}

void InlineMenu::mouseMove (const juce::MouseEvent& event)
{
    setHighlighted (rowAt (event.getPosition()));
}

void InlineMenu::mouseExit (const juce::MouseEvent&)
{
    setHighlighted (-1);
}

void InlineMenu::mouseUp (const juce::MouseEvent& event)
{
    if (const auto row = rowAt (event.getPosition()); row >= 0)
        activate (row);
}

void InlineMenu::setHighlighted (int row)
{
    // Repaints only on a change, as mouse moves within one row come in often.
    if (std::exchange (highlighted, row) != row)
        repaint();
}

// Steps over rows that cannot be selected and keeps the highlight if none is left in that
// direction; it does not wrap. Starting from -1 or rowCount() finds the first or last selectable
// row. With no highlight, Up starts at -2 and does nothing.
void InlineMenu::highlightNext (int fromRow, int direction)
{
    auto row = fromRow + direction;

    while (juce::isPositiveAndBelow (row, rowCount()) && ! itemAt (row).isSelectable())
        row += direction;

    if (juce::isPositiveAndBelow (row, rowCount()))
        setHighlighted (row);
}

void InlineMenu::activate (int row)
{
    // Refers into `levels`, which choose() empties; the id is passed by value, so it outlasts
    // that.
    const auto& item = itemAt (row);

    if (item.levelOpened() >= 0)
        openLevel (item.levelOpened());
    else
        choose (item.id);
}
