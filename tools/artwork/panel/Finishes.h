#pragma once

#include "tools/artwork/render/Lettering.h"
#include "tools/artwork/render/Relief.h"

// What the transmitter is made of, and how it is lettered.
namespace artwork
{
namespace paint
{
inline const Colour cream = rgb (0xf1e9d2);
inline const Colour green = rgb (0x5aa868);
inline const Colour amber = rgb (0xe2ad42);
inline const Colour red = rgb (0xd44a3a);
} // namespace paint

/** For the ivory faces. */
namespace ink
{
inline const Colour black = rgb (0x1f1b18);
inline const Colour green = rgb (0x4a9f66);
inline const Colour amber = rgb (0xf2b545);
inline const Colour red = rgb (0xcd3428);
} // namespace ink

/** Sized to stay readable in the smallest window, where the artwork is halved. */
namespace lettering
{
inline constexpr TextStyle heading { Face::medium, 15.0f, 3.4f };
inline constexpr TextStyle caption { Face::bold, 14.5f, 1.3f };
inline constexpr TextStyle legend { Face::condensed, 13.5f, 0.3f };
} // namespace lettering

namespace material
{
inline constexpr Material nickel { { 0.80f, 0.76f, 0.68f }, 0.13f, 1 };
inline constexpr Material satinNickel { { 0.74f, 0.71f, 0.64f }, 0.42f, 1 };
inline constexpr Material bakelite { { 0.0046f, 0.0036f, 0.0032f }, 0.08f };
inline constexpr Material satinBlack { { 0.0065f, 0.0072f, 0.0078f }, 0.22f };

/** The dark of a gap or a hole. */
inline constexpr Material cavity { grey (0.002f), 1 };
} // namespace material

/** Metal brushed from side to side, with a sheen that crosses the grain. */
Relief::Finish brushed (Colour metal);

/** Metal turned on a lathe about `centre`: the sheen is a bow tie that points at the light. */
Relief::Finish spun (Vec2 centre, Colour metal);

/** Stove enamel with orange peel, stains, and chips along the edges. */
void enamel (Relief& relief, const Shape& sheet, const Relief::Profile& profile, Colour colour);

/** Wrinkle paint, as on the cases of instruments. */
void crackle (Relief& relief, const Shape& sheet, const Relief::Profile& profile, Colour colour);
} // namespace artwork
