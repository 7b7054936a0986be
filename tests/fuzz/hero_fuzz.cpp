// Feeds any bytes to the hero roster as one entry of the player's hero archive: either one hero's
// record, beside three sound heroes, or the roster's index itself. The roster is then read, a hero
// saved and another deleted, as the hero screens do. A damaged record may hide only its own hero:
// while the index is whole, the sound heroes are always listed and can always be saved.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

bool Lists(std::string_view name) {
  return std::ranges::any_of(LoadHeroRoster(),
                             [&](const HeroRecord& hero) { return hero.name.Text() == name; });
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static TestArchives archives;
  static const std::string path = JoinPath(GetUserFolder(), "HeroData.xcr");
  if (size == 0) return 0;
  ScratchHome::Write(path, MakeArchive({}));
  for (const std::string_view name : kSound) {
    if (!SaveHero(MakeHero(name))) std::abort();
  }
  if (!SaveHero(MakeHero(kFuzzed))) std::abort();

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
