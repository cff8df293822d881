#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
enum class Signal
{
    input,
    output
};

/** The twin-needle instrument, with its scale and the slots of its peak bars. */
void addVuMeter (Relief& panel);

/** From rest to +3 VU in equal steps of amplitude. */
Strip drawVuNeedle (Signal signal);

/** Frame n lights the lowest n segments. */
Strip drawPeakBar();

/** Frame n lights the nth segment alone. */
Strip drawPeakHold();
} // namespace artwork
