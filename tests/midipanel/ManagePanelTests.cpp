/*
 * Tests the panel that lists, searches, sorts and clears MIDI mappings, mostly as a user works it:
 * the stage opens it from the main menu and the robot clicks its headers, cells and buttons.
 * Mappings come from learning or from a loaded XML map, and results are read from the visible
 * rows, the confirmation question and the mapping files. The panel takes over changes of the map
 * when it refreshes, so a test that binds after opening it either calls refresh() or pumps
 * messages until the rows change. The geometry and row order tests at the end need no window.
 */
#include "midimap/panel/MidiMapRows.h"
#include "tests/midipanel/MidiStage.h"

#include <gtest/gtest.h>

namespace
{
using Rows = std::vector<std::pair<int, juce::String>>;

struct ManagePanelTest : test::WindowTest
{
    // Arms the parameter on the map itself, with no click and without learn mode, so it also works
    // while the panel covers the controls. The controller sent next then completes the binding.
    void bind (const juce::String& id, int cc)
    {
        map.armLearn (id);
        stage->sendControllers ({ { cc, 64 } });
    }

    q394p::MidiMapManagePanel& openPanel() { return stage->openPanel(); }

    // This and the next two look inside the panel and dereference what they find, so openPanel()
    // has to come first.
    juce::TableListBox& table() { return *test::findComponent<juce::TableListBox> (stage->panel()); }
    juce::TextEditor& searchBox() { return *test::findComponent<juce::TextEditor> (stage->panel()); }
    q394p::ConfirmOverlay& question() { return *test::findComponent<q394p::ConfirmOverlay> (stage->panel()); }

    /** The middle of a cell of the table. */
    test::Spot cell (int row, int columnId)
    {
        auto& header = table().getHeader();
        // Column ids are not positions: the id is first turned into an index among the visible
        // columns, which is what getColumnPosition() takes.
        const auto column = header.getColumnPosition (header.getIndexOfColumnId (columnId, true));
        // The point is in the table's coordinates and assumes an unscrolled list. With a header
        // and rows 20 pixels high, row 2 is hit at 20 + 40 + 10 = 70. The row need not exist,
        // which lets a test click below the last one.
        return { table(),
                 { column.getCentreX(),
                   table().getHeaderHeight() + table().getRowHeight() * row + table().getRowHeight() / 2 } };
    }

    test::Spot headerOf (int columnId)
    {
        auto& header = table().getHeader();
        return { header, header.getColumnPosition (header.getIndexOfColumnId (columnId, true)).getCentre() };
    }

    void search (const juce::String& text)
    {
        robot.click (searchBox());
        // The old text is selected and deleted first, or the new search would be added to the one
        // before.
        robot.key ('a', juce::ModifierKeys::ctrlModifier);
        robot.key (juce::KeyPress::deleteKey);
        robot.type (text);
    }

    /** How many pixels of the colour lie in the area of the panel, to within a small difference per channel. */
    int pixelsLike (juce::Colour colour, juce::Rectangle<int> area)
    {
        // The area is in the panel's own coordinates, since the picture is of the panel alone.
        const auto picture = robot.look (*stage->panel()).getClippedImage (area);
        int count = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto p = picture.getPixelAt (x, y);
                const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 24; };
                count += near (p.getRed(), colour.getRed()) && near (p.getGreen(), colour.getGreen())
                         && near (p.getBlue(), colour.getBlue());
            }

        return count;
    }
};

