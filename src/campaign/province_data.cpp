// The province data: a map of provinces, their records, the hero's own copy of who owns them, and
// their texts in the language folder.

#include "campaign/province_data.h"

#include <charconv>
#include <string>
#include <vector>

#include "campaign/campaign_entry.h"
#include "core/dice.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/system/log_file.h"
#include "core/text/language.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "platform/files.h"

namespace kv {
namespace {

// Loads the provinces into one shared store and answers which special units a race may use.
// LoadProvinceData empties the store, reads the map, makes the hero's copy if there is none, reads
// the master records, lays the copy's owners over them and last adds the texts. That order
// matters, since owners and texts are written into records that must already exist. A failed load
// leaves the store empty, and the unit questions then answer yes.
constexpr std::string_view kMapFile = "Data\\Quovane.prv";
constexpr std::string_view kRecordFile = "Data\\Quovane.cmp";
constexpr std::string_view kTextFile = "Quovane.cfg";
constexpr std::size_t kMapBytes = 800 * 600;
// MakeHeroCopy appends these bytes and TakeOwnersFromCopy reads them back from behind the records.
constexpr int kCopyMarks = 4;
constexpr std::size_t kMaxProvinces =
    32767;  // The count is kept in 16 bits.  // Random bytes after the records of the hero's copy.

// Keys are 19 characters, a separator, then the text. The first 13 tell the field; the province's
// number stands in the three characters before the closing bracket, a scenario's in the 14th.
constexpr std::size_t kKeyLength = 19;
// The key [CAMP_SCENVIC1_ 12] has the kind [CAMP_SCENVIC, the scenario 1 at position 13 and the
// province 12 at positions 15 to 17. Position 14 is not read.
constexpr std::size_t kKindLength = 13;
constexpr std::size_t kProvinceAt = 15;
constexpr std::size_t kScenarioAt = 13;

constexpr std::array<FourCc, kProvinceSpecialUnitCount> kProvinceSpecialUnits{"AHJX"_cc, "AOOX"_cc,
                                                                              "AEEX"_cc, "AUCX"_cc};

// Replaced as a whole on each load or release, which ends the life of every record pointer handed
// out before.
struct ProvinceData {
  Bytes map;
  std::vector<ProvinceRecord> records;
  std::array<std::uint8_t, kCopyMarks> marks{};
};

ProvinceData provinces;

// The file name carries the current hero's name, so the hero must be set before the data is
// loaded.
std::string HeroCopyPath() {
  const std::string name = SanitizeHeroFileName(GetCurrentHero().name.View());
  return JoinPath(GetSavedGamesFolder(), "Quovane." + name);
}

// The copy is written whole or not at all, so that a half-made one is never taken for the hero's.
bool MakeHeroCopy(const std::string& path) {
  const std::optional<Bytes> master = ReadWholeFile(kRecordFile);
  if (!master) return false;
  Bytes copy = *master;
  // The marks go behind the records, so each record keeps the offset that it has in the master
  // file.
  for (int i = 0; i < kCopyMarks; ++i) copy.push_back(static_cast<std::uint8_t>(RollDice(1, 255)));
  if (!ReplaceFile(path, copy)) {
    WriteLogLine("Provinces: cannot make %s", path);
    return false;
  }
  return true;
}

// Division drops a tail shorter than a record. A copy of three provinces is 3 * 4176 + 4 = 12532
// bytes and still counts as three, so the marks are not taken for a province.
std::vector<ProvinceRecord> ReadRecords(ByteSpan bytes) {
  std::size_t count = bytes.size() / ProvinceRecord::kStoredSize;
  if (count > kMaxProvinces) {
    WriteLogLine("Provinces: only the first %d of %d provinces are kept",
                 static_cast<int>(kMaxProvinces), static_cast<int>(count));
    count = kMaxProvinces;
  }
  std::vector<ProvinceRecord> records(count);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The count ensures that a full record's bytes lie behind each offset, so the result needs no
    // check.
    static_cast<void>(ReadRecord(bytes.subspan(i * ProvinceRecord::kStoredSize), records[i]));
  }
  return records;
}

// Only the owners come from the hero's copy; a copy that falls short leaves the rest as they are.
void TakeOwnersFromCopy(ByteSpan copy) {
  const std::vector<ProvinceRecord> owned = ReadRecords(copy);
  if (owned.size() < provinces.records.size()) {
    WriteLogLine("Provinces: the hero's copy holds %d of %d provinces",
                 static_cast<int>(owned.size()), static_cast<int>(provinces.records.size()));
  }
  // Stops at the shorter of the two lists; extra records in the copy are ignored.
  for (std::size_t i = 0; i < owned.size() && i < provinces.records.size(); ++i) {
    provinces.records[i].ownerRace = owned[i].ownerRace;
  }
  // Three provinces put the marks at byte 12528. Where the copy ends before them, they stay zero.
  const std::size_t marksAt = provinces.records.size() * ProvinceRecord::kStoredSize;
  for (std::size_t i = 0; i < provinces.marks.size() && marksAt + i < copy.size(); ++i) {
    provinces.marks[i] = copy[marksAt + i];
  }
}

// Reads a number padded with leading spaces: "  7" gives 7, while a blank field, "7  " or "1x"
// gives nothing. A minus sign is accepted, so callers must check the range themselves. The key
// must reach at least to the given position.
std::optional<int> NumberAt(std::string_view key, std::size_t at, std::size_t digits) {
  std::string_view field = key.substr(at, digits);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return number;
}

void ApplyTextLine(std::string_view line) {
  // Ensures at least 20 characters, so that the cuts below stay inside the line; a line of exactly
  // 20 sets an empty text.
  if (line.size() <= kKeyLength) return;
  const std::string_view key = line.substr(0, kKeyLength);
  const std::string_view text = line.substr(kKeyLength + 1);
  const std::string_view kind = key.substr(0, kKindLength);
  const bool name = kind == "[CAMP_PROVNAM";
  const bool description = kind == "[CAMP_PROVDES";
  const bool victory = kind == "[CAMP_SCENVIC";
  const bool rules = kind == "[CAMP_SCENRUL";
  if (!name && !description && !victory && !rules) return;
  const std::optional<int> province = NumberAt(key, kProvinceAt, 3);
  // Names and descriptions belong to no scenario. They take 0 so that they pass the range check
  // below, and the scenario part is then left untouched.
  const std::optional<int> scenario = (victory || rules) ? NumberAt(key, kScenarioAt, 1) : 0;
  if (!province || !scenario || *province < 0 || *province >= std::ssize(provinces.records) ||
      *scenario < 0 || *scenario >= ProvinceRecord::kScenarios) {
    WriteLogLine("Provinces: %s names no province that there is", key);
    return;
  }
  ProvinceRecord& record = provinces.records[static_cast<std::size_t>(*province)];
  ProvinceRecord::Scenario& part = record.scenarios[static_cast<std::size_t>(*scenario)];
  if (name) record.name = text;
  if (description) record.description = text;
  if (victory) part.victory = text;
  if (rules) part.rules = text;
}

// Releases what was loaded so far, so that a failure never leaves a map without records or records
// without their owners.
bool Fail() {
  FreeProvinceData();
  return false;
}

}  // namespace

