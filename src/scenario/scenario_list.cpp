/*
 * Builds the list of scenarios by opening the files found, testing their headers against a filter
 * and naming them from the language folder's Scenario.cfg, or by their base name where it has no
 * entry. The list remembers its filter, so a rebuild scans the folders again with the same wishes.
 * Indices refer to the present order and do not outlast a rebuild. The remaining functions look up
 * a single display name or a briefing and read the texts afresh on each call.
 */
#include "scenario/scenario_list.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "campaign/campaign_battle.h"
#include "core/archives/xcr_manager.h"
#include "core/component.h"
#include "core/files/binary_file.h"
#include "core/files/file_list.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "platform/case_blind.h"
#include "platform/files.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_preview.h"

namespace kv {
namespace {

constexpr TextId kRandomMapText{287};

// Of the destinations, their zeros included.
constexpr std::size_t kDisplayNameLength = 39;
constexpr std::size_t kCfgTextLineLength = 128;
// SplitTextLines keeps up to this many letters, while ReadCfgKey takes one off its length, so a
// line from Scenario.cfg holds at most 127.
constexpr std::size_t kTextLineLength = 125;
constexpr int kMaxTextLines = 20;

std::optional<std::string> ReadScenarioTexts() {
  return ReadTextFile(LanguageFolder() + "Scenario.cfg");
}

// The closing bracket is part of the key. As ReadCfgKey compares only the start of a line, it
// keeps one name from matching a longer one that begins the same way.
std::string DisplayNameKey(std::string_view fileName) { return Format("[SCEN_%s]", fileName); }

bool MatchesFilter(const ScenarioFilter& filter, std::string_view path) {
  BinaryFile file;
  if (!file.OpenBinaryFile(path, FileMode::kRead)) return false;
  // The editor could not save a wrapped scenario again, so it never offers one.
  std::array<std::uint8_t, 4> tag{};
  if (file.ReadBinaryFile(tag) != tag.size()) return false;
  if (IsWrappedScenario(tag) && !IsBattleMode()) return false;
  const std::optional<ScenarioHeader> header = ReadScenarioHeader(file);
  if (!header) return false;
  // A wish that is not set accepts every header.
  return (!filter.mapSize || header->mapWidth == *filter.mapSize) &&
         (!filter.playerCount || header->playerCount == *filter.playerCount);
}

bool IsLineEnd(char letter) { return letter == '\n' || letter == '\r'; }

// At most twenty lines, each without its line end.
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty() && std::ssize(lines) < kMaxTextLines) {
    // The last line may have no line end, hence the two minimums. "A\r\nB" gives "A" and then "B",
    // and a line end at the very end of the text adds no empty line. Empty lines in between are
    // kept.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    while (!line.empty() && IsLineEnd(line.back())) line.remove_suffix(1);
    lines.emplace_back(line.substr(0, kTextLineLength));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

std::optional<std::string> ReadBriefingFile(const std::string& entry) {
  const std::string archive = LanguageFolder() + "Campaign.xcr";
  // The archive's text wins over a loose file in the installation folder, which is used when the
  // manager, the archive or the entry is missing.
  if (Component<XcrManager>::Exists() && FileExists(archive)) {
    if (std::optional<Bytes> bytes = TheArchives().ReadWholeEntry(archive, entry)) {
      return std::string(bytes->begin(), bytes->end());
    }
  }
  return ReadTextFile(JoinPath(GetInstallFolder(), entry));
}

}  // namespace

void ScenarioList::BuildScenarioList(const ScenarioFilter& filter) {
  // RebuildScenarioList passes filter_ itself, so the argument may be this very member. It must
  // not be reset before it has been read.
  filter_ = filter;
  entries_.clear();
  FileList files;
  files.ScanFileList(FileCategory::kScenario, "*.SCN", FileList::Repeats::kDropped,
                     [&](std::string_view path) { return MatchesFilter(filter, path); });

  const std::optional<std::string> texts = ReadScenarioTexts();
  for (int index = 0; index < files.GetFileListCount(); ++index) {
    std::string path = *files.GetFileListPath(index);
    const std::string fileName = GetFileNameOnly(path);
    std::optional<std::string> name;
    if (texts) name = ReadCfgKey(*texts, DisplayNameKey(fileName), kDisplayNameLength);
    // The braces evaluate from left to right, so the base name is taken from the path before the
    // path is moved away.
    entries_.push_back({name.value_or(GetFileBaseName(path)), std::move(path)});
  }

  if (filter.sorted) {
    // Names that differ only in case count as equal and keep the order of the scan.
    std::ranges::stable_sort(entries_, [](const Entry& a, const Entry& b) {
      return std::ranges::lexicographical_compare(a.displayName, b.displayName, {}, FoldCase,
                                                  FoldCase);
    });
  }
  if (filter.randomMapFirst) {
    // A full list gives up its last scenario for the random map.
    if (std::ssize(entries_) == FileList::kCapacity) entries_.pop_back();
    // Inserted after sorting, so that it stays first. The empty path is what marks the random map.
    entries_.insert(entries_.begin(), {GetGameString(kRandomMapText), ""});
  }
}

std::string ScenarioList::GetScenarioDisplayName(int index) const {
  return index >= 0 && index < GetScenarioCount() ? entries_[index].displayName : "";
}

std::string ScenarioList::GetScenarioPath(int index) const {
  return index >= 0 && index < GetScenarioCount() ? entries_[index].path : "";
}

// With equal names the first entry wins. The random map can be found here by its name, but not by
// file name, as it has none.
std::optional<int> ScenarioList::FindScenarioByName(std::string_view displayName) const {
  for (int index = 0; index < GetScenarioCount(); ++index) {
    if (EqualsNoCase(entries_[index].displayName, displayName)) return index;
  }
  return std::nullopt;
}

std::optional<int> ScenarioList::FindScenarioByFileName(std::string_view fileName) const {
  for (int index = 0; index < GetScenarioCount(); ++index) {
    const std::string& path = entries_[index].path;
    if (!path.empty() && EqualsNoCase(GetFileNameOnly(path), fileName)) return index;
  }
  return std::nullopt;
}

ScenarioList& TheScenarioList() {
  static ScenarioList list;
  return list;
}

std::string GetScenarioDisplayNameFor(std::string_view fileName) {
  // In English the file name itself is the answer and no text is looked up. In other languages the
  // name in Scenario.cfg comes first, then the campaign's location, then the random map's name,
  // and last the file name.
  if (GetLanguageId() == LanguageId::kEnglish) return std::string(fileName);
  const std::optional<std::string> texts = ReadScenarioTexts();
  if (!texts) return std::string(fileName);
  if (std::optional<std::string> name =
          ReadCfgKey(*texts, DisplayNameKey(fileName), kCfgTextLineLength)) {
    return *name;
  }
  if (GetGameMode() == GameMode::kCampaign) return GetPendingBattleLocationName();
  if (TheBattle().randomMap) return GetGameString(kRandomMapText);
  return std::string(fileName);
}

std::optional<std::string> ReadCfgKey(std::string_view text, std::string_view key,
                                      std::size_t length) {
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    // The text moves on before the line is tested, so the continue below cannot loop on the same
    // line.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    while (!line.empty() && IsLineEnd(line.back())) line.remove_suffix(1);
    if (!StartsWithNoCase(line, key)) continue;
    // With the key "[SCEN_A.SCN]", the line "[SCEN_A.SCN]=Dawn" gives "Dawn", or "Da" for a length
    // of 3. A line that ends with the key gives an empty string, which still counts as found.
    const std::string_view value = line.substr(std::min(key.size() + 1, line.size()));
    // Lengths of 0 and 1 are caught first, since 0 - 1 would wrap round to a huge length.
    return std::string(value.substr(0, length <= 1 ? 1 : length - 1));
  }
  return std::nullopt;
}

std::vector<std::string> LoadCampaignScenarioText(std::string_view fileName) {
  const std::string bare = GetFileNameOnly(fileName);
  // The last four letters are taken to be the extension.
  const std::size_t stem = bare.size() >= 4 ? bare.size() - 4 : 0;
  // A briefing file that exists settles the matter even when it is empty; the numbered keys are
  // then not tried.
  if (std::optional<std::string> text = ReadBriefingFile(bare.substr(0, stem) + ".txt")) {
    return SplitTextLines(*text);
  }
  std::vector<std::string> lines;
  const std::optional<std::string> texts = ReadScenarioTexts();
  while (texts && std::ssize(lines) < kMaxTextLines) {
    // The number of lines so far is also the next key's number, so the keys count up from 00 and
    // the first gap ends the briefing.
    const std::string key = Format("[SCENTEXT%02d_%s]", static_cast<int>(lines.size()), bare);
    std::optional<std::string> line = ReadCfgKey(*texts, key, kCfgTextLineLength);
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  return lines;
}

}  // namespace kv
