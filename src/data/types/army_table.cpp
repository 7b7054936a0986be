/*
 * Turns the text of "Army.cfg" into rows for units and heroes, keeps them in one table, and
 * answers lookups by row number or by code. LoadArmyTable parses the file, hands the result to
 * SetArmyTable, and then has the side files add their types. SetArmyTable puts the heroes behind
 * the units, so a hero's row number is the unit count plus its place among the heroes. The lookups
 * read that shared table, so it has to be filled first.
 */
#include "data/types/army_table.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "data/code_table.h"
#include "data/table_files.h"
#include "data/texts/name_tables.h"
#include "data/types/cfg_table.h"
#include "data/types/table_loading.h"
#include "data/types/type_tables.h"

namespace kv {
namespace {

constexpr std::string_view kFile = "Army.cfg";

namespace column {
// Columns count from 0. Unit and hero lines share this layout, but the race columns and the
// general mark are read for units alone.
constexpr std::size_t kCode = 4;
constexpr std::size_t kSize = 9;
constexpr std::size_t kAlignment = 10;
constexpr std::size_t kKin = 11;
constexpr std::size_t kNature = 12;
constexpr std::size_t kMovement = 13;
constexpr std::size_t kArm = 14;
constexpr std::size_t kElite = 15;
constexpr std::size_t kShoots = 16;
constexpr std::size_t kRaces = 18;
constexpr std::size_t kMissile = 35;
constexpr std::size_t kAttackDelay = 42;
constexpr std::size_t kAutoAbility = 50;
constexpr std::size_t kMana = 52;
constexpr std::size_t kGeneral = 60;
constexpr std::size_t kName = 62;
}  // namespace column

struct FlagLetter {
  std::size_t column;
  char letter;
  ArmyFlag flag;
};

// A letter has a meaning only together with its column: 'H' is huge in column 9 and human in
// column 11. No letter occurs twice for one column, so a column sets at most one flag. The kin
// letters 'D' and 'A' both give the dwarf flag.
constexpr auto kFlagLetters = std::to_array<FlagLetter>({
    {column::kSize, 'S', ArmyFlag::kSmall},        {column::kSize, 'M', ArmyFlag::kMedium},
    {column::kSize, 'L', ArmyFlag::kLarge},        {column::kSize, 'H', ArmyFlag::kHuge},
    {column::kAlignment, 'G', ArmyFlag::kGood},    {column::kAlignment, 'N', ArmyFlag::kNeutral},
    {column::kAlignment, 'E', ArmyFlag::kEvil},    {column::kKin, 'H', ArmyFlag::kHuman},
    {column::kKin, 'D', ArmyFlag::kDwarf},         {column::kKin, 'A', ArmyFlag::kDwarf},
    {column::kKin, 'U', ArmyFlag::kUndead},        {column::kKin, 'E', ArmyFlag::kHighElf},
    {column::kKin, 'W', ArmyFlag::kWoodElf},       {column::kKin, 'K', ArmyFlag::kDarkElf},
    {column::kKin, 'B', ArmyFlag::kBarbarian},     {column::kKin, 'M', ArmyFlag::kMinotaur},
    {column::kKin, 'O', ArmyFlag::kOrc},           {column::kKin, 'R', ArmyFlag::kSwarm},
    {column::kKin, 'X', ArmyFlag::kMonster},       {column::kKin, 'N', ArmyFlag::kDragon},
    {column::kKin, 'C', ArmyFlag::kMachine},       {column::kKin, 'F', ArmyFlag::kFey},
    {column::kKin, 'V', ArmyFlag::kDaemon},        {column::kKin, 'L', ArmyFlag::kSaurian},
    {column::kNature, 'T', ArmyFlag::kTitan},      {column::kNature, 'X', ArmyFlag::kOtherworldly},
    {column::kMovement, 'F', ArmyFlag::kHovering}, {column::kMovement, 'A', ArmyFlag::kFlying},
    {column::kMovement, 'L', ArmyFlag::kWalking},  {column::kArm, 'I', ArmyFlag::kInfantry},
    {column::kArm, 'C', ArmyFlag::kCavalry},       {column::kElite, 'A', ArmyFlag::kElite},
    {column::kShoots, 'M', ArmyFlag::kMissile},
});

// armyCount is the border between the two kinds: rows below it are units, and rows from it on are
// heroes.
struct LoadedArmyTable {
  CodeTable<ArmyTableRow> rows;  // The heroes follow the ordinary units.
  int armyCount = 0;
  std::vector<TypeListEntry> list;
};

LoadedArmyTable loaded;

ArmyTableRow ParseHeroRow(const CfgRow& line) {
  ArmyTableRow row{.code = line.Code(column::kCode),
                   .name = line.From(column::kName),
                   .missile = ParseMissileOverride(line, column::kMissile),
                   .autoAbility = line.IsSet(column::kAutoAbility)};
  // Tries the whole list, so the flags of different columns add up: 'S', 'G' and 'D' in columns 9,
  // 10 and 11 give a small, good dwarf. A letter without an entry sets nothing.
  for (const FlagLetter& entry : kFlagLetters) {
    if (line.Letter(entry.column) == entry.letter) row.flags.Set(entry.flag);
  }
  std::tie(row.attackDelayFrames, row.attackDelayTime) = line.NumberPair(column::kAttackDelay);
  std::tie(row.maxMana, row.startingMana) = line.NumberPair(column::kMana);
  return row;
}

ArmyTableRow ParseArmyRow(const CfgRow& line) {
  ArmyTableRow row = ParseHeroRow(line);
  // ParseHeroRow leaves these two fields at their defaults, so a hero read from the file has no
  // race set and is no general.
  row.races = line.RaceColumns(column::kRaces);
  row.general = line.IsSet(column::kGeneral);
  return row;
}

std::optional<ArmyTable> ReadArmyTable() {
  const auto text = ReadSystemTable(kFile, {"[HEADINGS]", "[ARMIES]", "[HEROES]", "[LIST]"});
  if (!text) return std::nullopt;
  // The result is dereferenced without a test, so a name asked for here must also be in the list
  // given to ReadSystemTable above.
  const auto section = [&](std::string_view name) { return *FindCfgSection(*text, name); };

  ArmyTable table;
  const auto add = [&](std::vector<ArmyTableRow>& rows, const ArmyTableRow& row) {
    // Units and heroes share one limit. After 60 units and 5 heroes the next row is tested against
    // a count of 65. Units are read first, so heroes are the ones left out when space runs short.
    const std::size_t count = table.armies.size() + table.heroes.size();
    if (HasRoom(count, kMaxArmyTypes, kFile, row.code.Text())) rows.push_back(row);
  };
  for (const CfgRow& line : section("[ARMIES]")) add(table.armies, ParseArmyRow(line));
  for (const CfgRow& line : section("[HEROES]")) add(table.heroes, ParseHeroRow(line));

  // Built from the units alone, so the list cannot name a hero. The indexes stay right after
  // SetArmyTable, because the units keep their places at the front.
  const CodeTable armies(table.armies);
  table.list = ParseTypeList(section("[LIST]"), [&](FourCc code) { return armies.IndexOf(code); });
  return table;
}

// The name is held twice, in the type and in the table row, and both must change together. The
// type's field is the shorter one, 20 against 24.
void RenameArmyType(int slot, std::string_view name) {
  ArmyType type = GetArmyTypeAt(slot);
  ArmyTableRow row = loaded.rows.At(slot);
  type.name = name;
  row.name = name;
  SetArmyType(slot, type);
  loaded.rows.Replace(slot, row);
}

}  // namespace

int LoadArmyTable() {
  auto table = ReadArmyTable();
  // A failed read installs an empty table, so rows from an earlier load do not linger.
  SetArmyTable(std::move(table).value_or(ArmyTable{}));
  if (loaded.rows.Count() == 0) return 0;
  const auto findRow = [](FourCc code) { return loaded.rows.IndexOf(code); };
  // Must follow SetArmyTable: findRow searches the new rows, heroes included, and the blank types
  // have to exist before records are put in them.
  const bool whole = LoadSideTypes({"Army", SpriteCategory::kArmy, loaded.rows.Count(), findRow,
                                    LoadArmyTypeRecord, RenameArmyType});
  return whole ? loaded.rows.Count() : 0;
}

void SetArmyTable(ArmyTable table) {
  std::vector<ArmyTableRow> rows = std::move(table.armies);
  // Counted before the heroes are appended. With 60 units and 5 heroes it is 60, and the first
  // hero gets row 60.
  const int armyCount = static_cast<int>(rows.size());
  std::ranges::copy(table.heroes, std::back_inserter(rows));
  loaded = {CodeTable(std::move(rows)), armyCount, std::move(table.list)};
  // Both counts are read from loaded, so it must already hold the new table.
  ResetArmyTypes(GetArmyCount(), GetHeroCount());
}

void FreeArmyTable() { SetArmyTable({}); }

int GetArmyCount() { return loaded.armyCount; }
int GetHeroCount() { return loaded.rows.Count() - loaded.armyCount; }
int GetArmyListCount() { return static_cast<int>(loaded.list.size()); }
TypeListEntry GetArmyListEntry(int n) { return RowOrBlank(loaded.list, n); }
std::string GetArmyHeadingText(int heading) { return GetArmyHeadText(heading); }

// The first row's own code gives 0 as well, so this cannot tell whether a code exists.
int FindArmyIndex(FourCc code) { return loaded.rows.IndexOf(code).value_or(0); }

FourCc GetArmyCode(int row) { return loaded.rows.At(row).code; }

// Hero names have their own list that starts at 0: with 60 units, row 62 is hero name 2.
std::string GetArmyDisplayName(int row) {
  return row < GetArmyCount() ? GetArmyNameText(row) : GetHeroNameText(row - GetArmyCount());
}

bool GetArmyFlagColumn(int row, Race race) {
  // The race is tested first because it is used as an index.
  return IsRace(race) && loaded.rows.At(row).races[race];
}

bool IsArmyGeneral(int row) { return loaded.rows.At(row).general; }
bool IsArmyAutoAbility(int row) { return loaded.rows.At(row).autoAbility; }
int GetArmyPairA1(int row) { return loaded.rows.At(row).attackDelayFrames; }
int GetArmyPairA2(int row) { return loaded.rows.At(row).attackDelayTime; }
int GetArmyPairB1(int row) { return loaded.rows.At(row).maxMana; }
int GetArmyPairB2(int row) { return loaded.rows.At(row).startingMana; }

ArmyFlags GetArmyAbilityBits(FourCc code) {
  const auto row = loaded.rows.IndexOf(code);
  // A hero's row does hold flags, but they are withheld here by its row number.
  return row && *row < GetArmyCount() ? loaded.rows.At(*row).flags : ArmyFlags{};
}

FourCc GetArmyMissileOverride(FourCc code, const AttackValues& attack) {
  const ArmyTableRow* row = loaded.rows.Find(code);
  return row != nullptr ? row->missile.For(attack) : FourCc{};
}

}  // namespace kv
