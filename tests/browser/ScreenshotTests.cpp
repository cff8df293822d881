/*
 * Walks the browser through its views, panels and menus over a bank of varied names and keeps a
 * picture of each state, once per window width. Assertions only make sure that the wanted panel or
 * menu is up before its picture is taken; the pictures themselves are not compared here. Each
 * panel or menu is left with Escape, so that the next step starts from the plain browser and the
 * bank stays as it was filled.
 */
#include "tests/browser/BrowserRobot.h"

#include "presets/store/Favourites.h"

namespace
{
using namespace test;

/** A bank as users fill it: nested folders, long names, names in other alphabets, stars and tags. */
void fillShowcaseBank()
{
    // A juce::String built from a plain char literal expects ASCII, so text with umlauts, Cyrillic
    // or Greek has to pass through utf8().
    makePreset (utf8 ("Broadcast/Clear Speech"), utf8 ("A clean voice chain for talk radio."),
                { utf8 ("voice"), utf8 ("clean") });
    makePreset (utf8 ("Broadcast/Night Shift"), utf8 ("Late-night warmth with a slow sag."),
                { utf8 ("warm"), utf8 ("voice") });
    makePreset (utf8 ("Broadcast/Späte Sendung – Röhrenwärme"), utf8 ("Umlaute, Gedankenstrich und ein langer Name."),
                { utf8 ("warm") });
    makePreset (utf8 ("Broadcast/Ночной эфир"), utf8 ("Кириллица в имени и описании."), { utf8 ("радио") });
    makePreset (utf8 ("Broadcast/Νυχτερινή εκπομπή"), utf8 ("Ελληνικά στο όνομα."), { utf8 ("νύχτα") });
    makePreset ("Broadcast/A preset whose name is far too long to fit in any row of the list at all, really",
                "The row cuts it with an ellipsis.", { "long" });
    makePreset (utf8 ("Drums/Kicks/Thump"), utf8 ("Kick drum through a hot transmitter."),
                { utf8 ("drums"), utf8 ("hot") });
    makePreset (utf8 ("Drums/Snares/Crack"), utf8 (""), { utf8 ("drums") });
    makePreset (utf8 ("Vocals/Telephone"), utf8 ("Narrow and bitten."), { utf8 ("lofi") });
    makePreset (utf8 ("Vocals/Ghost in the Valve"), utf8 ("A faint, wavering carrier behind the voice."),
                { utf8 ("fx"), utf8 ("warm") });

    for (const auto* name : { "Clear Speech", "Night Shift", "Ночной эфир" })
    {
        juce::String message;
        // This call toggles, so it stars a preset only if it had no star before; filling the same
        // bank twice would take the stars off again.
        EXPECT_TRUE (
            toggleFavourite (getPresetBankFolder().getChildFile ("Broadcast/" + utf8 (name) + ".Q394Preset"), message))
            << message;
    }
}

// The parameter is the window width. BrowserWindow derives the rest from it: 910 gives a height of
// 505 and a scale of 1, 1820 gives 1010 and a scale of 2.
class Screenshots : public testing::TestWithParam<int>
{
protected:
    void SetUp() override { fillShowcaseBank(); }
};

TEST_P (Screenshots, EveryViewPanelAndMenu)
{
    const auto width = GetParam();
    // The width goes into each file name, as in "browser_910_folder", so that the two runs do not
    // overwrite each other's pictures.
    const auto tag = juce::String (width) + "_";
    PluginProcessor processor;
    BrowserWindow window (processor, width);
    Robot robot;
    robot.show (window, { 0, 0 });
    auto& browser = window.browser;
    auto c = browser.children();

    robot.click (Spot (window.bar));
    ASSERT_TRUE (browser.isVisible());
    // Thump lies two folders deep; the search further down needs the index that this wait
    // confirms.
    ASSERT_TRUE (waitForIndexOf (browser, "Thump"));

    robot.click (rowSpot (c.folderList, folderRowNamed (browser, "Broadcast")));
    robot.click (rowSpot (c.presetList, rowNamed (browser, "Night Shift")));
    robot.moveTo (rowSpot (c.presetList, rowNamed (browser, "Ghost in the Valve") < 0 ? 2 : 2));
    // The result is not checked: if the line has not appeared within 2 s, the picture is taken as
    // it is.
    pumpUntil ([&] { return browser.getStripLine().startsWith ("Sp"); }, 2000);
    robot.keepScreenshot (window, "browser_" + tag + "folder");

    robot.click (rowSpot (c.folderList, 0));
    robot.moveAway();
    robot.keepScreenshot (window, "browser_" + tag + "favourites");

    robot.click (Spot (c.searchBox));
    robot.type ("warm");
    robot.moveAway();
    EXPECT_EQ (browser.getView(), VTBankBrowser::BrowserView::Search);
    robot.keepScreenshot (window, "browser_" + tag + "search");

    // The search for "warm" is still active. Of the three presets with that tag, only Night Shift
    // was given a star.
    robot.click (Spot (c.starButton));
    robot.keepScreenshot (window, "browser_" + tag + "search_starred");
    robot.key (juce::KeyPress::escapeKey);

    robot.click (rowSpot (c.folderList, folderRowNamed (browser, "Broadcast")));
    robot.click (rowSpot (c.presetList, 0));
    robot.click (Spot (*c.bottomButtons[2]));
    robot.type ("Dawn Patrol");
    robot.click (Spot (c.savePanel.descriptionEditor));
    robot.type ("Bright morning show, a little hot.");
    robot.click (Spot (c.savePanel.tagsEditor));
    robot.type ("voice, bright");
    pumpUntil ([&] { return c.savePanel.getHelpText().startsWith ("Comma separated"); }, 2000);
    robot.keepScreenshot (window, "browser_" + tag + "save_panel");
    // Escape drops the typed entry, so Dawn Patrol is never saved and does not turn up in later
    // pictures.
    robot.key (juce::KeyPress::escapeKey);

    // SAVE works on the loaded preset, the one clicked in row 0 above, and therefore shows its
    // name as fixed.
    robot.click (Spot (*c.bottomButtons[1]));
    ASSERT_TRUE (c.savePanel.isVisible());
    robot.keepScreenshot (window, "browser_" + tag + "save_panel_fixed_name");
    robot.key (juce::KeyPress::escapeKey);

    robot.click (Spot (*c.bottomButtons[4]));
    ASSERT_TRUE (c.warningPanel.isVisible());
    robot.keepScreenshot (window, "browser_" + tag + "warning_panel");
    robot.key (juce::KeyPress::escapeKey);

    robot.click (rowSpot (c.folderList, folderRowNamed (browser, "Drums")));
    // With a folder just chosen and no preset clicked since, DELETE asks about the folder.
    robot.click (Spot (*c.bottomButtons[4]));
    ASSERT_TRUE (c.warningPanel.isVisible());
    robot.keepScreenshot (window, "browser_" + tag + "warning_panel_folder");
    robot.key (juce::KeyPress::escapeKey);

    robot.click (rowSpot (c.folderList, folderRowNamed (browser, "Broadcast")));
    robot.rightClick (rowSpot (c.presetList, 1));
    ASSERT_TRUE (window.menu.isVisible());
    robot.keepScreenshot (window, "browser_" + tag + "preset_menu");
    robot.key (juce::KeyPress::escapeKey);

    robot.rightClick (rowSpot (c.folderList, folderRowNamed (browser, "Drums")));
    ASSERT_TRUE (window.menu.isVisible());
    robot.keepScreenshot (window, "browser_" + tag + "folder_menu");
    robot.key (juce::KeyPress::escapeKey);

    robot.click (rowSpot (c.folderList, folderRowNamed (browser, "Broadcast")));
    robot.click (rowSpot (c.presetList, 1));
    robot.click (Spot (c.tagsButton));
    ASSERT_TRUE (window.menu.isVisible());
    robot.keepScreenshot (window, "browser_" + tag + "tag_menu");
    robot.key (juce::KeyPress::escapeKey);

    // The Escape before this one closed the tag menu; this one closes the browser, leaving the
    // strip for the last picture.
    robot.key (juce::KeyPress::escapeKey);
    setParameter (processor, "vt_q394_drive_s", 11.0f);
    window.refreshDot();
    robot.moveAway();
    robot.keepScreenshot (window, "strip_" + tag + "modified");
}

INSTANTIATE_TEST_SUITE_P (Widths, Screenshots, testing::Values (910, 1820));
} // namespace
