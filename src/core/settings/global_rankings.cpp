/*
 * Searches a text file for a hero's section and keeps the result in one shared entry. The search
 * walks the lines from the top through a shrinking span; when it meets a header that it wants, the
 * section reader takes its lines from the same span. Values are known by their position after the
 * header, not by their names.
 */
#include "core/settings/global_rankings.h"

#include <optional>
#include <span>

#include "core/text/format.h"
#include "core/text/scanning.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

using Lines = std::span<const std::string_view>;

GlobalRankingEntry globalRankingEntry;

std::string_view TakeLine(Lines& lines) {
  const std::string_view line = lines.front();
  lines = lines.subspan(1);
  return line;
}

// Uses up one line, even when it has no '='. "a=b=c" yields "b=c", and the end of the lines yields
// nothing.
std::optional<std::string_view> ReadRankingValueLine(Lines& lines) {
  const std::string_view line = lines.empty() ? "" : TakeLine(lines);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return line.substr(equals + 1);
}

// A section that breaks off keeps what it had so far.
bool ReadSection(Lines& lines, GlobalRankingEntry& entry) {
  const auto flag = ReadRankingValueLine(lines);
  if (!flag) return false;
  // Only the first character counts: "10" is ranked, " 1" is not.
  entry.ranked = flag->starts_with('1');
  for (FixedText<64>* const text : {&entry.firstText, &entry.secondText}) {
    const auto value = ReadRankingValueLine(lines);
    if (!value) return false;
    *text = *value;
  }
  return true;
}

GlobalRankingEntry FindGlobalRankings(std::string_view heroName) {
  constexpr std::size_t kMaxLineLength = 254;
  // The lines are views, so this text has to outlive them.
  const std::string text = ReadTextFile("GlobalRankings.txt").value_or("");
  const std::vector<std::string_view> allLines = SplitLines(text, kMaxLineLength);

  GlobalRankingEntry fallback;
  for (Lines lines = allLines; !lines.empty();) {
    const std::string_view line = TakeLine(lines);
    if (EqualsNoCase(line, "[System Default]")) {
      if (!ReadSection(lines, fallback)) break;
    } else if (EqualsNoCase(line, Format("[%s]", heroName))) {
      GlobalRankingEntry own;
      // An incomplete section of the hero's own gives way to the default read so far, not to its
      // own partial values.
      return ReadSection(lines, own) ? own : fallback;
    }
  }
  return fallback;
}

}  // namespace

const GlobalRankingEntry& TheGlobalRankingEntry() { return globalRankingEntry; }

const GlobalRankingEntry& LoadGlobalRankings(std::string_view heroName) {
  globalRankingEntry = FindGlobalRankings(heroName);
  return globalRankingEntry;
}

}  // namespace kv
