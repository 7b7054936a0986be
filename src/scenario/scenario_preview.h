// What the set-up shows of a scenario, read without loading it. Each takes either form of the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "scenario/scenario_header.h"
#include "scenario/side_slot.h"

namespace kv {

class BinaryFile;

inline constexpr int kScenarioPreviewSize = 128;

// In the display's pixel format, row after row.
using ScenarioPreview = std::array<std::uint16_t, kScenarioPreviewSize * kScenarioPreviewSize>;

// By name, without extension, from the folders of the game mode.
std::optional<ScenarioHeader> ReadScenarioFileHeader(std::string_view name);

std::optional<ScenarioHeader> ReadScenarioHeader(BinaryFile& file);
std::optional<SideSlotTable> ReadScenarioSides(BinaryFile& file);
// The defaults when the file has none.
SideAiSettingsTable ReadScenarioAiSettings(BinaryFile& file);
std::optional<ScenarioPreview> ReadScenarioPreview(BinaryFile& file);

}  // namespace kv
