// The treasure definitions. No rule reads them.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kv {

struct TreasureRow {
  std::string name;
  std::array<int, 4> values{};
  int group = 0;  // They come in threes.
};

struct TreasureSetText {
  int set = 0;
  int member = 0;
  std::string text;
};

struct TreasureTable {
  std::vector<TreasureRow> rows;
  std::vector<TreasureSetText> setTexts;
};

// Reads "Item.cfg". The number of lines, or 0 on a failure.
int LoadTreasureTable();
const TreasureTable& GetTreasureTable();
void FreeTreasureTable();

}  // namespace kv
