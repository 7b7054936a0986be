/*
 * Builds random names from text files of sections. A file's rules section lists which sections to
 * join and how likely each choice is; GenerateNameFromFile rolls for a rule, then for one line
 * from each section it names, and strings the pieces together. GenerateRandomName picks the file
 * by naming set and language and falls back to a fixed name when the file cannot be used. The
 * functions share the NameFile's reading position, so seeking, counting and reading must follow in
 * that order.
 */
#include "heroes/random_names.h"

#include <array>
#include <optional>
#include <sstream>

#include "core/dice.h"
#include "core/enums.h"
#include "core/files/folders.h"
#include "core/text/language.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr std::string_view kDefaultName = "Corven";
constexpr std::string_view kRulesHeader = "[RULES]";

// Indexed by NamingSet, so the order must match the enum.
constexpr std::array<std::string_view, kNamingSetCount> kSetFiles{
    "NamingSets\\Standard.nam",      "NamingSets\\GenericEvil.nam",
    "NamingSets\\KnightlyMale.nam",  "NamingSets\\KnightlyFemale.nam",
    "NamingSets\\HumanMale.nam",     "NamingSets\\HumanFemale.nam",
    "NamingSets\\ElvenMale.nam",     "NamingSets\\ElvenFemale.nam",
    "NamingSets\\DwarvenMale.nam",   "NamingSets\\DwarvenFemale.nam",
    "NamingSets\\WizardMale.nam",    "NamingSets\\WizardFemale.nam",
    "NamingSets\\BarbarianMale.nam", "NamingSets\\BarbarianFemale.nam",
    "NamingSets\\Draconic.nam",      "NamingSets\\Fey.nam",
};

// Only these three sets are written in every language; the others fall back to them.
constexpr std::array<NamingSet, kNamingSetCount> kOtherLanguageSets{
    NamingSet::kStandard,    NamingSet::kGenericEvil, NamingSet::kStandard, NamingSet::kStandard,
    NamingSet::kStandard,    NamingSet::kStandard,    NamingSet::kStandard, NamingSet::kStandard,
    NamingSet::kStandard,    NamingSet::kStandard,    NamingSet::kStandard, NamingSet::kStandard,
    NamingSet::kGenericEvil, NamingSet::kGenericEvil, NamingSet::kDraconic, NamingSet::kStandard,
};

constexpr std::size_t kMaxLineLength = 254;
constexpr std::size_t kMaxRuleLineLength = 78;
constexpr std::size_t kMaxPartLength = 31;
constexpr std::size_t kShortestRuleLine = 5;  // Anything shorter is passed over, '[' or not.
constexpr std::size_t kMaxRules = 10;
constexpr int kMaxParts = 4;
constexpr int kLastThreshold = 100;

// Which sections, and how likely: a rule is taken when the roll is below its threshold and the
// thresholds of those before it.
struct NameRule {
  int threshold = 0;
  std::array<std::string, kMaxParts> parts;
};

bool IsSectionHeader(std::string_view line) { return line.starts_with('['); }

// The line "40 [First] [Last]" gives threshold 40 and two parts. A line that does not open with a
// number, or has nothing after it, is no rule, and ReadRules passes over it.
std::optional<NameRule> ParseRule(std::string_view line) {
  std::istringstream fields{std::string(line.substr(0, kMaxRuleLineLength))};
  NameRule rule;
  if (!(fields >> rule.threshold)) return std::nullopt;
  int count = 0;
  for (std::string part; count < kMaxParts && fields >> part; ++count) {
    rule.parts[count] = part.substr(0, kMaxPartLength);
  }
  if (count == 0) return std::nullopt;
  // Keeps the low 16 bits, so 65566 becomes 30.
  rule.threshold = static_cast<std::int16_t>(rule.threshold);
  return rule;
}

// Nothing when the rules never come to their end.
std::optional<std::vector<NameRule>> ReadRules(NameFile& file) {
  std::vector<NameRule> rules;
  // Ten rules end the reading without a following header; with fewer, the next section's header
  // must come before the end of the file.
  while (rules.size() < kMaxRules) {
    const std::optional<std::string_view> line = file.NextLine();
    if (!line) return std::nullopt;
    if (line->size() < kShortestRuleLine) continue;
    if (IsSectionHeader(*line)) break;
    if (std::optional<NameRule> rule = ParseRule(*line)) rules.push_back(std::move(*rule));
  }
  return rules;
}

