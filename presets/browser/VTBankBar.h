#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

/** The preset strip of the main panel: the loaded preset's name between two arrows. It shows what it is told, and
    finds out by itself, once a second, whether the loaded preset's file is still there. Message thread only. */
class VTBankBar final : public juce::Component, private juce::Timer
{
public:
    explicit VTBankBar (const PluginProcessor&);

    /** An arrow was pressed: -1 for the previous preset, +1 for the next. */
    std::function<void (int direction)> onStep;

    /** The name box was pressed. */
    std::function<void()> onOpenBrowser;

    void setPresetName (const juce::String&);
    const juce::String& getPresetName() const { return presetName; }

    /** The dot which says that the settings differ from the loaded preset. */
    void setModified (bool);
    bool isModified() const { return modified; }

    /** For a window that has arrows of its own: the name box takes all the room. */
    void setArrowsHidden (bool);

    /** The name, followed by " (deleted)" while its file is missing. */
    juce::String getShownText() const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void drawArrow (juce::Graphics&, juce::Rectangle<int> area, bool pointsLeft) const;
    float unit() const;

    const PluginProcessor& processor;
    juce::String presetName { "INIT" };
    bool modified = false;
    bool loadedFileMissing = false;
    bool hideArrows = false;
    juce::Rectangle<int> prevArea, nameArea, nextArea;
};
