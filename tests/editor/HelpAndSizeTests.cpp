/*
 * Checks the help texts, the window's size and the main menu through plain function calls, without
 * opening an editor. Help texts and sizes are run from tables of inputs and expected results, with
 * live values handed in through a reader function instead of a running processor. The menu depends
 * on the disk as well as on its arguments, so its test puts the guide files in place before
 * building it.
 */
#include "editor/HelpTexts.h"
#include "editor/MainMenu.h"
#include "editor/WindowSizer.h"
#include "support/Strings.h"
#include "tests/common/Testing.h"

namespace
{
// Stands in for the values a help text reads while the window is open. Each field defaults to 0,
// so a case names only the one it is about.
struct LiveValues
{
    float mono = 0.0f, matchDb = 0.0f, abSlot = 0.0f;

    LiveValueReader reader() const
    {
        // The reader keeps a pointer to this object and no copy of the values, so the object must
        // outlive it. The tests call it while their table or local variable still exists.
        return [this] (const juce::String& key)
        {
            if (key == helpKey::liveMono)
                return mono;

            // A key that is none of the three reads as 0 and is not an error.
            return key == helpKey::liveMatchDb ? matchDb : key == helpKey::liveAbSlot ? abSlot : 0.0f;
        };
    }
};

TEST (HelpTexts, LiveTextsFollowTheWindow)
{
    struct Case
    {
        const char* key;
        LiveValues live;
        const char* ending;
    };

    // The match figure is rounded to one decimal before its sign is chosen: -0.04 gives +0.0,
    // never -0.0. The value 3.25 is an exact tie and must go up to +3.3, where rounding halves to
    // even would give 3.2. The slots 0.4 and 0.6 lie on either side of one half, and the text
    // names the other slot as the one to be overwritten.
    const Case cases[] = {
        { paramId::bias, { .mono = 1.0f }, " - the sound of a 1930s transmitter." },
        { paramId::bias, { .mono = 0.0f }, ". The stereo sides stay clean." },
        { helpKey::match,
          { .matchDb = -0.04f },
          "Right now: +0.0 dB. Lights at about a third of a dB. Not auto-gain." },
        { helpKey::match, { .matchDb = 3.25f }, "Right now: +3.3 dB. Lights at about a third of a dB. Not auto-gain." },
        { helpKey::match,
          { .matchDb = -2.36f },
          "Right now: -2.4 dB. Lights at about a third of a dB. Not auto-gain." },
        { helpKey::abCopy, { .abSlot = 0.4f }, "Makes B match what you hear now, so you can tweak from here." },
        { helpKey::abCopy, { .abSlot = 0.6f }, "Makes A match what you hear now, so you can tweak from here." },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (helpTextFor (c.key, c.live.reader()).endsWith (c.ending)) << c.key << " " << c.ending;
}

TEST (HelpTexts, KeysWithoutTextGiveNothing)
{
    const LiveValues live;

    // The live keys name values for the reader and have no text of their own. An unknown or empty
    // key must give an empty string too.
    for (const auto* key : { paramId::infoDump, helpKey::liveMono, helpKey::liveMatchDb, "vt_q394_unknown", "" })
        EXPECT_EQ (helpTextFor (key, live.reader()), juce::String()) << key;

    // An empty text has no last character, so the full stop also proves that each of these keys
    // has a text.
    for (const auto* key :
         { paramId::depth,      paramId::drive,     paramId::sag,        paramId::mismatch,     paramId::inputTrim,
           paramId::outputTrim, paramId::mix,       paramId::bypass,     paramId::rotator,      helpKey::preset,
           helpKey::menu,       helpKey::ab,        helpKey::bypassIcon, helpKey::previous,     helpKey::next,
           helpKey::tips,       helpKey::midiLearn, helpKey::depthFace,  helpKey::mismatchFace, helpKey::sagGauge })
        EXPECT_TRUE (helpTextFor (key, live.reader()).endsWithChar ('.')) << key;
}

TEST (WindowSize, FollowsTheDisplay)
{
    struct Case
    {
        juce::Rectangle<int> userArea;
        // A width of 0 means that there is none. A saved width comes before the Default preset's,
        // and the result is then kept within the limits.
        int savedWidth, defaultWidth, expectedMax, expectedWidth;
    };

    // The limit is nine tenths of the display in whichever direction runs out first. For 1920 x
    // 1040 the width would allow 1728, but a height of 936 at the window's 910 : 505 shape allows
    // only 1687. For 1280 x 720 the width decides, with 1152. In the fifth row the saved 400 still
    // wins over 1200 and is then raised to 910.
    const Case cases[] = {
        { { 1920, 1040 }, 1500, 0, 1687, 1500 },  // the height limits the width
        { { 1280, 720 }, 1500, 0, 1152, 1152 },   // a saved width larger than the display
        { { 1920, 1040 }, 0, 0, 1687, 910 },      // neither saved nor Default: the design width
        { { 1920, 1040 }, 0, 1200, 1687, 1200 },  // the Default preset's width
        { { 1920, 1040 }, 400, 1200, 1687, 910 }, // never below the design width where it fits
        { { 900, 500 }, 0, 0, 810, 810 },         // a display too small for the design width
        { { 5120, 2880 }, 3000, 0, 2275, 2275 },  // never above the largest
    };

    for (const auto& c : cases)
    {
        const auto maxW = windowSize::maxWidth (c.userArea);
        EXPECT_EQ (maxW, c.expectedMax) << c.userArea.toString();
        EXPECT_EQ (windowSize::initialWidth (c.savedWidth, c.defaultWidth, maxW), c.expectedWidth)
            << c.userArea.toString();
    }

    // Heights keep that shape and are rounded: 1500 * 505 / 910 is 832.4, which gives 832, while
    // 1820 is twice the design width and gives exactly 1010.
    EXPECT_EQ (windowSize::heightFor (1500), 832);
    EXPECT_EQ (windowSize::heightFor (1152), 639);
    EXPECT_EQ (windowSize::heightFor (1820), 1010);
}

TEST (MainMenu, ItemsFollowTheFilesOnDisk)
{
    const auto darkGerman = userGuideFile ("DE_D");
    EXPECT_EQ (darkGerman.getFileName(), "Q394 Halvern User Guide-DE_D.pdf");
    // The folder has to exist before the file can be written, and both must be there before the
    // menu is built, since that is when the guides are looked up.
    ASSERT_TRUE (darkGerman.getParentDirectory().createDirectory());
    ASSERT_TRUE (darkGerman.replaceWithText ("%PDF"));

    // A folder under a guide's name is no guide.
    ASSERT_TRUE (userGuideFile ("EN").createDirectory());

    const auto levels = buildMainMenu ({ .tooltipsOn = false, .hasDefaultMidiMap = false });
    ASSERT_EQ (levels.size(), 3u);

    // Returns a reference into the first menu's levels, so it can't be used for the second menu
    // below. Separators and headers are passed over, as they are not items to choose.
    const auto find = [&] (int id) -> const InlineMenuItem&
    {
        for (const auto& level : levels)
            for (const auto& item : level)
                if (item.id == id && ! item.isSeparator && ! item.isHeader)
                    return item;

        // There is no item to refer to here, and the exception makes the test fail at the missing
        // id.
        throw std::runtime_error ("no such item");
    };

    EXPECT_EQ (find (menuId::toggleTooltips).text, "Tooltip is OFF");
    EXPECT_FALSE (find (menuId::toggleTooltips).ticked);
    EXPECT_TRUE (find (menuId::darkGuideDe).enabled);
    EXPECT_EQ (find (menuId::darkGuideDe).text, "DE - Dark");
    EXPECT_FALSE (find (menuId::printGuideDe).enabled);
    EXPECT_FALSE (find (menuId::printGuideEn).enabled);
    EXPECT_FALSE (find (menuId::clearDefaultMidiMappings).enabled);
    EXPECT_EQ (levels[1][0].text, juce::String::fromUTF8 ("\xe2\x80\xb9  Back"));
    // The first row of a submenu leads back to level 0, and the root's second and third rows open
    // levels 1 and 2. These checks go by position, so a row added above them shifts the indices.
    EXPECT_EQ (levels[1][0].levelOpened(), 0);
    EXPECT_EQ (levels[0][1].levelOpened(), 1);
    EXPECT_EQ (levels[0][2].levelOpened(), 2);

    // The same menu with both flags turned round, which shows that the text, the tick and the last
    // row of level 2 follow the arguments.
    const auto on = buildMainMenu ({ .tooltipsOn = true, .hasDefaultMidiMap = true });
    EXPECT_EQ (on[0][4].text, "Tooltip is ON");
    EXPECT_TRUE (on[0][4].ticked);
    EXPECT_TRUE (on[2].back().enabled);

    EXPECT_EQ (guideCodeFor (menuId::darkGuideJa), juce::String ("JA_D"));
    EXPECT_EQ (guideCodeFor (menuId::printGuideEn), juce::String ("EN"));
    // An id that belongs to no guide gives no code at all, so a caller can tell it from a guide's
    // id.
    EXPECT_FALSE (guideCodeFor (menuId::about).has_value());
    EXPECT_TRUE (quickGuideUrl().toString (false).endsWith ("/q394_halvern_quick_guide/"));
}
} // namespace
