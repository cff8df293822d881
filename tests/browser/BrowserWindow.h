#pragma once

#include "editor/common/InlineMenu.h"
#include "editor/common/SharedPalette.h"
#include "engine/PluginProcessor.h"
#include "presets/browser/VTBankBar.h"
#include "presets/browser/VTBankBrowser.h"

namespace test
{
/** The browser and the strip as the plug-in window holds them: the same places on the same scale, the same callbacks,
    one inline menu over everything, and the changed-since-load dot. */
class BrowserWindow final : public juce::Component
{
public:
    explicit BrowserWindow (PluginProcessor& p, int width = 910) : processor (p), browser (p), bar (p)
    {
        addAndMakeVisible (bar);
        addChildComponent (browser);

        bar.onOpenBrowser = [this] { browser.setOpen (! browser.isVisible()); };
        bar.onStep = [this] (int direction) { browser.stepPreset (direction); };

        browser.onPresetLoaded = [this] (const juce::String& name)
        {
            bar.setPresetName (name);
            browser.setLoadedName (name);
            processor.abSlots.setCurrentBaseline (processor.getParameterValues());
            bar.setModified (false);
        };

        browser.onLoadedPresetRenamed = [this] (const juce::String& name)
        {
            bar.setPresetName (name);
            browser.setLoadedName (name);
        };

        browser.onMessage = [this] (const juce::String& text) { messages.add (text); };

        browser.onShowMenu =
            [this] (juce::Component* anchor, juce::Point<int> position, InlineMenuItems items, InlineMenuResult result)
        {
            const auto at = getLocalPoint (anchor, position).toFloat() / scale;
            menu.setScale (scale);
            menu.show (*this, at.roundToInt(), (getLocalBounds().toFloat() / scale).toNearestInt(),
                       { std::move (items) }, std::move (result));
        };

        setSize (width, juce::roundToInt ((float) width * 505.0f / 910.0f));
    }

    ~BrowserWindow() override { menu.dismiss(); }

    /** What the window's tick does: compares the settings with those of the loaded preset. */
    void refreshDot()
    {
        auto now = processor.getParameterValues();
        auto baseline = processor.abSlots.getCurrentBaseline();

        for (auto* id : { "vt_q394_bypass_b", "vt_q394_infodump_b" })
        {
            now.erase (id);
            baseline.erase (id);
        }

        bar.setModified (now != baseline);
    }

    void resized() override
    {
        scale = (float) getWidth() / 910.0f;
        const auto place = [this] (int x, int y, int w, int h)
        {
            const auto s = (float) getWidth() / 1820.0f;
            return juce::Rectangle<float> ((float) x * s, (float) y * s, (float) w * s, (float) h * s).toNearestInt();
        };
        bar.setBounds (place (119, 6, 333, 38));
        browser.setBounds (place (190, 60, 1440, 880));
    }

    void paint (juce::Graphics& g) override
    {
        // The panel behind the browser, in its colours, so that the browser's edges can be judged against it.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff53656a), 0.0f, juce::Colour (0xff2b3638),
                                                           (float) getHeight()));
        g.fillAll();
    }

    PluginProcessor& processor;
    VTBankBrowser browser;
    VTBankBar bar;
    InlineMenu menu;
    juce::StringArray messages;
    float scale = 1.0f;
};
} // namespace test
