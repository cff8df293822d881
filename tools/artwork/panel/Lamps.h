#pragma once

#include "tools/artwork/render/Relief.h"

// The jewel lamps. Each strip has two frames: dark, then lit.
namespace artwork
{
/** The captions and mounts of every lamp that a mono track shows. */
void addLampMounts (Relief& panel);

/** The caption and mount of the L-R lamp. */
Strip drawStereoOverlay();

Strip drawLimitLamp();
Strip drawCalLamp();
Strip drawPowerLamp();
Strip drawMatchLamp();
} // namespace artwork
