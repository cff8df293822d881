// Photographs the main surface and the meters, drawn by their own code from the pictures in a folder, without a host
// and without a display: the quickest way to judge a change of the artwork at the sizes that users see.

#include "editor/common/Artwork.h"
#include "editor/common/Geometry.h"
#include "editor/controls/HeadIcon.h"
#include "editor/controls/PluginGUI.h"
#include "editor/meters/Goniometer.h"
#include "editor/meters/LimitLamps.h"
#include "editor/meters/ModulationMeter.h"
#include "editor/meters/SagMeter.h"
#include "editor/meters/ToleranceFace.h"
#include "editor/meters/VuBridge.h"
#include "engine/Parameters.h"
#include "support/Strings.h"

#include <iostream>

namespace
{
/** Owns the parameter tree that the knobs attach to; it processes nothing. */
class ParameterHolder final : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "preview"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // Agrees with hasEditor(): the preview builds its Panel itself and asks the processor for no
    // editor.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The tree registers its parameters with this processor. The null pointer means that there is
    // no undo manager.
    juce::AudioProcessorValueTreeState parameters { *this, nullptr, "Q394", createParameterLayout() };
};

// Fills each strip through the pointer to member in the Artwork::pictures() table, which also
// gives the file's stem and the frame count. A file that cannot be read yields a null image, and
// loading goes on with the next.
Artwork loadArtwork (const juce::File& folder)
{
    Artwork art;

    for (const auto& picture : Artwork::pictures())
        art.*picture.strip = { juce::ImageFileFormat::loadFrom (
                                   folder.getChildFile (juce::String (picture.fileStem) + ".png")),
                               picture.frameCount };

    return art;
}

/** A stereo signal with some width, so that the scope shows a figure. */
int scopeSnapshot (float* values)
{
    // Writes left and right in turn, so `values` needs room for twice numPoints floats. Left is
    // mid plus side and right is mid minus side; the peaks add up to at most 0.68, which stays
    // within full scale.
    for (int i = 0; i < ScopeAnalysis::numPoints; ++i)
    {
        const auto t = static_cast<float> (i) / 48000.0f;
        const auto mid = 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 220.0f * t);
        const auto side = 0.18f * std::sin (2.0f * juce::MathConstants<float>::pi * 331.0f * t);
        values[2 * i] = mid + side;
        values[2 * i + 1] = mid - side;
    }

    return 0;
}

/** The window's children, on their places. */
class Panel final : public juce::Component
{
public:
    // Feeds the meters fixed readings in place of an engine, and gives the controls setters that
    // do nothing. An amplitude of 0.1259 is -18 dB, the same as the calibration, and 0.112 is
    // about -19 dB, so the two needles stand apart; dividing by the root of 2 gives the RMS value
    // of a sine with that peak. `scopeView` is 0 for dots, 1 for transfer and 2 for line.
    Panel (juce::AudioProcessorValueTreeState& parameters, const Artwork& art, int scopeView)
        : gui (parameters, art),
          rotator (parameters, art.rotatorButton),
          depthFace ([] { return 0.85f; }, ToleranceFace::depthScale()),
          mismatchFace ([] { return 30.0f; }, ToleranceFace::mismatchScale()),
          sagMeter ([] { return 0.033f; }),
          modulationMeter ([] { return 0.9f; }),
          lamps ({ .lamps = { [] { return false; }, [] { return true; }, [] { return false; }, [] { return false; } },
                   .getThreshold = [] { return 88.0f; },
                   .setThreshold = [] (float) {} }),
          vu ({ .inputLevel = [] { return 0.1259f / std::sqrt (2.0f); },
                .outputLevel = [] { return 0.112f / std::sqrt (2.0f); },
                .getCalibration = [] { return -18.0f; },
                .setCalibration = [] (float) {},
                .inputPeak = [] { return 0.3f; },
                .outputPeak = [] { return 0.5f; },
                .rail = [] { return -6.0f; } }),
          scope (scopeSnapshot)
    {
        const auto hasArtwork = ! art.isEmpty();
        // Added first, so that it lies behind the meters, the button and the icons: JUCE puts
        // later children in front.
        addAndMakeVisible (gui);

        for (auto* meter : std::initializer_list<juce::Component*> { &depthFace, &mismatchFace, &sagMeter,
                                                                     &modulationMeter, &lamps, &vu, &scope })
            addAndMakeVisible (meter);

        addAndMakeVisible (rotator);
        // Shows the button lit without telling its listeners.
        rotator.setToggleState (true, juce::dontSendNotification);

        // Without pictures no strip is handed over, and the other set of boxes is chosen below.
        if (hasArtwork)
        {
            // Two needle strips serve four dials; what differs is the layout::dial entry passed
            // with each.
            depthFace.setFilmstrip (art.squareNeedle1, layout::dial::depth);
            sagMeter.setFilmstrip (art.squareNeedle1, layout::dial::plateKilovolts);
            modulationMeter.setFilmstrip (art.squareNeedle2, layout::dial::modulationPercent);
            mismatchFace.setFilmstrip (art.squareNeedle2, layout::dial::mismatch);
            vu.loadImages (art);
            lamps.setFilmstrips (art.redLamp, art.thresholdWheel);
            scope.setCorrelationFilmstrip (art.correlationMeter);
        }

        // At most one of the two is switched on; view 0 leaves both off.
        scope.setTransfer (scopeView == 1);
        scope.setMode (scopeView == 2);

        for (const auto& [frames, box] :
             { std::pair { art.bypassIcon, layout::head::bypass },
               std::pair { art.previousIcon, layout::head::previous }, std::pair { art.nextIcon, layout::head::next },
               std::pair { art.tipsIcon, layout::head::tips }, std::pair { art.abSwitchIcon, layout::head::abSwitch },
               std::pair { art.abCopyIcon, layout::head::abCopy },
               std::pair { art.menuIcon, layout::window.menuButton } })
        {
            // The OwnedArray deletes the icon together with the panel. Its box goes into iconBoxes
            // at the same index, which resized() relies on.
            auto& icon = *icons.add (new HeadIcon (frames));
            iconBoxes.push_back (box);
            addAndMakeVisible (icon);
        }

        // Must be settled before the first resized(). The constructor sets no size, so that call
        // comes from setSize() in main().
        boxes = hasArtwork ? layout::window : layout::windowWithoutArtwork;
    }

