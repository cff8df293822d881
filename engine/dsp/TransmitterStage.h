#pragma once

#include "engine/dsp/Chunk.h"

/** Between 1 and maxCarrierChunk samples of the carrier, which a stage changes in place.
    From count to the end of the last vector, the tracks hold a carrier at rest.
*/
struct CarrierBlock
{
    CarrierTrack& inPhase;
    CarrierTrack& quadrature;
    int count;
};

namespace q394::core
{
/** What the transmitter does to its carrier between the encoder and the decoder. */
class TransmitterStage
{
public:
    virtual ~TransmitterStage() = default;

    /** Called while audio is stopped. Includes a reset(). */
    virtual void prepare (double carrierRate) = 0;
    virtual void reset() = 0;
    virtual void process (CarrierBlock&) = 0;

    /** In carrier samples. */
    virtual int latency() const = 0;
};
} // namespace q394::core
