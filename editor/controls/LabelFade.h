#pragma once

#include <algorithm>
#include <cstdint>

/** The opacity of a knob's read-out: it fades in quickly while it is wanted, then lingers and fades out slowly. Times
    are uiClock milliseconds. */
class LabelFade
{
public:
    /** Returns the opacity at `now`, 0 to 1. */
    float step (bool wanted, std::uint32_t now)
    {
        if (wanted != labelWanted)
        {
            labelWanted = wanted;
            fadeStart = now;
            fadeFrom = alpha;
        }

        const auto elapsed = static_cast<float> (now - fadeStart);
        const auto change = wanted ? elapsed / fadeInMs : -std::max (0.0f, elapsed - lingerMs) / fadeOutMs;
        alpha = std::clamp (fadeFrom + change, 0.0f, 1.0f);
        return alpha;
    }

private:
    static constexpr float fadeInMs = 125.0f;
    static constexpr float lingerMs = 50.0f;
    static constexpr float fadeOutMs = 500.0f;

    bool labelWanted = false;
    std::uint32_t fadeStart = 0;
    float fadeFrom = 0.0f;
    float alpha = 0.0f;
};
