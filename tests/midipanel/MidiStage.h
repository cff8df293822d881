#pragma once

#include "editor/MidiLearnOverlay.h"
#include "editor/MidiMappingDialogs.h"
#include "editor/common/Artwork.h"
#include "editor/common/InlineMenu.h"
#include "editor/common/Layout.h"
#include "editor/common/SharedPalette.h"
#include "editor/controls/PluginGUI.h"
#include "engine/PluginProcessor.h"
#include "midimap/panel/MidiMapManagePanel.h"
#include "tests/common/Robot.h"

namespace test
{
/** The parts of the window that MIDI learn works on, put together as the window does: the surface with its knobs and
    POWER, the rotator switch, the MIDI LEARN button, the learn overlay, the inline menu and the mapping dialogs, whose
    panel opens before a blurred picture of the window. */
class MidiStage final : public juce::Component
{
public:
    explicit MidiStage (PluginProcessor&, int width = layout::designWidth);
    ~MidiStage() override;

    PluginProcessor& processor;
    MidiMap& map = processor.midiMap;

    PluginGUI gui;
    MToggleButton rotator;
    InlineMenu menu;
    MidiLearnOverlay overlay;
    MidiMappingDialogs dialogs;

    /** What the host would send: one block with these controller messages. */
    void sendControllers (std::initializer_list<std::pair<int, int>> controllerAndValue);

    /** What the window's tick does for MIDI learn. */
    void tick() { overlay.update(); }

    juce::Rectangle<int> artworkArea (layout::Box) const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void showOverlay (juce::Component& panel);
    void hideOverlay (juce::Component& panel);

    juce::Image backdrop;
    juce::Array<juce::Component*> hiddenForOverlay;
};

/** The rows of the panel, as (controller, display name). */
std::vector<std::pair<int, juce::String>> rowsOf (const q394p::MidiMapManagePanel&);

/** The first descendant of `root` (a window on the desktop, when null) of this type that satisfies `test`. */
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
