/*
 * Parses the sections of "Building.cfg" into a BuildingTable and stores nothing itself; the caller
 * gets the finished table or nullopt. Building and rule lines are read at fixed columns, while
 * menus and dependencies are read word by word through Words, whose calls must follow the order of
 * the words on the line. ReadBuildingTable gathers the buildings first, because the list refers to
 * them by row, and the producers last, because they append to the dependencies too.
 */
#include "data/types/building_cfg.h"

#include <algorithm>
#include <cstdint>

#include "data/code_table.h"
#include "data/table_files.h"
#include "data/types/building_columns.h"
#include "data/types/cfg_table.h"
#include "data/types/table_loading.h"
#include "data/types/type_tables.h"

namespace kv {
namespace {

constexpr std::string_view kFile = "Building.cfg";

namespace rule_column {
constexpr std::size_t kRace = 5;
constexpr std::size_t kGold = 7;
constexpr std::size_t kMetal = 12;
constexpr std::size_t kStone = 17;
constexpr std::size_t kCrystal = 22;
constexpr std::size_t kBuildTime = 27;
constexpr std::size_t kCombat = 32;
constexpr std::size_t kHitPoints = 36;
constexpr std::size_t kSpeed = 40;
constexpr std::size_t kResistance = 44;
constexpr std::size_t kDamage = 54;
constexpr std::size_t kRange = 58;
}  // namespace rule_column

// Any other letter, a blank included, means that the building has no mine resource.
std::optional<Resource> ParseResource(char letter) {
  switch (letter) {
    case 'G': return Resource::kGold;
    case 'M': return Resource::kMetal;
    case 'S': return Resource::kStone;
    case 'C': return Resource::kCrystal;
    default: return std::nullopt;
  }
}

BuildingTableRow ParseBuilding(const CfgRow& line) {
  using namespace building_column;
  return {.code = line.Code(kCode),
          .name = line.From(kName),
          .level = line.Digit(kLevel),
          .secondDigit = line.Digit(kSecondDigit),
          .mineResource = ParseResource(line.Letter(kResource)),
          .missile = ParseMissileOverride(line, kDamageType),
          .races = line.RaceColumns(kRaces),
          .targetRaces = line.RaceColumns(kTargetRaces),
          .commandRaces = line.RaceColumns(kCommandRaces),
          .productionRaces = line.RaceColumns(kProductionRaces),
          .commandValue = line.Digit(kCommandValue),
          .garrisonValue = line.Digit(kGarrisonValue),
          .specialSite = line.IsSet(kSpecialSite),
          .spawner = line.IsSet(kSpawner),
          .shop = line.IsSet(kShop)};
}

enum class Menu { kProduction, kConstruction };

// Builders make no titans: there an "L" counts as a digit, too high for any tech level.
int ParseSlotLevel(char marker, Menu menu) {
  // In a construction menu 'L' falls through to the subtraction below and becomes 76 - 48 = 28.
  if (marker == 'L' && menu == Menu::kProduction) return menu_level::kTitan;
  switch (marker) {
    // The same level as '0' gives: no tech level is needed.
    case '-': return 0;
    case 'H': return menu_level::kNeedsHero;
    case 'T': return menu_level::kTower;
    case 'W': return menu_level::kWall;
    default: return marker - '0';
  }
}

// Hands out a line's words one after another.
class Words {
 public:
  Words(const CfgRow& line, std::size_t fromColumn) : line_(line), fromColumn_(fromColumn) {}

  // Each call uses up one word, so leaving a call out or adding one shifts all that is read after
  // it.
  CfgRow Next() { return line_.Word(fromColumn_, next_++); }

  // Each slot reads like "2:AHMX".
  MenuSlots NextSlots(Menu menu) {
    MenuSlots slots;
    for (MenuSlot& slot : slots) {
      const CfgRow word = Next();
      // "2:AHMX" gives level 2 from column 0 and the code AHMX from column 2; the colon is
      // skipped. Nine words are taken in any case, so what follows the menu starts at a fixed
      // word.
      slot = {ParseSlotLevel(word.Letter(0), menu), word.Code(2)};
    }
    return slots;
  }

