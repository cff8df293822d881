#pragma once

#include "editor/meters/NeedleDial.h"

/** Shows where a parameter is set, on a scale of coloured zones. Without a getter it rests at its minimum. */
class ToleranceFace : public NeedleDial
{
public:
    ToleranceFace (std::function<float()> getter, const DialScale&);

    /** Once a tick. */
    void update();

    static DialScale depthScale();
    static DialScale mismatchScale();

private:
    std::function<float()> getter;
    float minimum;
};
