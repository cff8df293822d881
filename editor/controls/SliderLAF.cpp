/*
 * Paints a rotary knob and the text field in which its value is edited. Each paint picks one of
 * two paths: with frames, the one for the current proportion is drawn and a disabled slider is
 * faded; without frames, the knob is built from circles, arcs and lines. That second path looks
 * its colours up in this look, where the constructor stored them, not in the slider. The layout
 * gives the slider its whole component, so both paths have the full bounds to draw in.
 */
#include "editor/controls/SliderLAF.h"

#include "editor/common/SharedPalette.h"
#include "editor/controls/Shapes.h"

namespace LAFs
{
namespace
{
constexpr float fieldCorner = 2.0f;
}

SliderLAF::SliderLAF (Filmstrip knobFrames, Origin arcOrigin) : frames (std::move (knobFrames)), origin (arcOrigin)
{
    setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff2b2822));
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff3a362f));
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffd8d2c0));

    // The field that a value is typed into takes the house colours, not the framework's blue.
    setColour (juce::CaretComponent::caretColourId, sharedPalette().accentBright);
    setColour (juce::TextEditor::highlightColourId, sharedPalette().textHighlight);
    setColour (juce::TextEditor::highlightedTextColourId, sharedPalette().textPrimary);
}

void SliderLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                                  float startAngle, float endAngle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();

    if (frames.isEmpty())
    {
        drawVectorKnob (g, area, { startAngle, endAngle }, proportion);
        return;
    }

    // The picture hangs from the top; the room below it is the read-out's.
    const auto pictureHeight = area.getWidth() / frames.getFrameBounds().toFloat().getAspectRatio();
    // A picture higher than the area is limited to the area's height. With square frames, an area
    // 60 wide and 80 high gives a picture of 60 by 60 and leaves 20 below it.
    frames.drawFitted (g, frames.frameAt (proportion), area.withHeight (std::min (pictureHeight, area.getHeight())),
                       slider.isEnabled() ? 1.0f : shapes::disabledOpacity);
}

void SliderLAF::drawVectorKnob (juce::Graphics& g, juce::Rectangle<float> area, juce::Range<float> travel,
                                float proportion) const
{
    const auto thumb = findColour (juce::Slider::thumbColourId);
    const auto fill = findColour (juce::Slider::rotarySliderFillColourId);

    const auto centre = area.getCentre();
    const auto radius = 0.36f * std::min (area.getWidth(), area.getHeight());
    const auto body = shapes::circle (centre, radius);
    const auto hairline = std::max (1.0f, 0.03f * radius);
    const auto trackRadius = 0.8f * radius;
    const juce::PathStrokeType trackStroke (0.1f * radius, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto angle = travel.getStart() + proportion * travel.getLength();
    // A middle origin lets the value arc run either way. For a travel from 4 to 9 radians the
    // origin is 6.5, and a proportion of 0.25 gives an angle of 5.25, so the arc runs backwards.
    const auto originAngle = travel.getStart() + (origin == Origin::middle ? 0.5f * travel.getLength() : 0.0f);

    g.setColour (juce::Colour (0x59000000));
    // Drawn before the body, so only the outer 6 % shows, as a dark rim.
    g.fillEllipse (shapes::circle (centre, 1.06f * radius));
    g.setGradientFill (juce::ColourGradient::vertical (thumb.brighter (0.08f), thumb.darker (0.08f), body));
    g.fillEllipse (body);

    g.setColour (findColour (juce::Slider::rotarySliderOutlineColourId));
    g.drawEllipse (body, hairline);
    g.strokePath (shapes::arc (centre, trackRadius, travel.getStart(), travel.getEnd()), trackStroke);

    g.setColour (fill);

    if (std::abs (angle - originAngle) > 0.0001f)
        g.strokePath (shapes::arc (centre, trackRadius, originAngle, angle), trackStroke);

    if (origin == Origin::middle)
    {
        // The mark starts at 0.855, just outside the track, whose outer edge is at 0.85: 0.8 plus
        // half its thickness of 0.1.
        g.setColour (fill.withAlpha (0.55f));
        g.drawLine (shapes::spoke (centre, originAngle, 0.855f * radius, 0.935f * radius), hairline);
    }

    g.setColour (fill);
    // The pointer fits between the cap, which ends at 0.22, and the inner edge of the track at
    // 0.75.
    g.drawLine (shapes::spoke (centre, angle, 0.24f * radius, 0.74f * radius), 0.13f * radius);
    g.setColour (thumb.brighter (0.12f));
    g.fillEllipse (shapes::circle (centre, 0.22f * radius));
}

juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider& slider)
{
    // The empty second rectangle is the text box's: no room is set aside for it.
    return { slider.getLocalBounds(), {} };
}

void SliderLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), fieldCorner);
}

void SliderLAF::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
    // Half a unit inwards keeps the whole one-unit stroke inside the editor's bounds.
    g.drawRoundedRectangle (juce::Rectangle<int> (width, height).toFloat().reduced (0.5f), fieldCorner, 1.0f);
}
} // namespace LAFs
