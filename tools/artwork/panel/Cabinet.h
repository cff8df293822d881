#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
/** The panel is symmetrical about this line, which is where the controls put it: one pixel right of the middle. */
inline constexpr float panelAxis = 911;

/** The frame, the four doors, the tower between them, the plates and the vents. */
void addCabinet (Relief& panel);

/** What only shows in the photograph: the light from the vents, and the falling off of the studio's. */
void addAtmosphere (Picture& panel);
} // namespace artwork
