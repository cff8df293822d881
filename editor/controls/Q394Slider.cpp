/*
 * Carries values between a knob, its parameter and its read-out. A drag goes through the
 * framework's slider to the nested Attachment, which opens a host gesture at the first change and
 * closes it on release; a change from the host comes back through followParameter() and is not
 * echoed. Typed text, double-clicks and outside callers all go through setValueWithGesture(),
 * which joins a drag in progress or makes a gesture of its own. Each change of value refreshes the
 * read-out through valueChanged(), and updateValueLabel() fades it on the ticks that follow.
 */
#include "editor/controls/Q394Slider.h"

#include "editor/common/Geometry.h"
#include "editor/common/SharedPalette.h"
#include "support/Clock.h"
#include "support/JuceCompat.h"

namespace
{
constexpr int defaultDragPixels = 250;
// A floor that keeps a small knob from racing through its range in a few pixels.
constexpr int fewestDragPixels = 60;
constexpr int fineDragFactor = 8;
constexpr float knobHitRadius = 0.85f;

/** How long a change of value counts as a reason to show the read-out. */
constexpr std::uint32_t changeShownMs = 50;

/** The parameters read anything else as 0. */
bool startsWithNumber (const juce::String& text)
{
    // Skips blanks, one sign and one point before it wants a digit: " -.5 dB" passes, while "off",
    // "-" and an empty text fail.
    auto next = text.getCharPointer().findEndOfWhitespace();

    if (*next == '+' || *next == '-')
        ++next;

    if (*next == '.')
        ++next;

    return *next >= '0' && *next <= '9';
}

/** Stretches the parameter's range over the span that the slider asks about. */
void span (juce::NormalisableRange<float>& range, double start, double end)
{
    range.start = static_cast<float> (start);
    range.end = static_cast<float> (end);
}

/** The parameter's own range, as a slider works with it. */
juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
{
    // Each function below captures its own copy of the range, and is mutable because span()
    // rewrites that copy's ends before every conversion.
    auto range = parameter.getNormalisableRange();

    juce::NormalisableRange<double> mapped {
        static_cast<double> (range.start), static_cast<double> (range.end),
        [range] (double start, double end, double proportion) mutable
        {
            span (range, start, end);
            return static_cast<double> (range.convertFrom0to1 (static_cast<float> (proportion)));
        },
        [range] (double start, double end, double value) mutable
        {
            span (range, start, end);
            return static_cast<double> (range.convertTo0to1 (static_cast<float> (value)));
        },
        [range] (double start, double end, double value) mutable
        {
            span (range, start, end);
            return static_cast<double> (range.snapToLegalValue (static_cast<float> (value)));
        }
    };
    // The constructor that takes functions has no arguments for these, so they are copied by hand.
    mapped.interval = static_cast<double> (range.interval);
    mapped.skew = static_cast<double> (range.skew);
    mapped.symmetricSkew = range.symmetricSkew;
    return mapped;
}
} // namespace

//==============================================================================
/** Binds the knob to its parameter as the framework's slider attachment does, but tells the host of a drag's gesture
    only when the drag first changes the value. A press always announces a drag, and a double-click is two presses
    before the return to the default: the host would otherwise see two empty gestures ahead of the real one. */
class Q394Slider::Attachment final : private juce::Slider::Listener
{
public:
    Attachment (juce::RangedAudioParameter& parameter, juce::Slider& knob)
        : slider (knob),
          link (parameter, [this] (float value) { followParameter (value); })
    {
        // Both text functions go through the parameter's normalised value, so the read-out uses
        // the parameter's own wording. They hold a reference to the parameter, which must outlive
        // their use.
        slider.valueFromTextFunction = [&parameter] (const juce::String& text)
        { return static_cast<double> (parameter.convertFrom0to1 (parameter.getValueForText (text))); };
        slider.textFromValueFunction = [&parameter] (double value)
        { return parameter.getText (parameter.convertTo0to1 (static_cast<float> (value)), 0); };
        // Without modifiers here the framework has no single-click reset; its default is Alt and a
        // click, which would clash with the Alt press that starts a fine drag.
        slider.setDoubleClickReturnValue (true,
                                          static_cast<double> (parameter.convertFrom0to1 (parameter.getDefaultValue())),
                                          juce::ModifierKeys::noModifiers);
        slider.setNormalisableRange (sliderRangeOf (parameter));

        // The listener is added last, so nothing in this set-up is sent back to the host.
        // valueChanged() is called by hand because a parameter that already equals the slider's
        // value triggers no notification, and the read-out would keep text made without the
        // parameter.
        link.sendInitialUpdate();
        slider.valueChanged();
        slider.addListener (this);
    }

    ~Attachment() override
    {
        slider.removeListener (this);

        // A window closed in the middle of a drag never sees the release.
        if (gestureOpen)
            link.endGesture();
    }

private:
    // The synchronous notification arrives while the flag is set, so sliderValueChanged() ignores
    // it. An asynchronous one would come after the flag is cleared and be sent back as a user's
    // change.
    void followParameter (float value)
    {
        const juce::ScopedValueSetter<bool> fromParameter (followingParameter, true);
        slider.setValue (static_cast<double> (value), juce::sendNotificationSync);
    }

