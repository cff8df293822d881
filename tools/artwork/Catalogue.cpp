/*
 * Pairs the file names of the window's artwork with the functions that draw it. Building the list
 * draws nothing: an entry holds a callable, and the picture is made when the caller invokes it.
 * The background is composed here from the panel's parts, while knobs and VU needles get small
 * lambdas that bind the argument their drawing function needs.
 */
#include "tools/artwork/Catalogue.h"

#include "tools/artwork/panel/Cabinet.h"
#include "tools/artwork/panel/Dials.h"
#include "tools/artwork/panel/HeadIcons.h"
#include "tools/artwork/panel/KnobScales.h"
#include "tools/artwork/panel/Knobs.h"
#include "tools/artwork/panel/Lamps.h"
#include "tools/artwork/panel/Scope.h"
#include "tools/artwork/panel/Switches.h"
#include "tools/artwork/panel/VuMeter.h"

namespace artwork
{
namespace
{
Strip drawBackground()
{
    // The cabinet goes first, since it lays a cavity under the whole panel and the other parts are
    // placed on what it leaves.
    Relief panel ({ 0, 0, layout::artWidth, layout::artHeight });
    addCabinet (panel);
    addDials (panel);
    addVuMeter (panel);
    addLampMounts (panel);
    addScope (panel);
    addKnobScales (panel);

    auto picture = panel.render();
    // Works on the rendered picture, not on the relief, so it has to follow render().
    addAtmosphere (picture);
    return { picture };
}

std::function<Strip()> knobFor (const layout::surface::Knob& knob)
{
    // The seat is worked out when the catalogue is built and kept by value, so the callable does
    // not depend on `knob` staying alive.
    return [seat = KnobSeat (knob)] { return drawKnob (seat); };
}
} // namespace

std::vector<Entry> catalogue()
{
    // Names in one entry get the same strip. The third small knob stands apart because it is drawn
    // for the seat of `sag`, not of `depth`.
    return {
        { { "_Q394_background" }, drawBackground },
        { { "L_R_overlay" }, drawStereoOverlay },
        { { "Q394_knob_sml1", "Q394_knob_sml2", "Q394_knob_sml4" }, knobFor (layout::surface::depth) },
        { { "Q394_knob_sml3" }, knobFor (layout::surface::sag) },
        { { "Q394_knob_big1", "Q394_knob_big2" }, knobFor (layout::surface::inputTrim) },
        { { "Q394_knob_big3", "Q394_knob_big4" }, knobFor (layout::surface::mix) },
        { { "Q394_button_POWER" }, drawPowerLamp },
        { { "Q394_button_MATCH" }, drawMatchLamp },
        { { "Q394_button_ROTATOR" }, drawRotatorKey },
        { { "Q394_needle_VU_IN" }, [] { return drawVuNeedle (Signal::input); } },
        { { "Q394_needle_VU_OUT" }, [] { return drawVuNeedle (Signal::output); } },
        { { "Q394_needle_SQ1", "Q394_needle_SQ2" }, drawDialNeedle },
        { { "Q394_meter_PK_IN", "Q394_meter_PK_OUT" }, drawPeakBar },
        { { "Q394_meter_PK_IN_hold", "Q394_meter_PK_OUT_hold" }, drawPeakHold },
        { { "Q394_meter_corellation" }, drawCorrelation },
        { { "Q394_led_GRN" }, drawCalLamp },
        { { "Q394_led_RED" }, drawLimitLamp },
        { { "Q394_wheel" }, drawThresholdWheel },
        { { "Q394_icon_bypass_2f" }, drawBypassIcon },
        { { "Q394_icon_arrow_previous_2f" }, drawPreviousIcon },
        { { "Q394_icon_arrow_next_2f" }, drawNextIcon },
        { { "Q394_icon_state_switch_2f" }, drawAbSwitchIcon },
        { { "Q394_icon_state_copy_4f" }, drawAbCopyIcon },
        { { "Q394_icon_tips_2f" }, drawTipsIcon },
        { { "Q394_icon_menu_2f" }, drawMenuIcon },
    };
}
} // namespace artwork
