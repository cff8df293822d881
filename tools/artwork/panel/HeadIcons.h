#pragma once

#include "tools/artwork/render/Picture.h"

// The keys along the top edge. They are flat, to match the MIDI LEARN key that the window draws among them.
namespace artwork
{
/** Plain, then red. */
Strip drawBypassIcon();

// Plain, then lit.
Strip drawPreviousIcon();
Strip drawNextIcon();
Strip drawTipsIcon();
Strip drawMenuIcon();

/** A lit, then B lit. */
Strip drawAbSwitchIcon();

/** A to B plain and lit, then B to A plain and lit. */
Strip drawAbCopyIcon();
} // namespace artwork
