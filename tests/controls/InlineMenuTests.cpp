/*
 * Drives a real menu with mouse and keys and checks the ids it delivers, whether it stays open and
 * which level it shows. The fixture puts a window on the private display, opens the menu inside it
 * and collects the results in one list, so a choice delivered twice or by a replaced menu would
 * show up. The final test needs no window: it checks the placement function with plain rectangles.
 */
#include "editor/common/InlineMenu.h"
#include "tests/common/Robot.h"

namespace
{
using Item = InlineMenuItem;
using juce::KeyPress;

const juce::Rectangle<int> wholeWindow { 0, 0, 910, 505 };

/** A menu in a window of the design size, as the editor shows it, and the ids it delivered. */
class Menu : public testing::Test
{
protected:
    Menu()
    {
        window.setSize (wholeWindow.getWidth(), wholeWindow.getHeight());
        robot.show (window);
    }

    void open (std::vector<InlineMenuItems> levels, juce::Point<int> anchor = { 100, 80 })
    {
        // Results are appended and never cleared, so a test that opens several menus sees the ids
        // of them all in order.
        menu.show (window, anchor, wholeWindow, std::move (levels), [this] (int id) { chosen.push_back (id); });
        robot.settle();
    }

    /** Two levels: the first with a header, a disabled item, a separator and an item that opens the second. */
    void openTwoLevels()
    {
        // Rows count from 0 and include what cannot be chosen: 0 is the header, 1 Dots, 2 the
        // disabled Line, 3 the separator, 4 Transfer and 5 More.
        open ({ { Item::header ("VIEW"), Item::item (1, "Dots"), Item::item (2, "Line", false), Item::separator(),
                  Item::item (3, "Transfer", true, true), Item::item (Item::idOpeningLevel (1), "More") },
                { Item::item (11, "Eleven"), Item::item (12, "Twelve") } });
    }

    test::Spot row (int index) const { return { menu, menu.getRowBounds (index).getCentre() }; }
    // Needs an open menu, because a closed one has no items and front() would have nothing to
    // return.
    juce::String firstText() const { return menu.getItems().front().text; }

    test::Robot robot;
    juce::Component window;
    InlineMenu menu;
    std::vector<int> chosen;
};
} // namespace

TEST_F (Menu, AClickChoosesOnceAndClosesFirst)
{
    openTwoLevels();
    ASSERT_TRUE (menu.isShowing());
    EXPECT_TRUE (menu.hasKeyboardFocus (false));

    robot.click (row (1));

    EXPECT_EQ (chosen, std::vector { 1 });
    EXPECT_FALSE (menu.isVisible());
    EXPECT_TRUE (menu.getItems().empty());
}

TEST_F (Menu, HeadersSeparatorsAndDisabledItemsTakeNoClick)
{
    openTwoLevels();

    for (const auto index : { 0, 2, 3 })
        robot.click (row (index));

    EXPECT_TRUE (chosen.empty());
    EXPECT_TRUE (menu.isVisible());
}

TEST_F (Menu, AClickOutsideClosesItWithoutAResult)
{
    openTwoLevels();
    // The menu starts at x = 100 and is at most 360 wide, so x = 800 is well outside it.
    robot.click (test::Spot (window, { 800, 400 }));

    EXPECT_TRUE (chosen.empty());
    EXPECT_FALSE (menu.isVisible());
}

TEST_F (Menu, AnItemThatOpensALevelDoesSoAndLeftReturns)
{
    openTwoLevels();
    robot.click (row (5));
    EXPECT_EQ (firstText(), "Eleven");
    // Opening a level is not a choice, so its id must not reach the callback.
    EXPECT_TRUE (chosen.empty());

    robot.key (KeyPress::leftKey);
    EXPECT_EQ (firstText(), "VIEW");

    robot.key (KeyPress::leftKey); // level 0 has nowhere to go back to
    EXPECT_EQ (firstText(), "VIEW");
    EXPECT_TRUE (menu.isVisible());
}

TEST_F (Menu, KeysWalkOverWhatCannotBeChosen)
{
    openTwoLevels();

    robot.key (KeyPress::downKey); // over the header to Dots
    robot.key (KeyPress::downKey); // over the disabled item and the separator
    robot.key (KeyPress::returnKey);

    // Stopping at the disabled row would have left Return with nothing to choose, and a third step
    // would have reached More.
    EXPECT_EQ (chosen, std::vector { 3 });
}