  // A dividing mark, four codes and the weight.
  DependencyEntry NextDependency(Race race, FourCc code) {
    DependencyEntry entry{race, code};
    // Steps over the dividing mark; without this call the mark would be read as the first
    // requirement.
    Next();
    for (FourCc& requirement : entry.requirements) requirement = Next().Code(0);
    // A missing number counts as 0. The cast keeps the low eight bits, so 300 would become 44.
    entry.weight = static_cast<std::uint8_t>(Next().Number(0).value_or(0));
    return entry;
  }

 private:
  CfgRow line_;
  std::size_t fromColumn_;
  int next_ = 0;
};

// A producer's line also says what the producer itself needs.
void AddProducer(BuildingTable& table, const CfgRow& line) {
  // Word 0 is the building, word 1 the race letter, words 2 to 10 the nine slots, word 11 the
  // mark, words 12 to 15 the requirements and word 16 the weight. The slots must therefore be read
  // before the dependency, from the same Words.
  Words words(line, 0);
  const FourCc building = words.Next().Code(0);
  const Race race = RaceLetterToIndex(words.Next().Letter(0));
  table.production.push_back({race, building, words.NextSlots(Menu::kProduction)});
  table.dependencies.push_back(words.NextDependency(race, building));
}

ConstructionEntry ParseConstruction(const CfgRow& line) {
  constexpr std::size_t kSlotsColumn = 3;
  return {RaceLetterToIndex(line.Letter(0)), line.Digit(1),
          Words(line, kSlotsColumn).NextSlots(Menu::kConstruction)};
}

DependencyEntry ParseDependency(const CfgRow& line) {
  constexpr std::size_t kCodeColumn = 2;
  // After the race letter the line has a code and then the same tail as a producer's line,
  // dividing mark included.
  Words words(line, kCodeColumn);
  const FourCc code = words.Next().Code(0);
  return words.NextDependency(RaceLetterToIndex(line.Letter(0)), code);
}

RuleOverride ParseRule(const CfgRow& line) {
  using namespace rule_column;
  // The costs are filled by position, with crystal before stone, although stone stands first in
  // the file, at column 17 against 22. A column without a number stays empty, which later leaves
  // the type's own value in place.
  return {
      .code = line.Code(0),
      .race = RaceLetterToIndex(line.Letter(kRace)),
      .cost = {line.Number(kGold), line.Number(kMetal), line.Number(kCrystal), line.Number(kStone)},
      .buildTime = line.Number(kBuildTime),
      .combat = line.Number(kCombat),
      .hitPoints = line.Number(kHitPoints),
      .speed = line.Number(kSpeed),
      .resistance = line.Number(kResistance),
      .damage = line.Number(kDamage),
      .range = line.Number(kRange)};
}

}  // namespace

std::optional<BuildingTable> ReadBuildingTable() {
  const auto text = ReadSystemTable(kFile, {"[HEADINGS]", "[BUILDINGS]", "[LIST]", "[PRODUCTION]",
                                            "[CONSTRUCTION]", "[DEPENDENCIES]", "[RULES]"});
  if (!text) return std::nullopt;
  const auto section = [&](std::string_view name) { return *FindCfgSection(*text, name); };

  BuildingTable table;
  for (const CfgRow& line : section("[BUILDINGS]")) {
    const BuildingTableRow row = ParseBuilding(line);
    // A building that is left out here is also missing from the code lookup below, so the list
    // cannot find it.
    if (HasRoom(table.rows.size(), kMaxBuildingTypes, kFile, row.code.Text())) {
      table.rows.push_back(row);
    }
  }
  const CodeTable rows(table.rows);
  table.list = ParseTypeList(section("[LIST]"), [&](FourCc code) { return rows.IndexOf(code); });

  using std::back_inserter, std::ranges::transform;
  transform(section("[CONSTRUCTION]"), back_inserter(table.construction), ParseConstruction);
  transform(section("[DEPENDENCIES]"), back_inserter(table.dependencies), ParseDependency);
  transform(section("[RULES]"), back_inserter(table.rules), ParseRule);
  // Has to come after the [DEPENDENCIES] step, since both append to one vector and callers address
  // it by index. With 10 lines there and 3 producers, the producers' entries are 10 to 12.
  for (const CfgRow& line : section("[PRODUCTION]")) AddProducer(table, line);
  return table;
}

}  // namespace kv
