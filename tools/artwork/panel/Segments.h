#pragma once

#include "tools/artwork/render/Relief.h"

namespace artwork
{
/** One small window of a bar of lights. */
struct Segment
{
    Rect window;
    Colour colour;
};

/** The black slot of a bar, at `height`, with all its segments dark. */
void addSegmentSlot (Relief& panel, Rect slot, float height, const std::vector<Segment>& segments);

/** The given segments alight, to lay over their slot. */
Picture drawLitSegments (layout::Box area, const std::vector<Segment>& segments);

namespace light
{
inline const Colour green = rgb (0x5fe088);
inline const Colour amber = rgb (0xffb838);
inline const Colour red = rgb (0xff4630);
} // namespace light
} // namespace artwork
