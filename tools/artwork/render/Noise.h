#pragma once

#include "tools/artwork/render/Maths.h"

// Fixed patterns, all between about -1 and 1: the same place always gives the same value.
namespace artwork
{
/** Unrelated from one pair of numbers to the next. */
float scatter (int a, int b = 0);

/** Smooth, with features about one unit wide. */
float noise (Vec2 p);

/** Noise with finer and finer detail on top, like a stain. */
float clouds (Vec2 p);
} // namespace artwork
