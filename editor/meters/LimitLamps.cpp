/*
 * Polls the limit sources once a tick, keeps a lamp lit until its deadline has passed, and lets
 * the mouse set the warning threshold. Changes of lamps, threshold or mono end in showChange(),
 * which picks new frames or, in the drawn look, repaints. A threshold set by the user goes on to
 * the source, while one read from the source is just shown, so the two directions do not feed each
 * other. places() supplies the boxes of the current look, for hit tests and for the drawn
 * painting.
 */
#include "editor/meters/LimitLamps.h"

#include "editor/common/Geometry.h"
#include "editor/meters/MeterDrawing.h"
#include "support/Clock.h"
#include "support/JuceCompat.h"

namespace
{
using layout::lamps::highestThreshold;
using layout::lamps::lowestThreshold;

/** Just under three ticks, so that a single flag is seen. */
constexpr std::uint32_t holdMs = 93;
// In component pixels, not design units, so a drag feels the same at any size of the lamps.
constexpr int dragPixelsPerPercent = 4;
constexpr float imageDesignWidth = layout::window.limitLamps.w;

// The first label is empty because the number box takes its place in the drawn look.
constexpr std::array<const char*, limitLamp::count> lampLabels { "", "-100", "125", "L-R" };
constexpr std::array<const char*, limitLamp::count> lampHelp {
    "Warns that negative peaks are getting close to the -100 limit. Drag the number to set how early it warns.",
    "Negative peaks are being clipped. An occasional blink adds grit and glue; constantly lit, bring the level down.",
    "Positive peaks are reaching the tubes' limit. The tubes round them off softly, never with digital clipping.",
    "The stereo side signal is overloading and may smear. Lower the level or narrow the stereo width. Mono never "
    "lights it."
};

juce::Colour drawnLampColour (int lamp, bool lit)
{
    constexpr juce::uint32 lampOff = 0xff4a3230, lampRed = 0xffd8483a;

    if (! lit)
        return juce::Colour (lampOff);

    return juce::Colour (lamp == limitLamp::negativeWarning ? meterColour::amber : lampRed);
}
} // namespace

struct LimitLamps::Places
{
    float designWidth;
    std::array<layout::Box, limitLamp::count> lamps;
    layout::Box wheel;
};

// The pictures start without frames. Reading the threshold here replaces the default, which stays
// if there is no getter.
LimitLamps::LimitLamps (Sources lampSources)
    : sources (std::move (lampSources)),
      wheelPicture (*this, imageDesignWidth, toRectangle (layout::lamps::wheel))
{
    for (const auto& box : layout::lamps::lamp)
        lampPictures.emplace_back (*this, imageDesignWidth, toRectangle (box));

    followThreshold();
}

void LimitLamps::setFilmstrips (const Filmstrip& lampFrames, Filmstrip wheelFrames)
{
    // Both or neither: isImageMode() asks the wheel alone, so a wheel without lamp frames would
    // switch the look and leave the lamps without pictures.
    if (lampFrames.isEmpty() || wheelFrames.isEmpty())
        return;

    for (auto& picture : lampPictures)
        picture.setFrames (lampFrames);

    wheelPicture.setFrames (std::move (wheelFrames));
    // Comes after the frames are set, since showChange() chooses frames in image mode only.
    showChange();
    repaint();
}

void LimitLamps::update()
{
    // Without a setter the source never hears of a turn of the wheel, and following it would undo the turn.
    if (sources.setThreshold)
        followThreshold();

    for (auto lamp = 0; lamp < visibleLamps(); ++lamp)
    {
        // Taken before the deadline changes, so that the comparison below sees a lamp going on or
        // off.
        const auto wasLit = isLit (lamp);
        auto& deadline = litUntil[lamp];

        // Asked once per tick, because the source reports what happened since the last call and a
        // second call could miss it.
        if (sources.lamps[lamp] && sources.lamps[lamp]())
        {
            // A new flag restarts the hold: lit at 1000 ms it would end at 1093, but a flag at
            // 1050 moves that to 1143.
            deadline = uiClock::now() + holdMs;

            // Runs on every tick that brings a flag, also while the lamp is already lit.
            if (onLampLit)
                onLampLit (lamp);
        }
        else if (deadline && uiClock::hasReached (*deadline))
        {
            // isLit() looks only at whether a deadline exists, so the lamp goes dark here and not
            // when the time passes.
            deadline.reset();
        }

        if (isLit (lamp) != wasLit)
            showChange();
    }
}

void LimitLamps::setMono (bool isMono)
{
    if (std::exchange (mono, isMono) == isMono)
        return;

    // In mono update() skips this lamp, so a deadline left here would not run out and the lamp
    // would be lit on the return to stereo.
    litUntil[limitLamp::sideLimit].reset();
    showChange();
}

void LimitLamps::setThreshold (int percent)
{
    // Keeps a drag that stays within the same percent from calling the setter again.
    if (percent == threshold)
        return;

    // Stored before the setter runs, so a call back into here with the same value ends at once.
    showThreshold (percent);

    if (sources.setThreshold)
        sources.setThreshold (static_cast<float> (percent));
}

