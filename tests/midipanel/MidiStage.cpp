#include "tests/midipanel/MidiStage.h"

#include "editor/common/Geometry.h"

namespace test
{
MidiStage::MidiStage (PluginProcessor& p, int width)
    : processor (p),
      gui (processor.apvts, Artwork::embedded()),
      rotator (processor.apvts, paramId::rotator, LAFs::ButtonLAF::Style::rotator, Artwork::embedded().rotatorButton),
      overlay (
          processor.midiMap,
          [this] (juce::Component* anchor, juce::Point<int> position, InlineMenuItems items, InlineMenuResult result)
          {
              const auto scale = (float) getWidth() / layout::designWidth;
              const auto at = getLocalPoint (anchor, position).toFloat() / scale;
              menu.setScale (scale);
              menu.show (*this, at.roundToInt(), { layout::designWidth, layout::designHeight }, { std::move (items) },
                         std::move (result));
          }),
      dialogs (processor.midiMap, processor.apvts,
               { *this, [this] (juce::Component& panel) { showOverlay (panel); },
                 [this] (juce::Component& panel) { hideOverlay (panel); }, [this] { overlay.update(); } })
{
    addAndMakeVisible (gui);
    addAndMakeVisible (rotator);
    overlay.addTargets (gui);
    overlay.addTarget (rotator, paramId::rotator);
    addAndMakeVisible (overlay);
    addAndMakeVisible (overlay.button);
    setSize (width, roundHalfEven (width * (double) layout::designHeight / layout::designWidth));
}

MidiStage::~MidiStage() = default;

void MidiStage::sendControllers (std::initializer_list<std::pair<int, int>> controllerAndValue)
{
    juce::AudioBuffer<float> audio (2, 64);
    audio.clear();
    juce::MidiBuffer midi;

    for (const auto& [controller, value] : controllerAndValue)
        midi.addEvent (juce::MidiMessage::controllerEvent (3, controller, value), 0);

    processor.processBlock (audio, midi);
}

juce::Rectangle<int> MidiStage::artworkArea (layout::Box box) const
{
    return scaledBounds (box, getLocalBounds());
}

void MidiStage::resized()
{
    gui.setBounds (getLocalBounds());
    rotator.setBounds (artworkArea (layout::window.rotator));
    overlay.setBounds (getLocalBounds());
    overlay.button.setBounds (artworkArea (layout::head::midiLearn));
    dialogs.layOut();
}

void MidiStage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (dialogs.isPanelShowing() && backdrop.isValid())
    {
        g.drawImage (backdrop, getLocalBounds().toFloat());
        g.fillAll (juce::Colour (0x33000000));
    }
}

void MidiStage::showOverlay (juce::Component& panel)
{
    if (hiddenForOverlay.isEmpty())
    {
        const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
        backdrop = snapshot.createCopy();
        juce::ImageConvolutionKernel blur (7);
        blur.createGaussianBlur (3.0f);
        blur.applyToImage (backdrop, snapshot, snapshot.getBounds());

        for (auto* child : getChildren())
            if (child != &panel && child->isVisible())
                hiddenForOverlay.add (child);

        for (auto* child : hiddenForOverlay)
            child->setVisible (false);
    }

    panel.setVisible (true);
    repaint();
}

void MidiStage::hideOverlay (juce::Component& panel)
{
    panel.setVisible (false);

    for (auto* child : hiddenForOverlay)
        child->setVisible (true);

    hiddenForOverlay.clear();
    repaint();
}

std::vector<std::pair<int, juce::String>> rowsOf (const q394p::MidiMapManagePanel& panel)
{
    std::vector<std::pair<int, juce::String>> rows;

    for (const auto& row : panel.getVisibleRows())
        rows.emplace_back (row.cc, row.displayName);

    return rows;
}
} // namespace test
