#pragma once

#include "editor/meters/VuBallistics.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

struct Artwork;

/** Everything that the VU bridge shows. */
struct VuReadings
{
    static constexpr std::size_t input = 0, output = 1;

    struct Side
    {
        VuNeedle needle;
        PeakReadings peaks;
    };

    std::array<Side, 2> sides;
    float calDbfs = -18.0f;
    float railDbfs = 0.0f;

    /** The lit half of the flashing that marks an output at or over 0 dBFS. */
    bool overFlash = false;
};

/** One of the VU bridge's two looks. It decides what to repaint and what lies where, in the bridge's pixels. */
class VuLook
{
public:
    enum class Area
    {
        face,
        inputPeak,
        outputPeak,
        calibration
    };

    virtual ~VuLook() = default;

    /** Repaints what differs from the readings shown last. */
    virtual void show (const VuReadings&) = 0;
    virtual void paint (juce::Graphics&) const = 0;

    virtual Area areaAt (juce::Point<float>) const = 0;
    virtual const char* helpFor (Area) const = 0;

    /** The calibration that a click in Area::calibration asks for, if any. `currentDbfs` is empty when the bridge
        cannot read the calibration. */
    virtual std::optional<float> calibrationForClick (const juce::MouseEvent&,
                                                      std::optional<float> currentDbfs) const = 0;
};

std::unique_ptr<VuLook> makeDrawnVuLook (juce::Component& bridge);

std::unique_ptr<VuLook> makeImageVuLook (juce::Component& bridge, const Artwork&);