TEST_F (ManagePanelTest, AnEmptyMapShowsAHintAndAFilteredOneShowsNothing)
{
    auto& panel = openPanel();
    EXPECT_TRUE (panel.isShowing());
    EXPECT_FALSE (stage->gui().isVisible()) << "the window behind the panel is hidden";

    // Behind the panel, a blurred picture of the window: the blue-grey steel of the surface, not black.
    const auto beside = robot.look (*stage->editor).getClippedImage ({ 20, 260, 150, 150 });
    float brightness = 0.0f;
    // Every fifth pixel of 150 by 150 gives 30 by 30 samples. Dividing each by 900 makes the sum
    // their mean brightness.
    for (int y = 0; y < beside.getHeight(); y += 5)
        for (int x = 0; x < beside.getWidth(); x += 5)
            brightness += beside.getPixelAt (x, y).getBrightness() / 900.0f;
    EXPECT_GT (brightness, 0.15f);

    // The header is cut off so that its text cannot be counted as part of the hint.
    const auto hintArea = table().getBounds().withTrimmedTop (table().getHeaderHeight());
    const auto hint = sharedPalette().textSecondary;
    EXPECT_GT (pixelsLike (hint, hintArea), 50);
    stage->shoot ("midi-panel-empty-910");

    // The map now holds a mapping but the search hides it. The hint belongs to an empty map, so it
    // must be gone although the table is just as empty as before.
    bind (paramId::drive, 20);
    panel.refresh();
    search ("no such thing");
    EXPECT_TRUE (panel.getVisibleRows().empty());
    // A few pixels are allowed, since the edges of other drawing can come close to the hint's
    // colour by chance.
    EXPECT_LT (pixelsLike (hint, hintArea), 5);

    robot.click (*test::findButton (&panel, "Close"));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_TRUE (stage->gui().isVisible());
}

TEST_F (ManagePanelTest, SearchesAndSortsAsTheUserClicksAndTypes)
{
    // Bound out of order, so that the first check below proves the panel sorts by controller
    // number when it opens. Binding comes before opening, so no refresh is needed.
    bind (paramId::mix, 7);
    bind (paramId::drive, 20);
    bind (paramId::inputTrim, 1);
    bind (paramId::sag, 100);
    bind (paramId::bias, 15);
    auto& panel = openPanel();
    stage->shoot ("midi-panel-filled-910");

    EXPECT_EQ (test::rowsOf (panel),
               (Rows { { 1, "Input Trim" }, { 7, "Mix" }, { 15, "Bias" }, { 20, "Drive" }, { 100, "Sag" } }));

    // Column 1 holds the name. The first click sorts it upwards and a second click on the same
    // header turns the order round, which brings Sag to the front.
    robot.click (headerOf (1));
    EXPECT_EQ (test::rowsOf (panel),
               (Rows { { 15, "Bias" }, { 20, "Drive" }, { 1, "Input Trim" }, { 7, "Mix" }, { 100, "Sag" } }));
    robot.click (headerOf (1));
    EXPECT_EQ (test::rowsOf (panel).front(), (std::pair<int, juce::String> { 100, "Sag" }));

    // Only the name and the number sort.
    const auto before = test::rowsOf (panel);
    robot.click (headerOf (3));
    EXPECT_EQ (test::rowsOf (panel), before);

    search ("DRIVE");
    EXPECT_EQ (test::rowsOf (panel), (Rows { { 20, "Drive" } }));
    // The spaces around the text are dropped, and the rest is matched as text and not as a number:
    // "cc1" also finds 15 and 100, but not 7 or 20.
    search ("  cc1 ");
    EXPECT_EQ (test::rowsOf (panel).size(), 3u) << "controllers 1, 15 and 100";
    // No display name contains an underscore, so this match can only come from the parameter's id.
    search ("input_s");
    EXPECT_EQ (test::rowsOf (panel), (Rows { { 1, "Input Trim" } }));
    search ("Trim");
    EXPECT_EQ (test::rowsOf (panel), (Rows { { 1, "Input Trim" } }));

    // The search survives the twice-a-second refresh, which also brings in what was learnt meanwhile.
    bind (paramId::outputTrim, 2);
    EXPECT_TRUE (test::pumpUntil ([&] { return panel.getVisibleRows().size() == 2; }, 2000));
}

