#pragma once

#include "presets/browser/VTBankBrowser.h"

#include "engine/PluginProcessor.h"

/*  The browser's own collaborators. Message thread, except FingerprintThread::run. */

class VTBankBrowser::ProcessorPort final : public LoadedPresetPort
{
public:
    explicit ProcessorPort (PluginProcessor& p) : processor (p) {}

    juce::File loadedFile() const override { return processor.getLoadedPreset().file; }
    juce::int64 loadedTime() const override { return processor.getLoadedPreset().mtime; }
    juce::String loadedName() const override { return processor.getLoadedPreset().name; }
    void setLoaded (const juce::File& file, const juce::String& name) override
    {
        processor.setLoadedPreset (file, name);
    }
    void clearLoaded() override { processor.clearLoadedPreset(); }

private:
    PluginProcessor& processor;
};

/** The folder list's rows: Favorites, Search, then every folder of the bank with the root first. */
class VTBankBrowser::CatModel final : public juce::ListBoxModel
{
public:
    explicit CatModel (VTBankBrowser& b) : browser (&b) {}

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>&) override;

    VTBankBrowser* browser;
};

/** Covers the window while the browser is open, so that a click outside closes it and presses nothing else. */
class VTBankBrowser::OutsideCatcher final : public juce::Component, private juce::Timer
{
public:
    explicit OutsideCatcher (VTBankBrowser& b) : browser (b) { setWantsKeyboardFocus (false); }

    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    bool hitTest (int x, int y) override;

    /** Until then the rest of the click that closed the browser lands here; 0 for none. */
    juce::uint32 swallowUntil = 0;

private:
    friend class VTBankBrowser;
    void timerCallback() override;
    bool isSwallowing() const;

    VTBankBrowser& browser;
};

/** One scan pass of the whole bank each time it is started; hands the index to the message thread. */
class VTBankBrowser::FingerprintThread final : public juce::Thread
{
public:
    FingerprintThread() : juce::Thread ("Q394 preset bank poll") {}

    void run() override;

    /** Written by the message thread only while the thread is not running. */
    juce::Component::SafePointer<VTBankBrowser> owner;
    std::shared_ptr<BankIndex> previousIndex;
    int generation = 0;
    int listing = 0; ///< the browser's listing count when the pass started
};
