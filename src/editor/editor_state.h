// What the world and its view need to know of the scenario editor.
#pragma once

#include <array>

#include "core/four_cc.h"

namespace kv {

enum class EditorToolState {
  kNone = 0,
  kPlacingItem = 12,  // The item under the pointer does not block its cell.
};

EditorToolState GetEditorToolState();

// Replaces the world by an empty one without fog or rules.
[[nodiscard]] bool StartScenarioEditor(int mapSize);

// The markers that only the editor shows.
inline constexpr std::array kDecorationCodeTable{
    "EOSR"_cc, "EOSB"_cc, "EOSG"_cc, "EOSP"_cc, "EOSK"_cc, "EOSY"_cc,
    "EEE0"_cc, "EEE1"_cc, "EEE2"_cc, "EEE3"_cc, "EEE4"_cc, "EEE5"_cc,
    "EEE6"_cc, "EEE7"_cc, "EEE8"_cc, "EEE9"_cc, "EEBX"_cc};

}  // namespace kv