void FreeProvinceData() { provinces = {}; }

bool LoadProvinceData() {
  FreeProvinceData();
  std::optional<Bytes> map = ReadWholeFile(kMapFile);
  if (!map) return false;
  // Gives the map its fixed size: a shorter file is filled up with 0xFF and a longer one is cut.
  map->resize(kMapBytes, 0xFF);
  provinces.map = std::move(*map);

  const std::string copyPath = HeroCopyPath();
  // Only a missing copy is made; an existing one is kept, since it holds the hero's owners.
  if (!FileExists(copyPath) && !MakeHeroCopy(copyPath)) return Fail();
  const std::optional<Bytes> master = ReadWholeFile(kRecordFile);
  if (!master) return Fail();
  provinces.records = ReadRecords(*master);
  const std::optional<Bytes> copy = ReadWholeFile(copyPath);
  if (!copy) return Fail();
  TakeOwnersFromCopy(*copy);

  // The texts are optional: without the file the load still succeeds and the records keep the
  // texts that they were read with.
  if (const std::optional<std::string> texts = ReadTextFile(LanguageFile(kTextFile))) {
    std::string_view rest = *texts;
    while (const std::optional<std::string_view> line = ReadCfgLine(rest)) ApplyTextLine(*line);
  }
  return true;
}

int CountProvinceRecords() { return static_cast<int>(provinces.records.size()); }

// Null for an index outside the records. The pointer holds only until the next load or release,
// and GetProvinceSpecialUnits loads anew outside a campaign.
const ProvinceRecord* GetProvinceRecord(int index) {
  if (index < 0 || index >= CountProvinceRecords()) return nullptr;
  return &provinces.records[static_cast<std::size_t>(index)];
}

bool IsProvinceUnitAvailable(Race race, int armyTypeIndex) {
  for (const ProvinceRecord& record : provinces.records) {
    // The bonus value is compared as an army type only when the kind says that the province grants
    // a unit.
    if (record.bonusKind == ProvinceRecord::kGrantsUnit && record.bonusValue == armyTypeIndex) {
      return record.ownerRace == static_cast<std::int16_t>(race);
    }
  }
  return true;
}

std::array<bool, kProvinceSpecialUnitCount> GetProvinceSpecialUnits() {
  // The load's result can be ignored: after a failure there are no records, and all four units
  // come out as available.
  if (GetGameMode() != GameMode::kCampaign) static_cast<void>(LoadProvinceData());
  std::array<bool, kProvinceSpecialUnitCount> available{};
  const Race race = GetCurrentHero().race;
  for (std::size_t i = 0; i < available.size(); ++i) {
    // A code without an army type becomes -1, which is available like any unit that no province
    // grants.
    available[i] =
        IsProvinceUnitAvailable(race, FindArmyTypeIndex(kProvinceSpecialUnits[i]).value_or(-1));
  }
  return available;
}

}  // namespace kv