    void resized() override
    {
        // Each box of the layout is scaled to the current size, so one layout serves any width
        // asked for on the command line.
        const auto window = getLocalBounds();
        gui.setBounds (window);
        rotator.setBounds (scaledBounds (boxes.rotator, window));
        depthFace.setBounds (scaledBounds (boxes.depthFace, window));
        mismatchFace.setBounds (scaledBounds (boxes.mismatchFace, window));
        sagMeter.setBounds (scaledBounds (boxes.sagGauge, window));
        modulationMeter.setBounds (scaledBounds (boxes.modulationDial, window));
        lamps.setBounds (scaledBounds (boxes.limitLamps, window));
        vu.setBounds (scaledBounds (boxes.vuMeter, window));
        scope.setBounds (scaledBounds (boxes.goniometer, window));

        for (int i = 0; i < icons.size(); ++i)
            icons[i]->setBounds (scaledBounds (iconBoxes[static_cast<size_t> (i)], window));
    }

    /** Enough ticks for every needle to settle. */
    void settle()
    {
        // The updates are called by hand because main() runs no message loop that could drive
        // them. The readings are constant, so further ticks bring the needles closer to rest.
        for (int tick = 0; tick < 90; ++tick)
        {
            depthFace.update();
            mismatchFace.update();
            sagMeter.update();
            modulationMeter.update();
            modulationMeter.updateLamps();
            lamps.update();
            vu.tick();
            scope.analyse();
        }
    }

    PluginGUI gui;
    RotatorButton rotator;
    ToleranceFace depthFace, mismatchFace;
    SagMeter sagMeter;
    ModulationMeter modulationMeter;
    LimitLamps lamps;
    VuBridge vu;
    Goniometer scope;
    juce::OwnedArray<HeadIcon> icons;
    // Runs parallel to `icons`: entry n is the place of icon n.
    std::vector<layout::Box> iconBoxes;
    layout::Window boxes = layout::window;
};

// Takes a value in the parameter's own units and converts it to the 0 to 1 that a host would send.
// The id must exist in the layout, since the result of the lookup is used at once.
void setParameter (juce::AudioProcessorValueTreeState& parameters, const char* id, float plainValue)
{
    auto* parameter = parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}
} // namespace

// Returns 0 when the picture was written, 1 when the file could not be opened or written, and 2
// after printing the usage.
int main (int argc, char* argv[])
{
    if (argc < 4)
    {
        std::cerr << "Photographs the window from the pictures in a folder.\n"
                     "Usage: halvern_panel_preview <picture folder, or - for the drawn look> <out.png> <width> "
                     "[dots|transfer|line] [mono]\n";
        return 2;
    }

    // Declared before any JUCE component or image, so that it is destroyed after them.
    const juce::ScopedJuceInitialiser_GUI framework;
    // A dash gives an empty Artwork, which selects the look without pictures. Relative paths start
    // at the working directory.
    const auto art = juce::String (argv[1]) == "-"
                         ? Artwork()
                         : loadArtwork (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto width = juce::String (argv[3]).getIntValue();
    // indexOf() gives -1 for an unknown word; max() below turns that into 0, the dots.
    const auto view = argc > 4 ? juce::StringArray { "dots", "transfer", "line" }.indexOf (argv[4]) : 0;

    // Declared before the panel, whose controls attach to the parameters, and therefore destroyed
    // after it.
    ParameterHolder holder;
    auto& parameters = holder.parameters;
    // Set before the panel exists, so the controls start from these values. Depth and mismatch
    // repeat the fixed readings of their meters, 0.85 and 30, so that knob and needle agree.
    setParameter (parameters, paramId::depth, 0.85f);
    setParameter (parameters, paramId::drive, 6.0f);
    setParameter (parameters, paramId::bias, 15.0f);
    setParameter (parameters, paramId::mix, 100.0f);
    setParameter (parameters, paramId::mismatch, 30.0f);

    Panel panel (parameters, art, std::max (0, view));
    // The presence of a fifth argument switches to mono, so the view has to be named before it.
    panel.gui.setMono (argc > 5);
    panel.scope.setMono (argc > 5);
    panel.lamps.setMono (argc > 5);
    // Triggers resized(), which places the children. The height follows from the width in the
    // proportions of the design.
    panel.setSize (width, width * layout::designHeight / layout::designWidth);
    panel.settle();

    // A scale of 1 makes the picture exactly as many pixels wide as the panel.
    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    // juce::FileOutputStream appends to a file that exists, so an old picture has to go first.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream) ? 0 : 1;
}
