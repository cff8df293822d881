#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

class Q394Slider;

/** Couples two knobs of one unit: while one is dragged with Shift held, the other's parameter moves as far the opposite
    way, in a gesture of its own, and stops at the end of its range. It takes over the knobs' drag and value callbacks,
    and must go before they do: going, it ends a linked gesture that is still open. */
class MShiftCounterLink
{
public:
    MShiftCounterLink (Q394Slider& first, Q394Slider& second);

private:
    /** One direction of the coupling. */
    class Link
    {
    public:
        /** The linked parameter moves `ratio` times as far as the knob, in plain units. */
        Link (juce::Slider& dragged, juce::RangedAudioParameter* linked, float ratio);
        ~Link();

    private:
        struct Start
        {
            double sliderValue;
            float linkedValue;
            bool gestureOpen = false; ///< begun at the first move, so that a still press tells the host nothing
        };

        void begin();
        void follow();
        void end();

        juce::Slider& slider;
        juce::RangedAudioParameter* parameter;
        float ratio;

        /** Set while a linked drag, and so the gesture on the parameter, is under way. */
        std::optional<Start> start;

        JUCE_DECLARE_NON_COPYABLE (Link)
    };

    Link firstToSecond, secondToFirst;
};
