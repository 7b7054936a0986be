// The steps of a worker job: a worker builds, a building trains or researches, a worker goes to a
// mine, or a unit becomes another. A job holds a claim on the want counters while it runs, and
// gives back exactly what it claimed.

#include <algorithm>
#include <array>

#include "ai/ai_codes.h"
#include "ai/strategic_player.h"
#include "battle/panel/order_requests.h"
#include "data/codes.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/orders/errands.h"
#include "world/orders/order_intake.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Moves worker jobs forward one call at a time: StepJob picks the stepper for the job's kind, and
// job.state remembers between calls how far it has got. A stepper returns true while the job goes
// on and false once it is over. ClaimWant, StartBuildJob and StepGatherJob raise counters and note
// it in job.claimed, and ReleaseJob undoes that once, guarded by job.released. Every path that
// ends a job after a claim goes through ReleaseJob first, or the counter would stay raised. Build
// jobs also hold reserved cells on the path grid between finding a site and building on it.
enum BuildStep : std::uint8_t { kBuildNew, kFindSite, kWalkToSite, kInsideSite };
enum ProduceStep : std::uint8_t { kProduceNew, kProducing };
enum GatherStep : std::uint8_t { kGatherNew, kOrderToMine, kInMine };
enum TransformStep : std::uint8_t { kTransformNew, kRequesting };

// Both offset tables run from the middle outwards, so FindBuildSite tries places near the wanted
// point before distant ones.
constexpr std::array<Cell, 9> kOuterOffsets{{{0, 0},
                                             {-180, 0},
                                             {180, 0},
                                             {0, -180},
                                             {0, 180},
                                             {-180, -180},
                                             {-180, 180},
                                             {180, -180},
                                             {180, 180}}};
constexpr std::array<Cell, 25> kInnerOffsets{
    {{0, 0},     {-40, 0},   {40, 0},   {0, -40},  {0, 40},  {-40, -40}, {-40, 40},
     {40, -40},  {40, 40},   {-80, 0},  {80, 0},   {0, -80}, {0, 80},    {80, -40},
     {80, 40},   {-80, -40}, {-80, 40}, {40, -80}, {40, 80}, {-40, -80}, {-40, 80},
     {-80, -80}, {-80, 80},  {80, -80}, {80, 80}}};
// Inner centres lie 40 cells apart, so windows of 50 overlap by 10 and leave no strip between them
// unsearched.
constexpr int kSiteWindow = 50;

// The counters are unsigned bytes: lowering one at zero would wrap it to 255.
void Lower(std::uint8_t& counter) {
  if (counter > 0) --counter;
}

// An even width cannot be centred, so the extra cell falls to the right: width 4 at x 10 covers 9
// to 12, and width 3 covers 9 to 11. ReserveSite and FreeSite both use this, so a release covers
// the same cells as its reservation. An unknown code counts as one cell.
CellRect SiteArea(FourCc code, Cell site) {
  const BuildingType* type = GetBuildingType(code);
  const int width = type != nullptr ? type->footprint.width : 1;
  const int height = type != nullptr ? type->footprint.height : 1;
  return {site.x - (width - 1) / 2, site.y - (height - 1) / 2, width, height};
}

// A walking worker must be entered as an occupant of the cell under it; a flying one passes
// without the test.
bool StandsOnGrid(const UnitLogicObject& worker) {
  if (worker.IsFlying() || !HasPathGrid()) return true;
  const Cell cell = worker.GetObjectCell();
  return ThePathGrid().Contains(cell) && ThePathGrid().GetPathCell(cell).occupant != nullptr;
}

}  // namespace

bool StrategicAiPlayer::StepJob(WorkerJob& job) {
  switch (job.kind) {
    case JobKind::kBuild: return StepBuildJob(job);
    case JobKind::kProduce: return StepProductionJob(job);
    case JobKind::kGather: return StepGatherJob(job);
    case JobKind::kTransform: return StepTransformJob(job);
  }
  return true;
}

// Gives everything back and returns false, so that a step can end the job with a single return. It
// also sets constructionBlocked_, and while that is set StartBuildJob refuses new jobs.
bool StrategicAiPlayer::EndBuildJob(WorkerJob& job) {
  ReleaseJob(job);
  constructionBlocked_ = true;
  return false;
}

// Claims the want and plans the site, which the next state looks for. False when it may not start:
// one building at a time, and only a wanted one.
bool StrategicAiPlayer::StartBuildJob(WorkerJob& job, const UnitLogicObject& worker) {
  if (constructionBlocked_) return false;
  const int b = FindBuildingWantIndex(job.code);
  if (b == kNoWant) return false;
  if (b == hall0Want_) census_.newHallBuilding = true;
  if (IsWatchTower(job.code)) {
    // The planned site is added before the next tower site is chosen, so that ChooseTowerSite
    // already counts this tower.
    AddPlannedTowerSite(job.point);
    ChooseTowerSite();
  }
  constructionBlocked_ = true;
  job.released = false;
  job.claimed = true;
  if (buildingWants_[b].pending < UINT8_MAX) ++buildingWants_[b].pending;
  MarkPlanInProgress(job.code);
  if (job.point.x == -1) job.point = worker.GetObjectCell();
  // Nothing is reserved yet, and FreeSite must not release cells that this job never held.
  job.site = kNoCell;
  job.state = kFindSite;
  return true;
}

