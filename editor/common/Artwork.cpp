#include "editor/common/Artwork.h"

#include "editor/common/Layout.h"
#include "editor/common/UntilShutdown.h"

#include <HalvernResources.h>

#include <algorithm>
#include <atomic>
#include <future>

namespace
{
struct Picture
{
    Filmstrip Artwork::*strip;
    const char* png;
    int pngSize;
    int frameCount;
};

/** The largest come first, so that the decoding threads finish together. */
std::vector<Picture> embeddedPictures()
{
    using namespace resource;
    namespace frames = layout::frames;

    return {
        { &Artwork::vuInputNeedle, Q394_needle_VU_IN_png, Q394_needle_VU_IN_pngSize, frames::needle },
        { &Artwork::vuOutputNeedle, Q394_needle_VU_OUT_png, Q394_needle_VU_OUT_pngSize, frames::needle },
        { &Artwork::inputTrimKnob, Q394_knob_big1_png, Q394_knob_big1_pngSize, frames::knob },
        { &Artwork::biasKnob, Q394_knob_big2_png, Q394_knob_big2_pngSize, frames::knob },
        { &Artwork::mixKnob, Q394_knob_big3_png, Q394_knob_big3_pngSize, frames::knob },
        { &Artwork::outputTrimKnob, Q394_knob_big4_png, Q394_knob_big4_pngSize, frames::knob },
        { &Artwork::depthKnob, Q394_knob_sml1_png, Q394_knob_sml1_pngSize, frames::knob },
        { &Artwork::driveKnob, Q394_knob_sml2_png, Q394_knob_sml2_pngSize, frames::knob },
        { &Artwork::sagKnob, Q394_knob_sml3_png, Q394_knob_sml3_pngSize, frames::knob },
        { &Artwork::mismatchKnob, Q394_knob_sml4_png, Q394_knob_sml4_pngSize, frames::knob },
        { &Artwork::squareNeedle1, Q394_needle_SQ1_png, Q394_needle_SQ1_pngSize, frames::needle },
        { &Artwork::squareNeedle2, Q394_needle_SQ2_png, Q394_needle_SQ2_pngSize, frames::needle },
        { &Artwork::background, _Q394_background_png, _Q394_background_pngSize, 1 },
        { &Artwork::stereoOverlay, L_R_overlay_png, L_R_overlay_pngSize, 1 },
        { &Artwork::correlationMeter, Q394_meter_corellation_png, Q394_meter_corellation_pngSize, frames::correlation },
        { &Artwork::thresholdWheel, Q394_wheel_png, Q394_wheel_pngSize, frames::wheel },
        { &Artwork::inputPeakBar, Q394_meter_PK_IN_png, Q394_meter_PK_IN_pngSize, frames::peakBar },
        { &Artwork::outputPeakBar, Q394_meter_PK_OUT_png, Q394_meter_PK_OUT_pngSize, frames::peakBar },
        { &Artwork::inputPeakHold, Q394_meter_PK_IN_hold_png, Q394_meter_PK_IN_hold_pngSize, frames::peakBar },
        { &Artwork::outputPeakHold, Q394_meter_PK_OUT_hold_png, Q394_meter_PK_OUT_hold_pngSize, frames::peakBar },
        { &Artwork::powerButton, Q394_button_POWER_png, Q394_button_POWER_pngSize, 2 },
        { &Artwork::matchButton, Q394_button_MATCH_png, Q394_button_MATCH_pngSize, 2 },
        { &Artwork::rotatorButton, Q394_button_ROTATOR_png, Q394_button_ROTATOR_pngSize, 2 },
        { &Artwork::greenLamp, Q394_led_GRN_png, Q394_led_GRN_pngSize, 2 },
        { &Artwork::redLamp, Q394_led_RED_png, Q394_led_RED_pngSize, 2 },
        { &Artwork::bypassIcon, Q394_icon_bypass_2f_png, Q394_icon_bypass_2f_pngSize, 2 },
        { &Artwork::previousIcon, Q394_icon_arrow_previous_2f_png, Q394_icon_arrow_previous_2f_pngSize, 2 },
        { &Artwork::nextIcon, Q394_icon_arrow_next_2f_png, Q394_icon_arrow_next_2f_pngSize, 2 },
        { &Artwork::abSwitchIcon, Q394_icon_state_switch_2f_png, Q394_icon_state_switch_2f_pngSize, 2 },
        { &Artwork::abCopyIcon, Q394_icon_state_copy_4f_png, Q394_icon_state_copy_4f_pngSize, 4 },
        { &Artwork::tipsIcon, Q394_icon_tips_2f_png, Q394_icon_tips_2f_pngSize, 2 },
        { &Artwork::menuIcon, Q394_icon_menu_2f_png, Q394_icon_menu_2f_pngSize, 2 },
    };
}

Artwork decodeArtwork()
{
    // A strip in the decoder takes up to 80 MB, which more threads would only pile up.
    const auto threadCount = std::clamp (juce::SystemStats::getNumCpus(), 1, 4);

    const auto pictures = embeddedPictures();
    std::atomic<size_t> next = 0;
    Artwork artwork;

    const auto decodeRemaining = [&]
    {
        for (auto i = next++; i < pictures.size(); i = next++)
            artwork.*pictures[i].strip = loadFilmstrip (pictures[i].png, pictures[i].pngSize, pictures[i].frameCount);
    };

    std::vector<std::future<void>> threads (static_cast<size_t> (threadCount));

    for (auto& thread : threads)
        thread = std::async (decodeRemaining);

    for (auto& thread : threads)
        thread.get();

    return artwork.isEmpty() ? Artwork() : artwork;
}
} // namespace

const Artwork& Artwork::embedded()
{
    return UntilShutdown<Artwork>::get (decodeArtwork);
}
