#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
/** Where a knob's shaft is, and the radius of its skirt. */
struct KnobSeat
{
    explicit KnobSeat (const layout::surface::Knob& knob);

    /** Of the knob's picture. */
    layout::Box area;

    Vec2 centre;
    float radius;
};

/** Where the pointer stands at `position`, 0 to 1, of the travel. */
float knobAngle (float position);

/** A knob's shadow is longer than its frames are wide, and does not turn: it belongs to the background. */
void addKnobShadow (Relief& panel, const KnobSeat& seat);

/** A fluted bakelite knob on a skirt, turning under a light that stays put. */
Strip drawKnob (const KnobSeat& seat);
} // namespace artwork
