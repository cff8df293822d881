#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The names under which the help strip finds a text: a parameter ID, or one of these. */
namespace helpKey
{
inline constexpr auto menu = "tt_menu";
inline constexpr auto match = "tt_match";
inline constexpr auto depthFace = "tt_depthface";
inline constexpr auto mismatchFace = "tt_mismatchface";
inline constexpr auto sagGauge = "tt_saggauge";
inline constexpr auto preset = "tt_preset";
inline constexpr auto ab = "tt_ab";
inline constexpr auto abCopy = "tt_abcopy";
inline constexpr auto bypassIcon = "tt_bypassicon";
inline constexpr auto previous = "tt_prev";
inline constexpr auto next = "tt_next";
inline constexpr auto tips = "tt_tips";
inline constexpr auto midiLearn = "tt_midilearn";

/** Never shown: asked of the live-value reader. 1 while the processor runs mono, else 0. */
inline constexpr auto liveMono = "tt_live_mono";

/** The level-match gain in dB. */
inline constexpr auto liveMatchDb = "tt_live_matchdb";

/** The current A/B slot: 0 for A, 1 for B. */
inline constexpr auto liveAbSlot = "tt_live_abslot";
} // namespace helpKey

/** What the strip says while the mouse is over nothing that has a text of its own. */
inline const juce::String introText { "Q394 HALVERN. Hover over any knob or meter to see what it does." };

/** Answers the live keys above, and any parameter ID with that parameter's plain value. */
using LiveValueReader = std::function<float (const juce::String& key)>;

/** The help text for a key; empty for a key that has none. `live` must be callable. Message thread only. */
juce::String helpTextFor (const juce::String& key, const LiveValueReader& live);