// One call may pass through several states: a new job is started and given its site and its
// walking order at once. Later calls check the walk, place the building and wait for the worker to
// come out.
bool StrategicAiPlayer::StepBuildJob(WorkerJob& job) {
  UnitLogicObject* worker = FindUnitById(job.objectId);
  if (worker == nullptr) {
    // A job still in its first state has claimed nothing, so there is nothing to give back.
    if (job.state != kBuildNew) ReleaseJob(job);
    constructionBlocked_ = true;
    return false;
  }
  if (job.state == kBuildNew && !StartBuildJob(job, *worker)) return false;
  if (job.state == kFindSite) {
    if (!StandsOnGrid(*worker)) return EndBuildJob(job);
    const std::optional<Cell> site = FindBuildSite(job.code, job.point);
    if (!site) return EndBuildJob(job);
    job.state = kWalkToSite;
    // Reserved before the worker sets out, so that no other site is planned on these cells during
    // the walk.
    ReserveSite(job, *site);
    if (worker->GetObjectCell() != *site) IssueUnitOrder(*worker, *site);
    return true;
  }
  if (job.state == kWalkToSite) {
    const bool onSite = AxisDistance(worker->GetObjectCell(), job.site) <= 1;
    if (!onSite) {
      const UnitOrder* order = worker->orders.GetOrderQueueHead();
      // A worker short of the site must still have the move to exactly this cell at the head of
      // its queue. If it was sent elsewhere or its walk was broken off, the job ends.
      const bool walking =
          order != nullptr && order->kind == OrderKind::kMove && order->cell == job.site;
      return walking ? true : EndBuildJob(job);
    }
    // The site is our own to build on: the reservation only kept the others off it.
    const Cell site = job.site;
    // FreeSite sets job.site to kNoCell, which is why the cell was copied first.
    FreeSite(job);
    if (!ExecuteConstructOrder(*worker, job.code, site)) return EndBuildJob(job);
    MarkRequested(job.code);
    job.state = kInsideSite;
    return true;
  }
  // The worker is stowed while it builds. Once it is out again the job is over, whether or not the
  // building was finished.
  if (worker->IsObjectStowed()) return true;
  return EndBuildJob(job);
}

bool StrategicAiPlayer::StepProductionJob(WorkerJob& job) {
  BuildingLogicObject* building = FindBuildingById(job.objectId);
  if (building == nullptr) {
    if (job.state != kProduceNew) ReleaseJob(job);
    return false;
  }
  if (job.state == kProduceNew) {
    // The want is claimed before the production starts; if the building refuses, ReleaseJob takes
    // the claim back.
    if (!ClaimWant(job) || !StartBuildingProduction(*building, job.code)) {
      ReleaseJob(job);
      return false;
    }
    job.state = kProducing;
    MarkRequested(job.code);
    if (IsUniqueUnitCode(job.code)) {
      if (uniqueUnitMade_) {
        ReleaseJob(job);
        return false;
      }
      // From here on ClaimWant refuses every unique unit.
      uniqueUnitMade_ = true;
    }
    return true;
  }
  // Both conditions are needed: a building that is not ready, for whatever reason, keeps its job
  // even while it produces nothing.
  if (building->GetObjectState() == ObjectState::kReady && !IsBuildingProducing(*building)) {
    ReleaseJob(job);
    return false;
  }
  return true;
}

bool StrategicAiPlayer::StepGatherJob(WorkerJob& job) {
  UnitLogicObject* worker = FindUnitById(job.objectId);
  MineRecord* mine = FindMine(job.mine);
  if (worker == nullptr) {
    if (job.state != kGatherNew) ReleaseJob(job);
    return false;
  }
  if (job.state == kGatherNew) {
    // Counted only for a mine in the list, and job.claimed records whether it was, so that the
    // release lowers only what was raised here.
    if (mine != nullptr) ++mine->gatherJobs;
    job.released = false;
    job.claimed = mine != nullptr;
    job.state = kOrderToMine;
  }
  if (job.state == kOrderToMine) {
    if (!OrderUnitToResourceBuilding(*worker, job.mine, job.point, QueueMode::kReplace)) {
      ReleaseJob(job);
      return false;
    }
    job.state = kInMine;
    return true;
  }
  // The job lasts as long as the order to work in a mine is anywhere in the worker's queue, not
  // just at its head.
  if (worker->orders.FindOrderOfKind(OrderKind::kWorkInMine) != nullptr) return true;
  ReleaseJob(job);
  return false;
}

