/*
 * Chooses a display and turns its user area into a window size, keeping no state between calls.
 * The results chain: findEditorDisplay feeds userAreaOf, whose area gives maxWidth its limit,
 * which in turn bounds initialWidth. The height always follows from the width through heightFor.
 */
#include "editor/WindowSizer.h"

#include "editor/common/Geometry.h"
#include "support/Strings.h"

namespace windowSize
{
int heightFor (int width)
{
    return roundHalfEven (static_cast<double> (width) * layout::designHeight / layout::designWidth);
}

int maxWidth (juce::Rectangle<int> userArea)
{
    constexpr float share = 0.9f;
    // The height limit is expressed as a width, so that the smallest of three widths satisfies
    // them all.
    const auto byHeight =
        static_cast<float> (userArea.getHeight()) * share * layout::designWidth / layout::designHeight;
    const auto byWidth = static_cast<float> (userArea.getWidth()) * share;
    return std::min ({ roundHalfEven (byHeight), roundHalfEven (byWidth), windowWidthLimit::largest });
}

int initialWidth (int savedWidth, int defaultPresetWidth, int maxW)
{
    auto width = savedWidth >= 1 ? savedWidth : defaultPresetWidth >= 1 ? defaultPresetWidth : layout::designWidth;
    // When maxW is below the design width, both bounds equal maxW, so any saved width opens at
    // exactly maxW.
    const auto minW = std::min (maxW, static_cast<int> (layout::designWidth));
    return width < minW ? minW : std::min (width, maxW);
}

const juce::Displays::Display* findEditorDisplay (const juce::Component& editor)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto hasPeer = editor.getPeer() != nullptr;

    if (editor.isShowing() && hasPeer && ! editor.getScreenBounds().isEmpty())
        if (const auto* display = displays.getDisplayForRect (editor.getScreenBounds()))
            return display;

    if (const auto* display = displays.getDisplayForPoint (juce::Desktop::getMousePosition()))
        return display;

    return displays.getPrimaryDisplay();
}

juce::Rectangle<int> userAreaOf (const juce::Displays::Display* display)
{
    if (display != nullptr)
        return display->userArea;

    // An empty rectangle adds nothing to a union; with no displays the result stays empty and
    // maxWidth gives 0.
    juce::Rectangle<int> all;

    for (const auto& each : juce::Desktop::getInstance().getDisplays().displays)
        all = all.getUnion (each.userArea);

    return all;
}
} // namespace windowSize
