// Feeds any bytes to the reader of the province data, the old world map that a battle outside the
// campaign asks about its special units: the first byte says which of its files the rest replaces,
// the provinces' records, the hero's own copy of them, their texts or the map, and the others are
// sound. Every province is then asked for what the game asks of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/province_data.h"
#include "core/files/folders.h"
#include "core/text/language.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

constexpr std::string_view kRecordFile = "Data\\Quovane.cmp";
constexpr std::string_view kMapFile = "Data\\Quovane.prv";
constexpr std::string_view kTextFile = "Quovane.cfg";
constexpr std::string_view kHero = "Orlaith";

// Three provinces; the second grants a special unit to its owner.
Bytes SoundRecords() {
  ByteWriter file;
  for (int i = 0; i < 3; ++i) {
    ProvinceRecord record{.name = "Province", .ownerRace = static_cast<std::int16_t>(i + 1)};
    if (i == 1) {
      record.bonusKind = ProvinceRecord::kGrantsUnit;
      record.bonusValue = 4;
    }
    file.Write(record);
  }
  return file.Written();
}

constexpr std::string_view kSoundTexts =
    "[CAMP_PROVNAM__000] Saltwick\n[CAMP_PROVDES__001] Marsh and reed.\n"
    "[CAMP_SCENVIC2_001] Hold the causeway.\n[CAMP_SCENRUL0_002] No walls.\n";

std::string HeroCopy() { return JoinPath(GetSavedGamesFolder(), "Quovane." + std::string(kHero)); }

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static const bool made = [] {
    CreateUserFolders();
    SetCurrentHero(HeroRecord{.fileName = kHero, .name = kHero});
    return true;
  }();
  (void)made;
  if (size == 0) return 0;
  const ByteSpan file(data + 1, size - 1);
  Bytes copy = SoundRecords();
  copy.insert(copy.end(), {7, 8, 9, 10});
  ScratchHome::Write(kRecordFile, SoundRecords());
  ScratchHome::Write(HeroCopy(), copy);
  ScratchHome::Write(LanguageFile(kTextFile), kSoundTexts);
  ScratchHome::Write(kMapFile, Bytes(1000, 3));
  switch (data[0] % 4) {
    case 0: ScratchHome::Write(kRecordFile, file); break;
    case 1: ScratchHome::Write(HeroCopy(), file); break;
    case 2: ScratchHome::Write(LanguageFile(kTextFile), file); break;
    default: ScratchHome::Write(kMapFile, file);
  }
  LoadProvinceData();
  std::size_t sum = 0;
  for (int index = -1; index <= CountProvinceRecords(); ++index) {
    if (const ProvinceRecord* record = GetProvinceRecord(index)) {
      sum += record->name.Text().size() + record->description.Text().size();
      for (const ProvinceRecord::Scenario& scenario : record->scenarios) {
        sum += scenario.rules.Text().size() + scenario.victory.Text().size();
      }
    }
  }
  for (const Race race : {Race::kKnight, Race::kOrc, Race::kFey}) {
    for (int type = -1; type < 8; ++type) sum += IsProvinceUnitAvailable(race, type);
  }
  for (const bool special : GetProvinceSpecialUnits()) sum += special;
  volatile std::size_t keep = sum;
  (void)keep;
  return 0;
}
