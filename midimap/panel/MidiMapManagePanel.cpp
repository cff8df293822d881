/*
 * Shows the map as a table built in two stages: rebuildRows() copies the bindings into allRows,
 * and applyFilter() derives visibleRows from that copy, so typing and sorting do not reread the
 * map. refresh() runs both stages, when the panel is shown, on each timer tick and after a
 * confirmed removal. Removals pass through askConfirm(), whose callback edits the map, saves it
 * and refreshes. Loading, saving to a chosen file and closing are left to the owner's callbacks.
 * Row numbers from the table are positions in visibleRows and are checked against its present
 * size.
 */
#include "midimap/panel/MidiMapManagePanel.h"

#include "editor/common/Geometry.h"
#include "editor/common/SharedPalette.h"
#include "editor/common/Typefaces.h"
#include "midimap/MidiMap.h"
#include "support/JuceCompat.h"

namespace q394p
{
namespace
{
using Header = juce::TableHeaderComponent;

constexpr int refreshIntervalMs = 500;
constexpr int longestName = 64;

enum ColumnId
{
    // Starts at 1 because a table header does not accept 0 as a column ID.
    nameColumn = 1,
    controllerColumn,
    channelColumn,
    modeColumn,
    clearColumn
};

struct Column
{
    ColumnId id;
    const char* title;
    int width, minimumWidth;
    // The part of the available width that resized() gives the column. The five shares add up to
    // 1; the pixel width above holds only until the first layout.
    double shareOfWidth;
    int flags;
};

// The two sortable columns can be neither dragged nor hidden from the header's menu; the
// informative ones can, but a click on their header does not sort.
constexpr int sorting = Header::visible | Header::sortable;
constexpr int informative = Header::visible | Header::draggable | Header::appearsOnColumnMenu;

constexpr std::array<Column, 5> columns { {
    { nameColumn, "Parameter", 260, 120, 0.42, sorting },
    { controllerColumn, "MIDI CC", 80, 60, 0.14, sorting | Header::sortedForwards },
    { channelColumn, "Channel", 70, 60, 0.14, informative },
    { modeColumn, "Mode", 90, 60, 0.16, informative },
    { clearColumn, "", 70, 60, 0.14, informative },
} };

juce::String controllerText (const MidiMapRow& row)
{
    return "CC " + juce::String (row.cc);
}
} // namespace

MidiMapManagePanel::MidiMapManagePanel (MidiMap& map, const juce::AudioProcessorValueTreeState& parameterTree)
    : midiMap (map),
      parameters (parameterTree)
{
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    searchBox.setTextToShowWhenEmpty ("Search by name, tag or CC number", sharedPalette().textHint);
    searchBox.setColour (juce::TextEditor::textColourId, sharedPalette().textBright);
    searchBox.setJustification (juce::Justification::centredLeft);
    searchBox.onTextChange = [this] { applyFilter(); };
    addAndMakeVisible (searchBox);

    setUpTable();
    setUpButtons();

    // The removal stored in onConfirm stays there unused until the next askConfirm() replaces it.
    confirmOverlay.onCancel = [this] { confirmOverlay.setVisible (false); };
    // Added after the other children and left invisible, so that it starts hidden and lies above
    // them once shown.
    addChildComponent (confirmOverlay);

    setLookAndFeel (&panelLaf);

    // So that the panel, not the search box, takes the focus when it opens, and the search box shows its hint.
    setWantsKeyboardFocus (true);
    // Fills the rows at once, so getVisibleRows() is meaningful before the panel is first shown.
    refresh();
}

MidiMapManagePanel::~MidiMapManagePanel()
{
    // Like any look-and-feel held as a member, panelLaf is gone before the Component base that
    // refers to it.
    setLookAndFeel (nullptr);
}

void MidiMapManagePanel::setUpTable()
{
    for (const auto& column : columns)
        table.getHeader().addColumn (column.title, column.id, column.width, column.minimumWidth, -1, column.flags);

    // Agrees with the initial values of sortOrder and sortForwards, so the header's arrow matches
    // the rows from the start.
    table.getHeader().setSortColumnId (controllerColumn, true);
    table.setModel (this);
    addAndMakeVisible (table);
}

void MidiMapManagePanel::setUpButtons()
{
    clearAllButton.setColour (juce::TextButton::textColourOffId, sharedPalette().warningText);
    clearAllButton.onClick = [this] { confirmClearAll(); };
    loadButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onLoad); };
    saveButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onSave); };
    // Writes the whole map, including bindings that the search hides.
    setDefaultButton.onClick = [this] { midiMap.saveAsDefault(); };
    closeButton.onClick = [this] { juce::NullCheckedInvocation::invoke (onClose); };

    for (auto* button : buttons())
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }
}

