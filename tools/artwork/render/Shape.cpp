/*
 * Builds shapes as a bounding rectangle plus a function that gives the signed distance. The
 * combining functions take their shapes by value and move the inner distance function into a new
 * one, so a result owns all it needs and can outlive its parts. Painting visits just the cells
 * near the bounds, so these must enclose everything inside the outline; where they are too small,
 * the shape is cut off.
 */
#include "tools/artwork/render/Shape.h"

#include <limits>

namespace artwork
{
namespace
{
constexpr auto farAway = std::numeric_limits<float>::max();

Rect boundsOf (const Contour& points)
{
    Vec2 low { farAway, farAway }, high { -farAway, -farAway };

    for (const auto p : points)
    {
        low = { std::min (low.x, p.x), std::min (low.y, p.y) };
        high = { std::max (high.x, p.x), std::max (high.y, p.y) };
    }

    return Rect::between (low, high);
}

float distanceToSegment (Vec2 p, Vec2 from, Vec2 to)
{
    const auto along = to - from;
    // Clamping measures from the nearer end when p lies past it: from (0, 0) to (10, 0), the point
    // (12, 0) is 2 away. The tiny minimum avoids 0 / 0 when both ends coincide.
    const auto t = saturate ((p - from).dot (along) / std::max (along.dot (along), 1.0e-9f));
    return (p - from - along * t).length();
}

float distanceToPolygon (Vec2 p, const std::vector<Contour>& contours)
{
    auto nearest = farAway;
    auto winding = 0;

    for (const auto& contour : contours)
    {
        // Starting from the last point closes the contour, which must not be empty.
        auto from = contour.back();

        for (const auto to : contour)
        {
            nearest = std::min (nearest, distanceToSegment (p, from, to));
            const auto downwards = to.y > p.y;

            // Counts the edges that cross p's row on one side of p, up against down. Comparing
            // with > at both ends counts a corner that lies exactly on the row once, not twice.
            // Inside a hole the two contours cancel out to 0; two that wind the same way give 2,
            // which is still inside.
            if ((from.y > p.y) != downwards && ((to - from).cross (p - from) > 0) == downwards)
                winding += downwards ? 1 : -1;

            from = to;
        }
    }

    return winding == 0 ? nearest : -nearest;
}
} // namespace

Shape circle (Vec2 centre, float radius)
{
    return { { centre, { radius, radius } }, [=] (Vec2 p) { return (p - centre).length() - radius; } };
}

Shape roundedRect (Rect rect, float cornerRadius)
{
    // Everything within the corner radius of a smaller rectangle: its straight sides land back on
    // the original ones and its corners become round.
    return { rect, [=] (Vec2 p) { return rect.grown (-cornerRadius).distance (p) - cornerRadius; } };
}

Shape line (Vec2 from, Vec2 to, float width)
{
    return { boundsOf ({ from, to }).grown (width / 2),
             [=] (Vec2 p) { return distanceToSegment (p, from, to) - width / 2; } };
}

Shape arc (Vec2 centre, float innerRadius, float outerRadius, float fromAngle, float toAngle)
{
    return { circle (centre, outerRadius).bounds, [=] (Vec2 p)
             {
                 const auto radius = (p - centre).length();
                 // Folds the angle to at most half a turn either side of the arc's middle, so an
                 // arc may cross the point where angles wrap: with the middle at 170 degrees, -175
                 // becomes 15.
                 const auto offMiddle = std::remainder ((p - centre).angle() - (fromAngle + toAngle) / 2, 2 * pi);
                 // The angle past the end times the radius is a length along the ring, comparable
                 // with the two radial distances. The largest of the three decides, so a point is
                 // inside when all are negative.
                 const auto beyondEnd = (std::abs (offMiddle) - std::abs (toAngle - fromAngle) / 2) * radius;
                 return std::max ({ innerRadius - radius, radius - outerRadius, beyondEnd });
             } };
}

Shape spoke (Vec2 centre, float angle, float innerRadius, float outerRadius, float innerWidth, float outerWidth)
{
    const auto inner = centre + polar (angle, innerRadius);
    const auto outer = centre + polar (angle, outerRadius);
    // Half a unit long, so a width of 4 reaches 2 to either side.
    const auto side = polar (angle + pi / 2, 0.5f);

    return polygon ({ { inner - side * innerWidth, outer - side * outerWidth, outer + side * outerWidth,
                        inner + side * innerWidth } });
}

Shape polygon (std::vector<Contour> contours)
{
    Contour points;

    for (const auto& contour : contours)
        points.insert (points.end(), contour.begin(), contour.end());

    return { boundsOf (points), [all = std::move (contours)] (Vec2 p) { return distanceToPolygon (p, all); } };
}

Shape moved (Shape shape, Vec2 offset)
{
    // The shape stays where it was; the point is shifted back instead.
    return { { shape.bounds.centre + offset, shape.bounds.halfSize },
             [offset, distance = std::move (shape.distance)] (Vec2 p) { return distance (p - offset); } };
}

Shape grown (Shape shape, float margin)
{
    return { shape.bounds.grown (margin),
             [margin, distance = std::move (shape.distance)] (Vec2 p) { return distance (p) - margin; } };
}

Shape outline (Shape shape, float width)
{
    // The stroke straddles the outline, half of the width on either side.
    return { shape.bounds.grown (width / 2),
             [width, distance = std::move (shape.distance)] (Vec2 p) { return std::abs (distance (p)) - width / 2; } };
}

Shape intersection (Shape a, Shape b)
{
    // The overlap cannot reach beyond the first shape, so its bounds suffice; passing the tighter
    // shape first leaves fewer cells to visit.
    return { a.bounds, [first = std::move (a.distance), second = std::move (b.distance)] (Vec2 p)
             { return std::max (first (p), second (p)); } };
}

Shape united (std::vector<Shape> shapes)
{
    Contour corners;

    for (const auto& shape : shapes)
        corners.insert (corners.end(), { shape.bounds.topLeft(), shape.bounds.bottomRight() });

    return { boundsOf (corners), [all = std::move (shapes)] (Vec2 p)
             {
                 // Nothing here spreads further from a shape than this, and most glyphs of a text are further off.
                 auto nearest = 16.0f;

                 for (const auto& shape : all)
                     if (shape.bounds.distance (p) < std::max (nearest, 0.0f))
                         nearest = std::min (nearest, shape.distance (p));

                 return nearest;
             } };
}
} // namespace artwork