void LimitLamps::followThreshold()
{
    // Goes round setThreshold(), so that the source is not told its own value.
    if (sources.getThreshold)
        showThreshold (juce::jlimit (lowestThreshold, highestThreshold, roundHalfEven (sources.getThreshold())));
}

void LimitLamps::showThreshold (int percent)
{
    if (std::exchange (threshold, percent) != percent)
        showChange();
}

void LimitLamps::showChange()
{
    if (! isImageMode())
    {
        repaint();
        return;
    }

    // Covers the hidden side lamp too, whose picture has to be emptied in mono.
    for (auto lamp = 0; lamp < limitLamp::count; ++lamp)
        lampPictures[lamp].show (lamp < visibleLamps() ? std::optional (isLit (lamp) ? 1 : 0) : std::nullopt);

    // Frame 0 belongs to the lowest threshold, so the threshold must lie within the range by now.
    wheelPicture.show (threshold - lowestThreshold);
}

const LimitLamps::Places& LimitLamps::places() const
{
    static constexpr Places withImages { imageDesignWidth, layout::lamps::lamp, layout::lamps::wheel };
    static constexpr Places drawn {
        34.0f, { { { 12, 6, 11, 11 }, { 12, 38, 11, 11 }, { 12, 66, 11, 11 }, { 12, 94, 11, 11 } } }, { 5, 19, 26, 12 }
    };
    return isImageMode() ? withImages : drawn;
}

bool LimitLamps::hits (juce::Point<float> position, layout::Box box, float slack) const
{
    // The slack is added in design units and so grows with the component.
    return toRectangle (box).expanded (slack).contains (position / designScale (*this, places().designWidth));
}

juce::String LimitLamps::helpAt (juce::Point<int> position) const
{
    constexpr float wheelSlack = 3.0f, lampSlack = 4.0f;

    // The wheel shares the first lamp's text, since it sets when that lamp warns.
    if (hits (position.toFloat(), places().wheel, wheelSlack))
        return lampHelp[limitLamp::negativeWarning];

    for (auto lamp = 0; lamp < visibleLamps(); ++lamp)
        if (hits (position.toFloat(), places().lamps[lamp], lampSlack))
            return lampHelp[lamp];

    return {};
}

void LimitLamps::mouseDown (const juce::MouseEvent&)
{
    // Each drag step is worked out from this value and the whole distance, so the remainders of
    // the division do not add up.
    dragStartThreshold = threshold;
}

void LimitLamps::mouseDrag (const juce::MouseEvent& event)
{
    // Where the button went down decides, so the drag may leave the wheel. Up is negative: 20
    // pixels up adds 5 percent, and under 4 pixels changes nothing.
    if (hits (event.mouseDownPosition, places().wheel))
        setThreshold (juce::jlimit (lowestThreshold, highestThreshold,
                                    dragStartThreshold - event.getDistanceFromDragStartY() / dragPixelsPerPercent));
}

void LimitLamps::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (hits (event.position, places().wheel))
        setThreshold (highestThreshold);
}

void LimitLamps::paint (juce::Graphics& g)
{
    if (! isImageMode())
    {
        paintDrawnLook (g);
        return;
    }

    for (const auto& picture : lampPictures)
        picture.paint (g);

    wheelPicture.paint (g);
}

void LimitLamps::paintDrawnLook (juce::Graphics& g) const
{
    // From here on everything is in the drawn look's units, 34 to the component's width.
    g.addTransform (juce::AffineTransform::scale (designScale (*this, places().designWidth)));
    g.setFont (compat::font (8.0f));

    for (auto lamp = 0; lamp < visibleLamps(); ++lamp)
    {
        const auto bulb = toRectangle (places().lamps[lamp]);
        g.setColour (drawnLampColour (lamp, isLit (lamp)));
        g.fillEllipse (bulb);
        g.setColour (meterColour::white (0x8c));
        g.drawEllipse (bulb, 1.0f);
        // The label starts 2 units below the bulb, which is 11 high: for the second lamp it spans
        // 51 to 60, clear of the next bulb at 66.
        g.drawText (lampLabels[lamp], juce::Rectangle (0.0f, bulb.getY() + 13.0f, 35.0f, 9.0f),
                    juce::Justification::centred);
    }

    // Without frames the wheel is a box with the threshold as a number, and takes the same drags.
    const auto numberBox = toRectangle (places().wheel);
    g.setColour (juce::Colour (0xff17140f));
    g.fillRoundedRectangle (numberBox, 2.0f);
    g.setColour (juce::Colour (0xff5a564c));
    g.drawRoundedRectangle (numberBox, 2.0f, 1.0f);
    g.setColour (meterColour::white (0xd9));
    g.setFont (compat::monospacedFont (10.0f));
    g.drawText (juce::String (threshold), numberBox, juce::Justification::centred);
}
