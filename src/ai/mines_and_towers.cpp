// What a computer player knows of the map around it: the mines and how well they are worked, its
// halls, where its next tower goes, the forces near an object and where to approach a building.

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/ai_codes.h"
#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "ai/personality_reading.h"
#include "ai/strategic_player.h"
#include "battle/battle_state.h"
#include "data/codes.h"
#include "data/research/research.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/mines.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/paths/sector_graph.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Keeps the player's picture of mines, halls and towers, and measures the enemy forces around a
// place. ListMines builds mines_ and RefreshMines keeps it true, and UpdateMineCensus sums it into
// census_, from which MineIncome reads. The census also tests mines against hallPositions_, so
// UpdateHallPositions has to run before it for the expansion candidates to be current.
// ChooseTowerSite weighs standing and planned towers together and leaves its pick in towerSite_.
// ForcesNearObject and FindApproachPoint both rest on ForcesInSquare, and distances come from a
// table that BuildAiDistanceTable fills.
constexpr FourCc kMineResearch = "PIBX"_cc;
// Equal to kWorkersPerMine, so a closed mine reads as fully manned and does not seem to have room
// for workers.
constexpr int kClosedMine = 8;
constexpr int kWorkersPerMine = 8;
constexpr int kExpansionDistance = 22;
constexpr int kTowerNeighbourhood = 11;
// Also sets the bonus of a first tower: with no other tower about, m / 4 gives 250 in
// ChooseTowerSite.
constexpr int kNoTowerNearby = 1000;
constexpr int kDistanceTableSide = 100;
constexpr int kBuildingNearCell = 300;

// By the player's level 0..7; a negative cap is none.
constexpr std::array kTowerLimit{13, 3, 7, 13, 20, 30, 45, 13};
constexpr std::array kMineIncomeCap{35, 20, 30, 40, 70, 100, -1, 35};

std::vector<std::int16_t> distanceTable;

// How far around a unit of ours the enemy's forces are counted.
int UnitForcesRadius(const UnitLogicObject& unit) { return unit.GetType().footprint.height + 16; }

// The result is rounded down, in the table as in the direct root, so both ways agree: (3, 4) gives
// 5 and (10, 10) gives 14. Before the table is built, the root alone is used.
int AiDistance(int dx, int dy) {
  dx = std::abs(dx);
  dy = std::abs(dy);
  if (dx >= kDistanceTableSide || dy >= kDistanceTableSide || distanceTable.empty())
    return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  return distanceTable[dx * kDistanceTableSide + dy];
}

int MapSize() { return HasPathGrid() ? ThePathGrid().GetPathGridWidth() : TheBattle().mapSize; }

bool IsMineClosed(const BuildingLogicObject& mine) {
  return mine.ruin.active || mine.IsBuildingDisarmed();
}

}  // namespace

// The square includes its centre, so radius 3 at x 10 covers 7 to 13, a width of 7; at x 1 it is
// cut to 0 to 4. A centre far outside the map gives an empty rectangle. One size serves for both
// axes.
CellRect ClipSquareToMap(Cell centre, int radius) {
  const int size = MapSize();
  const int left = std::max(0, centre.x - radius);
  const int top = std::max(0, centre.y - radius);
  const int right = std::min(size, centre.x + radius + 1);
  const int bottom = std::min(size, centre.y + radius + 1);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void BuildAiDistanceTable() {
  distanceTable.assign(kDistanceTableSide * kDistanceTableSide, 0);
  for (int i = 0; i < kDistanceTableSide; ++i) {
    for (int j = 0; j < kDistanceTableSide; ++j) {
      distanceTable[i * kDistanceTableSide + j] =
          static_cast<std::int16_t>(std::sqrt(static_cast<double>(i * i + j * j)));
    }
  }
}

// The pointer leads into mines_ and must not be kept across ListMines or RefreshMines, which may
// remove the record.
MineRecord* StrategicAiPlayer::FindMine(ObjectId id) {
  const auto at = std::ranges::find(mines_, id, &MineRecord::mineId);
  return at == mines_.end() ? nullptr : &*at;
}

void StrategicAiPlayer::ListMines() {
  // The old records go with their gatherJobs counts, so this starts the list anew, while
  // RefreshMines updates it in place.
  mines_.clear();
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (const BuildingLogicObject& building : BuildingsOf(owner)) {
      const std::optional<Resource> kind = GetMineResourceKind(building);
      if (!kind || !building.HasDisplayObject()) continue;
      // '/' comes just before '0' in the character set, so a last code character of '0' gives
      // level 1, '1' gives 2 and '2' gives 3.
      mines_.push_front({.mineId = building.GetObjectId(),
                         .cell = building.GetObjectCell(),
                         .kind = *kind,
                         .owned = owner == player_,
                         .level = building.GetObjectCode()[3] - '/'});
    }
  }
}

