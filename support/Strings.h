#pragma once

// Names that projects, presets and mapping files on users' disks depend on. They never change.

namespace product
{
inline constexpr auto name = "Q394 Halvern";
inline constexpr auto maker = "Vantrel";
inline constexpr auto version = HALVERN_VERSION;
inline constexpr auto webHost = HALVERN_WEB_HOST;
inline constexpr auto presetExtension = ".Q394Preset";
} // namespace product

namespace paramId
{
inline constexpr auto depth = "vt_q394_depth_s";
inline constexpr auto drive = "vt_q394_drive_s";
inline constexpr auto sag = "vt_q394_sag_s";
inline constexpr auto bias = "vt_q394_bias_s";
inline constexpr auto mismatch = "vt_q394_mismatch_s";
inline constexpr auto inputTrim = "vt_q394_input_s";
inline constexpr auto outputTrim = "vt_q394_trim_s";
inline constexpr auto mix = "vt_q394_mix_s";
inline constexpr auto bypass = "vt_q394_bypass_b";
inline constexpr auto infoDump = "vt_q394_infodump_b";
inline constexpr auto rotator = "vt_q394_rotator_b";
} // namespace paramId

/** Element tags of the plug-in state, of preset files and of mapping files. */
namespace xmlTag
{
inline constexpr auto root = "Q394";
inline constexpr auto param = "PARAM";
inline constexpr auto extra = "EXTRA";
inline constexpr auto midiMap = "Q394MIDIMAP";
} // namespace xmlTag

/** Root attributes of the plug-in state. */
namespace stateKey
{
inline constexpr auto version = "vt_q394_version";
inline constexpr auto format = "q394fmt";
inline constexpr auto windowWidth = "vt_q394_wwidth";
inline constexpr auto olderWindowWidth = "uiWidth";
inline constexpr auto negWarn = "negWarn";
inline constexpr auto vuCal = "vuCal";
inline constexpr auto scopeView = "scopeView";
inline constexpr auto loadedName = "q394_loadedname";
inline constexpr auto loadedPath = "q394_loadedpath";
inline constexpr auto loadedMtime = "q394_loadedmtime";
} // namespace stateKey

/** The widths, in pixels, that a state or the Default preset may store for the window. */
namespace windowWidthLimit
{
inline constexpr int smallest = 910;
inline constexpr int largest = 2275;
} // namespace windowWidthLimit
