#include "engine/dsp/FilterDesign.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace
{
constexpr double pi = std::numbers::pi;

/** The modified Bessel function of order 0, by its power series. */
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;

    for (int j = 1; j < 40 && term >= sum * 1.0e-18; ++j)
    {
        const double factor = x / (2 * j);
        term *= factor * factor;
        sum += term;
    }

    return sum;
}

/** A Kaiser window over a symmetric response, which is given by the distance from its middle. */
template <int size, typename Response>
std::array<double, size> windowed (double beta, Response response)
{
    constexpr int middle = size / 2;
    const double windowPeak = besselI0 (beta);
    std::array<double, size> taps {};

    for (int distance = 0; distance <= middle; ++distance)
    {
        const double edge = static_cast<double> (distance) / middle;
        const double window = besselI0 (beta * std::sqrt (1.0 - edge * edge)) / windowPeak;
        taps[middle - distance] = taps[middle + distance] = window * response (distance);
    }

    return taps;
}

double idealLowpass (double cutoff, int distance)
{
    return distance == 0 ? 2.0 * cutoff : std::sin (2.0 * pi * cutoff * distance) / (pi * distance);
}
} // namespace

std::array<double, 199> designKaiserLowpass (double beta, double cutoff)
{
    auto taps = windowed<199> (beta, [cutoff] (int distance) { return idealLowpass (cutoff, distance); });
    const double sum = std::accumulate (taps.begin(), taps.end(), 0.0);

    for (auto& tap : taps)
        tap /= sum;

    return taps;
}

std::array<double, 97> designHalfBand (double beta)
{
    // The sine leaves a rounding error where the resampler counts on an exact zero.
    return windowed<97> (beta, [] (int distance)
                         { return distance > 0 && distance % 2 == 0 ? 0.0 : idealLowpass (0.25, distance); });
}
