// Which window hears the keys after a click into a text field, when a host brought forward by that click takes the
// keyboard for its own window a moment later.

#include "tests/browser/BrowserRobot.h"

#include "editor/PluginEditor.h"
#include "midimap/panel/MidiMapManagePanel.h"
#include "tests/common/VirtualDisplay.h"

namespace
{
using namespace test;
using Key = juce::KeyPress;

template <typename Type>
Type* findInside (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;

        if (auto* found = findInside<Type> (*child))
            return found;
    }

    return nullptr;
}

/** The plug-in's window on an instance, and a plain window of another program's that stands for the host's own. */
struct FocusWindow
{
    explicit FocusWindow (Robot& r) : robot (r)
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<PluginEditor> (processor);
        robot.show (*editor);
        tick (2);
    }

    ~FocusWindow() { editor.reset(); }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            advanceClock (33);
            editor->uiTick();
        }

        robot.settle();
    }

    VTBankBrowser& browser() { return *findInside<VTBankBrowser> (*editor); }
    PluginGUI& surface() { return editor->getSurface(); }
    float drive() const { return processor.apvts.getRawParameterValue (paramId::drive)->load(); }

    /** Hovers a knob until its read-out shows. */
    void showReadOut (Q394Slider& knob)
    {
        robot.moveTo (Spot (knob.getValueLabel()));
        tick (6);
        ASSERT_TRUE (knob.getValueLabel().isVisible());
    }

    void openBrowser()
    {
        robot.click (Spot (*findInside<VTBankBar> (*editor)));
        ASSERT_TRUE (browser().isVisible());
        tick (2);
    }

    void openBrowserInFolder (const juce::String& folder)
    {
        openBrowser();
        robot.click (rowSpot (browser().children().folderList, folderRowNamed (browser(), folder)));
        tick (20);
    }

    void openSaveAs()
    {
        openBrowserInFolder ("Pads");
        robot.click (Spot (*browser().children().bottomButtons[2]));
        ASSERT_TRUE (browser().children().savePanel.isVisible());
        tick (20);
    }

    /** Through the main menu, one item of each level. */
    void chooseFromMainMenu (std::initializer_list<const char*> path)
    {
        robot.click (Spot (editor->getMenuButton()));

        for (const auto* text : path)
            chooseFromMenu (robot, editor->getInlineMenu(), text);

        tick (20);
    }

    juce::TextEditor* mappingSearch()
    {
        auto* panel = findInside<q394p::MidiMapManagePanel> (*editor);
        return panel != nullptr ? findInside<juce::TextEditor> (*panel) : nullptr;
    }

    Robot& robot;
    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor;
    VirtualDisplay& display = VirtualDisplay::get();
    const VirtualDisplay::WindowId host = display.makeWindow();
};

/** A text field that a click opens or focuses: what leads to the click, where it lands, and the field that must then
    have the keys. */
struct FieldCase
{
    const char* name;
    std::function<void (FocusWindow&)> prepare;
    std::function<Spot (FocusWindow&)> target;
    std::function<juce::TextEditor*(FocusWindow&)> field;
};

const std::vector<FieldCase>& fieldCases()
{
    static const std::vector<FieldCase> cases {
        { "Drive's read-out", [] (FocusWindow& w) { w.showReadOut (w.surface().driveKnob); },
          [] (FocusWindow& w) { return Spot (w.surface().driveKnob.getValueLabel()); },
          [] (FocusWindow& w) { return w.surface().driveKnob.getValueLabel().getCurrentTextEditor(); } },
        { "Output Trim's read-out", [] (FocusWindow& w) { w.showReadOut (w.surface().outputTrimKnob); },
          [] (FocusWindow& w) { return Spot (w.surface().outputTrimKnob.getValueLabel()); },
          [] (FocusWindow& w) { return w.surface().outputTrimKnob.getValueLabel().getCurrentTextEditor(); } },
        { "the browser's search box", [] (FocusWindow& w) { w.openBrowser(); },
          [] (FocusWindow& w) { return Spot (w.browser().children().searchBox); },
          [] (FocusWindow& w) -> juce::TextEditor* { return &w.browser().children().searchBox; } },
        { "the folder list's Search row", [] (FocusWindow& w) { w.openBrowser(); },
          [] (FocusWindow& w) { return rowSpot (w.browser().children().folderList, 1); },
          [] (FocusWindow& w) -> juce::TextEditor* { return &w.browser().children().searchBox; } },
        { "SAVE AS's name field", [] (FocusWindow& w) { w.openBrowserInFolder ("Pads"); },
          [] (FocusWindow& w) { return Spot (*w.browser().children().bottomButtons[2]); },
          [] (FocusWindow& w) -> juce::TextEditor* { return &w.browser().children().savePanel.nameEditor; } },
        { "the save panel's description", [] (FocusWindow& w) { w.openSaveAs(); },
          [] (FocusWindow& w) { return Spot (w.browser().children().savePanel.descriptionEditor); },
          [] (FocusWindow& w) -> juce::TextEditor* { return &w.browser().children().savePanel.descriptionEditor; } },
        { "the save panel's tags", [] (FocusWindow& w) { w.openSaveAs(); },
          [] (FocusWindow& w) { return Spot (w.browser().children().savePanel.tagsEditor); },
          [] (FocusWindow& w) -> juce::TextEditor* { return &w.browser().children().savePanel.tagsEditor; } },
        { "the mapping panel's search",
          [] (FocusWindow& w) {
              w.chooseFromMainMenu ({ "MIDI", "Manage MIDI Mappings..." });
          },
          [] (FocusWindow& w) { return Spot (*w.mappingSearch()); },
          [] (FocusWindow& w) { return w.mappingSearch(); } },
    };

    return cases;
}
} // namespace

