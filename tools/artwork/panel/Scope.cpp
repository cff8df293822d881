/*
 * Draws the tube of the output monitor and the correlation bar below it. The tube is built from
 * the outside in, and then its graticule and reflections are added to the glow of the phosphor, so
 * the phosphor has to be there first. The bar is made twice from the same list of segments: dark
 * as part of the panel, and lit as a strip to lay over it. Both use panel coordinates, which keeps
 * the lit windows exactly over the dark ones.
 */
#include "tools/artwork/panel/Scope.h"

#include "tools/artwork/panel/Fittings.h"
#include "tools/artwork/panel/Segments.h"
#include "tools/artwork/render/Noise.h"

namespace artwork
{
namespace
{
constexpr auto centre =
    toRect (layout::window.goniometer).topLeft() + Vec2 { layout::scope::centreX, layout::scope::centreY };
constexpr float tubeRadius = layout::scope::radius;
constexpr float bezelRadius = tubeRadius + 24;

/** The trace stays inside this. */
constexpr float plotRadius = 0.94f * tubeRadius;

constexpr auto correlationArea = within (layout::window.goniometer, layout::scope::correlation);
// Each half of the frames has one for the middle step alone, hence the 1. With 22 frames there are
// 10 steps each way. The number of frames must be even for the halves to match.
constexpr int stepsEachWay = layout::frames::correlation / 2 - 1;
constexpr float segmentPitch = 16;
// Holds all the segments with a margin of 3 at either end: for 10 steps each way, 21 segments of
// 16 need a half width of 168 + 3 = 171.
constexpr Rect correlationSlot { { centre.x, 916 }, { (stepsEachWay + 0.5f) * segmentPitch + 3, 10.5f } };

void addBezel (Relief& panel)
{
    for (const auto degrees : { 45.0f, 135.0f, 225.0f, 315.0f })
    {
        const auto screw = centre + polar (radians (degrees), bezelRadius + 11);
        // The lug runs all the way from the centre. The bezel moulded afterwards covers its inner
        // part, so just the end with the screw stays in sight.
        panel.mould (line (centre, screw, 29), rounded (1, 5, 4), material::bakelite);
        addScrew (panel, screw, 6.5f, 5);
    }

    panel.mould (circle (centre, bezelRadius), rounded (4, 13, 9), material::bakelite);
    panel.mould (circle (centre, tubeRadius + 13), chamfered (13, 9, 13), spun (centre, { 0.62f, 0.59f, 0.53f }));
    addBead (panel, circle (centre, tubeRadius + 13), 3, 12.5f);
    // Falls to a height of 3 over a width of 4, and so reaches its lowest point right at the edge
    // of the tube.
    panel.mould (circle (centre, tubeRadius + 4), chamfered (10, 3, 4), material::satinBlack);
}

Material phosphor (Vec2 p)
{
    const auto radius = (p - centre).length() / tubeRadius;
    const auto grain = 1 + 0.1f * noise (p * 0.8f) + 0.07f * clouds (p * 0.03f);
    // The second factor starts to fall at 0.8 of the radius and reaches zero at 1.02, so at the
    // edge of the tube only about 2 percent of it is left.
    const auto flood = bell (radius, 0.72f) * smoothStep (1.02f, 0.8f, radius);
    return { rgb (0x0c1712) * grain, 1, 0, Colour { 0.0035f, 0.034f, 0.015f } * (flood * grain) };
}

void addGraticule (Relief& panel)
{
    const auto etch = [&] (const Shape& shape, float brightness)
    {
        panel.work (shape,
                    [=] (Relief::Surface& surface, Vec2, float) {
                        // Adds to the glow that is there, so the grain shows through and crossing
                        // lines are brighter where they meet.
                        surface.material.glow = surface.material.glow + Colour { 0.03f, 0.1f, 0.055f } * brightness;
                    });
    };

    for (const auto share : { 0.25f, 0.5f, 0.75f, 1.0f })
        etch (outline (circle (centre, share * plotRadius), 1), share < 1 ? 0.4f : 0.7f);

    for (int degrees = 0; degrees < 360; degrees += 5)
    {
        // Multiples of 45 degrees run from the centre. Of the rest, multiples of 15 get a tick of
        // 9 at the rim and the others one of 5: 30 gets 9 and 35 gets 5.
        const auto inner = degrees % 45 == 0 ? 0.0f : plotRadius - (degrees % 15 == 0 ? 9.0f : 5.0f);
        etch (spoke (centre, radians (static_cast<float> (degrees)), inner, plotRadius, 1.1f, 1.1f),
              degrees % 90 == 0 ? 0.9f : 0.5f);
    }

    constexpr int divisions = 16;

    // Leaves out both ends, where the outermost ring already is. Every fourth mark falls on a
    // ring: 4 / 16 is the ring at 0.25.
    for (int i = 1 - divisions; i < divisions; ++i)
    {
        const auto along = plotRadius * static_cast<float> (i) / divisions;
        etch (line (centre + Vec2 { along, -3 }, centre + Vec2 { along, 3 }, 1), 0.7f);
        etch (line (centre + Vec2 { -3, along }, centre + Vec2 { 3, along }, 1), 0.7f);
    }
}

/** The soft box and the warm lamp, drawn out along the rim of the domed glass. */
void addReflections (Relief& panel)
{
    panel.work (circle (centre, tubeRadius),
                [] (Relief::Surface& surface, Vec2 p, float)
                {
                    const auto place = (p - centre) * (1 / tubeRadius);
                    const auto towardsLight = place.dot (polar (studio::lightAngle));
                    const auto radius = place.length();
                    // Distance from a point 0.62 off the centre, away from the light. What lies
                    // within 1.02 of it is cut out of the soft box, leaving a crescent on the lit
                    // side. Straight towards the light the crescent begins at 0.4 of the radius
                    // and is at full strength from 0.88 to 0.92.
                    const auto cutOut = (place + polar (studio::lightAngle, 0.62f)).length();
                    const auto softBox = smoothStep (0.95f, 0.92f, radius) * smoothStep (1.02f, 1.5f, cutOut);
                    const auto rim = bell (radius - 0.965f, 0.014f) * smoothStep (-0.6f, -1.0f, towardsLight);

                    surface.material.glow = surface.material.glow + Colour { 0.02f, 0.032f, 0.032f } * softBox
                                            + Colour { 0.05f, 0.05f, 0.035f } * rim;
                });
}

/** The segments from step `from` to step `to`; step 0 is the middle. */
std::vector<Segment> correlationSegments (int from, int to)
{
    std::vector<Segment> segments;

    for (auto step = from; step <= to; ++step)
        segments.push_back ({ { correlationSlot.centre + Vec2 { segmentPitch * static_cast<float> (step), 0 },
                                { segmentPitch / 2 - 1.8f, correlationSlot.halfSize.y - 4 } },
                              step < 0    ? light::red
                              : step == 0 ? light::amber
                                          : light::green });

    return segments;
}

void addCorrelationBar (Relief& panel)
{
    const auto end = Vec2 { correlationSlot.halfSize.x + 21, 0 };

    addSegmentSlot (panel, correlationSlot, 0.5f, correlationSegments (-stepsEachWay, stepsEachWay));
    addBead (panel, roundedRect (correlationSlot.grown (0.8f), 4), 2.8f, 0.8f);
    panel.engrave (text ("-1", correlationSlot.centre - end, lettering::caption), paint::cream);
    panel.engrave (text ("+1", correlationSlot.centre + end, lettering::caption), paint::cream);
    panel.engrave (text ("CORRELATION", correlationSlot.centre + Vec2 { 0, 26 }, { Face::medium, 13, 3.5f }),
                   paint::cream);
}
} // namespace

void addScope (Relief& panel)
{
    panel.engrave (text ("OUTPUT MONITOR", centre - Vec2 { 0, bezelRadius + 23 }, lettering::heading), paint::cream);
    addBezel (panel);
    // The bezel's discs cover the whole tube, so the screen has to come after them.
    panel.mould (circle (centre, tubeRadius), flat (1), phosphor);
    addGraticule (panel);
    addReflections (panel);
    addCorrelationBar (panel);
}

Strip drawCorrelation()
{
    return makeStrip (layout::frames::correlation,
                      [] (int frame)
                      {
                          // The middle segment is lit in every frame. With 22 frames, frame 13
                          // gives 13 % 11 = 2 and lights steps -2 to 0, while frames 0 and 11 both
                          // show the middle alone.
                          const auto steps = frame % (stepsEachWay + 1);
                          const auto lit =
                              frame <= stepsEachWay ? correlationSegments (0, steps) : correlationSegments (-steps, 0);
                          return drawLitSegments (correlationArea, lit);
                      });
}
} // namespace artwork
