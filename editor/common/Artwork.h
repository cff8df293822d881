#pragma once

#include "editor/common/Filmstrip.h"

#include <vector>

/** Every picture of the window. Two-frame lamps and switches hold off, then on.

    A default-constructed Artwork has only empty strips, and a window built on it has the drawn look. Components copy
    the strips they need, so the Artwork need not outlive them.
*/
struct Artwork
{
    Filmstrip background, stereoOverlay;

    Filmstrip depthKnob, driveKnob, sagKnob, mismatchKnob;
    Filmstrip inputTrimKnob, biasKnob, mixKnob, outputTrimKnob;
    Filmstrip powerButton, matchButton, rotatorButton;

    Filmstrip vuInputNeedle, vuOutputNeedle;
    Filmstrip inputPeakBar, outputPeakBar, inputPeakHold, outputPeakHold;
    Filmstrip greenLamp, redLamp, thresholdWheel, correlationMeter;

    /** The first is for the Depth face and the sag gauge, the second for the other two square dials. */
    Filmstrip squareNeedle1, squareNeedle2;

    Filmstrip bypassIcon, previousIcon, nextIcon, abSwitchIcon, abCopyIcon, tipsIcon, menuIcon;

    bool isEmpty() const { return background.isEmpty(); }

    /** Every strip, bound to draw at the sizes of the window that `window` holds for. */
    Artwork boundTo (const Filmstrip::Hold& window) const;

    /** One picture: the strip it fills, its file's name without ".png", the compiled copy and its frame count. */
    struct Picture
    {
        Filmstrip Artwork::*strip;
        const char* fileStem;
        CompiledPng png;
        int frameCount;
    };

    /** Every picture of the window, the largest first. */
    static const std::vector<Picture>& pictures();

    /** The pictures compiled into the plug-in, or none at all when the background does not decode. Their pixels are
        shared by every window and stay while a window holds them (Filmstrip::Hold); each call decodes again, several
        at a time, those that were let go since, ready for a window about to open, and tries again those that did not
        decode before, for want of memory say. Message thread only. */
    static const Artwork& embedded();
};