bool StrategicAiPlayer::StepTransformJob(WorkerJob& job) {
  if (job.state == kTransformNew) {
    job.released = false;
    job.state = kRequesting;
  }
  SendUnitPurchaseRequest(player_, job.objectId, job.code, job.cost);
  MarkRequested(job.code);
  // No want was claimed, so the job is marked as released and a later ReleaseJob does nothing.
  job.released = true;
  return true;
}

bool StrategicAiPlayer::ClaimWant(WorkerJob& job) {
  if (IsUniqueUnitCode(job.code) && uniqueUnitMade_) return false;
  job.released = false;
  // Units, research and buildings are searched in the same order as in ReleaseJob, so that a claim
  // and its release meet the same want.
  if (const int i = FindUnitWantIndex(job.code); i != kNoWant) {
    if (unitWants_[i].pending < UINT8_MAX) ++unitWants_[i].pending;
  } else if (const int r = FindResearchWantIndex(job.code); r != kNoWant) {
    researchWants_[r].inProgress = true;
  } else if (const int b = FindBuildingWantIndex(job.code); b != kNoWant) {
    if (buildingWants_[b].pending < UINT8_MAX) ++buildingWants_[b].pending;
  } else {
    // Marked as released because nothing was claimed: the ReleaseJob call that follows in
    // StepProductionJob then returns at once.
    job.released = true;
    return false;
  }
  job.claimed = true;
  return true;
}

// Gives back only what the job claimed: a transformation or a refused production claimed
// nothing, and a mine that was lost has already forgotten its gatherers.
void StrategicAiPlayer::ReleaseJob(WorkerJob& job) {
  if (job.released) return;
  job.released = true;
  const bool claimed = std::exchange(job.claimed, false);
  switch (job.kind) {
    case JobKind::kBuild: {
      // The reserved cells, the plan mark and the planned tower are given back even without a
      // claim; only the pending counter depends on it.
      FreeSite(job);
      ClearPlanInProgress(job.code);
      if (IsWatchTower(job.code)) RemovePlannedTowerSite(job.point);
      const int b = FindBuildingWantIndex(job.code);
      if (b == kNoWant || !claimed) return;
      Lower(buildingWants_[b].pending);
      if (b == hall0Want_) census_.newHallBuilding = false;
      return;
    }
    case JobKind::kProduce:
    case JobKind::kTransform:
      if (!claimed) return;
      if (const int i = FindUnitWantIndex(job.code); i != kNoWant) {
        Lower(unitWants_[i].pending);
      } else if (const int r = FindResearchWantIndex(job.code); r != kNoWant) {
        researchWants_[r].inProgress = false;
      } else if (const int b = FindBuildingWantIndex(job.code); b != kNoWant) {
        Lower(buildingWants_[b].pending);
      }
      return;
    case JobKind::kGather:
      // RefreshMines sets gatherJobs to 0 when a mine changes hands, so a worker released after
      // that must not lower it further.
      if (MineRecord* mine = FindMine(job.mine); claimed && mine != nullptr && mine->gatherJobs > 0)
        --mine->gatherJobs;
      return;
  }
}

std::optional<Cell> StrategicAiPlayer::FindBuildSite(FourCc code, Cell near) const {
  if (!HasPathGrid()) return std::nullopt;
  const PathGrid& grid = ThePathGrid();
  for (const Cell outer : kOuterOffsets) {
    for (const Cell inner : kInnerOffsets) {
      const Cell centre = near + outer + inner;
      // A centre on the outermost cells or beyond the grid is skipped.
      if (centre.x <= 0 || centre.y <= 0 || centre.x >= grid.GetPathGridWidth() - 1 ||
          centre.y >= grid.GetPathGridHeight() - 1)
        continue;
      // Near the left or top edge the window is shifted, not cut: a centre at x 10 searches 0 to
      // 49.
      const CellRect window{std::max(0, centre.x - kSiteWindow / 2),
                            std::max(0, centre.y - kSiteWindow / 2), kSiteWindow, kSiteWindow};
      if (const std::optional<Cell> place = FindPlacementNear(code, window, centre)) return place;
    }
  }
  return std::nullopt;
}

void StrategicAiPlayer::ReserveSite(WorkerJob& job, Cell site) {
  // Freeing any earlier site first means that a job holds at most one reservation.
  FreeSite(job);
  if (HasPathGrid()) ThePathGrid().ReserveSiteCells(SiteArea(job.code, site));
  job.site = site;
}

void StrategicAiPlayer::FreeSite(WorkerJob& job) {
  if (job.site == kNoCell) return;
  if (HasPathGrid()) ThePathGrid().ReleaseSiteCells(SiteArea(job.code, job.site));
  job.site = kNoCell;
}

}  // namespace kv
