/*
 * Turns what a browser test names, such as a row, a menu entry or a parameter, into the spots a
 * Robot clicks and the values a test checks. The row finders search the browser's current lists,
 * so a row number holds only until the view or the folders change. The index waits poll through
 * pumpUntil, as the scan finishes in its own time.
 */
#pragma once

#include "tests/browser/BankFixture.h"
#include "tests/browser/BrowserWindow.h"
#include "tests/common/Robot.h"

namespace test
{
// A negative x means the middle of the row; otherwise x counts from the row's left edge.
inline Spot rowSpot (const juce::ListBox& list, int row, int x = -1)
{
    const auto bounds = list.getRowPosition (row, true);
    return { list, { x < 0 ? bounds.getCentreX() : bounds.getX() + x, bounds.getCentreY() } };
}

/** The star box of a preset row. */
inline Spot starSpot (const juce::ListBox& list, int row)
{
    const auto h = list.getRowHeight();
    // For a row height of 24 the gap is 3 and the box max (12, 18) = 18, so the click lands 3 + 9
    // = 12 from the left.
    const auto gap = std::max (2, h / 8);
    return rowSpot (list, row, gap + std::max (12, h - 2 * gap) / 2);
}

inline int menuRow (const InlineMenu& menu, const juce::String& text)
{
    const auto& items = menu.getItems();

    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].text == text)
            return (int) i;

    return -1;
}

inline juce::StringArray menuTexts (const InlineMenu& menu)
{
    juce::StringArray texts;

    for (const auto& item : menu.getItems())
        texts.add (item.isSeparator ? juce::String ("---") : item.text);

    return texts;
}

inline void chooseFromMenu (Robot& robot, const InlineMenu& menu, const juce::String& text)
{
    const auto row = menuRow (menu, text);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_GE (row, 0) << text << " is not in " << menuTexts (menu).joinIntoString (" | ");
    robot.click (Spot (menu, menu.getRowBounds (row).getCentre()));
}

inline int rowNamed (const VTBankBrowser& browser, const juce::String& name)
{
    const auto& rows = browser.getRows();

    for (int i = 0; i < rows.size(); ++i)
        if (juce::File (rows[i]).getFileNameWithoutExtension() == name)
            return i;

    return -1;
}

inline int folderRowNamed (const VTBankBrowser& browser, const juce::String& name)
{
    const auto& folders = browser.getFolders();

    // Entry 0, the top of the bank, is skipped. It sits on list row 2, below Favorites on row 0,
    // so entry 1 is row 3.
    for (int i = 1; i < folders.size(); ++i)
        if (juce::File (folders[i]).getFileName() == name)
            return i + 2;

    return -1;
}

inline void setParameter (PluginProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    // The host call takes a value from 0 to 1, hence the conversion.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline float parameterValue (PluginProcessor& processor, const char* id)
{
    return processor.getParameterValues().at (id);
}

/** Until the browser's scan has seen an entry of that kind. */
inline bool waitForIndex (const VTBankBrowser& browser, const std::function<bool (const BankEntry&)>& wanted)
{
    return pumpUntil (
        [&]
        {
            const auto index = browser.getBankIndex();
            return index != nullptr && std::any_of (index->entries.begin(), index->entries.end(), wanted);
        },
        10000);
}

inline bool waitForIndexOf (const VTBankBrowser& browser, const juce::String& name)
{
    return waitForIndex (browser, [&] (const BankEntry& e)
                         { return juce::File (e.path).getFileNameWithoutExtension() == name; });
}
} // namespace test
