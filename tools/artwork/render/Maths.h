#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artwork
{
inline constexpr float pi = std::numbers::pi_v<float>;

constexpr float radians (float degrees)
{
    return degrees * pi / 180;
}

constexpr float square (float x)
{
    return x * x;
}

constexpr float saturate (float x)
{
    return std::clamp (x, 0.0f, 1.0f);
}

/** Rises smoothly from 0 at `from` to 1 at `to`; `to` may be the smaller one. */
constexpr float smoothStep (float from, float to, float x)
{
    const auto t = saturate ((x - from) / (to - from));
    return t * t * (3 - 2 * t);
}

/** 1 at 0, and about a third at `width` to either side. */
inline float bell (float x, float width)
{
    return std::exp (-square (x / width));
}

/** A quarter circle that climbs from 0 to 1 as `t` does: the profile of a rounded edge. */
inline float roundOver (float t)
{
    return std::sqrt (1 - square (1 - saturate (t)));
}

template <typename Value>
constexpr Value mix (const Value& a, const Value& b, float t)
{
    return a + (b - a) * t;
}

/** A point or an offset in artwork pixels; y points down. */
struct Vec2
{
    float x = 0, y = 0;

    constexpr Vec2 operator+ (Vec2 other) const { return { x + other.x, y + other.y }; }
    constexpr Vec2 operator- (Vec2 other) const { return { x - other.x, y - other.y }; }
    constexpr Vec2 operator* (float factor) const { return { x * factor, y * factor }; }
    constexpr float dot (Vec2 other) const { return x * other.x + y * other.y; }
    constexpr float cross (Vec2 other) const { return x * other.y - y * other.x; }
    float length() const { return std::sqrt (dot (*this)); }

    /** Like every angle here: in radians, clockwise from 12 o'clock. */
    float angle() const { return std::atan2 (x, -y); }
};

inline Vec2 polar (float angle, float radius = 1)
{
    return { radius * std::sin (angle), -radius * std::cos (angle) };
}

/** A direction, with z towards the viewer, or a colour. */
struct Vec3
{
    float x = 0, y = 0, z = 0;

    constexpr Vec3 operator+ (Vec3 other) const { return { x + other.x, y + other.y, z + other.z }; }
    constexpr Vec3 operator- (Vec3 other) const { return { x - other.x, y - other.y, z - other.z }; }
    constexpr Vec3 operator* (Vec3 other) const { return { x * other.x, y * other.y, z * other.z }; }
    constexpr Vec3 operator* (float factor) const { return { x * factor, y * factor, z * factor }; }
    constexpr float dot (Vec3 other) const { return x * other.x + y * other.y + z * other.z; }
    Vec3 normalised() const { return *this * (1 / std::sqrt (dot (*this))); }
};

struct Rect
{
    Vec2 centre, halfSize;

    static constexpr Rect between (Vec2 topLeft, Vec2 bottomRight)
    {
        return { (topLeft + bottomRight) * 0.5f, (bottomRight - topLeft) * 0.5f };
    }

    constexpr Vec2 topLeft() const { return centre - halfSize; }
    constexpr Vec2 bottomRight() const { return centre + halfSize; }
    constexpr Rect grown (float margin) const { return { centre, halfSize + Vec2 { margin, margin } }; }

    /** `p` on a scale where the edges lie at -1 and 1. */
    constexpr Vec2 relative (Vec2 p) const { return { (p.x - centre.x) / halfSize.x, (p.y - centre.y) / halfSize.y }; }

    /** Negative inside. */
    float distance (Vec2 p) const
    {
        const Vec2 beyond { std::abs (p.x - centre.x) - halfSize.x, std::abs (p.y - centre.y) - halfSize.y };
        return Vec2 { std::max (beyond.x, 0.0f), std::max (beyond.y, 0.0f) }.length()
               + std::min (std::max (beyond.x, beyond.y), 0.0f);
    }
};
} // namespace artwork