void StrategicAiPlayer::RefreshMines() {
  for (auto mine = mines_.begin(); mine != mines_.end();) {
    const BuildingLogicObject* building = FindBuildingById(mine->mineId);
    if (building == nullptr || building->IsDying()) {
      // Erasing gives the next record, so the loop goes on from there without stepping.
      mine = mines_.erase(mine);
      continue;
    }
    const bool owned = building->GetObjectOwner() == player_;
    if (owned && !mine->owned) mine->owned = true;
    // The gatherers of a lost mine are forgotten, so that the count starts from zero if the mine
    // is won back.
    if (!owned && mine->owned) {
      mine->owned = false;
      mine->gatherJobs = 0;
    }
    mine->closed = IsMineClosed(*building);
    mine->workersInside = mine->closed ? kClosedMine : std::max(0, building->garrison.count);
    ++mine;
  }
}

void StrategicAiPlayer::UpdateMineCensus() {
  RefreshMines();
  // This flag is set and cleared by the build jobs and is not counted from mines, so it has to
  // survive the reset of the census.
  const bool newHall = census_.newHallBuilding;
  census_ = MineCensus{};
  census_.newHallBuilding = newHall;
  const int a = GetPlayerResearchLevel(player_, kMineResearch);
  const auto add = [](std::uint8_t& field, int amount) {
    field = static_cast<std::uint8_t>(field + amount);
  };
  for (MineRecord& mine : mines_) {
    // A closed mine weighs 1 whatever its level. With research level 2, open mines of levels 1, 2
    // and 3 weigh 4, 6 and 10.
    int c = 1;
    if (!mine.closed) {
      switch (mine.level) {
        case 1: c = a + 2; break;
        case 2: c = a + 4; break;
        case 3: c = a + 8; break;
        default: c = 1; break;
      }
    }
    const int kind = static_cast<int>(mine.kind);
    if (mine.owned) {
      add(census_.weight[kind], c);
      // An owned but closed mine keeps its small weight but adds neither workers nor room for
      // them.
      if (!mine.closed) {
        add(census_.workers[kind], mine.workersInside);
        add(census_.capacity[kind], kWorkersPerMine);
      }
      continue;
    }
    // An open mine that is not ours is a candidate only if it lies at least 22 cells from each
    // known hall.
    mine.expansionCandidate = !mine.closed;
    for (int h = 0; h < hallCount_ && mine.expansionCandidate; ++h) {
      if (AxisDistance(hallPositions_[h], mine.cell) < kExpansionDistance)
        mine.expansionCandidate = false;
    }
  }
  for (std::uint8_t& weight : census_.weight) {
    // Applied once to the finished sums: 4 to 8 become 10 to 14, while 3 stays 3 and 9 stays 9.
    if (weight >= 4 && weight <= 8) weight += 6;
  }
}

// Two open level 2 mines of one kind without research weigh 4 + 4 = 8, raised to 14. With 16
// workers inside the income is 30, which level 1 caps at 20 and level 6 leaves as it is.
int StrategicAiPlayer::MineIncome(Resource kind) const {
  const int k = static_cast<int>(kind);
  const int income = census_.weight[k] + census_.workers[k];
  const int cap = kMineIncomeCap[std::clamp(GetLevel(), 0, 7)];
  return cap < 0 ? income : std::min(income, cap);
}

void StrategicAiPlayer::UpdateHallPositions() {
  hallCount_ = 0;
  for (const BuildingLogicObject& building : BuildingsOf(player_)) {
    if (hallCount_ == kMaxHallPositions) break;
    if (IsHallCode(building.GetObjectCode()) && building.HasDisplayObject())
      hallPositions_[hallCount_++] = building.GetObjectCell();
  }
}

void StrategicAiPlayer::AddPlannedTowerSite(Cell site) {
  // An x of -1 marks a free slot. When all slots are taken, the site is not remembered.
  const auto free = std::ranges::find(plannedTowerSites_, -1, &Cell::x);
  if (free != plannedTowerSites_.end()) *free = site;
}

void StrategicAiPlayer::RemovePlannedTowerSite(Cell site) {
  for (Cell& planned : plannedTowerSites_) {
    if (planned == site) planned = kNoCell;
  }
}

