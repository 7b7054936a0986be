// Feeds any text to the readers of the game's tables and texts: the rules tables of units,
// buildings and items in the system archive, and the language folder's numbered texts, names and
// help. The first byte chooses the file. Each is read as a battle or the menus read it, and then
// asked for every row and text that the game asks for.
//
// The installation is the game folder beside the fuzzer's build, or the one that
// KV_FUZZ_INSTALLATION names. With KV_FUZZ_SEED_FOLDER set, its own files are first written there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/archives/xcr_manager.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "data/race.h"
#include "data/texts/help_texts.h"
#include "data/texts/name_tables.h"
#include "data/types/army_table.h"
#include "data/types/army_type.h"
#include "data/types/building_table.h"
#include "data/types/treasure_table.h"
#include "data/types/type_tables.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {
namespace {

constexpr std::string_view kSystemArchive = "Assets\\Data\\System.xcr";
// The system archive's tables, then the language folder's files, then a side's definition file
// and one of its units' type records, beside a table that names the unit.
constexpr std::string_view kTables[] = {"Army.cfg", "Building.cfg", "Item.cfg"};
constexpr std::string_view kTexts[] = {"GAME.TXT", "Names.cfg", "Help.cfg"};
constexpr int kSideFile = std::size(kTables) + std::size(kTexts);
constexpr int kTypeRecord = kSideFile + 1;
constexpr int kKinds = kTypeRecord + 1;

constexpr std::string_view kSideDefinition = "Assets\\Sides\\Fuzzed.en";
constexpr std::string_view kSideArchive = "Assets\\Sides\\Fuzzed.xcr";
constexpr std::string_view kFootmanRecord = "AHKX.ARM";
constexpr std::string_view kSoundArmyTable =
    "[LIST]\nHEADING 1\n AHKX\n[HEADINGS]\n001 Knights\n[ARMIES]\n"
    "000 AHKX SHK-LI-- X--------------- - ---- -       - -       - Footman\n[HEROES]\n[END]\n";
constexpr std::string_view kSoundSide =
    "<?xml version=\"1.0\"?><Side><Army id=\"AHKX\" name=\"Footman\"/></Side>";

// A unit's record as the installation has one, or else a plain one.
Bytes SoundArmyRecord() {
  ArmyType type;
  type.straightStep = type.diagonalStep = {1, 1};
  ByteWriter record;
  record.Write(type);
  return record.Written();
}

std::filesystem::path Installation() {
  const char* named = std::getenv("KV_FUZZ_INSTALLATION");
  return named ? std::filesystem::path(named) : BuildFolder() / "game";
}

void Use(std::size_t sum) {
  volatile std::size_t keep = sum;
  (void)keep;
}

void AskTables(int kind) {
  std::size_t sum = 0;
  if (kind == 0) {
    LoadArmyTable();
    for (int row = -1; row <= GetArmyCount() + GetHeroCount(); ++row) {
      sum += GetArmyDisplayName(row).size() + GetArmyCode(row).Value();
      // Each on its own: a table may hold the largest number in both.
      sum += static_cast<std::size_t>(GetArmyPairA1(row)) +
             static_cast<std::size_t>(GetArmyPairB2(row));
    }
    for (int n = -1; n <= GetArmyListCount(); ++n)
      sum += static_cast<std::size_t>(GetArmyListEntry(n).index);
    FreeArmyTable();
  } else if (kind == 1) {
    LoadBuildingTable();
    for (int n = -1; n <= GetBuildingListCount(); ++n)
      sum += static_cast<std::size_t>(GetBuildingListEntry(n).index);
    FreeBuildingTable();
  } else {
    LoadTreasureTable();
    sum += sizeof(GetTreasureTable());
    FreeTreasureTable();
  }
  Use(sum);
}

void AskTexts(int kind) {
  std::size_t sum = 0;
  if (kind == 0) {
    LoadGameTexts();
    for (int text = -1; text < 4000; ++text) sum += GetGameString(TextId{text}).size();
    FreeGameTexts();
  } else if (kind == 1) {
    LoadNameTables();
    for (int n = -1; n < 400; ++n) {
      sum += GetArmyNameText(n).size() + GetArmyAbbrText(n).size() + GetHeroNameText(n).size();
      sum +=
          GetBuildingNameText(n).size() + GetFeatureNameText(n).size() + GetVoiceNameText(n).size();
      sum += GetItemSetMemberText(n % 40, n % 7).size();
    }
    sum += FindEventText("EVNT"_cc).size() + FindEventTextByName("Victory").size();
    FreeNameTables();
  } else {
    for (const Race race : {Race::kKnight, Race::kOrc, Race::kBlightfolk}) {
      LoadHelpTexts(race);
      for (const FourCc code : {"AHKX"_cc, "BKK1"_cc, "AOGX"_cc, "BRG1"_cc}) {
        sum += GetHelpTitleLine(code).value_or("").size() +
               GetHelpDescription(code).value_or("").size();
        sum += GetHelpTooltipLines(code).title.size();
      }
      FreeHelpTexts();
    }
  }
  Use(sum);
}

// The table, the side and its archive, one of them the fuzzed text; then the table is loaded with
// the side's types, as a battle loads it.
void AskSide(int kind, std::string_view text) {
  const auto bytes = [](std::string_view part) {
    return ByteSpan(reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
  };
  ScratchHome::Write(kSystemArchive, MakeArchive({{"Army.cfg", kSoundArmyTable}}));
  ScratchHome::Write(kSideDefinition, kind == kSideFile ? text : kSoundSide);
  ScratchHome::Write(
      kSideArchive,
      MakeArchive(
          {{kFootmanRecord, kind == kTypeRecord ? bytes(text) : ByteSpan(SoundArmyRecord())}}));
  const ArchiveId system =
      TheArchives().OpenXcrArchive(kSystemArchive, {.findableByBareName = true});
  const ArchiveId side = TheArchives().OpenXcrArchive(kSideArchive, {.findableByBareName = true});
  if (system == ArchiveId::kNone || side == ArchiveId::kNone) std::abort();
  const int loaded = LoadArmyTable();
  std::size_t sum = 0;
  for (int slot = 0; slot < loaded; ++slot) {
    const ArmyType& type = GetArmyTypeAt(slot);
    sum += type.name.Text().size() + static_cast<std::size_t>(type.straightStep.numerator);
  }
  Use(sum);
  FreeArmyTable();
  TheArchives().CloseXcrArchiveByIndex(side);
  TheArchives().CloseXcrArchiveByIndex(system);
  DeleteFileByName(kSideDefinition);
}

std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteSeed(const std::filesystem::path& file, int kind, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.put(static_cast<char>(kind));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteSeeds(const std::filesystem::path& folder) {
  const ScratchHome home;
  const TestArchives archives;
  WriteSeed(folder / "small_side", kSideFile, Bytes(kSoundSide.begin(), kSoundSide.end()));
  WriteSeed(folder / "small_unit_record", kTypeRecord, SoundArmyRecord());
  if (const auto side = ReadFile(Installation() / "Assets" / "Sides" / "Dwarves.en")) {
    WriteSeed(folder / "installed_side", kSideFile, *side);
  }
  const std::string dwarves = (Installation() / "Assets" / "Sides" / "Dwarves.xcr").string();
  const ArchiveId sideArchive = TheArchives().OpenXcrArchive(dwarves, {.mayUseLastSlot = true});
  if (const auto record = TheArchives().ReadWholeEntry(sideArchive, "ADBX.ARM")) {
    WriteSeed(folder / "installed_unit_record", kTypeRecord, *record);
  }
  TheArchives().CloseXcrArchiveByIndex(sideArchive);
  const std::string system = (Installation() / "Assets" / "Data" / "System.xcr").string();
  const ArchiveId id = TheArchives().OpenXcrArchive(system, {.mayUseLastSlot = true});
  for (int kind = 0; kind < std::ssize(kTables); ++kind) {
    if (const auto entry = TheArchives().ReadWholeEntry(id, kTables[kind])) {
      WriteSeed(folder / ("installed_" + std::string(kTables[kind])), kind, *entry);
    }
  }
  TheArchives().CloseXcrArchiveByIndex(id);
  for (int kind = 0; kind < std::ssize(kTexts); ++kind) {
    if (const auto file = ReadFile(Installation() / "English" / kTexts[kind])) {
      WriteSeed(folder / ("installed_" + std::string(kTexts[kind])), kind + std::ssize(kTables),
                *file);
    }
  }
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) kv::WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static TestArchives archives;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const int kind = data[0] % kKinds;
  if (kind >= kSideFile) {
    AskSide(kind, text);
  } else if (kind < std::ssize(kTables)) {
    ScratchHome::Write(kSystemArchive, MakeArchive({{kTables[kind], text}}));
    const ArchiveId id = TheArchives().OpenXcrArchive(kSystemArchive, {.findableByBareName = true});
    if (id == ArchiveId::kNone) std::abort();
    AskTables(kind);
    TheArchives().CloseXcrArchiveByIndex(id);
  } else {
    ScratchHome::Write(LanguageFile(kTexts[kind - std::ssize(kTables)]), text);
    AskTexts(kind - std::ssize(kTables));
  }
  return 0;
}