TEST_F (ManagePanelTest, ClearingAsksFirstAndReleasesEveryControllerOfTheParameter)
{
    // Drive has two controllers, 7 and 11. The question names only the one in the clicked row, yet
    // confirming it removes both and leaves Mix.
    ASSERT_TRUE (map.loadFromXml (*juce::parseXML ("<Q394MIDIMAP><map cc='7' param='vt_q394_drive_s'/>"
                                                   "<map cc='11' param='vt_q394_drive_s'/>"
                                                   "<map cc='30' param='vt_q394_mix_s'/></Q394MIDIMAP>")));
    auto& panel = openPanel();

    // Column 5 is the one whose cells ask to remove the mapping of their row.
    robot.click (cell (0, 5));
    ASSERT_TRUE (question().isVisible());
    EXPECT_EQ (question().message, "Remove this MIDI mapping?\n\nDrive   CC 7");
    stage->shoot ("midi-panel-asking-910");

    // Nothing under the question can be used while it is up.
    robot.click (*test::findButton (&panel, "Close"));
    EXPECT_TRUE (panel.isVisible());

    robot.click (*test::findButton (&question(), "Cancel"));
    EXPECT_FALSE (question().isVisible());
    EXPECT_EQ (map.getMappings().size(), 3u);

    robot.click (cell (0, 5));
    robot.click (*test::findButton (&question(), "Delete"));
    EXPECT_EQ (test::rowsOf (panel), (Rows { { 30, "Mix" } }));
    // The file is checked as well as the rows, because the removal has to reach the disk. The ids
    // contain the lower-case word "drive", so its absence shows that both entries are gone.
    EXPECT_TRUE (getCurrentMidiMapFile().loadFileAsString().contains ("cc=\"30\""));
    EXPECT_FALSE (getCurrentMidiMapFile().loadFileAsString().contains ("drive"));

    // A click below the last row does nothing.
    robot.click (cell (3, 5));
    EXPECT_FALSE (question().isVisible());
}

TEST_F (ManagePanelTest, ClearAllAsksWithTheNumberEvenForOne)
{
    auto& panel = openPanel();
    auto& clearAll = *test::findButton (&panel, "Clear All");

    robot.click (clearAll);
    EXPECT_FALSE (question().isVisible()) << "nothing to clear";

    bind (paramId::depth, 5);
    // The mapping was made while the panel was open, so the panel is brought up to date by hand
    // before its button is used.
    panel.refresh();
    robot.click (clearAll);
    ASSERT_TRUE (question().isVisible());
    EXPECT_EQ (question().message, "Remove ALL 1 MIDI mappings?");

    robot.click (*test::findButton (&question(), "Delete"));
    EXPECT_TRUE (map.getMappings().empty());
    EXPECT_TRUE (panel.getVisibleRows().empty());
    EXPECT_FALSE (getCurrentMidiMapFile().loadFileAsString().contains ("map cc"));
}

TEST_F (ManagePanelTest, SetAsDefaultWritesTheMapForNewInstances)
{
    bind (paramId::rotator, 9);
    auto& panel = openPanel();
    robot.click (*test::findButton (&panel, "Set As Default"));
    // The default file is separate from the current one, which learning already writes. Only the
    // button accounts for the mapping being found here.
    EXPECT_TRUE (getDefaultMidiMapFile().loadFileAsString().contains ("vt_q394_rotator_b"));
    EXPECT_TRUE (panel.isVisible());
}

TEST (ManagePanelAtTwiceTheSize, ScalesWithTheWindow)
{
    PluginProcessor processor;
    test::Robot robot;
    // Built by hand because the fixture opens its window at the design width. The stage is
    // declared last and so destroyed first, while the processor and the robot it refers to still
    // exist.
    test::MidiStage stage (processor, robot, 1820);
    auto& panel = stage.openPanel();
    // The panel is centred, with 460 pixels left on either side of its 900. That width is its
    // upper limit, while the height still follows the window.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (460, 202, 900, 606));
    stage.shoot ("midi-panel-empty-1820");

    for (const auto& [id, cc] : { std::pair { paramId::depth, 1 },
                                  { paramId::mismatch, 74 },
                                  { paramId::bypass, 64 },
                                  { paramId::rotator, 65 },
                                  { paramId::outputTrim, 7 },
                                  { paramId::mix, 91 } })
    {
        // The panel is already open and nobody refreshes it, so the wait below also depends on its
        // timer.
        processor.midiMap.armLearn (id);
        stage.sendControllers ({ { cc, 0 } });
    }

    EXPECT_TRUE (test::pumpUntil ([&] { return panel.getVisibleRows().size() == 6; }, 2000));
    stage.shoot ("midi-panel-filled-1820");

    robot.click (*test::findButton (&panel, "Clear All"));
    auto& question = *test::findComponent<q394p::ConfirmOverlay> (&panel);
    EXPECT_EQ (question.message, "Remove ALL 6 MIDI mappings?");
    // 520 is the widest the box gets: the geometry test below finds the same width in an area of
    // 2000 by 2000.
    EXPECT_EQ (question.getBoxBounds().getWidth(), 520);
    stage.shoot ("midi-panel-asking-1820");
}