// The order here is the order from left to right, and the number of entries sets the width of each
// button in resized().
std::array<juce::TextButton*, 5> MidiMapManagePanel::buttons()
{
    return { &clearAllButton, &loadButton, &saveButton, &setDefaultButton, &closeButton };
}

void MidiMapManagePanel::refresh()
{
    rebuildRows();
    applyFilter();

    // The hint for an empty map is painted over the children.
    repaint();
}

void MidiMapManagePanel::rebuildRows()
{
    allRows.clear();

    for (const auto& [cc, id] : midiMap.getMappings())
    {
        const auto* parameter = parameters.getParameter (id);
        // A binding whose ID the tree does not know is still listed, under the ID itself.
        allRows.push_back ({ cc, id, parameter != nullptr ? parameter->getName (longestName) : id });
    }
}

void MidiMapManagePanel::applyFilter()
{
    visibleRows = filterRows (allRows, searchBox.getText());
    sortRows (visibleRows, sortOrder, sortForwards);
    // Updating the content makes the table take up a new row count; the repaint is for rows that
    // changed while their number stayed the same.
    table.updateContent();
    table.repaint();
}

void MidiMapManagePanel::sortOrderChanged (int columnId, bool forwards)
{
    // Any other column leaves the current order untouched.
    if (columnId != nameColumn && columnId != controllerColumn)
        return;

    sortOrder = columnId == nameColumn ? MidiMapOrder::byName : MidiMapOrder::byController;
    sortForwards = forwards;
    applyFilter();
}

