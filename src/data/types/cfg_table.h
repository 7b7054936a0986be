// The text tables of the rules: sections of rows, whose values lie in fixed columns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/four_cc.h"

namespace kv {

// One line of a table. Past its end every column reads as "-", which means absent or off.
class CfgRow {
 public:
  explicit CfgRow(std::string_view line) : line_(line) {}

  char Letter(std::size_t column) const { return column < line_.size() ? line_[column] : '-'; }
  bool IsSet(std::size_t column) const { return Letter(column) != '-'; }
  int Digit(std::size_t column) const;  // 0 for anything else.
  std::optional<int> Number(std::size_t column) const;
  FourCc Code(std::size_t column) const;  // None for "----".
  std::string_view From(std::size_t column) const;

 private:
  std::string_view line_;
};

// The rows after a heading such as "[ARMIES]". Nothing when it is missing, or when no other line in
// brackets closes it.
std::optional<std::vector<CfgRow>> FindCfgSection(std::string_view text, std::string_view name);

// The text of one of the system archive's tables. A failure is logged.
std::optional<std::string> ReadSystemTable(std::string_view entry);

}  // namespace kv