const NameRule& ChooseRule(std::vector<NameRule>& rules) {
  // Raising the last threshold makes the last rule catch whatever the others leave. With
  // thresholds 30, 70 and 100, a roll of 45 passes the first and takes the second. The list must
  // not be empty, which the caller checks.
  rules.back().threshold = kLastThreshold;
  const int roll = RollDice(1, 100, -1);
  for (const NameRule& rule : rules) {
    if (rule.threshold > roll) return rule;
  }
  return rules.back();
}

}  // namespace

// Splits at line feeds and drops one carriage return before each. Blank lines are kept, but a line
// feed at the very end adds none: "a\r\nb\n" makes two lines.
NameFile::NameFile(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines_.emplace_back(line.substr(0, kMaxLineLength));
    start = end + 1;
  }
}

// The view points into lines_, so it must not outlive the NameFile.
std::optional<std::string_view> NameFile::NextLine() {
  if (position_ >= lines_.size()) return std::nullopt;
  return lines_[position_++];
}

bool SeekNameFileLine(NameFile& file, std::string_view text) {
  // Searching from the top lets rules name sections in any order. On success the position is just
  // after the match, at the section's first line.
  file.Rewind();
  while (const std::optional<std::string_view> line = file.NextLine()) {
    if (EqualsNoCase(*line, text)) return true;
  }
  return false;
}

int CountNameSectionLines(NameFile& file) {
  const NameFile::Position start = file.Tell();
  int count = 0;
  while (const std::optional<std::string_view> line = file.NextLine()) {
    if (IsSectionHeader(*line)) break;
    if (!line->empty()) ++count;
  }
  // Goes back to where it began, so that ReadNameSectionLine can read the same section next. Both
  // skip blank lines and stop at the next header, which keeps the count and the chosen number in
  // step.
  file.Seek(start);
  return static_cast<std::int16_t>(count);
}

// Lines are numbered from zero without the blank ones. If the section ends before line n, the
// buffer stays empty.
void ReadNameSectionLine(NameFile& file, int n, std::string& buffer) {
  buffer.clear();
  while (const std::optional<std::string_view> line = file.NextLine()) {
    if (IsSectionHeader(*line)) return;
    if (line->empty()) continue;
    if (n-- == 0) {
      buffer = *line;
      return;
    }
  }
}

std::optional<std::string> GenerateNameFromFile(std::string_view path, std::string& buffer) {
  buffer.clear();
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) return std::nullopt;
  NameFile file(*text);
  if (!SeekNameFileLine(file, kRulesHeader)) return std::nullopt;
  std::optional<std::vector<NameRule>> rules = ReadRules(file);
  if (!rules || rules->empty()) return std::nullopt;

  std::string name;
  for (const std::string& part : ChooseRule(*rules).parts) {
    if (part.empty()) continue;
    // The part must equal the whole line, letter case aside. Parts are split at spaces and cut to
    // 31 characters, so a header with a space or a longer one is not found, and a section not
    // found gives up the whole name.
    if (!SeekNameFileLine(file, part)) return std::nullopt;
    const int count = CountNameSectionLines(file);
    // An empty section adds nothing, and the other parts still make a name.
    if (count == 0) continue;
    std::string piece;
    ReadNameSectionLine(file, RollDice(1, count, -1), piece);
    name += piece;
  }
  buffer = name.substr(0, kMaxGeneratedNameLength);
  return buffer;
}

std::string GenerateRandomName(NamingSet set) {
  // Must come before the tables are indexed: a number outside the enum becomes the standard set.
  if (ToIndex(set) < 0 || ToIndex(set) >= kNamingSetCount) set = NamingSet::kStandard;
  if (GetLanguageId() != LanguageId::kEnglish) set = kOtherLanguageSets[ToIndex(set)];
  std::string name;
  const std::string path = JoinPath(GetInstallFolder(), kSetFiles[ToIndex(set)]);
  if (!GenerateNameFromFile(path, name)) return std::string(kDefaultName);
  return name;
}

}  // namespace kv
