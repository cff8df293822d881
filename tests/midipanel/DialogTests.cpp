/*
 * Works the MIDI save and load dialogs, and the menu items for the default mappings, by simulated
 * mouse and keyboard. The fixture learns Drive on controller 12, so `cc="12"` in a file shows that
 * this map was written there. A test opens a dialog from the menu or the panel, choose() types a
 * path and waits for the dialog to go, and the test then looks at the files, the map and any
 * question about replacing. The window can be closed and rebuilt on the same processor, whose map
 * outlives it.
 */
#include "tests/midipanel/MidiStage.h"

#include <gtest/gtest.h>

namespace
{
struct DialogTest : test::WindowTest
{
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, which has no way to
        // work a native dialog.
        ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable())
            << "these tests work the framework's own browser, as a desktop without a native one has it";
        map.armLearn (paramId::drive);
        stage->sendControllers ({ { 12, 0 } });
    }

    // Null when no dialog is open, which is how the tests notice that one has closed.
    static juce::FileChooserDialogBox* dialog() { return test::findComponent<juce::FileChooserDialogBox> (nullptr); }

    /** Types a path into the open dialog's name box and presses its button. */
    void choose (const juce::File& file, const juce::String& buttonText)
    {
        ASSERT_TRUE (test::pumpUntil ([] { return dialog() != nullptr && dialog()->isShowing(); }, 5000));
        robot.settle();
        // Takes the box that is showing and can be typed in, so a hidden or read-only editor is
        // not picked by mistake.
        auto* nameBox = test::findComponent<juce::TextEditor> (dialog(), [] (juce::TextEditor& box)
                                                               { return box.isShowing() && ! box.isReadOnly(); });
        ASSERT_NE (nameBox, nullptr);
        robot.click (*nameBox);
        // Selects what the box already holds, so the typed path replaces it instead of being added
        // to it.
        robot.key ('a', juce::ModifierKeys::ctrlModifier);
        robot.type (file.getFullPathName());
        robot.click (*test::findButton (dialog(), buttonText));
        ASSERT_TRUE (test::pumpUntil ([] { return dialog() == nullptr; }, 5000));
        robot.settle();
    }

    q394p::ConfirmOverlay* replaceQuestion()
    {
        // Picks an overlay that lies directly in the top-level component and passes over any that
        // sit deeper. An answered question can still be found here, hidden, so finding one does
        // not mean that it is being asked.
        return test::findComponent<q394p::ConfirmOverlay> (
            stage->editor.get(),
            [] (q394p::ConfirmOverlay& q) { return q.getParentComponent() == q.getTopLevelComponent(); });
    }

    juce::File inMappingFolder (const juce::String& name) { return getMidiMapFolder().getChildFile (name); }
};

TEST_F (DialogTest, SavingAddsTheExtensionAndAsksAboutTheFileItWouldReplace)
{
    stage->chooseFromMenu ({ "MIDI", "Save MIDI Mappings..." });
    ASSERT_TRUE (test::pumpUntil ([] { return dialog() != nullptr; }, 5000));
    EXPECT_EQ (dialog()->getName(), "Save MIDI Mappings");
    robot.keepScreenshot (*dialog(), "midi-save-dialog");

    // The name as typed, and the file that holds the mappings: always in the letters that the load dialog lists.
    for (const auto& [typed, written] : { std::pair { "Live Set.txt", "Live Set.q394midi" },
                                          { "Loud.Q394MIDI", "Loud.q394midi" },
                                          { "Plain", "Plain.q394midi" } })
    {
        // The first pass uses the dialog opened above for the screenshot; later passes find it
        // closed and open their own.
        if (dialog() == nullptr)
            stage->chooseFromMenu ({ "MIDI", "Save MIDI Mappings..." });

        choose (inMappingFolder (typed), "Save");
        EXPECT_TRUE (inMappingFolder (written).loadFileAsString().contains ("cc=\"12\"")) << typed;
        EXPECT_FALSE (inMappingFolder (typed).exists()) << typed << " itself stays unwritten";
        EXPECT_EQ (replaceQuestion(), nullptr) << "nothing was there to replace";
    }

    // A folder under the final name is neither asked about nor replaced.
    ASSERT_TRUE (inMappingFolder ("Set.q394midi").createDirectory());
    stage->chooseFromMenu ({ "MIDI", "Save MIDI Mappings..." });
    choose (inMappingFolder ("Set.txt"), "Save");
    EXPECT_EQ (replaceQuestion(), nullptr);
    EXPECT_TRUE (inMappingFolder ("Set.q394midi").isDirectory());
    EXPECT_FALSE (inMappingFolder ("Set.txt").exists());

    // x.txt, when x.q394midi exists: the question names x.q394midi, and nothing is written before the answer.
    const auto kept = inMappingFolder ("x.q394midi");
    ASSERT_TRUE (kept.replaceWithText ("<Q394MIDIMAP/>"));
    ASSERT_TRUE (inMappingFolder ("x.txt").replaceWithText ("a text of the user's"));

    // Cancel has to come first: it must leave `kept` as it was, which the next pass checks again
    // before Replace overwrites it.
    for (const auto* answer : { "Cancel", "Replace" })
    {
        stage->chooseFromMenu ({ "MIDI", "Save MIDI Mappings..." });
        choose (inMappingFolder ("x.txt"), "Save");
        ASSERT_NE (replaceQuestion(), nullptr);
        // Checked as well as found, since the question from the Cancel pass may still be there,
        // hidden.
        ASSERT_TRUE (replaceQuestion()->isShowing());
        EXPECT_EQ (replaceQuestion()->message, "Replace the existing file?\n\nx.q394midi");
        EXPECT_EQ (kept.loadFileAsString(), "<Q394MIDIMAP/>");

        if (juce::String (answer) == "Replace")
            stage->shoot ("midi-save-replace-question-910");

        robot.click (*test::findButton (replaceQuestion(), answer));
        EXPECT_FALSE (replaceQuestion()->isVisible());
    }

    EXPECT_TRUE (kept.loadFileAsString().contains ("cc=\"12\""));
    EXPECT_EQ (inMappingFolder ("x.txt").loadFileAsString(), "a text of the user's");
}