TEST (ManagePanelGeometry, FollowsTheWindowWithinItsLimits)
{
    // The height is 60 percent of the window's, 303 of 505, and the rest is split evenly: (505 -
    // 303) / 2 = 101 above and (910 - 500) / 2 = 205 at the left.
    EXPECT_EQ (midiPanelBounds ({ 910, 505 }), juce::Rectangle<int> (205, 101, 500, 303));
    EXPECT_EQ (midiPanelBounds ({ 2275, 1263 }).getWidth(), 900);
    EXPECT_EQ (midiPanelBounds ({ 2275, 1263 }).getHeight(), 620);
    // The lower limits win even over the window: in one of 300 by 200 the panel is larger than the
    // window itself.
    EXPECT_EQ (midiPanelBounds ({ 300, 200 }).getWidth(), 360);
    EXPECT_EQ (midiPanelBounds ({ 300, 200 }).getHeight(), 260);

    PluginProcessor processor;
    // A panel without an editor, laid out by setBounds() alone. Its height of 200 is less than
    // midiPanelBounds() gives for the smallest window above, so the text and row sizes are tested
    // at the low end.
    q394p::MidiMapManagePanel panel (processor.midiMap, processor.apvts);
    panel.setBounds (0, 0, 400, 200);
    EXPECT_EQ (test::findComponent<juce::Label> (&panel)->getHeight(), 18);
    EXPECT_EQ (test::findComponent<juce::TableListBox> (&panel)->getRowHeight(), 14);

    auto& question = *test::findComponent<q394p::ConfirmOverlay> (&panel);
    // Only the sizes of the expected boxes count. In the small area the box keeps its least size
    // and is larger than the area; in the large one it stops growing.
    for (const auto& [size, box] : { std::pair { juce::Rectangle<int> (100, 100), juce::Rectangle<int> (220, 120) },
                                     std::pair { juce::Rectangle<int> (2000, 2000), juce::Rectangle<int> (520, 320) } })
    {
        question.setBounds (size);
        EXPECT_EQ (question.getBoxBounds().getWidth(), box.getWidth());
        EXPECT_EQ (question.getBoxBounds().getHeight(), box.getHeight());
    }
}

TEST (MidiMapRowsOrder, NamesSortNaturallyIgnoringCaseAndEqualRowsKeepTheirOrder)
{
    // Digits compare as numbers, so "send 2" comes before "Send 10", where plain text order would
    // put the 1 first. The two rows named Mix differ only in their controller and show what
    // happens to equals.
    const MidiMapRows rows { { 4, "a", "Send 10" }, { 3, "b", "send 2" }, { 1, "c", "Mix" }, { 2, "d", "Mix" } };
    auto sorted = rows;
    sortRows (sorted, MidiMapOrder::byName, true);
    EXPECT_EQ (sorted[0].cc, 1);
    EXPECT_EQ (sorted[1].cc, 2);
    EXPECT_EQ (sorted[2].displayName, "send 2");

    sortRows (sorted, MidiMapOrder::byName, false);
    EXPECT_EQ (sorted[0].displayName, "Send 10");
    // Simply reversing the sorted list would put controller 2 ahead of controller 1 here. The
    // backward sort has to turn the comparison round instead.
    EXPECT_EQ (sorted[2].cc, 1) << "equal rows keep their order backwards too";

    EXPECT_EQ (filterRows (rows, " CC1 ").size(), 1u);
    EXPECT_EQ (filterRows (rows, "").size(), 4u);
}
} // namespace
