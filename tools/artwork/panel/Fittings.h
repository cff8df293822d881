#pragma once

#include "tools/artwork/panel/Finishes.h"

// Small parts that recur all over the panel.
namespace artwork
{
/** A slotted screw whose head sits at `height`. Its slot stands at an angle that depends on the place. */
void addScrew (Relief& relief, Vec2 centre, float radius, float height);

/** A screw at each corner of `corners`. */
void addScrews (Relief& relief, Rect corners, float radius, float height);

/** A polished half-round moulding along the outline of `path`. */
void addBead (Relief& relief, const Shape& path, float width, float base);

/** The black case of an instrument and its lamp-lit ivory face, ready for printing. */
void addMeterCase (Relief& relief, Rect face);

/** The cover from under which a needle comes. */
void addMovementCover (Relief& relief, Rect face, Vec2 pivot, float radius);

/** The reflections in an instrument's glass. Comes last, since it lies over the print. */
void addGlass (Relief& relief, Rect face);

struct Needle
{
    Vec2 pivot;
    float coverRadius, length;
    Colour colour;
};

/** A needle and the shadow that it throws on the face. */
Picture drawNeedle (layout::Box area, const Needle& needle, float angle);
} // namespace artwork
