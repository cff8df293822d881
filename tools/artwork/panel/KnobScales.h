#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
/** The caption, the engraved scale and the shadow of each of the eight knobs. */
void addKnobScales (Relief& panel);
} // namespace artwork
