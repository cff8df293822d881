#pragma once

#include "editor/PluginEditor.h"
#include "editor/common/SharedPalette.h"
#include "engine/PluginProcessor.h"
#include "midimap/panel/MidiMapManagePanel.h"
#include "tests/common/Robot.h"

#include <gtest/gtest.h>

namespace test
{
/** The plug-in's own window on an instance, as a host opens it, for a user at the robot to learn, forget and manage
    MIDI mappings in. */
class MidiStage
{
public:
    MidiStage (PluginProcessor&, Robot&, int width = layout::designWidth);
    ~MidiStage();

    PluginProcessor& processor;
    MidiMap& map = processor.midiMap;
    Robot& robot;
    std::unique_ptr<PluginEditor> editor;

    PluginGUI& gui() const { return editor->getSurface(); }
    RotatorButton& rotator() const { return editor->getRotatorButton(); }
    InlineMenu& menu() const { return editor->getInlineMenu(); }
    MidiLearnOverlay& overlay() const { return editor->getMidiLearnOverlay(); }

    /** What the host would send: one block of a sine with these controller messages. The RMS of what came out. */
    float sendControllers (std::initializer_list<std::pair<int, int>> controllerAndValue);

    /** Plays on, without controllers, for ramps to settle. The RMS of the last block. */
    float listen (int blocks);

    /** One step of the window's 33 ms tick. */
    void tick() { editor->uiTick(); }

    /** Clicks through the main menu, one item of each level. */
    void chooseFromMenu (std::initializer_list<const char*> path);

    /** Opens the mapping panel from the main menu. */
    q394p::MidiMapManagePanel& openPanel();

    /** Null until it was first opened. */
    q394p::MidiMapManagePanel* panel() const;

    void shoot (const juce::String& name);

private:
    float play (juce::MidiBuffer&);

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    juce::int64 sinePhase = 0;
};

using Mappings = std::vector<std::pair<int, juce::String>>;

/** A test on an instance whose window is open. */
struct WindowTest : ::testing::Test
{
    PluginProcessor processor;
    Robot robot;
    std::unique_ptr<MidiStage> stage = std::make_unique<MidiStage> (processor, robot);
    MidiMap& map = processor.midiMap;

    float valueOf (const juce::String& id) const { return processor.apvts.getParameter (id)->getValue(); }
};

/** The rows of the panel, as (controller, display name). */
std::vector<std::pair<int, juce::String>> rowsOf (const q394p::MidiMapManagePanel&);

/** The first descendant of `root` (of a window on the desktop, when null) of this type that satisfies `test`. */
template <typename Type>
Type* findComponent (
    juce::Component* root, const std::function<bool (Type&)>& test = [] (Type&) { return true; })
{
    if (root == nullptr)
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* found = findComponent<Type> (juce::Desktop::getInstance().getComponent (i), test))
                return found;

        return nullptr;
    }

    if (auto* typed = dynamic_cast<Type*> (root); typed != nullptr && test (*typed))
        return typed;

    for (auto* child : root->getChildren())
        if (auto* found = findComponent<Type> (child, test))
            return found;

    return nullptr;
}

inline juce::TextButton* findButton (juce::Component* root, const juce::String& text)
{
    return findComponent<juce::TextButton> (root, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
}
} // namespace test
