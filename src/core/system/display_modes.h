// The five screen sizes, and which of them this machine offers.
#pragma once

#include "core/enums.h"
#include "core/geometry.h"

namespace kv {

enum class DisplayMode { k640x480, k800x600, k1024x768, k1280x1024, k1600x1200 };

inline constexpr int kDisplayModeCount = 5;
inline constexpr EnumArray<DisplayMode, Size, kDisplayModeCount> kDisplayModeSizes{
    {{{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}}}};

// Everything outside a battle is laid out for this size.
inline constexpr DisplayMode kMenuDisplayMode = DisplayMode::k800x600;
inline constexpr Size kMenuSize = kDisplayModeSizes[kMenuDisplayMode];

using SupportedModeTable = EnumArray<DisplayMode, bool, kDisplayModeCount>;

// Logs the adapter and its modes. The picture is scaled to the desktop, so any display has all.
void ProbeDirect3DModes();
const SupportedModeTable& TheSupportedModes();

}  // namespace kv
