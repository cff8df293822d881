#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the drawn panels: the bank browser, the preset strip, the about window, menus, the knobs' read-outs
    and the MIDI mapping panel. The main surface and the meters take theirs from the artwork. */
struct SharedPalette
{
    // Fills
    juce::Colour panelTop { 0xff2b3334 };
    juce::Colour panelBottom { 0xff151a1c };
    juce::Colour panelFill { 0xff1f2628 };
    juce::Colour windowFill { 0xff1a2021 };
    juce::Colour fieldFill { 0xff2f383a };
    juce::Colour fieldFillLight = fieldFill.brighter (0.03f);
    juce::Colour menuFill { 0xff1f2628 };
    juce::Colour buttonFill { 0xff3a4446 };
    juce::Colour stripFill { 0xff151a1b };
    juce::Colour searchFill { 0x0fffffff };
    juce::Colour browserButton { 0xff3b4648 };
    juce::Colour browserButtonOn { 0xff485557 };
    juce::Colour overlayFill { 0xff151b1d };

    // Texts
    juce::Colour textPrimary { 0xffe6e1d3 };
    juce::Colour textSecondary { 0xff9aa6a7 };
    juce::Colour textDisabled = textSecondary.withAlpha (0.55f);
    juce::Colour textHint = textSecondary.withAlpha (0.8f);
    juce::Colour textBright { 0xffffffff };
    juce::Colour textDimmed { 0x8cffffff };
    juce::Colour accentText { 0xffddb45e };
    juce::Colour buttonText { 0xffe6e1d3 };
    juce::Colour linkText { 0xffc79a3b };
    juce::Colour warningText { 0xffe0584a };

    // Accents and selections
    juce::Colour accent { 0xff7a5a20 };
    juce::Colour accentBright { 0xffc79a3b };
    juce::Colour selectionFill = accent.withAlpha (0.22f);
    juce::Colour selectionFillStrong = accent.withAlpha (juce::uint8 { 0x4d });
    juce::Colour menuHighlight = selectionFill;
    juce::Colour textHighlight = accent.withAlpha (0.4f);

    // Lines and scroll bars
    juce::Colour outline { 0xff5d6b6e };
    juce::Colour separator = outline.withAlpha (0.45f);
    juce::Colour labelOutline { 0xff56666a };
    juce::Colour scrollThumb = outline.brighter (0.15f);
    juce::Colour scrollTrack = fieldFill.darker (0.25f);

    // The rest of the maker's house palette: general shades and veils.
    juce::Colour bgDeep { 0xff1c2224 }, bgDeep2 = bgDeep, bgDeep3 = bgDeep, bgRaised { 0xff2d3638 };
    juce::Colour buttonFill2 = buttonFill, divider { 0xff3a4547 };
    juce::Colour textMuted { 0xff7f8a8b }, greyLight { 0xffc9c9c9 }, greyMid { 0xff797979 };
    juce::Colour shade { 0x9e000000 }, shadeLight { 0x33000000 };
    juce::Colour overlayA33 = overlayFill.withAlpha (0.2f), overlayA8c = overlayFill.withAlpha (0.55f);
    juce::Colour orange { 0xffffa500 }, orangeA59 = orange.withAlpha (0.35f), amber { 0xffc79a3b };
    juce::Colour okGreen { 0xff3f8f4e }, darkGreen { 0xff006400 }, red { 0xffff0000 }, darkRed { 0xff8b0000 };
    juce::Colour black1 { 0xff000000 }, black2 = black1, black3 = black1;
    juce::Colour white1 { 0xffffffff }, white2 = white1, white3 = white1, white4 = white1, white5 = white1;
    juce::Colour whiteA0d { 0x0dffffff }, whiteA14 { 0x14ffffff }, whiteA1c { 0x1cffffff }, whiteA29 { 0x29ffffff };
    juce::Colour whiteA2b { 0x2bffffff }, whiteA3d { 0x3dffffff }, whiteA40 { 0x40ffffff }, whiteA4c { 0x4cffffff };
    juce::Colour whiteA66 { 0x66ffffff }, whiteA66b = whiteA66, whiteA73 { 0x73ffffff }, whiteA8c { 0x8cffffff };
    juce::Colour whiteABf { 0xbfffffff };
};

/** The one palette of the process. Any thread. */
inline const SharedPalette& sharedPalette()
{
    static const SharedPalette palette;
    return palette;
}
