#pragma once

#include "editor/common/Layout.h"
#include "editor/meters/LimitLamp.h"
#include "editor/meters/Sprite.h"

#include <array>
#include <cstdint>
#include <functional>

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
    void setFilmstrips (const juce::Array<juce::Image>& lampFrames, juce::Array<juce::Image> wheelFrames);

    /** Once a tick. Also follows a threshold that was changed elsewhere, without calling the setter. */
    void update();

    /** A mono track has no side lamp. */
    void setMono (bool);

    void setThreshold (int percent);
    int getThreshold() const { return threshold; }
    bool isLit (int lamp) const;

    juce::String helpAt (juce::Point<int>) const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    struct Places;

    const Places& places() const;
    juce::Point<float> toDesign (juce::Point<float>) const;
    bool isOnWheel (juce::Point<float>) const;
    int visibleLamps() const;
    void followThreshold();
    void showThreshold (int percent);
    void showSprites();
    void paintDrawnLook (juce::Graphics&) const;

    Sources sources;
    std::array<std::optional<std::uint32_t>, limitLamp::count> litUntil;
    bool mono = false;
    bool imageMode = false;
    int threshold = layout::lamps::highestThreshold;
    int dragStartThreshold = threshold;
    std::vector<Sprite> lampSprites;
    Sprite wheelSprite;
};
