/*
 * Cuts the text tables of the rules into sections and reads values from the columns of their rows.
 * ReadSystemTable fetches a table and tests its sections beforehand, so that a caller can then
 * take each with FindCfgSection and use the result untested. A row is a view, not a copy, so the
 * text must outlive it.
 */
#include "data/types/cfg_table.h"

#include <algorithm>

#include "core/system/log_file.h"
#include "core/text/language.h"
#include "core/text/scanning.h"
#include "data/table_files.h"

namespace kv {
namespace {

constexpr std::string_view kSystemArchive = "Assets\\Data\\System.xcr";

bool IsDigit(char letter) { return letter >= '0' && letter <= '9'; }

}  // namespace

int CfgRow::Digit(std::size_t column) const {
  return IsDigit(Letter(column)) ? Letter(column) - '0' : 0;
}

std::optional<int> CfgRow::Number(std::size_t column) const {
  const std::string_view text = TrimLeft(From(column));
  // A minus sign gives nothing as well, so "-" stays distinct from a written 0.
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  return LeadingInt(text);
}

std::pair<int, int> CfgRow::NumberPair(std::size_t column) const {
  const auto first = Number(column);
  if (!first) return {};
  // In " 40: 20" read from column 0, the search passes blanks and digits and stops at 3, so the
  // second number is read from column 4. Without a colon the position may be npos, which Letter
  // answers with "-".
  const std::size_t colon = line_.find_first_not_of(" 0123456789", column);
  return {*first, Letter(colon) == ':' ? Number(colon + 1).value_or(0) : 0};
}

FourCc CfgRow::Code(std::size_t column) const {
  const FourCc code = FourCc::FromText(From(column));
  return code == "----"_cc ? FourCc{} : code;
}

PerRace<bool> CfgRow::RaceColumns(std::size_t firstColumn) const {
  PerRace<bool> flags{};
  for (const Race race : kAllRaces) flags[race] = IsSet(firstColumn + ToIndex(race));
  return flags;
}

std::string_view CfgRow::From(std::size_t column) const {
  // The clamp is needed because substr throws for a start past the end.
  return line_.substr(std::min(column, line_.size()));
}

CfgRow CfgRow::Word(std::size_t fromColumn, int n) const {
  return CfgRow(GetNthWord(From(fromColumn), n).value_or(FoundWord{}).word);
}

std::optional<CfgSection> FindCfgSection(std::string_view text, std::string_view name) {
  std::optional<CfgSection> rows;
  while (const auto line = ReadCfgLine(text)) {
    if (!rows) {
      if (line->starts_with(name)) rows.emplace();
    } else if (line->starts_with('[')) {
      // The next heading only ends the section; its own rows are not read.
      return rows;
    } else {
      rows->emplace_back(*line);
    }
  }
  // Rows already gathered are dropped here, since the text ended before a closing heading.
  return std::nullopt;
}

std::optional<std::string> ReadSystemTable(std::string_view entry,
                                           std::initializer_list<std::string_view> sections) {
  auto text = ReadArchiveText(kSystemArchive, entry);
  if (!text) return std::nullopt;
  for (const std::string_view section : sections) {
    if (FindCfgSection(*text, section)) continue;
    WriteLogLine("%s: the section %s is missing or never closed", entry, section);
    return std::nullopt;
  }
  return text;
}

}  // namespace kv
