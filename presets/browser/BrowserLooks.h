#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The browser's looks, and the three signs that the typeface cannot be trusted with: the filled and the hollow star
   and the magnifier are drawn as paths, so that no system ever shows an empty box for them. */

/** Five points, the first straight up; `inner` is the inner radius as a share of `radius`. */
juce::Path starPath (juce::Point<float> centre, float radius, float inner = 0.42f);

/** A filled star, or one in outline only, inside a square. */
void drawStarSign (juce::Graphics&, juce::Rectangle<float> square, bool filled, juce::Colour);

/** A lens with its handle, inside a square. */
void drawMagnifierSign (juce::Graphics&, juce::Rectangle<float> square, juce::Colour);

/** The whole browser's look: palette colours and fonts that follow the button's height. */
class BrowserLAF final : public juce::LookAndFeel_V4
{
public:
    BrowserLAF();

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};

/** The panels' buttons: an outline, filled while pressed. */
class EdgeButtonLAF final : public juce::LookAndFeel_V4
{
public:
    /** The framework's share of the button's height, and like the browser's own buttons without its cap, so that
        the text grows with the window. */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
};

/** The favourites-only switch: a star in place of its text. */
class GlyphFitLAF final : public juce::LookAndFeel_V4
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};
