/*
 * Runs the plug-in's window and its audio for a test, in place of a host. Time passes only as the
 * test asks: sendControllers() and listen() both go through play(), which processes one block and
 * moves the sine on, so that successive blocks join without a click. Audio and window share the
 * processor, and tick() brings the window up to date with what the last block changed.
 */
#include "tests/midipanel/MidiStage.h"

#include "editor/common/Geometry.h"

namespace test
{
MidiStage::MidiStage (PluginProcessor& p, Robot& user, int width)
    : processor (p),
      robot (user),
      editor (dynamic_cast<PluginEditor*> (processor.createEditor()))
{
    processor.prepareToPlay (sampleRate, blockSize);
    robot.show (*editor, { 0, 0 });
    // The height follows from the width by the design's proportions, so a wider stage shows the
    // same layout enlarged.
    editor->setSize (width, roundHalfEven (width * (double) layout::designHeight / layout::designWidth));
    robot.settle();
    tick();
}

MidiStage::~MidiStage()
{
    // The window goes while the processor it refers to is still there. Pumping afterwards delivers
    // what closing it has posted, so nothing is left over for the next test.
    editor.reset();
    pumpMessages();
}

float MidiStage::sendControllers (std::initializer_list<std::pair<int, int>> controllerAndValue)
{
    juce::MidiBuffer midi;

    for (const auto& [controller, value] : controllerAndValue)
        midi.addEvent (juce::MidiMessage::controllerEvent (3, controller, value), 0);

    return play (midi);
}

float MidiStage::play (juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> audio (2, blockSize);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (channel, i,
                             0.5f
                                 * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) (sinePhase + i)
                                             / (float) sampleRate));

    // Without this step each block would start the sine afresh, and the jump at the seam would
    // disturb the levels that listen() compares.
    sinePhase += blockSize;
    processor.processBlock (audio, midi);
    return audio.getRMSLevel (0, 0, blockSize);
}

float MidiStage::listen (int blocks)
{
    float rms = 0.0f;
    juce::MidiBuffer none;

    for (int i = 0; i < blocks; ++i)
        rms = play (none);

    return rms;
}

void MidiStage::chooseFromMenu (std::initializer_list<const char*> path)
{
    robot.click (editor->getMenuButton());

    for (const auto* text : path)
    {
        // Read again for each level, since choosing an item can fill the same menu with the items
        // of the next.
        const auto& items = menu().getItems();
        const auto row =
            std::find_if (items.begin(), items.end(), [&] (const auto& item) { return item.text == text; });
        ASSERT_NE (row, items.end()) << text;
        robot.click (Spot (menu(), menu().getRowBounds ((int) (row - items.begin())).getCentre()));
    }
}

q394p::MidiMapManagePanel& MidiStage::openPanel()
{
    chooseFromMenu ({ "MIDI", "Manage MIDI Mappings..." });
    robot.settle();
    return *panel();
}

q394p::MidiMapManagePanel* MidiStage::panel() const
{
    return findComponent<q394p::MidiMapManagePanel> (editor.get());
}

void MidiStage::shoot (const juce::String& name)
{
    tick();
    robot.keepScreenshot (*editor, name);
}

std::vector<std::pair<int, juce::String>> rowsOf (const q394p::MidiMapManagePanel& panel)
{
    std::vector<std::pair<int, juce::String>> rows;

    for (const auto& row : panel.getVisibleRows())
        rows.emplace_back (row.cc, row.displayName);

    return rows;
}
} // namespace test
