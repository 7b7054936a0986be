// A choice between four pictures.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/four_cc.h"
#include "panels/game_panel.h"

namespace kv {

struct IconChoice {
  FourCc sprite;
  int action = 0;
  int row = 0;
  int frame = 0;
  std::string label;
  bool enabled = true;
};

using IconChoiceRecord = std::array<IconChoice, 4>;

// Called once the panel has closed, with nothing when the choice was cancelled.
using IconChoiceCallback = std::function<void(std::optional<int> choice)>;

GamePanelPtr CreateIconChoicePanel(std::string_view title, const IconChoiceRecord& choices,
                                   IconChoiceCallback callback, Point iconOffset = {});

}  // namespace kv