TEST_F (DialogTest, LoadingAMappingFileMakesItCurrentAndABadOneChangesNothing)
{
    const auto good = test::scratchFolder().getChildFile ("shared.q394midi");
    ASSERT_TRUE (good.replaceWithText ("<Q394MIDIMAP><map cc='40' param='vt_q394_sag_s'/></Q394MIDIMAP>"));
    // The same entry as in the good file but without the closing root tag, so it is refused for
    // that alone.
    const auto bad = test::scratchFolder().getChildFile ("bad.q394midi");
    ASSERT_TRUE (bad.replaceWithText ("<Q394MIDIMAP><map cc='40' param='vt_q394_sag_s'/>"));

    auto& panel = stage->openPanel();
    robot.click (*test::findButton (&panel, "Load..."));
    ASSERT_TRUE (test::pumpUntil ([] { return dialog() != nullptr; }, 5000));
    EXPECT_EQ (dialog()->getName(), "Load MIDI Mappings");
    choose (bad, "Open");
    EXPECT_EQ (map.getMappings(), (test::Mappings { { 12, paramId::drive } }));

    robot.click (*test::findButton (&panel, "Load..."));
    choose (good, "Open");
    EXPECT_EQ (map.getMappings(), (test::Mappings { { 40, paramId::sag } }));
    EXPECT_EQ (test::rowsOf (panel), (std::vector<std::pair<int, juce::String>> { { 40, "Sag" } }));
    EXPECT_TRUE (getCurrentMidiMapFile().loadFileAsString().contains ("cc=\"40\""));
}

TEST_F (DialogTest, ClosingTheWindowWhileADialogIsUpIsSafe)
{
    stage->chooseFromMenu ({ "MIDI", "Save MIDI Mappings..." });
    ASSERT_TRUE (test::pumpUntil ([] { return dialog() != nullptr; }, 5000));
    robot.settle();

    // Destroys the window with the dialog still open. The messages are then pumped, so that
    // whatever the closing has queued is dealt with before the checks for a leftover dialog or
    // modal component.
    stage.reset();
    test::pumpMessages();
    robot.settle();
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // The instance goes on as before, and a window closed on the question about replacing a file leaves it alone.
    stage = std::make_unique<test::MidiStage> (processor, robot);
    // No arming this time: Drive moves because the processor, and with it the binding on 12,
    // outlived the window.
    stage->sendControllers ({ { 12, 127 } });
    EXPECT_EQ (valueOf (paramId::drive), 1.0f);

    const auto kept = inMappingFolder ("kept.q394midi");
    ASSERT_TRUE (kept.replaceWithText ("<Q394MIDIMAP/>"));
    stage->chooseFromMenu ({ "MIDI", "Save MIDI Mappings..." });
    choose (kept, "Save");
    ASSERT_NE (replaceQuestion(), nullptr);
    // Closing without an answer must not count as Replace.
    stage.reset();
    EXPECT_EQ (kept.loadFileAsString(), "<Q394MIDIMAP/>");
}

TEST_F (DialogTest, TheMenuSetsAndClearsTheDefaultMappings)
{
    const auto clearItem = [this]
    {
        stage->chooseFromMenu ({ "MIDI" });
        const auto& items = stage->menu().getItems();
        const auto found = std::find_if (items.begin(), items.end(),
                                         [] (const auto& item) { return item.text == "Clear Default MIDI Mappings"; });
        // A copy, so that the item can still be returned after the menu that holds it is
        // dismissed.
        const auto item = *found;
        stage->menu().dismiss();
        return item;
    };

    EXPECT_FALSE (clearItem().enabled) << "no default file yet";

    // The learnt mapping reaches the current file on the instance's own timer.
    ASSERT_TRUE (test::pumpUntil ([] { return getCurrentMidiMapFile().existsAsFile(); }, 5000));

    // The current file is known to exist by now, so finding it at the end shows that clearing the
    // default did not delete it.
    stage->chooseFromMenu ({ "MIDI", "Set Current MIDI Mappings As Default" });
    EXPECT_TRUE (getDefaultMidiMapFile().loadFileAsString().contains ("cc=\"12\""));
    EXPECT_TRUE (clearItem().enabled);

    stage->chooseFromMenu ({ "MIDI", "Clear Default MIDI Mappings" });
    EXPECT_FALSE (getDefaultMidiMapFile().exists());
    EXPECT_EQ (map.getMappings(), (test::Mappings { { 12, paramId::drive } })) << "the map stays";
    EXPECT_TRUE (getCurrentMidiMapFile().existsAsFile()) << "clearing the default leaves the current file alone";
}
} // namespace
