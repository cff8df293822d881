#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
/** The back-lit ROTATOR key: off, then on. */
Strip drawRotatorKey();

/** The thumbwheel that sets the warning's threshold, one frame for each number. */
Strip drawThresholdWheel();
} // namespace artwork
