#pragma once

#include "engine/dsp/kernels/VectorMath.h"

#include <utility>

namespace HALVERN_KERNEL_SET
{
/** Calls the function with each index below count as a constant, so that the arrays it indexes live in registers. */
template <int count, typename Function>
inline void unrolled (Function function)
{
    [&]<int... index> (std::integer_sequence<int, index...>)
    {
        (function (std::integral_constant<int, index> {}), ...);
    }
    (std::make_integer_sequence<int, count> {});
}

/** Computes several vectors of neighbouring outputs.

    Taps that lie one vector apart meet the same input vectors at neighbouring outputs. Taking such taps as a group lets
    each load feed several multiplications, so the multipliers set the pace and not the unaligned loads.
*/
template <int outputs, int group>
inline void convolveVectors (const double* taps, int numTaps, const double* input, double* output)
{
    Vector sums[outputs];
    unrolled<outputs> ([&] (auto o) { sums[o] = Vector (0.0); });

    for (int groupStart = 0; groupStart < numTaps; groupStart += group * lanes)
    {
        for (int first = groupStart; first < groupStart + lanes; ++first)
        {
            Vector weights[group];
            unrolled<group> ([&] (auto t) { weights[t] = Vector (taps[first + t * lanes]); });

            unrolled<outputs + group - 1> (
                [&] (auto position)
                {
                    const Vector samples = load (input + first + position * lanes);

                    unrolled<group> (
                        [&] (auto t)
                        {
                            constexpr int o = decltype (position)::value - decltype (t)::value;

                            if constexpr (o >= 0 && o < outputs)
                                sums[o] = xsimd::fma (weights[t], samples, sums[o]);
                        });
                });
        }
    }

    unrolled<outputs> ([&] (auto o) { store (output + o * lanes, sums[o]); });
}

template <int group>
inline void convolveInGroups (const double* taps, int numTaps, const double* input, double* output, int count)
{
    int done = 0;

    for (; done + 8 * lanes <= count; done += 8 * lanes)
        convolveVectors<8, group> (taps, numTaps, input + done, output + done);

    for (; done + 4 * lanes <= count; done += 4 * lanes)
        convolveVectors<4, group> (taps, numTaps, input + done, output + done);

    for (; done < count; done += lanes)
        convolveVectors<1, group> (taps, numTaps, input + done, output + done);
}

inline void convolve (const double* taps, int numTaps, const double* input, double* output, int count)
{
    if (numTaps % (5 * lanes) == 0)
        convolveInGroups<5> (taps, numTaps, input, output, count);
    else
        convolveInGroups<4> (taps, numTaps, input, output, count);
}
} // namespace HALVERN_KERNEL_SET