TEST_F (Menu, HomeEndAndTheEdgesOfTheList)
{
    openTwoLevels();

    robot.key (KeyPress::endKey);
    robot.key (KeyPress::downKey); // stays on the last row
    // Proves where the highlight is: More is the last row, and had Down wrapped round to Dots,
    // there would be no level to open.
    robot.key (KeyPress::rightKey);
    EXPECT_EQ (firstText(), "Eleven");

    robot.key (KeyPress::homeKey);
    robot.key (KeyPress::upKey); // stays on the first row
    robot.key (KeyPress::returnKey);
    // Had Up wrapped round, the result would be 12.
    EXPECT_EQ (chosen, std::vector { 11 });
}

TEST_F (Menu, ReturnWithoutAHighlightDoesNothingAndEscapeCloses)
{
    open ({ { Item::header ("NOTHING TO CHOOSE"), Item::item (1, "Off", false) } });

    robot.key (KeyPress::endKey); // no selectable row: no highlight
    robot.key (KeyPress::returnKey);
    EXPECT_TRUE (menu.isVisible());

    // Escape counts only without modifiers.
    robot.key (KeyPress::escapeKey, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (menu.isVisible());

    robot.key (KeyPress::escapeKey);
    EXPECT_FALSE (menu.isVisible());
    EXPECT_TRUE (chosen.empty());
}

TEST_F (Menu, TheMouseHighlightsAndAReopenedMenuReplacesTheOld)
{
    openTwoLevels();
    // The pointer rests on Dots, so one step down passes Line and the separator and lands on
    // Transfer, whose id is 3.
    robot.moveTo (row (1));
    robot.key (KeyPress::downKey); // from the row under the mouse
    robot.key (KeyPress::returnKey);
    EXPECT_EQ (chosen, std::vector { 3 });

    open ({ { Item::item (7, "Seven") } });
    // Opened while the menu before it is still showing. Its id 7 must never arrive; the 3 is left
    // over from the first choice.
    open ({ { Item::item (8, "Eight") } });
    robot.click (row (0));
    EXPECT_EQ (chosen, (std::vector { 3, 8 }));
}

TEST_F (Menu, NoLevelsShowNothing)
{
    open ({});
    EXPECT_FALSE (menu.isVisible());
    robot.key (KeyPress::returnKey);
    EXPECT_TRUE (chosen.empty());
}

TEST_F (Menu, WidthFollowsTheLongestTextBetweenItsLimits)
{
    open ({ { Item::item (1, "Go") } });
    EXPECT_EQ (menu.getWidth(), 150);
    // The height is 8 for the menu itself, 22 for each item and 7 for a separator, so the second
    // menu below comes to 37.
    EXPECT_EQ (menu.getHeight(), 8 + 22);

    // 200 characters, far more than the widest menu can show.
    open ({ { Item::item (1, juce::String::repeatedString ("Very long ", 20)), Item::separator() } });
    EXPECT_EQ (menu.getWidth(), 360);
    EXPECT_EQ (menu.getHeight(), 8 + 22 + 7);
}

TEST (InlineMenuPlacement, BelowThenAboveThenBesideTheAnchor)
{
    struct Case
    {
        const char* where;
        juce::Point<int> anchor;
        juce::Rectangle<int> area, expected;
    };

    // A strip too low for the menu above or below its anchor.
    const juce::Rectangle<int> strip { 0, 0, 910, 150 };

    // The menu is 150 x 100. At x = 850 it would end at 1000, so it moves left until it ends at
    // 906, 4 pixels inside the window. From y = 450 it would end at 550, below 505, so it goes
    // above, to 350. In the strip neither fits: 60 + 100 is over 150 and 60 - 100 is under 0. It
    // then stands 4 pixels beside the anchor, at 104, and ends at 146. From x = 800 the right side
    // has no room either, so it goes left: 800 - 4 - 150 = 646.
    const Case cases[] {
        { "below", { 100, 80 }, wholeWindow, { 100, 80, 150, 100 } },
        { "pushed in from the right", { 850, 80 }, wholeWindow, { 756, 80, 150, 100 } },
        { "above, near the bottom", { 100, 450 }, wholeWindow, { 100, 350, 150, 100 } },
        { "beside, on the right", { 100, 60 }, strip, { 104, 46, 150, 100 } },
        { "beside, on the left", { 800, 60 }, strip, { 646, 46, 150, 100 } },
    };

    for (const auto& [where, anchor, area, expected] : cases)
        EXPECT_EQ (placeInlineMenu (150, 100, anchor, area), expected) << where;
}
