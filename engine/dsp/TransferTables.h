#pragma once

#include "engine/dsp/Kernels.h"

#include <vector>

/** The push-pull pair and its supply. The sound of saved projects depends on these values: they do not change. */
struct ValveCoefficients
{
    double mu = 45.0;                ///< amplification factor
    double currentScale = 0.038;     ///< of the plate current
    double kneeSoftness = 6.0;       ///< the width of the cut-off knee
    double plateKnee = 440.0;        ///< the plate voltage at which the current is half its saturated value
    double gridOnset = 0.0;          ///< the grid voltage at which grid current starts
    double gridCurrentScale = 0.002; ///< of the grid current
    double supplyVoltage = 4275.0;
    double loadScale = 300.0;     ///< plate swing per unit of output
    double driveScale = 100.0;    ///< grid swing per unit of modulation
    double gridResistance = 10.0; ///< of the grid's driver
    double outputScale = 4275.0;  ///< divides the plate swing
    double biasScaleLow = 8.0;    ///< the grid bias at the lowest Bias setting, relative to the one at a quarter
    double biasScaleHigh = -12.0; ///< the same at the highest setting
    double mismatchScale = 0.35;  ///< how far each valve's current is off at full mismatch
};

/** Outgoing against incoming modulation, for five settings of Bias, with matched and with fully mismatched valves.
    Zero gives zero on every curve, and matched valves at the lowest Bias have a small-signal gain of 1.
*/
class TransferTables
{
public:
    explicit TransferTables (const ValveCoefficients&);

    /** The tables of the product's valves: built by the first caller, then shared by the whole process. */
    static const TransferTables& shared();

    /** The rows one after another, as transferTable describes them. */
    const transferTable::Entry* data() const { return entries.data(); }

private:
    std::vector<transferTable::Entry> entries;
};
