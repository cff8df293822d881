#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
/** The cathode-ray tube with its graticule, and the dark correlation bar under it. */
void addScope (Relief& panel);

/** The first half of the frames runs from 0 to +1, the second from 0 to -1. */
Strip drawCorrelation();
} // namespace artwork