    void sliderValueChanged (juce::Slider*) override
    {
        if (followingParameter)
            return;

        // The first change in a drag finds gestureOpen false and begins the gesture; later ones
        // find it true and only send values.
        if (drags > 0 && ! std::exchange (gestureOpen, true))
            link.beginGesture();

        link.setValueAsPartOfGesture (static_cast<float> (slider.getValue()));
    }

    void sliderDragStarted (juce::Slider*) override { ++drags; }

    void sliderDragEnded (juce::Slider*) override
    {
        // A press that changed nothing leaves gestureOpen false, so its release ends no gesture.
        if (--drags == 0 && std::exchange (gestureOpen, false))
            link.endGesture();
    }

    juce::Slider& slider;
    juce::ParameterAttachment link;
    int drags = 0;
    bool gestureOpen = false;
    bool followingParameter = false;
};

//==============================================================================
Q394Slider::Q394Slider (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                        const Filmstrip& frames, LAFs::SliderLAF::Origin arcOrigin)
    : MSlider (RotaryHorizontalVerticalDrag, NoTextBox),
      look (frames, arcOrigin),
      parameter (parameters.getParameter (parameterId))
{
    setName (parameterId);
    setLookAndFeel (&look);
    // Comes before the attachment, whose constructor already writes the first value into the
    // label.
    setUpValueLabel();

    // Alt and Ctrl have meanings of their own here, so neither may switch to velocity-sensitive dragging.
    setVelocityModeParameters (1.0, 1, 0.0, false);

    if (parameter != nullptr)
    {
        setTitle (parameter->getName (64));
        attachment = std::make_unique<Attachment> (*parameter, *this);
    }
}

Q394Slider::~Q394Slider()
{
    // The look is a member and goes before the base slider, which must not keep pointing at it.
    // The attachment is declared last and so is destroyed first, while the slider it listens to
    // still exists.
    setLookAndFeel (nullptr);
}

void Q394Slider::setUpValueLabel()
{
    const auto& palette = sharedPalette();
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::backgroundColourId, palette.panelFill.withAlpha (0.65f));
    valueLabel.setColour (juce::Label::textColourId, palette.textPrimary);
    valueLabel.setColour (juce::Label::outlineColourId, palette.labelOutline);
    valueLabel.setColour (juce::Label::textWhenEditingColourId, palette.textPrimary);
    // A single click edits, a double-click does not, and losing the focus keeps what was typed.
    valueLabel.setEditable (true, false, false);
    valueLabel.setWantsKeyboardFocus (false);
    valueLabel.onTextChange = [this] { applyTypedText(); };
    valueLabel.onEditorShow = [this]
    {
        // The number stays where it was shown.
        if (auto* field = valueLabel.getCurrentTextEditor())
            field->setJustification (juce::Justification::centred);
    };
    addChildComponent (valueLabel);
}

void Q394Slider::ReadOut::mouseUp (const juce::MouseEvent& event)
{
    // A release outside the label, after a real movement or from a popup-menu click opens nothing.
    if (isEditableOnSingleClick() && isEnabled() && contains (event.getPosition())
        && ! event.source.hasMovedSignificantlySincePressed() && ! event.mods.isPopupMenu())
        showEditor();
}

void Q394Slider::setKnobGeometry (float newDragScale, float centreY)
{
    // resized() picks its branch by knobArea, so the read-out has to be placed again once that is
    // set.
    dragScale = newDragScale;
    knobArea = RoundHitArea { .centreY = centreY, .radius = knobHitRadius };
    resized();
}

void Q394Slider::setScale (KnobScale newScale)
{
    scale = std::move (newScale);
    repaint();
}

void Q394Slider::setHighlighted (bool shouldBeHighlighted)
{
    if (std::exchange (highlighted, shouldBeHighlighted) != shouldBeHighlighted)
        repaint();
}

void Q394Slider::setValueWithGesture (double newValue)
{
    // Gestures must not nest: during a drag the change is part of that one.
    std::optional<ScopedDragNotification> gesture;

    if (! isInGesture())
        gesture.emplace (*this);

    // Sent synchronously so that the listeners hear the change before the gesture object goes out
    // of scope and ends the drag.
    setValue (newValue, juce::sendNotificationSync);
    // Stamped here too, since valueChanged() is not called for an equal value and returns early
    // during an edit.
    lastChange = uiClock::now();
}

void Q394Slider::updateValueLabel()
{
    // A change holds the read-out for 50 ms: one stamped at 1000 still counts at 1049 but not at
    // 1050, after which it fades unless the mouse or an edit keeps it.
    const auto now = uiClock::now();
    const auto wanted =
        valueLabel.isBeingEdited() || isMouseOverOrDragging (true) || (lastChange && now - *lastChange < changeShownMs);
    const auto alpha = fade.step (wanted, now);

    // Automation does not overwrite what is being typed, so an abandoned edit can leave an old value behind.
    if (alpha > 0.0f && ! valueLabel.isBeingEdited())
        showValueText();

    // Once faded out, the label is made invisible with its alpha back at 1, instead of staying
    // visible at alpha 0.
    valueLabel.setAlpha (alpha > 0.0f ? alpha : 1.0f);
    valueLabel.setVisible (alpha > 0.0f);
}

