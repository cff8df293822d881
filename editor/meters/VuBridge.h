#pragma once

#include "editor/meters/VuLook.h"

#include <functional>

/** The twin-needle level meter, input in black and output in red, with a peak bar for each and the switch that sets
    which level reads 0 VU. Message thread only. */
class VuBridge : public juce::Component
{
public:
    /** Any of these may be empty. */
    struct Sources
    {
        /** Linear RMS. */
        std::function<float()> inputLevel, outputLevel;

        /** In dBFS. */
        std::function<float()> getCalibration;
        std::function<void (float)> setCalibration;

        /** The linear peak since the last call. */
        std::function<float()> inputPeak, outputPeak;

        /** The input peak, in dBFS, at which the carrier reaches -100 %. */
        std::function<float()> rail;
    };

    explicit VuBridge (Sources);

    /** Changes to the artwork for good, if it has both needles. */
    void loadImages (const Artwork&);

    /** Every 1/30 s: the ballistics count on it. */
    void tick();

    const VuReadings& getReadings() const { return readings; }
    juce::String helpAt (juce::Point<int>) const;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    float readCalibration() const;
    void showReadings();
    void clickCalibration (const juce::MouseEvent&);

    Sources sources;
    VuReadings readings;
    std::unique_ptr<VuLook> look;
};