/** A host brought forward by a click into the window may take the keyboard for its own window a moment later: while
    the button is down, or just after the click has opened or focused the field. Either way the field has the keys on
    the window's next ticks, and what is typed lands in it. */
TEST (KeyboardFocus, EveryFieldThatAClickOpensOrFocusesKeepsTheKeysThatFollow)
{
    makePreset ("Pads/Bell", "A bright bell.", {});
    Robot robot;

    // A case that fails stops there; the next begins in a window of its own.
    const auto clickWhileTheHostTakesTheKeys = [&] (const FieldCase& fieldCase, bool hostTakesKeysWhileDown)
    {
        FocusWindow window (robot);
        fieldCase.prepare (window);
        const auto spot = fieldCase.target (window);

        robot.press (spot);

        if (hostTakesKeysWhileDown)
            window.display.giveKeyboardTo (window.host);

        robot.release();

        // The window hears of it before its next tick, as it does in a real host.
        if (! hostTakesKeysWhileDown)
        {
            window.display.giveKeyboardTo (window.host);
            robot.settle();
        }

        window.tick (2);
        EXPECT_NE (window.display.keyboardOwner(), window.host);

        auto* field = fieldCase.field (window);
        ASSERT_NE (field, nullptr) << "the field is not open";
        EXPECT_TRUE (field->hasKeyboardFocus (true));

        robot.key ('a', juce::ModifierKeys::ctrlModifier);
        robot.type ("7");
        EXPECT_EQ (field->getText(), "7");
    };

    for (const auto& fieldCase : fieldCases())
    {
        for (const auto hostTakesKeysWhileDown : { true, false })
        {
            SCOPED_TRACE (juce::String (fieldCase.name)
                          + (hostTakesKeysWhileDown ? ", host takes the keys while the button is down"
                                                    : ", host takes the keys just after the click"));
            clickWhileTheHostTakesTheKeys (fieldCase, hostTakesKeysWhileDown);
        }
    }
}

/** Typing into a read-out, like a user who clicks, selects all, types and presses Return, lands in the knob. */
TEST (KeyboardFocus, AValueTypedAfterTheHostTookTheKeysLandsInTheKnob)
{
    Robot robot;
    FocusWindow window (robot);

    for (const auto value : { 7.0f, -12.5f, 3.0f })
    {
        SCOPED_TRACE (value);
        window.showReadOut (window.surface().driveKnob);
        robot.click (Spot (window.surface().driveKnob.getValueLabel()));
        window.display.giveKeyboardTo (window.host);
        robot.settle();
        window.tick (2);

        robot.key ('a', juce::ModifierKeys::ctrlModifier);
        robot.type (juce::String (value));
        robot.key (Key::returnKey);
        window.tick (20);

        EXPECT_FLOAT_EQ (window.drive(), value);
        EXPECT_FALSE (window.surface().driveKnob.getValueLabel().isBeingEdited());
        robot.moveAway();
        window.tick (30);
    }
}

/** A window manager that brings the window forward on the press may hold the release back, and a user may hold the
    button a while: a click that did not move still opens the read-out. */
TEST (KeyboardFocus, ASlowClickOnAReadOutOpensItForTyping)
{
    Robot robot;
    FocusWindow window (robot);
    auto& drive = window.surface().driveKnob;
    window.display.giveKeyboardTo (window.host);
    window.showReadOut (drive);

    robot.press (Spot (drive.getValueLabel()));
    juce::Thread::sleep (400);
    robot.release();
    window.tick (2);
    ASSERT_TRUE (drive.getValueLabel().isBeingEdited());

    robot.key ('a', juce::ModifierKeys::ctrlModifier);
    robot.type ("5");
    robot.key (Key::returnKey);
    EXPECT_FLOAT_EQ (window.drive(), 5.0f);
    EXPECT_NE (window.display.keyboardOwner(), window.host);

    // A drag that starts on the read-out does not open it.
    window.tick (20);
    robot.drag (Spot (drive.getValueLabel()), Spot (drive.getValueLabel()).movedBy (0, -30));
    window.tick (2);
    EXPECT_FALSE (drive.getValueLabel().isBeingEdited());
    EXPECT_FLOAT_EQ (window.drive(), 5.0f);
}

