#pragma once

#include "tools/artwork/render/Picture.h"
#include "tools/artwork/render/Studio.h"

namespace artwork
{
class Horizon;

/** A model of one area of the panel: a height and a material for each of several samples a pixel. Build it from the
    bottom up, then render it. Heights are in pixels above the front of the doors. Where nothing was built the picture
    stays transparent, but for the shadows that fall there. */
class Relief
{
public:
    struct Surface
    {
        float height = 0;
        Material material;
    };

    /** Reworks the surface at `p`, which lies `inset` pixels inside the shape's outline. */
    using Tool = std::function<void (Surface& surface, Vec2 p, float inset)>;

    /** Height by inset. */
    using Profile = std::function<float (float)>;

    /** Material by place. */
    using Finish = std::function<Material (Vec2)>;

    enum class Ground
    {
        takesShadows,
        staysClear
    };

    explicit Relief (layout::Box areaOfPanel);

    void work (const Shape& shape, const Tool& tool);

    /** Replaces what was there by a new part. */
    void mould (const Shape& shape, const Profile& profile, const Finish& finish);
    void mould (const Shape& shape, const Profile& profile, const Material& material);

    /** Cuts a shallow groove and fills it with paint. */
    void engrave (const Shape& shape, Colour paint);

    /** Translucent ink: it filters the light that comes through the surface, too. */
    void print (const Shape& shape, Colour ink);

    /** Adds only the shadow of a part that the window lays over this picture. */
    void addShadowOf (Shape shape, Profile profile);

    Picture render (Ground ground = Ground::takesShadows) const;

private:
    struct Sample
    {
        Surface surface;
        float coverage = 0;
    };

    struct Caster
    {
        Shape shape;
        Profile profile;
    };

    std::vector<float> shadowHeights() const;
    Vec3 normalAt (int x, int y) const;
    Picture::Paint renderPixel (int column, int row, const Horizon& horizon, Ground ground) const;

    layout::Box area;
    int columns, rows;
    std::vector<Sample> samples;
    std::vector<Caster> casters;
};

Relief::Profile flat (float height);

/** Climbs from `base` to `top` over an edge `width` pixels wide that is rounded off. */
Relief::Profile rounded (float base, float top, float width);

/** The same with a straight edge; `top` may be the lower one. */
Relief::Profile chamfered (float base, float top, float width);
} // namespace artwork
