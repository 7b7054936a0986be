// The text tables of the rules: sections of rows, whose values lie in fixed columns.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/four_cc.h"
#include "data/race.h"

namespace kv {

// One line of a table. Past its end every column reads as "-", which means absent or off.
class CfgRow {
 public:
  explicit CfgRow(std::string_view line) : line_(line) {}

  char Letter(std::size_t column) const { return column < line_.size() ? line_[column] : '-'; }
  bool IsSet(std::size_t column) const { return Letter(column) != '-'; }
  int Digit(std::size_t column) const;  // 0 for anything else.
  std::optional<int> Number(std::size_t column) const;
  std::pair<int, int> NumberPair(std::size_t column) const;  // As in " 40: 20"; absent is 0 and 0.
  FourCc Code(std::size_t column) const;                     // None for "----".
  PerRace<bool> RaceColumns(std::size_t firstColumn) const;
  std::string_view From(std::size_t column) const;

  // For the sections whose values are separated by blanks instead. A missing word is an empty row.
  CfgRow Word(std::size_t fromColumn, int n) const;

 private:
  std::string_view line_;
};

using CfgSection = std::vector<CfgRow>;

// The rows after a heading such as "[ARMIES]". Nothing when it is missing, or when no other line in
// brackets closes it.
std::optional<CfgSection> FindCfgSection(std::string_view text, std::string_view name);

// The text of one of the system archive's tables, if it has all these sections. A failure is
// logged.
std::optional<std::string> ReadSystemTable(std::string_view entry,
                                           std::initializer_list<std::string_view> sections);

}  // namespace kv
