#pragma once

#include "editor/common/Layout.h"
#include "editor/meters/LimitLamp.h"
#include "editor/meters/MovingPicture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

/** The four limit lamps, and the wheel that sets at how many percent the first one warns. Message thread only. */
class LimitLamps : public juce::Component
{
public:
    /** Any of these may be empty. */
    struct Sources
    {
        /** By limitLamp index: whether the limit was reached since the last call. */
        std::array<std::function<bool()>, limitLamp::count> lamps;
        std::function<float()> getThreshold;
        std::function<void (float)> setThreshold;
    };

    explicit LimitLamps (Sources);

    /** Called with the index of each lamp that update() lights. */
    std::function<void (int)> onLampLit;

    /** Dark and lit; one frame for each threshold. The drawn look stays unless both are there. */
    void setFilmstrips (const Filmstrip& lampFrames, Filmstrip wheelFrames);

    /** Once a tick. Also follows a threshold that was changed elsewhere, without calling the setter. */
    void update();

    /** A mono track has no side lamp. */
    void setMono (bool);

    void setThreshold (int percent);
    int getThreshold() const { return threshold; }
    bool isLit (int lamp) const { return litUntil[lamp].has_value(); }

    juce::String helpAt (juce::Point<int>) const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    struct Places;

    const Places& places() const;
    bool hits (juce::Point<float> position, layout::Box, float slack = 0.0f) const;
    bool isImageMode() const { return wheelPicture.hasFrames(); }
    int visibleLamps() const { return mono ? limitLamp::sideLimit : limitLamp::count; }
    void followThreshold();
    void showThreshold (int percent);
    void showChange();
    void paintDrawnLook (juce::Graphics&) const;

    Sources sources;
    std::array<std::optional<std::uint32_t>, limitLamp::count> litUntil;
    bool mono = false;
    int threshold = layout::lamps::highestThreshold;
    int dragStartThreshold = threshold;
    std::vector<MovingPicture> lampPictures;
    MovingPicture wheelPicture;
};