void StrategicAiPlayer::ChooseTowerSite() {
  const int limit = kTowerLimit[std::clamp(GetLevel(), 0, 7)];
  std::vector<Cell> towers;
  int own = 0;
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    // Allied towers are listed because they protect the neighbourhood too, but only the player's
    // own count towards the limit.
    if (owner != player_ && (!AreAllied(owner, player_) || !IsSidePresent(owner))) continue;
    for (const BuildingLogicObject& building : BuildingsOf(owner)) {
      if (!IsWatchTower(building.GetObjectCode()) || !building.HasDisplayObject()) continue;
      towers.push_back(building.GetObjectCell());
      if (owner == player_ && ++own >= limit) {
        towerSite_ = kNoCell;
        return;
      }
    }
  }
  for (const Cell planned : plannedTowerSites_) {
    if (planned.x == -1) continue;
    // Planned towers count like standing ones: at level 1, with a limit of 3, two standing and one
    // planned leave no site to choose.
    towers.push_back(planned);
    if (++own >= limit) {
      towerSite_ = kNoCell;
      return;
    }
  }
  const AiPersonality* personality = GetPersonality();
  if (personality == nullptr) return;
  const auto& protection = personality->body.protectionFactors;  // Columns 0, 1, 2 and 4.
  int bestScore = 0;
  Cell best = kNoCell;
  for (const BuildingLogicObject& building : BuildingsOf(player_)) {
    const FourCc code = building.GetObjectCode();
    if (!building.HasDisplayObject() || IsWatchTower(code)) continue;
    int v = 0;
    if (const std::optional<int> weight = PersonalityBuildingWeight(*personality, code)) {
      v = 5 * *weight;
    } else {
      const int t = building.typeIndex;
      v = std::max({0, GetBuildingScore(t, 0) * protection[0],
                    GetBuildingScore(t, 4) * protection[3], GetBuildingScore(t, 1) * protection[1],
                    GetBuildingScore(t, 2) * protection[2]});
    }
    // Dividing by 64 drops buildings of little worth: a value of 320 gives f = 5, while anything
    // under 64 gives 0 and is passed over.
    const int f = v >> 6;
    if (f <= 0) continue;
    const BuildingType& type = building.GetType();
    const Cell from{building.GetObjectCell().x,
                    building.GetObjectCell().y + type.footprint.width / 2};
    int n = 0;
    int m = kNoTowerNearby;
    for (const Cell tower : towers) {
      const int d = AxisDistance(from, tower);
      if (d <= kTowerNeighbourhood) ++n;
      m = std::min(m, d);
    }
    // Each tower nearby lowers the need: with f = 5 and none near, 500 / 6 = 83 gives 332, and
    // with two near, 300 / 6 = 50 gives 200. Once there are as many towers as f, the building
    // needs no more.
    const int s = 4 * ((f - n) * 100 / (f + 1));
    if (s <= 0) continue;
    // The distance to the nearest tower is a lesser bonus, so among equal needs the most remote
    // building wins.
    const int score = m / 4 + s;
    if (score > bestScore) {
      bestScore = score;
      best = building.GetObjectCell();
    }
  }
  towerSite_ = best;
}

// The radius grows with the object's footprint. An object that is neither unit nor building, or
// has no display object, has no forces near it.
int StrategicAiPlayer::ForcesNearObject(const LogicObjectBase& object, bool onlyAttackers) const {
  int radius = 0;
  if (const UnitLogicObject* unit = AsUnit(&object)) {
    radius = UnitForcesRadius(*unit);
  } else if (const BuildingLogicObject* building = AsBuilding(&object)) {
    radius = building->GetType().footprint.height + 12;
  } else {
    return 0;
  }
  if (!object.HasDisplayObject()) return 0;
  return ForcesInSquare(ClipSquareToMap(object.GetObjectCell(), radius), &object, onlyAttackers);
}

// With onlyAttackers, only forces aiming at the object count, at their plain value; otherwise all
// count, and those aiming at it count double. A unit worth 50 that aims at it gives 50 in the
// first case and 100 in the second. Without an object nothing aims at it.
int StrategicAiPlayer::ForcesInSquare(const CellRect& square, const LogicObjectBase* object,
                                      bool onlyAttackers) const {
  int sum = 0;
  for (PlayerId owner = 0; owner < kSideCount; ++owner) {
    if (AreAllied(owner, player_)) continue;
    for (const LogicObjectBase& other : ObjectsOf(owner)) {
      if (other.IsObjectStowed() || !other.HasDisplayObject() ||
          !square.Contains(other.GetObjectCell()))
        continue;
      if (const UnitLogicObject* unit = AsUnit(&other)) {
        const bool aimsHere = object != nullptr && unit->currentTarget == object;
        const int value = GetAiValueOfUnit(*unit);
        sum += onlyAttackers ? (aimsHere ? value : 0) : (aimsHere ? 2 * value : value);
      } else if (const BuildingLogicObject* building = AsBuilding(&other)) {
        // Only a garrisoned building that is not a resource building can count as aiming at the
        // object.
        const bool aimsHere = building->garrison.count > 0 && !IsResourceBuilding(*building) &&
                              object != nullptr &&
                              building->towerTarget.id == object->GetObjectId();
        const int value = GetAiBuildingValue(building->typeIndex);
        sum += onlyAttackers ? (aimsHere ? value : 0) : (aimsHere ? 2 * value : value);
      }
    }
  }
  return sum;
}

