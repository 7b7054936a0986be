/*
 * Loads the language's names into one set of tables and answers lookups by number, by name or by
 * event code. The file is split into keyed lines once; each kind of numbered name then takes its
 * own pass over them, and a last pass sorts the remaining keys by prefix. The tables own copies of
 * the texts, since the lines are views into a buffer that lives only during the load. Loading
 * replaces everything that was there before.
 */
#include "data/texts/name_tables.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "core/enums.h"
#include "core/system/log_file.h"
#include "core/text/scanning.h"
#include "data/code_table.h"
#include "data/table_files.h"

namespace kv {
namespace {

constexpr std::string_view kFile = "Names.cfg";
constexpr std::size_t kMaxTextLength = 63;
constexpr std::size_t kMaxDescriptionLength = 255;
constexpr int kMembersPerSet = 9;

enum class NameKind {
  kArmy,
  kAbbreviation,
  kArmyHeading,
  kHero,
  kBuilding,
  kBuildingHeading,
  kFeature,
  kVoice,
};
// Must match the number of kinds above, as it sizes the arrays and bounds the loop over all kinds.
constexpr int kNameKindCount = 8;

// The prefixes stand in the order of NameKind, so a new kind needs its prefix at the same
// position.
constexpr EnumArray<NameKind, std::string_view, kNameKindCount> kNumberedKeys{
    "ARMY_NAME", "ARMY_ABBR", "ARMY_HEAD", "HERO_NAME",
    "BLDG_NAME", "BLDG_HEAD", "FEAT_NAME", "VOICE_NAME"};

struct NamedTextEntry {
  std::string name;
  std::string text;
  std::string description;
};

struct NameTables {
  EnumArray<NameKind, std::vector<std::string>, kNameKindCount> numbered;
  // Keyed by set, then member, so set numbers may have gaps and need no upper limit.
  std::map<std::pair<int, int>, std::string> setMembers;
  std::vector<NamedTextEntry> events;
  std::vector<NamedTextEntry> personalities;
  std::vector<NamedTextEntry> profiles;
};

NameTables tables;

std::string Cut(std::string_view text) { return std::string(text.substr(0, kMaxTextLength)); }

// What follows the prefix in the line's key.
std::optional<std::string_view> KeyAfter(const KeyedLine& line, std::string_view prefix) {
  if (!line.key.starts_with(prefix)) return std::nullopt;
  return line.key.substr(prefix.size());
}

// Ignores case and returns the first match. The pointer goes into the vector, so it must not be
// kept while entries are added.
NamedTextEntry* FindByName(std::vector<NamedTextEntry>& entries, std::string_view name) {
  const auto found =
      std::ranges::find_if(entries, [&](const auto& entry) { return SameWord(entry.name, name); });
  return found != entries.end() ? &*found : nullptr;
}

// A kind has as many places as it has lines, and each abbreviation shares its name's number.
void ReadNumberedNames(const std::vector<KeyedLine>& lines, NameKind kind) {
  const NameKind counted = kind == NameKind::kAbbreviation ? NameKind::kArmy : kind;
  std::vector<std::string>& names = tables.numbered[kind];
  // Places are counted before any is filled. Three lines numbered 0, 1 and 3 make three places, so
  // number 3 is out of range and logged, while place 2 stays empty. Abbreviations are counted by
  // the army names, which keeps both lists equally long.
  names.resize(std::ranges::count_if(
      lines, [&](const KeyedLine& line) { return line.key.starts_with(kNumberedKeys[counted]); }));

  for (const KeyedLine& line : lines) {
    const auto digits = KeyAfter(line, kNumberedKeys[kind]);
    if (!digits) continue;
    const int number = LeadingInt(*digits);
    if (number >= 0 && number < std::ssize(names)) {
      // When a number occurs twice, the later line wins.
      names[number] = Cut(line.text);
    } else {
      WriteLogLine("%s: the number of [%s] is out of range", kFile, line.key);
    }
  }
}

void ReadSetMember(std::string_view numbers, const KeyedLine& line) {
  // For "12_3" the member is 3 and the set is 12. Without an underscore, find gives npos and
  // adding 1 wraps to 0, so the whole text is read again: "5" means member 5 of set 5.
  const int member = LeadingInt(numbers.substr(numbers.find('_') + 1));
  // Members run from 0 to 8. A negative one becomes a huge count in the call and is refused too.
  if (HasRoom(member, kMembersPerSet, kFile, line.key)) {
    tables.setMembers[{LeadingInt(numbers), member}] = Cut(line.text);
  }
}

void ReadNamedText(const KeyedLine& line) {
  // Lines with numbered names match none of these prefixes and fall through without effect.
  // "CUAI_" does not begin with "CAI_", so those two tests cannot take each other's lines.
  if (const auto event = KeyAfter(line, "EVENT_")) {
    tables.events.push_back({Cut(*event), Cut(line.text)});
  } else if (const auto personality = KeyAfter(line, "CAI_")) {
    tables.personalities.push_back({Cut(*personality), Cut(line.text)});
  } else if (const auto profile = KeyAfter(line, "CUAI_NAME_")) {
    tables.profiles.push_back({Cut(*profile), Cut(line.text)});
  } else if (const auto described = KeyAfter(line, "CUAI_DESC_")) {
    // A description attaches to a profile that has already been read, so its line must follow the
    // profile's name line. Otherwise it is left out without a log entry.
    NamedTextEntry* entry = FindByName(tables.profiles, *described);
    if (entry != nullptr) entry->description = line.text.substr(0, kMaxDescriptionLength);
  } else if (const auto numbers = KeyAfter(line, "ITEM_SET")) {
    ReadSetMember(*numbers, line);
  }
}

std::string Numbered(NameKind kind, int n) { return RowOrBlank(tables.numbered[kind], n); }

// Gives nullopt for an unknown name, but an empty string for a known entry whose field was never
// filled, such as a profile without a description.
std::optional<std::string> FindField(std::vector<NamedTextEntry>& entries, std::string_view name,
                                     std::string NamedTextEntry::*field) {
  const NamedTextEntry* entry = FindByName(entries, name);
  if (entry == nullptr) return std::nullopt;
  return entry->*field;
}

}  // namespace

bool LoadNameTables() {
  // Clears first, so a failed read leaves the tables empty rather than in the previous language.
  FreeNameTables();
  const auto text = ReadLanguageText(kFile);
  if (!text) return false;
  const std::vector<KeyedLine> lines = SplitKeyedLines(*text, kFile);
  for (const NameKind kind : AllOf<NameKind, kNameKindCount>()) ReadNumberedNames(lines, kind);
  std::ranges::for_each(lines, ReadNamedText);
  return true;
}

void FreeNameTables() { tables = {}; }

std::string GetArmyNameText(int n) { return Numbered(NameKind::kArmy, n); }
std::string GetArmyAbbrText(int n) { return Numbered(NameKind::kAbbreviation, n); }
std::string GetArmyHeadText(int n) { return Numbered(NameKind::kArmyHeading, n); }
std::string GetHeroNameText(int n) { return Numbered(NameKind::kHero, n); }
std::string GetBuildingNameText(int n) { return Numbered(NameKind::kBuilding, n); }
std::string GetBuildingHeadText(int n) { return Numbered(NameKind::kBuildingHeading, n); }
std::string GetFeatureNameText(int n) { return Numbered(NameKind::kFeature, n); }
std::string GetVoiceNameText(int n) { return Numbered(NameKind::kVoice, n); }

std::string GetItemSetMemberText(int set, int member) {
  // Uses find because operator[] would add a blank member for each unknown pair.
  const auto found = tables.setMembers.find({set, member});
  return found != tables.setMembers.end() ? found->second : "";
}

std::string FindEventText(FourCc code) {
  for (const NamedTextEntry& event : tables.events) {
    // Names are compared as codes, and the first match wins. The last event serves as the
    // fallback, so its place in the file matters; with no events at all the result is empty.
    if (FourCc::FromText(event.name) == code) return event.text;
  }
  return tables.events.empty() ? "" : tables.events.back().text;
}

std::string FindEventTextByName(std::string_view name) {
  return FindEventText(FourCc::FromText(name));
}

std::optional<std::string> FindCaiText(std::string_view name) {
  return FindField(tables.personalities, name, &NamedTextEntry::text);
}

std::optional<std::string> FindCuaiName(std::string_view name) {
  return FindField(tables.profiles, name, &NamedTextEntry::text);
}

std::optional<std::string> FindCuaiDescription(std::string_view name) {
  return FindField(tables.profiles, name, &NamedTextEntry::description);
}

}  // namespace kv
