/*
 * Builds one table of tooltip texts for a single race and answers lookups by code from it. Loading
 * splits the language file into keyed lines, collects the codes that the availability table offers
 * the race, adds the walls, and copies each code's fields into an entry. The getters then read
 * only that table, so they find nothing before a load or after the texts are freed. Titles and
 * tooltip lines are composed anew at each call.
 */
#include "data/texts/help_texts.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/content_ids.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/code_table.h"
#include "data/codes.h"
#include "data/sides/availability_table.h"
#include "data/table_files.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "display/fonts/word_wrap.h"

namespace kv {
namespace {

constexpr std::string_view kFile = "Help.cfg";
constexpr TextId kArmySize{725};
constexpr FontId kTooltipFont{2};
constexpr int kTooltipWidth = 268;

constexpr std::size_t kMaxNameLength = 31;
constexpr std::size_t kMaxTextLength = 99;

// Every race builds walls, which have no line in the building table's dependencies.
constexpr std::array kWallCodes{"BWG0"_cc, "BWG1"_cc, "BWG2"_cc, "BWN0"_cc, "BWN1"_cc,
                                "BWN2"_cc, "BWE0"_cc, "BWE1"_cc, "BWE2"_cc, "BWRA"_cc};

struct HelpEntry {
  FourCc code;
  std::string name;
  std::string description;
  std::string requirement;
  char hotkey = '\0';
  int size = 0;
};

CodeTable<HelpEntry> entries;

// Indexes the lines of the file by key while the entries are read. It holds only views, so the
// text given to the constructor must outlive it; the entries it returns own their strings.
class HelpFile {
 public:
  HelpFile(std::string_view text, Race race) : raceLetter_(1, GetRaceLetter(race)) {
    // When a key occurs twice, try_emplace keeps the first line.
    for (const KeyedLine& line : SplitKeyedLines(text, kFile))
      texts_.try_emplace(line.key, line.text);
  }

  HelpEntry ReadEntry(FourCc code) const {
    const ArmyType* army = GetArmyType(code);
    // A code without any lines still yields an entry, with empty texts. Taking [0] of an empty
    // string is valid and gives '\0', which stands for no hotkey. The size stays 0 for a code that
    // is not an army type.
    return {.code = code,
            .name = Field(code, "Name", kMaxNameLength),
            .description = Field(code, "Desc", kMaxTextLength),
            .requirement = Field(code, "Requ", kMaxTextLength),
            .hotkey = Field(code, "HKey", 1)[0],
            .size = army != nullptr ? army->size : 0};
  }

 private:
  // The race's own wording wins over the common one.
  std::string Field(FourCc code, std::string_view field, std::size_t maxLength) const {
    // For the code BWG0 and the field Name, the key with the race's letter after "BWG0_Name_" is
    // tried first, then plain "BWG0_Name". A race's line wins even if its text is empty.
    const std::string key = Format("%s_%s", code.Text(), field);
    auto found = texts_.find(key + '_' + raceLetter_);
    if (found == texts_.end()) found = texts_.find(key);
    return found != texts_.end() ? std::string(found->second.substr(0, maxLength)) : "";
  }

  std::string raceLetter_;
  std::unordered_map<std::string_view, std::string_view> texts_;
};

// The smallest creatures count for a part of one place in the army.
std::string FormatSize(const HelpEntry& entry) {
  // The size in an entry is a whole number, so these fractions have to be written out by code.
  if (entry.code.IsAnyOf("AABA"_cc, "AKKX"_cc)) return "0.5";
  if (entry.code.IsAnyOf(kSheep, "AHBX"_cc)) return "0.25";
  return std::to_string(entry.size);
}

// An entry named "Wall" with the hotkey W, and no army code, gives "Wall  (W)". Without a hotkey
// the two blanks stay at the end.
std::string FormatTitle(const HelpEntry& entry) {
  std::string title = entry.name + "  ";
  if (IsArmyCode(entry.code)) title += GetGameString(kArmySize) + FormatSize(entry) + "  ";
  if (entry.hotkey != '\0') title += {'(', entry.hotkey, ')'};
  return title;
}

WrappedLines Wrap(std::string_view text) {
  // The line limit comes from the tooltip's own array, so the two cannot drift apart.
  return FormatWrappedText({text}, kTooltipFont, kTooltipWidth, HelpTooltip{}.lines.size());
}

// Returns a copy, which stays valid after the table is freed. An entry whose field is empty gives
// an empty value, not nullopt.
template <class Value>
std::optional<Value> FindField(FourCc code, Value HelpEntry::*field) {
  const HelpEntry* entry = entries.Find(code);
  if (entry == nullptr) return std::nullopt;
  return entry->*field;
}

}  // namespace

int LoadHelpTexts(Race race) {
  // Freeing first means that a failed read leaves no texts of the previous race behind.
  FreeHelpTexts();
  const auto text = ReadLanguageText(kFile);
  if (!text) return 0;
  const HelpFile file(*text, race);
  std::vector<HelpEntry> read;
  for (const AvailabilityRecord& record : GetAvailabilityRecords()) {
    // IsRace must come first, because race is then used as an index. With a value that is no race,
    // only the walls are loaded.
    if (IsRace(race) && record.offered[race]) read.push_back(file.ReadEntry(record.code));
  }
  for (const FourCc wall : kWallCodes) read.push_back(file.ReadEntry(wall));
  entries = CodeTable(std::move(read));
  return entries.Count();
}

void FreeHelpTexts() { entries = {}; }

std::optional<std::string> GetHelpTitleLine(FourCc code) {
  const HelpEntry* entry = entries.Find(code);
  if (entry == nullptr) return std::nullopt;
  return FormatTitle(*entry);
}

std::optional<std::string> GetHelpDescription(FourCc code) {
  return FindField(code, &HelpEntry::description);
}

std::optional<std::string> GetHelpRequirement(FourCc code) {
  return FindField(code, &HelpEntry::requirement);
}

std::optional<char> GetHelpHotkey(FourCc code) { return FindField(code, &HelpEntry::hotkey); }

// The requirement gets the lines that the description leaves.
HelpTooltip GetHelpTooltipLines(FourCc code) {
  const HelpEntry* entry = entries.Find(code);
  if (entry == nullptr) return {};
  const WrappedLines description = Wrap(entry->description);
  // A description of two lines leaves the third to the requirement, and one of three lines leaves
  // it no room at all. A description of one line leaves two, so a third line of the wrapped
  // requirement is dropped.
  if (!description[1].empty()) {
    const std::string& last = description[2].empty() ? entry->requirement : description[2];
    return {FormatTitle(*entry), {description[0], description[1], last}};
  }
  const WrappedLines requirement = Wrap(entry->requirement);
  return {FormatTitle(*entry), {description[0], requirement[0], requirement[1]}};
}

}  // namespace kv