// Around the building, on the ring at the leader's range: a cell that the leader can reach and
// stand on, near other buildings it may win over at the same time and near where it is now.
std::optional<Cell> StrategicAiPlayer::FindApproachPoint(ObjectId unitId, int range,
                                                         ObjectId targetId) const {
  // Mind the parameters: unitId names the object to be approached, and targetId names the leader
  // who goes there.
  const LogicObjectBase* centre = FindObjectById(unitId);
  const UnitLogicObject* leader = FindUnitById(targetId);
  if (centre == nullptr || leader == nullptr || !centre->HasDisplayObject() ||
      !leader->HasDisplayObject() || !HasPathGrid() || range < 1)
    return std::nullopt;
  const ArmyType& type = leader->GetType();
  const Mover mover{.kind = type.movement,
                    .size = std::clamp(type.footprint.height, 1, kLargestMoverSize)};
  const Cell here = centre->GetObjectCell();
  const Cell there = leader->GetObjectCell();
  const bool checkReach = !mover.Flies() && HasSectorGraph();
  if (checkReach) {
    SectorGraph& graph = TheSectorGraph();
    const SectorNode* start = graph.GetPathCellSectorNode(there, mover.size);
    if (start == nullptr) return std::nullopt;
    graph.SetSectorGraphTarget(targetId);
    // The search runs once from the leader's cell and marks the nodes it reaches; the loop below
    // only reads those marks.
    graph.SearchSectorGraph(*start, mover);
  }
  const int r = range - 1;
  std::vector<Cell> buildings;
  // A building within r of a point on the ring lies at most 2 * r from the centre, so a wider
  // search would find nothing that could score. Five buildings are enough.
  const CellRect wide = ClipSquareToMap(here, 2 * r);
  for (PlayerId owner = 0; owner < kPlayerCount && buildings.size() < 5; ++owner) {
    if (owner == player_) continue;
    for (const BuildingLogicObject& building : BuildingsOf(owner)) {
      if (buildings.size() == 5) break;
      if (building.HasDisplayObject() && wide.Contains(building.GetObjectCell()))
        buildings.push_back(building.GetObjectCell());
    }
  }
  const CellRect ring = ClipSquareToMap(here, r);
  // The leader stands at the point for the whole conversion. For a building that nobody holds, a
  // point within reach of the enemy's forces, say beside a guarded hall, is one that it is driven
  // from every time, so it would come back to it for ever and never win the building over: such a
  // point is taken only when the ring has no other. Winning over the enemy's own buildings means
  // going among his men anyway.
  const bool unheld = centre->GetObjectOwner() == kNeutralPlayer;
  const int reach = UnitForcesRadius(*leader);
  std::optional<Cell> best;
  int bestScore = -1;
  bool bestIsSafe = false;
  for (int y = ring.y; y < ring.Bottom(); ++y) {
    for (int x = ring.x; x < ring.Right(); ++x) {
      const Cell cell{x, y};
      // Distances are rounded down, so the ring is about one cell thick: for r = 5 both (3, 4) and
      // (4, 4) belong to it.
      if (AiDistance(x - here.x, y - here.y) != r) continue;
      if (!ThePathGrid().IsCellClearForMover(cell, mover)) continue;
      if (checkReach) {
        const SectorNode* node = TheSectorGraph().GetPathCellSectorNode(cell, mover.size);
        if (node == nullptr || !node->IsReached()) continue;
      }
      int score = std::max(0, 256 - AxisDistance(cell, there));
      for (const Cell building : buildings) {
        // One more building in range adds 300, more than the 256 that nearness can give, so it
        // outweighs any difference in the walk.
        if (AiDistance(building.x - x, building.y - y) <= r) score += kBuildingNearCell;
      }
      // Once a safe point is known, a cell with no better score cannot win, so the costly count of
      // forces is spared.
      if (bestIsSafe && score <= bestScore) continue;
      const bool safe =
          !unheld || ForcesInSquare(ClipSquareToMap(cell, reach), nullptr, false) == 0;
      // The first safe point replaces an unsafe one whatever their scores; otherwise the higher
      // score decides between two of the same sort.
      if ((safe && !bestIsSafe) || (safe == bestIsSafe && score > bestScore)) {
        bestScore = score;
        best = cell;
        bestIsSafe = safe;
      }
    }
  }
  return best;
}

}  // namespace kv
