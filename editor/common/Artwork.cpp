/*
 * Turns the PNGs compiled into the plug-in into one Artwork, driven by a single table that pairs
 * each strip member with its bytes and frame count. Decoding, the completeness check, binding to a
 * window and decoding ahead all walk that table. The decoded Artwork is kept between calls and
 * handed out by reference, while each window draws through its own bound copy.
 */
#include "editor/common/Artwork.h"

#include "editor/common/Layout.h"
#include "editor/common/UntilShutdown.h"

#include <HalvernResources.h>

#include <algorithm>
#include <cstring>

namespace
{
/** Every picture, decoded together: identical files share one strip and its pixels. */
Artwork decodeArtwork()
{
    const auto& pictures = Artwork::pictures();
    std::vector<size_t> firstAlike (pictures.size());
    // Only the first of each group of identical pictures goes in here. If picture 1 equals picture
    // 0 and picture 2 differs, firstAlike is {0, 0, 2}, distinct holds two entries and stripOf is
    // {0, 0, 1}. The stripOf entry of a duplicate is never read, since lookups go through
    // firstAlike.
    std::vector<std::pair<CompiledPng, int>> distinct;
    std::vector<size_t> stripOf (pictures.size());

    for (size_t i = 0; i < pictures.size(); ++i)
    {
        firstAlike[i] = i;
        const auto& png = pictures[i].png;

        // Strips are keyed by the address of their PNG, so equal bytes at two addresses would be
        // decoded and held twice. The frame count must match too, because the same bytes cut
        // differently give other frames. The loop stops at the first match.
        for (size_t j = 0; j < i && firstAlike[i] == i; ++j)
            if (pictures[j].png.size() == png.size() && pictures[j].frameCount == pictures[i].frameCount
                && std::memcmp (pictures[j].png.data(), png.data(), static_cast<size_t> (png.size())) == 0)
                firstAlike[i] = j;

        if (firstAlike[i] == i)
        {
            stripOf[i] = distinct.size();
            distinct.push_back ({ png, pictures[i].frameCount });
        }
    }

    const auto strips = loadFilmstrips (distinct);
    Artwork artwork;

    for (size_t i = 0; i < pictures.size(); ++i)
        artwork.*pictures[i].strip = strips[stripOf[firstAlike[i]]];

    // isEmpty() looks at the background alone: without it the other strips are dropped too, while
    // any other picture that fails leaves just its own strip empty.
    return artwork.isEmpty() ? Artwork() : artwork;
}

/** Whether every picture decoded. */
bool isWhole (const Artwork& artwork)
{
    // An Artwork emptied for want of its background fails this test as well, so embedded() tries
    // it again.
    return std::ranges::none_of (Artwork::pictures(),
                                 [&] (const auto& picture) { return (artwork.*picture.strip).isEmpty(); });
}
} // namespace

// A strip member without an entry here would stay empty after decoding and unbound in boundTo().
// Order matters for speed only: the decoding threads take pictures in this sequence.
const std::vector<Artwork::Picture>& Artwork::pictures()
{
    namespace frames = layout::frames;

// The file's stem names both the picture in a folder and the resource compiled from it.
#define PICTURE(member, stem, frames)                                                                   \
    {                                                                                                   \
        &Artwork::member, #stem, CompiledPng { resource::stem##_png, resource::stem##_pngSize }, frames \
    }

    // The largest come first, so that the decoding threads finish together.
    static const std::vector<Picture> all {
        PICTURE (vuInputNeedle, Q394_needle_VU_IN, frames::needle),
        PICTURE (vuOutputNeedle, Q394_needle_VU_OUT, frames::needle),
        PICTURE (inputTrimKnob, Q394_knob_big1, frames::knob),
        PICTURE (biasKnob, Q394_knob_big2, frames::knob),
        PICTURE (mixKnob, Q394_knob_big3, frames::knob),
        PICTURE (outputTrimKnob, Q394_knob_big4, frames::knob),
        PICTURE (depthKnob, Q394_knob_sml1, frames::knob),
        PICTURE (driveKnob, Q394_knob_sml2, frames::knob),
        PICTURE (sagKnob, Q394_knob_sml3, frames::knob),
        PICTURE (mismatchKnob, Q394_knob_sml4, frames::knob),
        PICTURE (squareNeedle1, Q394_needle_SQ1, frames::needle),
        PICTURE (squareNeedle2, Q394_needle_SQ2, frames::needle),
        PICTURE (background, _Q394_background, 1),
        PICTURE (stereoOverlay, L_R_overlay, 1),
        PICTURE (correlationMeter, Q394_meter_corellation, frames::correlation),
        PICTURE (thresholdWheel, Q394_wheel, frames::wheel),
        PICTURE (inputPeakBar, Q394_meter_PK_IN, frames::peakBar),
        PICTURE (outputPeakBar, Q394_meter_PK_OUT, frames::peakBar),
        PICTURE (inputPeakHold, Q394_meter_PK_IN_hold, frames::peakBar),
        PICTURE (outputPeakHold, Q394_meter_PK_OUT_hold, frames::peakBar),
        PICTURE (powerButton, Q394_button_POWER, 2),
        PICTURE (matchButton, Q394_button_MATCH, 2),
        PICTURE (rotatorButton, Q394_button_ROTATOR, 2),
        PICTURE (greenLamp, Q394_led_GRN, 2),
        PICTURE (redLamp, Q394_led_RED, 2),
        PICTURE (bypassIcon, Q394_icon_bypass_2f, 2),
        PICTURE (previousIcon, Q394_icon_arrow_previous_2f, 2),
        PICTURE (nextIcon, Q394_icon_arrow_next_2f, 2),
        PICTURE (abSwitchIcon, Q394_icon_state_switch_2f, 2),
        PICTURE (abCopyIcon, Q394_icon_state_copy_4f, 4),
        PICTURE (tipsIcon, Q394_icon_tips_2f, 2),
        PICTURE (menuIcon, Q394_icon_menu_2f, 2),
    };

#undef PICTURE

    return all;
}

Artwork Artwork::boundTo (const Filmstrip::Hold& window) const
{
    // Binding a copy leaves the shared Artwork unbound, so one window's sizes never reach
    // another's strips.
    auto bound = *this;

    for (const auto& picture : pictures())
        bound.*picture.strip = window.bind (this->*picture.strip);

    return bound;
}

const Artwork& Artwork::embedded()
{
    // Set only when the lambda runs in this call; the pictures are then freshly decoded and need
    // no second pass.
    auto isNew = false;
    auto& artwork = UntilShutdown<Artwork>::get (
        [&isNew]
        {
            isNew = true;
            return decodeArtwork();
        });

    if (isNew)
        return artwork;

    // While any picture fails to decode, each call comes through here again. Assigning in place
    // keeps references from earlier calls valid, but strips already copied out of the Artwork do
    // not change.
    if (! isWhole (artwork))
    {
        // What did not decode before is tried again; what did comes from the held frames, or is decoded again too.
        artwork = decodeArtwork();
        return artwork;
    }

    std::vector<const Filmstrip*> strips;

    for (const auto& picture : pictures())
        strips.push_back (&(artwork.*picture.strip));

    // Returns quickly when all frames are still held. It takes no Hold itself: unless one is made
    // before the release timer fires, the frames go and the next draw has to decode them.
    Filmstrip::decodeAhead (strips);
    return artwork;
}
