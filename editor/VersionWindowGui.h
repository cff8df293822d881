#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The about window: the product's name and version, the build date and a link to the maker's web site. The window's
    tick shows it while showRequested is set, and a click anywhere but on the link clears that. Message thread only. */
class VersionWindowGui final : public juce::Component
{
public:
    VersionWindowGui();

    static constexpr int designWidth = 480;
    static constexpr int designHeight = 250;

    /** Nonzero while the window should be visible. */
    int showRequested = 0;

    /** The visibility the editor last applied; -1 until it first has. */
    int shownState = -1;

    const juce::String version;
    const juce::String buildDate;

    /** The text in the middle of the window. */
    juce::String getText() const;

    bool isOverLink (juce::Point<int> positionInWindow) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::HyperlinkButton link;
};
