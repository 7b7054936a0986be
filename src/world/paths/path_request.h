// One mover's way to one goal. The sector graph gives the route, whose cells are found a leg at a
// time; walking it waits for friends, and goes round whoever stays in the way.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/geometry.h"
#include "data/players.h"
#include "world/paths/mover.h"
#include "world/paths/sector_graph.h"

namespace kv {

class BlockerList;
class LogicObjectBase;
class UnitLogicObject;
struct Excluded;

enum class PathStepKind {
  kEnd,      // There is nothing more to walk.
  kWait,     // Not this turn.
  kBlocked,  // By the target or an enemy: see GetLastBlocker.
  kMove,
};

struct PathStep {
  PathStepKind kind = PathStepKind::kEnd;
  Cell cell = kNoCell;  // For a move.
};

class PathRequest {
 public:
  // The target is no obstacle, and a unit that shoots stops at its range from it.
  explicit PathRequest(UnitLogicObject& unit, const LogicObjectBase* target = nullptr);
  // For nobody in particular.
  explicit PathRequest(Mover mover, const LogicObjectBase* target = nullptr)
      : mover_(mover), target_(target) {}

  // Plans the route and its first leg. A goal that cannot be reached is replaced by the nearest
  // cell that can.
  [[nodiscard]] bool PlanUnitPath(Cell start, Cell goal);
  // Heads for another goal from where the mover has got to.
  void ExtendPathTo(Cell goal);

  // Looks at the next cell, and moves on to it if it is free.
  PathStep GetNextPathStep();
  // Gives up before an occupied cell that there is no way round. True, too, at the end of the leg.
  bool StopBeforeOccupiedCell();

  Cell GetGoal() const { return goal_; }
  Cell GetCurrentCell() const { return current_; }
  std::span<const Cell> GetRemainingCells() const;  // Of this leg.
  bool HasStarted() const { return state_ != State::kNew; }
  LogicObjectBase* GetLastBlocker() const { return lastBlocker_; }

  void ForgetObject(const LogicObjectBase& object);

 private:
  enum class State { kNew, kMoving, kWaiting };

  bool PlanFlight(Cell start, Cell goal);
  bool PlanRoute(Cell start, Cell goal);
  bool PlanNextLeg();
  bool PlanLegAlong(std::span<const Waypoint> route, int legsLeft, Cell start, Cell goal);
  void BeginLeg(Cell start, std::vector<Cell> cells, int legsLeft);
  Cell FindShootingCell(Cell start, Cell goal) const;

  std::optional<PathStep> StartNextLeg();
  void SkipToNearbyCell();
  PathStep TakeStep();
  PathStep Halt();
  PathStep MeetBlockers(const BlockerList& blockers);
  PathStep RetryDetour();
  PathStep StepAfterDetour();
  bool TryPathDetour();
  std::vector<int> ListRejoiningPlaces() const;
  bool KeepsWaiting(int turns);
  bool IsAtLastCell() const;
  int CountRemainingCells() const { return static_cast<int>(leg_.size()) - position_; }
  Excluded Self() const;
  PlayerId Owner() const;

  UnitLogicObject* unit_ = nullptr;
  Mover mover_;
  const LogicObjectBase* target_ = nullptr;
  LogicObjectBase* lastBlocker_ = nullptr;

  Cell goal_;
  std::vector<Waypoint> route_;  // From the goal back to the start.
  int legsLeft_ = 0;             // The waypoint that this leg leads to; 0 is the goal itself.

  Cell current_;
  std::vector<Cell> leg_;  // Without the cell that it starts from.
  int position_ = 0;       // Of the next cell to walk.

  State state_ = State::kNew;
  int turnsWaited_ = 0;
  int failedDetours_ = 0;
};

// Whether a large unit on foot can get from one cell to the other, or to the ground next to it.
bool FindPath(Cell start, Cell goal);

}  // namespace kv
