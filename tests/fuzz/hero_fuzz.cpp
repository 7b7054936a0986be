// Feeds any bytes to the hero roster as one entry of the player's hero archive: either one hero's
// record, beside three sound heroes, or the roster's index itself. The roster is then read, a hero
// saved and another deleted, as the hero screens do. A damaged record may hide only its own hero:
// while the index is whole, the sound heroes are always listed and can always be saved.
// With KV_FUZZ_SEED_FOLDER set, a whole record of a hero well on its way, and the whole index of
// the four, are first written there, each behind the byte that chooses it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "heroes/hero_archive.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {
namespace {

constexpr std::string_view kSound[] = {"Aldric", "Brenna", "Corvin"};
constexpr std::string_view kFuzzed = "Fuzzed";

HeroRecord MakeHero(std::string_view name) {
  return {.fileName = SanitizeHeroFileName(name), .name = name, .identity = {1, 2, 3, 4}};
}

// The sound heroes and the one whose entry is fuzzed, all saved afresh.
void SaveTheFour(const HeroRecord& fuzzed) {
  ScratchHome::Write(JoinPath(GetUserFolder(), "HeroData.xcr"), MakeArchive({}));
  for (const std::string_view name : kSound) {
    if (!SaveHero(MakeHero(name))) std::abort();
  }
  if (!SaveHero(fuzzed)) std::abort();
}

// A hero of some battles: levels, points, spells, skills, wins and a hotkey.
HeroRecord SeasonedHero() {
  HeroRecord hero = MakeHero(kFuzzed);
  hero.race = Race::kDwarf;
  hero.heroClass = HeroClass::kWarrior;
  hero.level = 7;
  hero.experience = 5400;
  hero.nextLevelExperience = 7000;
  hero.attributePoints = 2;
  hero.skillPoints = 1;
  hero.knownSpells[3] = hero.knownSpells[17] = true;
  hero.spellHotkeys.fill(HeroRecord::kNoHotkey);
  hero.spellHotkeys[0] = 17;
  hero.skills[2].level = 3;
  hero.battlesWon[Race::kOrc] = 4;
  hero.battlesBegun[Race::kOrc] = 6;
  hero.retinueText = "Stonebreakers";
  return hero;
}

void WriteSeed(const std::filesystem::path& file, std::uint8_t chooser, const Bytes& entry) {
  Bytes seed{chooser};
  seed.insert(seed.end(), entry.begin(), entry.end());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
}

bool Lists(std::string_view name) {
  return std::ranges::any_of(LoadHeroRoster(),
                             [&](const HeroRecord& hero) { return hero.name.Text() == name; });
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace kv;
  const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER");
  if (!folder) return 0;
  ScratchHome home;
  TestArchives archives;
  SaveTheFour(SeasonedHero());
  const std::string path = JoinPath(GetUserFolder(), "HeroData.xcr");
  const ArchiveId archive = TheArchives().OpenXcrArchive(path);
  const std::optional<Bytes> record = TheArchives().ReadWholeEntry(archive, "Fuzzed.hro");
  const std::optional<Bytes> index = TheArchives().ReadWholeEntry(archive, "data.dat");
  TheArchives().CloseXcrArchiveByIndex(archive);
  if (!record || !index) std::abort();
  WriteSeed(std::filesystem::path(folder) / "whole_record", 0, *record);
  WriteSeed(std::filesystem::path(folder) / "whole_index", 1, *index);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static TestArchives archives;
  static const std::string path = JoinPath(GetUserFolder(), "HeroData.xcr");
  if (size == 0) return 0;
  SaveTheFour(MakeHero(kFuzzed));

  const bool spoilsIndex = data[0] & 1;
  const std::string entry = spoilsIndex ? "data.dat" : "Fuzzed.hro";
  if (!TheArchives().ChangeXcrEntries(path, {{entry, Bytes(data + 1, data + size)}})) {
    std::abort();
  }

  LoadPreselectedHeroRecord();
  ReloadHeroRoster();
  HeroRecord found;
  FindRosterHeroByName("fuzzed", found);
  HeroNameExists(kFuzzed);
  const bool saved = SaveHero(MakeHero(kSound[1]));
  DeleteHeroByName(kSound[2]);
  if (!spoilsIndex && (!saved || !Lists(kSound[0]) || !Lists(kSound[1]))) {
    std::abort();  // A damaged neighbour cost a sound hero.
  }
  FreeHeroRoster();
  return 0;
}
