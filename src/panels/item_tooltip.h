// The box that describes the item under the pointer: its name, its powers, its story and its set.
#pragma once

#include <array>
#include <string>

#include "core/geometry.h"

namespace kv {

struct ItemTooltip {
  static constexpr int kLineCount = 10;
  static constexpr std::size_t kTextLength = 95;
  static constexpr int kHealingPotion = -1;  // The potion buttons in place of an item.
  static constexpr int kManaPotion = -2;

  int item = 0;
  std::string title;  // Nothing is drawn without it.
  std::array<bool, kLineCount> powerLine{};
  std::array<std::string, kLineCount> lines;
  Rect box;
  bool artifact = false;
  bool set = false;
  int setNumber = 0;
};

// Next to the pointer. Asked again for the item that it shows, it stays where it is.
void BuildItemTooltip(int item, ItemTooltip& tooltip, bool shown);
void BuildItemTooltip(int item, ItemTooltip& tooltip, bool shown, Point pointer);
void DrawItemTooltip(const ItemTooltip& tooltip);

}  // namespace kv
