#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list that offers its keys to the browser first, and tells when the keyboard moved its selection. */
class BrowserListBox : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;

    std::function<bool (const juce::KeyPress&)> onKey;
    std::function<void (int row)> onKeyboardRowChange;

    bool keyPressed (const juce::KeyPress&) override;
};

/** The folder list, which presets and folders are dropped on. Rows under a drag are -1 past the last one. */
class CatListBox final : public BrowserListBox, public juce::DragAndDropTarget
{
public:
    using BrowserListBox::BrowserListBox;

    std::function<void (const juce::String& description, int row)> onDrop;
    std::function<void (int row)> onDragHover;

    /** What a folder row drags: this, then the folder's full path. */
    static constexpr auto folderDragPrefix = "Q394FOLDER:";

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    int rowUnder (juce::Point<int> position) const;
    void hover (int row);
};

/** The search box, whose keys go to the browser first. */
class SearchEditor final : public juce::TextEditor
{
public:
    std::function<bool (const juce::KeyPress&)> onKey;

    bool keyPressed (const juce::KeyPress&) override;
};

/** Opens a list's context menu on a left press held for a second without moving, as on a touch screen or a pen. */
class HoldToMenu final : public juce::MouseListener, private juce::Timer
{
public:
    static constexpr int holdMs = 1000;
    static constexpr int moveTolerance = 7;

    /** Receives the press, marked as a right-button one. */
    std::function<void (const juce::MouseEvent&)> onHold;

    /** Whether the press that began at `mouseDownTime` opened a menu: its ordinary click is then ignored. */
    bool firedFor (juce::Time mouseDownTime) const { return holdFired && firedPressTime == mouseDownTime; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void timerCallback() override;

    std::optional<juce::MouseEvent> lastPress;
    bool holdArmed = false;
    bool holdFired = false;
    juce::Time firedPressTime;
};
