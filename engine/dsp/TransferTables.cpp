#include "engine/dsp/TransferTables.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Finds the zero of a function whose slope is -1 or steeper, by secants, and by halving where a secant strays.
    With such a slope the zero is never further from x than the function's value at x.
*/
template <typename Function>
double findZero (Function function, double guess)
{
    constexpr double tolerance = 1.0e-13;
    constexpr int mostSteps = 100;

    double x = guess, y = function (x), slope = -1.0;
    double low = x - 2.0 * std::abs (y), high = x + 2.0 * std::abs (y);

    for (int step = 0; step < mostSteps && std::abs (y) > tolerance; ++step)
    {
        (y > 0.0 ? low : high) = x;
        double next = x - y / slope;

        if (next <= low || next >= high)
            next = 0.5 * (low + high);

        if (next == x)
            break;

        const double nextY = function (next);
        slope = std::min ((nextY - y) / (next - x), -1.0);
        x = next;
        y = nextY;
    }

    return x;
}

double threeHalvesPower (double x)
{
    return x > 0.0 ? x * std::sqrt (x) : 0.0;
}

/** Two valves in push-pull, at one setting of Bias and Tube Mismatch (each 0 to 1). */
class PushPullPair
{
public:
    PushPullPair (const ValveCoefficients& coefficients, double bias, double mismatch)
        : valve (coefficients),
          gridBias (biasOffset (bias) - valve.supplyVoltage / valve.mu),
          imbalance (mismatch * valve.mismatchScale)
    {
    }

    /** The output at which the load takes the difference of the plate currents. Quickest for evenly spaced inputs. */
    double solvePushPull (double input)
    {
        const double gridA = gridConduction (gridBias - input * valve.driveScale);
        const double gridB = gridConduction (gridBias + input * valve.driveScale);

        const auto excessCurrent = [&] (double output)
        {
            const double swing = output * valve.loadScale;
            return (1.0 + imbalance) * plateCurrent (valve.supplyVoltage - swing, gridB)
                   - (1.0 - imbalance) * plateCurrent (valve.supplyVoltage + swing, gridA) - output;
        };

        const double output = findZero (excessCurrent, 2.0 * latest - previous);
        previous = latest;
        latest = output;
        return output * valve.loadScale / valve.outputScale;
    }

private:
    double biasOffset (double bias) const
    {
        return bias <= 0.25 ? (1.0 - 4.0 * bias) * valve.biasScaleLow : (bias - 0.25) / 0.75 * valve.biasScaleHigh;
    }

    /** A three-halves power law with a smooth cut-off and a soft limit at low plate voltages. */
    double plateCurrent (double plate, double grid) const
    {
        if (plate <= 0.0)
            return 0.0;

        const double drive =
            valve.kneeSoftness * std::log1p (std::exp ((plate / valve.mu + grid) / valve.kneeSoftness));
        return valve.currentScale * threeHalvesPower (drive) * plate / (plate + valve.plateKnee);
    }

    /** What is left of the drive at the grid, once the grid draws current through the driver's resistance. */
    double gridConduction (double drive) const
    {
        const double loss = valve.gridResistance * valve.gridCurrentScale;
        return findZero ([&] (double grid) { return drive - grid - loss * threeHalvesPower (grid - valve.gridOnset); },
                         drive);
    }

    const ValveCoefficients& valve;
    double gridBias, imbalance;
    double latest = 0.0, previous = 0.0; ///< the last two solutions, from which the next is guessed
};

double normalisingGain (const ValveCoefficients& valve)
{
    constexpr double probe = 0.001;
    PushPullPair pair (valve, 0.0, 0.0);
    const double above = pair.solvePushPull (probe);
    const double slope = (above - pair.solvePushPull (-probe)) / (2.0 * probe);
    return slope > 1.0e-12 ? 1.0 / slope : 1.0;
}
} // namespace

TransferTables::TransferTables (const ValveCoefficients& valve)
    : entries (transferTable::biasRows * transferTable::rowLength)
{
    using namespace transferTable;
    const double gain = normalisingGain (valve);

    for (int row = 0; row < biasRows; ++row)
    {
        const double bias = static_cast<double> (row) / (biasRows - 1);
        PushPullPair matched (valve, bias, 0.0), mismatched (valve, bias, 1.0);
        Entry* const curve = entries.data() + row * rowLength;

        for (int k = 0; k < rowLength; ++k)
        {
            const double input = k / stepsPerUnit - inputLimit;
            curve[k] = { matched.solvePushPull (input), mismatched.solvePushPull (input) };
        }

        const Entry idle = curve[steps / 2];

        for (int k = 0; k < rowLength; ++k)
            curve[k] = { (curve[k].matched - idle.matched) * gain, (curve[k].mismatched - idle.mismatched) * gain };
    }
}

const TransferTables& TransferTables::shared()
{
    static const TransferTables tables { ValveCoefficients {} };
    return tables;
}
