#pragma once

#include <cstdint>
#include <optional>

/** The bits of ChainControls::defeatMask. Each holds one control at its neutral value. */
namespace defeatBit
{
inline constexpr std::uint32_t drive = 1u << 0;
inline constexpr std::uint32_t sag = 1u << 1;
inline constexpr std::uint32_t bias = 1u << 2;
inline constexpr std::uint32_t mismatch = 1u << 3;
inline constexpr std::uint32_t inputTrim = 1u << 4;
inline constexpr std::uint32_t outputTrim = 1u << 5;
inline constexpr std::uint32_t mix = 1u << 6;
inline constexpr std::uint32_t depth = 1u << 7;
} // namespace defeatBit

/** The controls as they stand for one block, in the units the user sees. The initial values are the neutral ones. */
struct ChainControls
{
    double depth = 0.95;     ///< 0.5 to 0.95
    double drive = 0.0;      ///< dB, -40 to 24
    double sag = 0.0;        ///< 0 to 100
    double bias = 0.0;       ///< 0 to 100
    double mismatch = 0.0;   ///< 0 to 100
    double inputTrim = 0.0;  ///< dB, -12 to 12
    double outputTrim = 0.0; ///< dB, -12 to 12
    double mix = 0.0;        ///< percent of dry signal
    bool bypass = false;
    bool rotator = false;
    double negWarn = 95.0; ///< percent of negative modulation that raises Readouts::negWarnFlag
    int scopeView = 0;     ///< 1 plots input against output on a stereo track
    std::uint32_t defeatMask = 0;
};

/** The incoming controls within their ranges. One that is not finite keeps its previous value. */
ChainControls sanitised (ChainControls incoming, const ChainControls& previous);

/** The controls with those that their defeatMask names at their neutral values. */
ChainControls withDefeatsApplied (ChainControls);

/** Where the host says that a block starts. Hosts may leave out any of it. */
struct HostPosition
{
    std::optional<double> timeInSeconds;
    std::optional<std::int64_t> timeInSamples;
    std::optional<double> ppqPosition; ///< in quarter notes
    std::optional<double> bpm;
    bool isOffline = false; ///< the host is rendering, not playing in real time
};
