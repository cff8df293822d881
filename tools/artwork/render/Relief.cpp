/*
 * Models a surface as a grid of samples, then lights it and averages the samples into pixels.
 * Moulding, engraving and printing all hand a tool to work, which blends the tool's result into
 * the samples, so later parts cover or alter earlier ones. Rendering first gathers the heights
 * that cast shadows into a horizon, then shades each sample by its material, its slope and the
 * light that the horizon lets through.
 */
#include "tools/artwork/render/Relief.h"

#include "tools/artwork/render/Horizon.h"

namespace artwork
{
namespace
{
/** Samples along each side of a pixel. */
constexpr int density = 3;
} // namespace

Relief::Relief (layout::Box areaOfPanel)
    : area (areaOfPanel),
      columns (area.w * density),
      rows (area.h * density),
      samples (columns * rows)
{
}

void Relief::work (const Shape& shape, const Tool& tool)
{
    // The margin takes in samples just outside the outline, which still get a share.
    forEachCell (area, density, shape.bounds.grown (1),
                 [&] (size_t index, Vec2 p)
                 {
                     const auto inset = -shape.distance (p);
                     // A ramp one sample wide: the share is 0 from a sixth of a pixel outside, a
                     // half on the outline and 1 from a sixth inside.
                     const auto share = saturate (0.5f + inset * density);

                     if (share <= 0)
                         return;

                     // The tool changes a copy, because an edge sample takes on just a share of
                     // the result.
                     auto& [surface, coverage] = samples[index];
                     auto reworked = surface;
                     tool (reworked, p, std::max (inset, 0.0f));

                     // Coverage must be updated first, as the material's weight divides by it. A
                     // half share on an empty sample gives coverage 0.5 and weight 1, so the blank
                     // material does not tint the edge. A second half share gives 0.75 and a
                     // weight of two thirds.
                     coverage = mix (coverage, 1.0f, share);
                     surface = { mix (surface.height, reworked.height, share),
                                 mix (surface.material, reworked.material, share / coverage) };
                 });
}

void Relief::mould (const Shape& shape, const Profile& profile, const Finish& finish)
{
    work (shape, [&] (Surface& surface, Vec2 p, float inset) { surface = { profile (inset), finish (p) }; });
}

void Relief::mould (const Shape& shape, const Profile& profile, const Material& material)
{
    mould (shape, profile, [&] (Vec2) { return material; });
}

void Relief::engrave (const Shape& shape, Colour paint)
{
    constexpr auto wall = 0.55f;

    // The groove starts outside the shape, so inset minus wall is the depth inside the original
    // outline, and the paint ends there. The floor, half a pixel down, is reached about 0.17
    // pixels further in.
    work (grown (shape, wall),
          [&] (Surface& surface, Vec2, float inset)
          {
              surface.height -= 0.5f * smoothStep (0, 1.3f * wall, inset);
              surface.material = mix (surface.material, { paint, 0.8f }, saturate (0.5f + (inset - wall) * density));
          });
}

void Relief::print (const Shape& shape, Colour ink)
{
    work (shape,
          [&] (Surface& surface, Vec2, float)
          {
              surface.material.colour = surface.material.colour * ink;
              surface.material.glow = surface.material.glow * ink;
          });
}

void Relief::addShadowOf (Shape shape, Profile profile)
{
    // Casters leave the samples alone, so they change neither colours nor normals; shadowHeights
    // reads them at render time.
    casters.push_back ({ std::move (shape), std::move (profile) });
}

std::vector<float> Relief::shadowHeights() const
{
    std::vector<float> heights (samples.size());
    std::ranges::transform (samples, heights.begin(), [] (const Sample& sample) { return sample.surface.height; });

    for (const auto& caster : casters)
        forEachCell (area, density, caster.shape.bounds,
                     [&] (size_t index, Vec2 p)
                     {
                         // The profile gives a height above the same zero as the samples, so the
                         // higher one wins and they are not added up.
                         if (const auto inset = -caster.shape.distance (p); inset > 0)
                             heights[index] = std::max (heights[index], caster.profile (inset));
                     });

    return heights;
}

Vec3 Relief::normalAt (int x, int y) const
{
    // Off the grid the nearest edge sample is repeated, so a border shows no cliff.
    const auto height = [this] (int column, int row)
    { return samples[std::clamp (row, 0, rows - 1) * columns + std::clamp (column, 0, columns - 1)].surface.height; };

    // The neighbours are two samples apart, which is 2 / density pixels. A rise of that much from
    // left to right gives a normal that leans 45 degrees to the left.
    return Vec3 { height (x - 1, y) - height (x + 1, y), height (x, y - 1) - height (x, y + 1), 2.0f / density }
        .normalised();
}

Picture::Paint Relief::renderPixel (int column, int row, const Horizon& horizon, Ground ground) const
{
    Colour light;
    auto covered = 0.0f, shadowed = 0.0f;

    for (auto y = row * density; y < (row + 1) * density; ++y)
    {
        for (auto x = column * density; x < (column + 1) * density; ++x)
        {
            const auto& [surface, coverage] = samples[y * columns + x];

            // With no shadow wanted, an empty sample adds nothing, so its horizon lookup is saved.
            if (coverage <= 0 && ground == Ground::staysClear)
                continue;

            const auto exposure = horizon.exposureAt (x, y, surface.height);
            light = light + studio::shade (surface.material, normalAt (x, y), exposure) * coverage;
            covered += coverage;

            if (coverage < 1 && ground == Ground::takesShadows)
                shadowed += studio::shadowOpacity (exposure) * (1 - coverage);
        }
    }

    // All nine samples count, empty ones too: 3 covered and 1 shadowed make an opacity of 4/9.
    const auto opacity = (covered + shadowed) / (density * density);

    // Pure shadow is black, and returning here avoids dividing by zero below.
    if (covered <= 0)
        return { {}, opacity };

    // The black of the shadow is mixed in as the window will mix it: in the screen's values.
    return { light * (std::pow (covered / (covered + shadowed), displayGamma) / covered), opacity };
}

Picture Relief::render (Ground ground) const
{
    const Horizon horizon (shadowHeights(), columns, density);
    const auto whole = toRect (area);
    Picture picture (area);

    // Growing the rectangle by 1 puts even the outermost pixel centres 1.5 inside, clear of the
    // soft edge; otherwise the picture's border would turn partly transparent.
    picture.fill (roundedRect (whole.grown (1), 0),
                  [&] (Vec2 p)
                  {
                      const auto pixel = p - whole.topLeft();
                      return renderPixel (static_cast<int> (pixel.x), static_cast<int> (pixel.y), horizon, ground);
                  });

    return picture;
}

Relief::Profile flat (float height)
{
    return [=] (float) { return height; };
}

Relief::Profile rounded (float base, float top, float width)
{
    return [=] (float inset) { return mix (base, top, roundOver (inset / width)); };
}

Relief::Profile chamfered (float base, float top, float width)
{
    // From 0 to 2 over a width of 4, an inset of 1 gives 0.5, and anything beyond 4 stays at 2.
    return [=] (float inset) { return mix (base, top, saturate (inset / width)); };
}
} // namespace artwork
