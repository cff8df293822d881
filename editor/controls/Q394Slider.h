#pragma once

#include "editor/controls/KnobScale.h"
#include "editor/controls/LabelFade.h"
#include "editor/controls/MSlider.h"
#include "editor/controls/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A knob bound to a parameter, whose ID is its component name. Its read-out fades in while the knob is hovered or
    moved, and takes a typed value when clicked. Alt slows a drag; a double-click returns to the default.

    Every change that it makes reaches the host inside a gesture, which also ends when the knob is deleted in the
    middle of a drag. A press opens the gesture only once it changes the value, so a click that moves nothing, such as
    each half of a double-click, tells the host nothing. Message thread only.
*/
class Q394Slider final : public MSlider
{
public:
    /** With an ID that the tree does not hold, the knob still draws and moves. */
    Q394Slider (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                const Filmstrip& frames, LAFs::SliderLAF::Origin arcOrigin = LAFs::SliderLAF::Origin::start);
    ~Q394Slider() override;

    /** For a knob on the artwork: a full drag is `newDragScale` times its width, only the knob and the read-out below
        it take the mouse, and the knob's centre is at `centreY` of half the height. */
    void setKnobGeometry (float newDragScale, float centreY);

    void setScale (KnobScale);

    /** Greys the knob over, while its stage is defeated. */
    void setHighlighted (bool);

    void setValueWithGesture (double);

    /** One step of the read-out's fade; call it on every tick. */
    void updateValueLabel();

    juce::Label& getValueLabel() { return valueLabel; }

    /** Null for an unknown ID. */
    juce::RangedAudioParameter* getParameter() const { return parameter; }

    /** Called after the knob has returned to its default. */
    std::function<void()> onShiftDoubleClick;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;
    void startedDragging() override { ++openGestures; }
    void stoppedDragging() override { --openGestures; }
    double snapValue (double attemptedValue, DragMode) override;

private:
    void setUpValueLabel();
    void showValueText();
    void applyTypedText();
    void returnToDefault();
    bool isInGesture() const { return openGestures > 0; }

    /** Opens for typing on a click that did not move, however long the button was held: the framework's label takes
        a press of more than 300 ms for a drag, and a window manager that brings the window forward on the press can
        hold the release back that long. */
    class ReadOut final : public juce::Label
    {
    public:
        void mouseUp (const juce::MouseEvent&) override;
    };

    LAFs::SliderLAF look;
    juce::RangedAudioParameter* parameter;
    ReadOut valueLabel;
    LabelFade fade;
    KnobScale scale;
    std::optional<std::uint32_t> lastChange;
    float dragScale = 0.0f;
    bool highlighted = false;

    /** Drags begun and not yet ended by this knob. */
    int openGestures = 0;

    class Attachment;
    std::unique_ptr<Attachment> attachment;
};
