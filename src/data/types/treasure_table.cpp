/*
 * Loads the treasures and the texts of their sets into one shared table. It is emptied before
 * reading, so a failed load leaves it empty rather than stale. Names and texts are copied into
 * strings, because the rows only view a text that is gone when LoadTreasureTable returns.
 */
#include "data/types/treasure_table.h"

#include "data/types/cfg_table.h"

namespace kv {
namespace {

constexpr std::size_t kMaxTextLength = 63;
constexpr std::size_t kNameColumn = 13;
constexpr std::size_t kSetTextColumn = 6;
constexpr int kTreasuresPerGroup = 3;

TreasureTable treasures;

// The third value has two digits: "2" in column 8 and "5" in column 9 give 25, and "-" counts as
// 0. Number 7 falls in group 2, since 7 / 3 is 2.
TreasureRow ParseTreasure(const CfgRow& line, int number) {
  return {
      .name = std::string(line.From(kNameColumn).substr(0, kMaxTextLength)),
      .values = {line.Digit(4), line.Digit(6), 10 * line.Digit(8) + line.Digit(9), line.Digit(11)},
      .group = number / kTreasuresPerGroup};
}

// The two numbers are found as words, but the text starts at a fixed column however wide they are.
TreasureSetText ParseSetText(const CfgRow& line) {
  return {.set = line.Word(0, 0).Number(0).value_or(0),
          .member = line.Word(0, 1).Number(0).value_or(0),
          .text = std::string(line.From(kSetTextColumn).substr(0, kMaxTextLength))};
}

}  // namespace

int LoadTreasureTable() {
  FreeTreasureTable();
  const auto text = ReadSystemTable("Item.cfg", {"[TREASURES]", "[SETS]"});
  if (!text) return 0;
  // Can dereference untested because ReadSystemTable has already found both sections.
  const auto section = [&](std::string_view name) { return *FindCfgSection(*text, name); };
  for (const CfgRow& line : section("[TREASURES]")) {
    treasures.rows.push_back(ParseTreasure(line, static_cast<int>(treasures.rows.size())));
  }
  for (const CfgRow& line : section("[SETS]")) treasures.setTexts.push_back(ParseSetText(line));
  return static_cast<int>(treasures.rows.size() + treasures.setTexts.size());
}

const TreasureTable& GetTreasureTable() { return treasures; }
void FreeTreasureTable() { treasures = {}; }

}  // namespace kv
