#pragma once

#include "tools/artwork/render/Maths.h"

#include <functional>
#include <vector>

namespace artwork
{
/** An outline, given as the distance from it in pixels: negative inside. Bevels, soft shadows and smooth edges all
    follow from that distance. */
struct Shape
{
    Rect bounds;
    std::function<float (Vec2)> distance;
};

using Contour = std::vector<Vec2>;

Shape circle (Vec2 centre, float radius);
Shape roundedRect (Rect rect, float cornerRadius);

/** A stroke with round ends. */
Shape line (Vec2 from, Vec2 to, float width);

/** The part of a ring from one angle clockwise to another. */
Shape arc (Vec2 centre, float innerRadius, float outerRadius, float fromAngle, float toAngle);

/** A stroke with square ends that points away from `centre`; it may taper. */
Shape spoke (Vec2 centre, float angle, float innerRadius, float outerRadius, float innerWidth, float outerWidth);

/** A contour that winds against the one around it is a hole. */
Shape polygon (std::vector<Contour> contours);

Shape moved (Shape shape, Vec2 offset);
Shape grown (Shape shape, float margin);
Shape outline (Shape shape, float width);
Shape intersection (Shape a, Shape b);
Shape united (std::vector<Shape> shapes);
} // namespace artwork