void Q394Slider::showValueText()
{
    valueLabel.setText (getTextFromValue (getValue()), juce::dontSendNotification);
}

void Q394Slider::applyTypedText()
{
    const auto text = valueLabel.getText();

    // Text that is refused leaves the value alone, and the line after this block puts the current
    // value back in the label. Accepted text is rewritten the same way, in the parameter's format.
    if (const auto typed = getValueFromText (text); startsWithNumber (text) && std::isfinite (typed))
        setValueWithGesture (typed);

    showValueText();
}

void Q394Slider::valueChanged()
{
    if (valueLabel.isBeingEdited())
        return;

    showValueText();

    // A knob that is not on screen, as during construction, takes the new text but does not count
    // the change as a reason to show it.
    if (isShowing())
    {
        lastChange = uiClock::now();
        updateValueLabel();
    }
}

// A value that is not finite is replaced by the present one, so it reaches neither the slider nor
// the parameter.
double Q394Slider::snapValue (double attemptedValue, DragMode mode)
{
    return std::isfinite (attemptedValue) ? MSlider::snapValue (attemptedValue, mode) : getValue();
}

void Q394Slider::mouseEnter (const juce::MouseEvent& event)
{
    MSlider::mouseEnter (event);
    // Starts the fade at once instead of at the next tick.
    updateValueLabel();
}

void Q394Slider::mouseExit (const juce::MouseEvent& event)
{
    MSlider::mouseExit (event);
    updateValueLabel();
}

void Q394Slider::mouseDown (const juce::MouseEvent& event)
{
    // The pixels for a full sweep: a width of 100 at a scale of 1.5 gives 150, and a width of 30
    // gives 45, raised to 60. With no scale set it is 250, and a fine drag makes that 2000. Alt is
    // read on the press, so pressing it later in the drag does not change the speed here.
    const auto pixels = dragScale > 0.0f
                            ? std::max (fewestDragPixels, roundHalfEven (static_cast<float> (getWidth()) * dragScale))
                            : defaultDragPixels;
    const auto isFine = event.mods.isAltDown() && ! event.mods.isCtrlDown();
    setMouseDragSensitivity (isFine ? pixels * fineDragFactor : pixels);
    MSlider::mouseDown (event);
}

void Q394Slider::mouseDoubleClick (const juce::MouseEvent& event)
{
    // The base version is not called. A press that MIDI learn or the forget menu took must not
    // reset the knob either.
    if (wasPressTaken() || ! isEnabled())
        return;

    returnToDefault();

    if (onShiftDoubleClick && event.mods.isShiftDown())
        onShiftDoubleClick();
}

void Q394Slider::returnToDefault()
{
    // A default outside the range is ignored rather than clipped to the nearer end.
    const auto target = getDoubleClickReturnValue();

    // The framework calls this after the second release, so the change is a gesture of its own; within a press it
    // joins the press's gesture instead of nesting one.
    if (isDoubleClickReturnEnabled() && target >= getMinimum() && target <= getMaximum())
        setValueWithGesture (target);
}

void Q394Slider::paintOverChildren (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (highlighted)
    {
        g.setColour (juce::Colour (0x9e9a9a94));
        g.fillRoundedRectangle (bounds, 0.09f * bounds.getHeight());
    }

    // Drawn after the grey so that it stays clear on a defeated knob, and given the knob's own
    // rotary angles so that its marks line up with the knob's travel.
    scale.paint (g, bounds, { getRotaryParameters().startAngleRadians, getRotaryParameters().endAngleRadians });
}

void Q394Slider::resized()
{
    MSlider::resized();

    const auto placeLabel = [this] (int width, int height, int bottomGap, float fontHeight)
    {
        const auto fittedWidth = std::min (width, getWidth());
        // labelArea and the label's bounds are set together because the base class keeps its own
        // record of where the read-out is. The width never exceeds the knob's.
        labelArea = { (getWidth() - fittedWidth) / 2, getHeight() - height - bottomGap, fittedWidth, height };
        valueLabel.setBounds (labelArea);
        valueLabel.setFont (compat::monospacedFont (fontHeight));
    };

    if (knobArea)
    {
        // Sized from the parent, so artwork knobs of different sizes get read-outs of one height.
        // A parent 500 high gives 20 by 68 with a font of 12.4.
        const auto height = std::max (12, roundHalfEven (0.04 * getParentHeight()));
        placeLabel (roundHalfEven (3.4 * height), height, 0, 0.62f * static_cast<float> (height));
    }
    else
    {
        // Sized from the knob itself: one 100 by 100 gets a read-out 86 wide and 16 high, 2 above
        // the bottom edge, with a font of 12.
        const auto height = std::max (10, roundHalfEven (0.16 * getHeight()));
        placeLabel (roundHalfEven (0.86 * getWidth()), height, 2, std::max (7.0f, 0.75f * static_cast<float> (height)));
    }
}
