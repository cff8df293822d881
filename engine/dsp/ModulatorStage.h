#pragma once

#include "engine/dsp/Kernels.h"
#include "engine/dsp/MainsDrift.h"
#include "engine/dsp/Ramps.h"
#include "engine/dsp/Readouts.h"
#include "engine/dsp/TransmitterStage.h"

/** Each from 0 to 1. */
struct ModulatorParams
{
    double sag = 0.0, bias = 0.0, mismatch = 0.0, negWarnThreshold = 0.95;
};

namespace q394::stage
{
/** A push-pull valve plate modulator with its power supply.

    It bends the carrier's envelope by the valves' transfer curve, lets the supply sag with the programme and wander
   with the mains, and limits at carrier cut-off. The carrier's phase is kept. The first prepare() of a process builds
   the transfer tables; everything else belongs to the audio thread.
*/
class ModulatorStage final : public core::TransmitterStage
{
public:
    ModulatorStage (Readouts&, const Kernels&);

    void prepare (double carrierRate) override;
    void reset() override;
    void process (CarrierBlock&) override;
    int latency() const override { return 0; }

    void setParameters (const ModulatorParams&);

    /** Ties the mains drift to the host's timeline. Without this call it runs freely. */
    void setSongPosition (double seconds) { drift.setPosition (seconds); }

private:
    void ensureTables();
    void publishReadouts();

    CarrierTrack sagTrack {}, biasTrack {}, mismatchTrack {}, mainsTrack {};

    Readouts& readouts;
    const Kernels& kernels;
    const transferTable::Entry* table = nullptr;

    AdaptiveRamp sagRamp, biasRamp, mismatchRamp;
    double negWarnThreshold = ModulatorParams {}.negWarnThreshold;
    ModulatorRates rates {};
    ModulatorState state;
    MainsDrift drift;
};
} // namespace q394::stage
