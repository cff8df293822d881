#pragma once

#include "editor/meters/NeedleDial.h"

/** The plate voltage, in kV. */
class SagMeter : public NeedleDial
{
public:
    /** The getter gives the share of the voltage that is lost: 0 is the unloaded supply. */
    explicit SagMeter (std::function<float()> sagGetter);

    /** Once a tick. */
    void update();

private:
    std::function<float()> sagGetter;
};