void MidiMapManagePanel::cellClicked (int row, int columnId, const juce::MouseEvent&)
{
    if (columnId != clearColumn || ! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    const auto& binding = visibleRows[static_cast<size_t> (row)];
    // The ID is copied into the callback, because the timer goes on rebuilding visibleRows while
    // the question is open and a reference into it would dangle.
    askConfirm ("Remove this MIDI mapping?\n\n" + binding.displayName + "   " + controllerText (binding),
                [this, id = binding.parameterId] { midiMap.forgetParameter (id); });
}

void MidiMapManagePanel::confirmClearAll()
{
    // Counted from the map and not from the visible rows, since clearing also removes what the
    // search hides. An empty map raises no question.
    if (const auto count = midiMap.getMappings().size(); count > 0)
        askConfirm ("Remove ALL " + juce::String (count) + " MIDI mappings?", [this] { midiMap.clearAll(); });
}

void MidiMapManagePanel::askConfirm (const juce::String& message, std::function<void()> removal)
{
    confirmOverlay.message = message;
    // The removal comes first because it raises the flag without which saveCurrentIfChanged()
    // writes nothing. The refresh then takes the row away at once instead of at the next tick.
    confirmOverlay.onConfirm = [this, remove = std::move (removal)]
    {
        remove();
        midiMap.saveCurrentIfChanged();
        confirmOverlay.setVisible (false);
        refresh();
    };

    confirmOverlay.setBounds (getLocalBounds());
    confirmOverlay.setVisible (true);
    // False leaves the keyboard focus where it is.
    confirmOverlay.toFront (false);
    confirmOverlay.resized();
    confirmOverlay.repaint();
}

void MidiMapManagePanel::visibilityChanged()
{
    if (! isVisible())
    {
        stopTimer();
        return;
    }

    // The first tick comes only after a full interval, so without this the panel would open with
    // old rows.
    refresh();
    startTimer (refreshIntervalMs);
}

void MidiMapManagePanel::resized()
{
    // Each measure follows the panel's height down to a least size. At a height of 400 the title
    // gets 34, the search box 28, a row 24 and the gap 8; at 200 the title's 17 is raised to 18
    // and the row's 12 to 14.
    const auto ofHeight = [this] (double share, int least)
    { return std::max (least, roundHalfEven (share * getHeight())); };
    const auto titleHeight = ofHeight (0.085, 18);
    const auto searchHeight = ofHeight (0.07, 16);
    const auto rowHeight = ofHeight (0.06, 14);
    const auto gap = ofHeight (0.02, 4);

    auto area = getLocalBounds().reduced (roundHalfEven (0.022 * getWidth()));
    titleLabel.setBounds (area.removeFromTop (titleHeight));
    titleLabel.setFont (compat::font (mediumTypeface(), 0.62f * static_cast<float> (titleHeight)));

    area.removeFromTop (gap);
    searchBox.setBounds (area.removeFromTop (searchHeight));
    // Setting the editor's font alone would affect only text typed later, not what is already in
    // the box.
    searchBox.applyFontToAllText (compat::font (0.5f * static_cast<float> (searchHeight)));

    area.removeFromTop (gap);
    auto buttonRow = area.removeFromBottom (ofHeight (0.085, 20));
    // Whole pixels only: a panel 600 wide has 574 inside its margins, so each slot is 114 and 4
    // pixels stay free at the right.
    const auto slotWidth = area.getWidth() / static_cast<int> (buttons().size());

    for (auto* button : buttons())
        button->setBounds (buttonRow.removeFromLeft (slotWidth).reduced (gap / 2, 0));

    table.setBounds (area.withTrimmedBottom (gap));
    table.setRowHeight (rowHeight);
    table.setHeaderHeight (rowHeight);

    for (const auto& column : columns)
        table.getHeader().setColumnWidth (column.id, roundHalfEven (column.shareOfWidth * area.getWidth()));

    // Keeps an open question covering the whole panel when the size changes.
    confirmOverlay.setBounds (getLocalBounds());
}

void MidiMapManagePanel::paint (juce::Graphics& g)
{
    g.setGradientFill (
        juce::ColourGradient::vertical (sharedPalette().panelTop, sharedPalette().panelBottom, getLocalBounds()));
    PanelLAF::drawPlate (g, getLocalBounds());
}

void MidiMapManagePanel::paintOverChildren (juce::Graphics& g)
{
    // Tests all rows, not the visible ones, so a search without matches shows an empty table and
    // not this hint.
    if (! allRows.empty())
        return;

    const auto top = table.getY() + table.getHeaderHeight() + roundHalfEven (0.04 * getHeight());
    g.setColour (sharedPalette().textSecondary);
    g.setFont (compat::font (std::max (13.0f, 0.035f * static_cast<float> (getHeight()))));
    g.drawFittedText ("No MIDI mappings yet -- use Load... to bring in a mappings file.",
                      getLocalBounds().reduced (roundHalfEven (0.08 * getWidth()), 0).withTop (top),
                      juce::Justification::centredTop, 3);
}

void MidiMapManagePanel::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    const auto& palette = sharedPalette();
    const auto stripe = row % 2 == 0 ? palette.fieldFill : palette.fieldFillLight;
    // Selection takes precedence over the alternating stripes, which follow the position on
    // display and not the controller number.
    g.fillAll (selected ? palette.selectionFill : stripe);
}

void MidiMapManagePanel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    const auto& palette = sharedPalette();
    const auto& binding = visibleRows[static_cast<size_t> (row)];

    const auto write = [&] (const juce::String& text, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawText (text, juce::Rectangle<int> (width, height).reduced (6, 0),
                    columnId == nameColumn ? juce::Justification::centredLeft : juce::Justification::centred);
    };

    g.setFont (columnId == clearColumn ? compat::font (mediumTypeface(), 0.44f * static_cast<float> (height))
                                       : compat::font (0.48f * static_cast<float> (height)));

    switch (columnId)
    {
        case nameColumn: write (binding.displayName, palette.textPrimary); break;
        case controllerColumn: write (controllerText (binding), palette.textPrimary); break;
        // Fixed text, here and for the mode: a binding stores neither. MidiMap::handleController()
        // receives no channel and sets the parameter straight from the controller's value.
        case channelColumn: write ("Any", palette.textSecondary); break;
        case modeColumn: write ("Absolute", palette.textSecondary); break;
        // The one column left is clearColumn. Its text only looks like a button; cellClicked()
        // does the work.
        default: write ("Clear", palette.warningText); break;
    }
}
} // namespace q394p
