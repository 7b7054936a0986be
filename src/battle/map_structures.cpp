/*
 * Chooses places for the towers, mines, sites, temples and lairs of a random map and requests each
 * building. The placing functions roll a rough spot and hand it to PlaceNear, which looks for a
 * valid place around it and passes that to CreateNeutralStructure. There the record is filled, the
 * building requested and its ground blocked, so each placement narrows the room for the later
 * ones. Tries are limited, so a crowded map may end up with fewer buildings than asked for. The
 * battle's size, its sides and their starts must be known first.
 */
#include "battle/map_structures.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/settings/options.h"
#include "data/fresh_records.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/creation.h"
#include "scenario/random_maps/start_ways.h"
#include "world/buildings/building_record.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"

namespace kv {
namespace {

constexpr int kEdgeMargin = 6;

// The sides of the squares in which a building's place is sought.
constexpr int kNearSearch = 24;
constexpr int kMineSearch = 30;
constexpr int kWideSearch = 40;

// Looked up by race, so the codes must stay in the order of the Race values.
constexpr PerRace<FourCc> kWatchTowers{
    {"BWTC"_cc, "BWTD"_cc, "BWTU"_cc, "BWTB"_cc, "BWTR"_cc, "BWTO"_cc, "BWTM"_cc, "BWTW"_cc,
     "BWTK"_cc, "BWTF"_cc, "BWTA"_cc, "BWTV"_cc, "BWTH"_cc, "BWTL"_cc, "BWTE"_cc, "BWTG"_cc}};
constexpr int kTowersPerSide = 3;
constexpr int kTowerTries = 7;  // For all of a side's towers together.
constexpr int kToughHitPoints = 750;
constexpr int kToughAttackSpeed = 2;

struct MineKind {
  FourCc family;
  Resource resource;
  // An index into the variations rolled in PlaceResourceMines.
  int countRoll;  // Which of four rolls varies its number.
};
constexpr std::array<MineKind, kResourceCount> kMineKinds{{{"BRC0"_cc, Resource::kCrystal, 0},
                                                           {"BRG0"_cc, Resource::kGold, 2},
                                                           {"BRM0"_cc, Resource::kMetal, 3},
                                                           {"BRS0"_cc, Resource::kStone, 1}}};

struct MineGrade {
  std::int16_t deposit;
  std::int16_t rate;
};
// The index is the grade, which is also the digit that ends a mine's code.
constexpr std::array<MineGrade, 3> kMineGrades{{{3000, 1}, {8000, 2}, {15000, 4}}};
constexpr int kHomeMineGrade = 2;
// Two in five are of grade 2, two in five of grade 1 and one in five of grade 0.
constexpr std::array kScatteredMineGrades{2, 2, 1, 1, 0};
constexpr int kHomeMineTries = 16;  // For all four together.
constexpr int kMaxPlayersForMines = 5;
constexpr std::array kMineTenthsBySizeClass{5, 7, 10, 12};
constexpr int kMaxStripDraws = 1000;

constexpr std::array kSiteBuildings{"BMSH"_cc, "BZMA"_cc};

// The temples are listed twice, to come up more often.
constexpr std::array kTemplesAndLairs{"BTCE"_cc, "BTIN"_cc, "BTDR"_cc, "BTEL"_cc, "BSFG"_cc,
                                      "BSFG"_cc, "BLHN"_cc, "BLGL"_cc, "BSBS"_cc, "BLBM"_cc,
                                      "BLGH"_cc, "BTCE"_cc, "BTIN"_cc, "BTDR"_cc, "BTEL"_cc,
                                      "BSFG"_cc, "BSFG"_cc};
constexpr int kTempleTries = 258;

int MapSize() { return TheBattle().mapSize; }

auto PickOne(const auto& choices) {
  return choices[RollDice(1, static_cast<int>(choices.size())) - 1];
}

// Needed because a rolled offset can point past the edge of the map.
Cell AwayFromEdges(Cell cell) {
  const int last = MapSize() - kEdgeMargin;
  return {std::clamp(cell.x, kEdgeMargin, last), std::clamp(cell.y, kEdgeMargin, last)};
}

std::optional<Cell> FindPlace(FourCc code, Cell near, int searchSize) {
  const CellRect area{near.x - searchSize / 2, near.y - searchSize / 2, searchSize, searchSize};
  return FindPlacementNear(code, area, near);
}

// A place that would stand across the way between two starts counts as none.
bool PlaceNear(FourCc code, Cell near, int searchSize, PlayerId owner = kNeutralPlayer) {
  const std::optional<Cell> place = FindPlace(code, near, searchSize);
  // The order matters: the place may be read only when one was found, and the ground is claimed
  // only for such a place.
  if (!place || !ClaimGroundOffStartWays(GetBuildingType(code)->footprint.AreaAt(*place))) {
    return false;
  }
  // A building with an owner is also toughened; neutral ones keep their plain values.
  CreateNeutralStructure(code, owner, *place, owner != kNeutralPlayer);
  return true;
}

// Each lies further towards the middle of the map than the one before.
void PlaceTowersOf(PlayerId side) {
  const Cell start = GetSideSlot(side).start;
  int tower = 1;
  // The tower number rises only on success, so a failed try is repeated for the same tower with a
  // larger die for its stride. Seven tries serve all three towers, so a side can get fewer.
  for (int attempt = 1; attempt <= kTowerTries && tower <= kTowersPerSide; ++attempt) {
    const auto inwards = [&](int from) {
      // On the first try the stride is 1 to 9. A stride of 5 puts the second tower 10 tiles away,
      // plus the small extra roll, on that axis.
      const int stride = RollDice(1, attempt + 8);
      const int distance = stride * tower + RollDice(1, 3, 1);
      return from < MapSize() / 2 ? from + distance : from - distance;
    };
    const Cell near = AwayFromEdges({inwards(start.x), inwards(start.y)});
    if (PlaceNear(kWatchTowers[GetSideRace(side)], near, kNearSearch, side)) ++tower;
  }
}

FourCc MineCode(const MineKind& kind, int grade) {
  // Gold of grade 2 turns BRG0 into BRG2.
  return kind.family.With(3, static_cast<char>('0' + grade));
}

void PlaceHomeMines(Cell start) {
  const auto coin = [] { return RollDice(1, 2) == 1 ? 1 : -1; };
  auto kind = kMineKinds.begin();
  // The kind moves on only when a mine was placed, so the kinds come in table order and the last
  // ones go without if the tries run out.
  for (int attempt = 1; attempt <= kHomeMineTries && kind != kMineKinds.end(); ++attempt) {
    const Cell sign{coin(), coin()};
    // The first try rolls two dice of 8, for 2 to 16 tiles on each axis; the last rolls two of 38.
    // The search widens as the ground near the start fills up.
    const int reach = 2 * attempt + 6;
    const Cell offset{RollDice(2, reach) * sign.x, RollDice(2, reach) * sign.y};
    if (PlaceNear(MineCode(*kind, kHomeMineGrade), AwayFromEdges(start + offset), kNearSearch))
      ++kind;
  }
}

std::optional<int> TakeFreeStrip(std::vector<bool>& taken) {
  for (int draw = 0; draw < kMaxStripDraws; ++draw) {
    // Draws again until it hits a free strip. The limit on draws ends the search when luck fails
    // or no strip is left.
    const int strip = RollDice(1, static_cast<int>(taken.size())) - 1;
    if (taken[strip]) continue;
    taken[strip] = true;
    return strip;
  }
  return std::nullopt;
}

// The map is cut into as many rows and columns as there are mines, and each gets one.
void ScatterMines(const MineKind& kind, int count) {
  // The count must be at least 1, and small enough to leave a strip width of 2 or more for the
  // roll below.
  const int stripWidth = MapSize() / count;
  const auto within = [stripWidth](int strip) {
    // Keeps to the middle half of the strip, so that mines in neighbouring strips stay apart. On a
    // map of 120 with 6 mines, strips are 20 wide and strip 2 gives 45 to 54.
    return stripWidth * strip + stripWidth / 4 + RollDice(1, stripWidth / 2) - 1;
  };
  std::vector<bool> rows(count);
  std::vector<bool> columns(count);
  for (int mine = 0; mine < count; ++mine) {
    const std::optional<int> row = TakeFreeStrip(rows);
    const std::optional<int> column = TakeFreeStrip(columns);
    if (!row || !column) return;
    const Cell near{within(*column), within(*row)};
    // The result is not needed: a mine without a place is dropped, and its row and column stay
    // taken.
    PlaceNear(MineCode(kind, PickOne(kScatteredMineGrades)), near, kMineSearch);
  }
}

int StrongestPersonsHeroLevel() {
  int strongest = 0;
  for (const PlayerId side : GetPresentSides()) {
    // Computer players do not raise the towers; only persons' heroes count.
    if (IsComputerPlayer(side)) continue;
    const int level = IsLocalPlayer(side) ? GetCurrentHero().level : GetPlayerHeroRow(side).level;
    strongest = std::max({strongest, level, TheBattle().heroLevels[side]});
  }
  return strongest;
}

void Toughen(BuildingRecord& tower) {
  if (TheAdvancedOptions().thoughTowers) {
    // These are set rather than added to, so they must come before the bonus for level, which
    // builds on them.
    tower.hitPoints = tower.maxHitPoints = kToughHitPoints;
    tower.combat *= 2;
    tower.attack.damage *= 2;
    tower.attackSpeed = kToughAttackSpeed;
    ++tower.attack.range;
    tower.ownValues = true;
  }
  if (GetGameMode() == GameMode::kSkirmish || GetGameMode() == GameMode::kMultiplayer) {
    const int level = StrongestPersonsHeroLevel();
    // The divisions drop the remainder. Level 13 adds 130 hit points, 2 combat and 6 damage, since
    // 13 / 5 is 2 and then tripled.
    tower.hitPoints += 10 * level;
    tower.maxHitPoints += 10 * level;
    tower.combat += level / 6;
    tower.attack.damage += level / 5 * 3;
    tower.ownValues = true;
  }
}

}  // namespace

void PlaceWatchTowers() {
  if (GetGameMode() == GameMode::kTutorial) return;
  if (GetBattleOptions().gameType == GameType::kPitchedBattle) return;
  for (const PlayerId side : GetPresentSides()) PlaceTowersOf(side);
}

int GetScatteredMineCount(int resourceLevel, int playerCount, int mapSize) {
  // Level 2 with 4 players gives 12, and players beyond the fifth add nothing.
  int count = (resourceLevel + 1) * std::min(playerCount, kMaxPlayersForMines);
  // The lowest level gets half as much again: 4 players give 6 instead of 4.
  if (resourceLevel == 0) count += count / 2;
  // The map size in multiples of the smallest size picks the factor, so it must lie between one
  // and four of them. In the second class, 12 mines become 8.
  return count * kMineTenthsBySizeClass[mapSize / kMapSizes.front() - 1] / 10;
}

void PlaceResourceMines(int resourceLevel) {
  const int count = GetScatteredMineCount(resourceLevel, TheBattle().playerCount, MapSize());
  // At zero or less, the starts get no mines either.
  if (count <= 0) return;
  for (const PlayerId side : GetPresentSides()) PlaceHomeMines(GetSideSlot(side).start);

  const int spread = count / 3;
  std::array<int, kResourceCount> variations{};
  // Each roll lies between -spread and +spread. A count of 9 has a spread of 3, giving 6 to 12
  // mines. As the spread is at most a third of the count, ScatterMines is never handed less than
  // 1.
  for (int& variation : variations) variation = RollDice(1, 2 * spread + 1) - (spread + 1);
  for (const MineKind& kind : kMineKinds) ScatterMines(kind, count + variations[kind.countRoll]);
}

void PlaceSiteBuildings() {
  if (!GetBattleOptions().sitesEnabled) return;
  // One fewer than the players, as many, or one more, but at least one.
  const int count = std::max(1, TheBattle().playerCount + RollDice(1, 3) - 2);
  const int span = MapSize() - 2 * kEdgeMargin;
  for (int site = 0; site < count; ++site) {
    const Cell near{RollDice(1, span, kEdgeMargin), RollDice(1, span, kEdgeMargin)};
    // The two kinds take turns, and a site that finds no place is skipped.
    PlaceNear(kSiteBuildings[site % kSiteBuildings.size()], near, kWideSearch);
  }
}

void PlaceTemplesAndLairs(int count) {
  for (int temple = 0; temple < count; ++temple) {
    // Chosen once and kept for all the tries, so a building that is hard to fit is not swapped for
    // an easier one. It is left out when the tries run out.
    const FourCc code = PickOne(kTemplesAndLairs);
    for (int attempt = 0; attempt < kTempleTries; ++attempt) {
      // Two dice favour the middle of the map.
      if (PlaceNear(code, {RollDice(2, MapSize() / 2), RollDice(2, MapSize() / 2)}, kWideSearch))
        break;
    }
  }
}

void FillMine(BuildingRecord& record, FourCc code) {
  for (const MineKind& kind : kMineKinds) {
    for (int grade = 0; grade < std::ssize(kMineGrades); ++grade) {
      // BRG1 gets an upgrade count of 2, a gold deposit of 8000 and a rate of 2. A code that
      // matches no mine leaves the record as it was.
      if (code != MineCode(kind, grade)) continue;
      record.upgradeCount = grade + 1;
      record.deposits[kind.resource] = kMineGrades[grade].deposit;
      record.rates[kind.resource] = kMineGrades[grade].rate;
    }
  }
}

void CreateNeutralStructure(FourCc code, PlayerId owner, Cell cell, bool toughen) {
  BuildingRecord record = InitStructureFromType(kNeutralPlayer, code);
  record.owner = owner;
  // A record that already carries values of its own is not raised again.
  if (toughen && !record.ownValues) Toughen(record);
  FillMine(record, code);
  RequestCreateBuilding(code, TileToWorldPixelCentre(cell), record);
  // The building is only requested so far, so its ground is marked at once to keep the next ones
  // off it.
  ThePathGrid().MarkPathCellsBlocked(GroundHeldForBuildingAt(cell));
}

}  // namespace kv
