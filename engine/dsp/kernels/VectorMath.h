#pragma once

#include "engine/dsp/Chunk.h"

#include <xsimd/xsimd.hpp>

namespace HALVERN_KERNEL_SET
{
/** As many doubles as the instruction set being compiled for has in a register. */
using Vector = xsimd::batch<double>;

inline constexpr int lanes = static_cast<int> (Vector::size);
static_assert (widestVector % lanes == 0);

inline Vector load (const double* source)
{
    return Vector::load_unaligned (source);
}

inline void store (double* destination, const Vector& value)
{
    value.store_unaligned (destination);
}

inline double larger (double a, double b)
{
    return a > b ? a : b;
}

inline Vector limited (const Vector& x, double lowest, double highest)
{
    return xsimd::min (xsimd::max (x, Vector (lowest)), Vector (highest));
}

inline Vector magnitude (const Vector& x, const Vector& y)
{
    return xsimd::sqrt (x * x + y * y);
}

/** Holds x above a floor, with a parabola within knee of it that meets both straight lines at their slopes. */
inline Vector softFloor (const Vector& x, double floor, double knee)
{
    const Vector intoKnee = xsimd::max (x - (floor - knee), Vector (0.0));
    return xsimd::select (x >= Vector (floor + knee), x, intoKnee * intoKnee * (0.25 / knee) + floor);
}

/** tanh to within a few roundings, with one division and no branch: a Pade fraction of x / 8, doubled three times. */
inline Vector fastTanh (const Vector& x)
{
    const Vector u = limited (x, -20.0, 20.0) * 0.125, u2 = u * u;
    Vector numerator = u * (((u2 + 378.0) * u2 + 17325.0) * u2 + 135135.0);
    Vector denominator = ((u2 * 28.0 + 3150.0) * u2 + 62370.0) * u2 + 135135.0;

    for (int doubling = 0; doubling < 3; ++doubling)
    {
        const Vector product = numerator * denominator;
        denominator = numerator * numerator + denominator * denominator;
        numerator = product + product;
    }

    return numerator / denominator;
}
} // namespace HALVERN_KERNEL_SET
