#pragma once

#include "presets/browser/BrowserLooks.h"
#include "presets/browser/BrowserParts.h"

/** The inline prompt of the browser: a name, a description and tags, with OK and CANCEL. Its opener sets the mode;
    the browser keeps it. */
class SavePanel final : public juce::Component
{
public:
    SavePanel();
    ~SavePanel() override;

    void updateDescriptionCounter();
    void updateTagCounter();
    juce::Rectangle<int> getHelpArea() const;

    /** The counters, the help line and the read-only look of the name field, for the opener and the tick. */
    void setHelpText (const juce::String&);
    const juce::String& getHelpText() const { return helpText; }

    void paint (juce::Graphics&) override;
    void resized() override;

    EdgeButtonLAF buttonLook;
    juce::Label nameLabel { {}, "NAME" }, descriptionLabel { {}, "DESCRIPTION" },
        tagsLabel { {}, "TAGS (comma separated)" };
    SearchEditor nameEditor, descriptionEditor, tagsEditor;
    juce::TextButton okButton { "OK" }, cancelButton { "CANCEL" };
    juce::String hintLine;
    juce::Rectangle<int> lockArea;
    juce::Label descriptionCounter, tagCounter;

private:
    float unit() const { return (float) getWidth() / 480.0f; }
    int scaled (float v) const { return juce::roundToInt (v * unit()); }

    juce::String helpText;
};

/** The browser's question, with OK and CANCEL, laid over its middle. Not modal: the lists stay usable. */
class WarningInlinePanel final : public juce::Component
{
public:
    WarningInlinePanel();
    ~WarningInlinePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    EdgeButtonLAF buttonLook;
    juce::TextButton okButton { "OK" }, cancelButton { "CANCEL" };
    std::function<void()> onConfirm, onCancel;
    juce::String message;

private:
    float unit() const { return (float) getWidth() / 576.0f; }
    int scaled (float v) const { return juce::roundToInt (v * unit()); }
};
