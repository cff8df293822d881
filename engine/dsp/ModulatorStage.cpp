/*
 * Feeds the modulation kernel with ramped controls, mains voltage and the transfer table, then
 * publishes what it returns. prepare() has to come first, as it supplies the table and the rates.
 * After that setParameters() moves the targets, and process() advances the ramps, the mains clock
 * and the kernel's state together, so chunks must be passed in order and once each.
 */
#include "engine/dsp/ModulatorStage.h"

#include "engine/dsp/TransferTables.h"

#include <cmath>

namespace q394::stage
{
namespace
{
constexpr double rampMs = 50.0;

// Time constants, in seconds.
constexpr double sagAttack = 0.06, sagRelease = 0.6, valveWarming = 40.0, cabinetWarming = 180.0, peakFall = 0.6;
} // namespace

ModulatorStage::ModulatorStage (Readouts& published, const Kernels& kernelSet)
    : readouts (published),
      kernels (kernelSet)
{
    // The kernel divides by this to the end of a chunk's last vector.
    mainsTrack.fill (1.0);
}

void ModulatorStage::ensureTables()
{
    table = TransferTables::shared().data();
}

void ModulatorStage::prepare (double carrierRate)
{
    ensureTables();

    for (auto* ramp : { &sagRamp, &biasRamp, &mismatchRamp })
        ramp->prepare (carrierRate, rampMs);

    // The factor left after one sample: over the given time it shrinks a value to 1 / e, about 37
    // percent. At a carrier rate of 192000 Hz, sagAttack spans 11520 samples. The rates other than
    // peakDecay store the complement, the share of a gap closed per sample.
    const auto decay = [carrierRate] (double seconds) { return std::exp (-1.0 / (seconds * carrierRate)); };

    rates = { .attackCoeff = 1.0 - decay (sagAttack),
              .releaseCoeff = 1.0 - decay (sagRelease),
              .slowCoeff = 1.0 - decay (valveWarming),
              .meanCoeff = 1.0 - decay (cabinetWarming),
              .peakDecay = decay (peakFall) };

    drift.prepare (carrierRate);
    reset();
}

void ModulatorStage::reset()
{
    drift.reset();
    state = {};
    publishReadouts();

    // publishReadouts() covers only the two levels, so the flags have to be lowered here.
    for (auto* flag : { &readouts.cutoffFlag, &readouts.overPeakFlag, &readouts.negWarnFlag })
        flag->store (false, std::memory_order_relaxed);

    for (auto* ramp : { &sagRamp, &biasRamp, &mismatchRamp })
        ramp->jumpToTarget();
}

void ModulatorStage::setParameters (const ModulatorParams& parameters)
{
    // Nothing is scaled or clamped here, and the kernel expects 0 to 1, so a sag of 50 on the
    // user's scale has to arrive as 0.5.
    sagRamp.setTarget (parameters.sag);
    biasRamp.setTarget (parameters.bias);
    mismatchRamp.setTarget (parameters.mismatch);
    // Unlike the other three this is not ramped, so a change applies in full from the next chunk.
    negWarnThreshold = parameters.negWarnThreshold;
}

void ModulatorStage::process (CarrierBlock& carrier)
{
    sagRamp.fill (sagTrack.data(), carrier.count);
    biasRamp.fill (biasTrack.data(), carrier.count);
    mismatchRamp.fill (mismatchTrack.data(), carrier.count);
    drift.fill (mainsTrack.data(), carrier.count);

    const auto events = kernels.modulate ({ .inPhase = carrier.inPhase.data(),
                                            .quadrature = carrier.quadrature.data(),
                                            .sag = sagTrack.data(),
                                            .bias = biasTrack.data(),
                                            .mismatch = mismatchTrack.data(),
                                            .mains = mainsTrack.data(),
                                            .table = table,
                                            .rates = rates,
                                            .negWarnThreshold = negWarnThreshold,
                                            .count = carrier.count },
                                          state);

    raiseIf (events.overPeak, readouts.overPeakFlag);
    raiseIf (events.negWarn, readouts.negWarnFlag);
    raiseIf (events.cutoff, readouts.cutoffFlag);
    publishReadouts();
}

void ModulatorStage::publishReadouts()
{
    // These are independent relaxed stores, so a reader may see the peak of one chunk beside the
    // supply of another.
    readouts.modulationPeak.store (static_cast<float> (state.peak), std::memory_order_relaxed);
    readouts.supplyFactor.store (static_cast<float> (state.supply), std::memory_order_relaxed);
}
} // namespace q394::stage
