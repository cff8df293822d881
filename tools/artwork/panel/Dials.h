#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
/** The four square instruments, with their scales and headings. */
void addDials (Relief& panel);

/** Their needle, from pointing left to pointing up. */
Strip drawDialNeedle();
} // namespace artwork