/** The keys stay with the field only for a moment after the click, and only while the pointer is over the window; a
    key that moves them on, Escape, Return and a click elsewhere do what they always do. */
TEST (KeyboardFocus, TheHostKeepsItsKeysWhereNoFieldWasClickedAndKeysStillMoveOn)
{
    makePreset ("Pads/Bell", "A bright bell.", {});
    Robot robot;
    FocusWindow window (robot);
    auto& display = window.display;
    const auto host = window.host;
    window.openBrowserInFolder ("Pads");
    auto c = window.browser().children();

    // A pointer that left the window before the button was let go went to give the keys to something else.
    robot.press (Spot (c.searchBox));
    display.giveKeyboardTo (host);
    robot.moveAway();
    robot.release();
    window.tick (2);
    EXPECT_EQ (display.keyboardOwner(), host);

    // SAVE AS opens its name field once the button is let go; the window regains the keyboard then, and the framework
    // would hand it to the search box that held it before.
    robot.click (Spot (c.searchBox));
    window.tick (20);
    robot.press (Spot (*c.bottomButtons[2]));
    display.giveKeyboardTo (host);
    robot.release();
    ASSERT_TRUE (c.savePanel.isVisible());
    window.tick (2);
    robot.type ("Night");
    EXPECT_EQ (c.savePanel.nameEditor.getText(), "Night");
    EXPECT_EQ (c.searchBox.getText(), "");

    // A key that moves the keys on, within that moment, is left alone.
    robot.key (Key::tabKey);
    window.tick (2);
    EXPECT_TRUE (c.savePanel.descriptionEditor.hasKeyboardFocus (true));
    robot.key (Key::escapeKey);
    EXPECT_FALSE (c.savePanel.isVisible());

    // Past the moment after a click, the host may have its keys.
    window.tick (20);
    display.giveKeyboardTo (host);
    window.tick (2);
    EXPECT_EQ (display.keyboardOwner(), host);

    // A click on a knob gives no field the keys, so the host keeps them.
    robot.click (Spot (*c.bottomButtons[5]));
    ASSERT_FALSE (window.browser().isVisible());
    window.tick (20);
    auto& drive = window.surface().driveKnob;
    robot.press (Spot (drive));
    display.giveKeyboardTo (host);
    robot.release();
    window.tick (2);
    EXPECT_EQ (display.keyboardOwner(), host);

    // A read-out that a click opened closes on Escape at once, the value untouched, and stays closed.
    const auto before = window.drive();
    window.showReadOut (drive);
    robot.click (Spot (drive.getValueLabel()));
    ASSERT_TRUE (drive.getValueLabel().isBeingEdited());
    robot.type ("9");
    robot.key (Key::escapeKey);
    window.tick (2);
    EXPECT_FALSE (drive.getValueLabel().isBeingEdited());
    EXPECT_FLOAT_EQ (window.drive(), before);

    // Return takes the value at once, and the read-out stays closed.
    window.tick (20);
    robot.click (Spot (drive.getValueLabel()));
    robot.type ("9");
    robot.key (Key::returnKey);
    window.tick (2);
    EXPECT_FALSE (drive.getValueLabel().isBeingEdited());
    EXPECT_FLOAT_EQ (window.drive(), 9.0f);

    // A click elsewhere in the window, within the moment, takes the value and closes the read-out.
    window.tick (20);
    robot.click (Spot (drive.getValueLabel()));
    robot.type ("4");
    robot.click (Spot (window.surface().sagKnob));
    window.tick (2);
    EXPECT_FALSE (drive.getValueLabel().isBeingEdited());
    EXPECT_FLOAT_EQ (window.drive(), 4.0f);

    // So does a click into the host's window: the host keeps the keys, and the read-out stays closed.
    window.showReadOut (drive);
    window.tick (20);
    robot.click (Spot (drive.getValueLabel()));
    robot.type ("2");
    robot.moveAway();
    display.giveKeyboardTo (host);
    window.tick (20);
    EXPECT_FALSE (drive.getValueLabel().isBeingEdited());
    EXPECT_FLOAT_EQ (window.drive(), 2.0f);
    EXPECT_EQ (display.keyboardOwner(), host);
}

/** Nothing else in the window takes the keys from a read-out, so Tab leaves it open with what was typed, during the
    moment after the click and after it. */
TEST (KeyboardFocus, TabInAReadOutLeavesItOpenWithWhatWasTyped)
{
    Robot robot;
    FocusWindow window (robot);
    auto& drive = window.surface().driveKnob;
    window.showReadOut (drive);
    robot.click (Spot (drive.getValueLabel()));
    robot.type ("6");
    robot.key (Key::tabKey);
    window.tick (20);

    ASSERT_TRUE (drive.getValueLabel().isBeingEdited());
    EXPECT_EQ (drive.getValueLabel().getCurrentTextEditor()->getText(), "6");
    EXPECT_FLOAT_EQ (window.drive(), 0.0f);
    robot.key (Key::returnKey);
    EXPECT_FLOAT_EQ (window.drive(), 6.0f);
}
