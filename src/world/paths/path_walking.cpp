// How a request hands out its cells, and what it does when the next one is taken.
#include <algorithm>
#include <utility>

#include "world/cell_geometry.h"
#include "world/events/sounds.h"
#include "world/paths/blockers.h"
#include "world/paths/cell_search.h"
#include "world/paths/path_request.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr PathStep kEnd{PathStepKind::kEnd};
constexpr PathStep kWait{PathStepKind::kWait};
constexpr PathStep kBlocked{PathStepKind::kBlocked};

constexpr int kShortcutCells = 5;
constexpr int kTurnsBeforeDetour = 5;
constexpr int kTurnsBeforeNewLeg = 10;
constexpr int kMostFailedDetours = 100;
constexpr int kDetourEffortLimit = 90;
constexpr int kCellsBetweenRejoins = 8;

}  // namespace

std::span<const Cell> PathRequest::GetRemainingCells() const {
  // The span looks into leg_, so it holds only until the next plan or detour replaces the leg.
  return std::span(leg_).subspan(position_);
}

bool PathRequest::IsAtLastCell() const { return CountRemainingCells() == 1 && legsLeft_ == 0; }

bool PathRequest::KeepsWaiting(int turns) {
  // Turns are counted only while waiting; a mover in any other state gets false at once. For 5
  // turns, counted from 0, four calls return true and the fifth returns false.
  return state_ == State::kWaiting && ++turnsWaited_ < turns;
}

PathStep PathRequest::GetNextPathStep() {
  if (CountRemainingCells() == 0) {
    if (const std::optional<PathStep> instead = StartNextLeg()) return *instead;
  }
  SkipToNearbyCell();
  if (IsFootprintFree(leg_[position_], mover_, Self())) return TakeStep();

  const BlockerList blockers = CollectFootprintOccupants(leg_[position_], mover_, Self());
  lastBlocker_ = PickBlockingObject(blockers, target_, Owner());
  if (target_ && lastBlocker_ == target_) return kBlocked;

  // The end of a leg is only a place on the way, and the next leg can do without it.
  if (CountRemainingCells() == 1 && legsLeft_ > 0) {
    if (KeepsWaiting(kTurnsBeforeNewLeg)) return kWait;
    // A mover that was still walking gets here on its first blocked turn. The result can be
    // ignored: on failure the old leg stays, and Halt starts the count towards the next attempt.
    PlanNextLeg();
    return Halt();
  }
  return state_ == State::kWaiting ? RetryDetour() : MeetBlockers(blockers);
}

// Nothing when there are new cells to walk.
std::optional<PathStep> PathRequest::StartNextLeg() {
  if (legsLeft_ == 0) return kEnd;
  if (KeepsWaiting(kTurnsBeforeNewLeg)) return kWait;
  if (!PlanNextLeg()) return Halt();
  // A leg without cells has nothing to hand out. If it is not the last, waiting a turn lets a
  // later call plan the one after it.
  if (leg_.empty()) return legsLeft_ == 0 ? kEnd : kWait;
  return std::nullopt;
}

// A detour can double back past cells that the mover is already next to.
void PathRequest::SkipToNearbyCell() {
  // This looks at most four cells beyond the next one and takes the first that is near. On a
  // straight leg nothing is skipped, as the cell after the next is two steps away.
  for (int ahead = 1; ahead < std::min(CountRemainingCells(), kShortcutCells); ++ahead) {
    if (StepsBetween(leg_[position_ + ahead], current_) <= 1) {
      position_ += ahead;
      return;
    }
  }
}

PathStep PathRequest::TakeStep() {
  // The move counts as made before the caller carries it out: later searches start from this cell.
  current_ = leg_[position_++];
  state_ = State::kMoving;
  turnsWaited_ = 0;
  return {PathStepKind::kMove, current_};
}

PathStep PathRequest::Halt() {
  state_ = State::kWaiting;
  turnsWaited_ = 0;
  if (unit_) StopUnitSounds(unit_->GetDisplayObject());
  return kWait;
}

PathStep PathRequest::MeetBlockers(const BlockerList& blockers) {
  failedDetours_ = 0;
  if (KeepLastingBlockers(blockers, Owner()).IsEmpty()) return Halt();
  if (IsAtLastCell()) return kEnd;
  return TryPathDetour() ? StepAfterDetour() : Halt();
}

PathStep PathRequest::RetryDetour() {
  if (KeepsWaiting(kTurnsBeforeDetour)) return kWait;
  turnsWaited_ = 0;
  if (TryPathDetour()) return StepAfterDetour();
  // Each failure takes five turns, so about 500 pass before the mover gives up or, if more legs
  // follow, plans a new one. A search refused by AllowDetourSearch counts as a failure too.
  if (++failedDetours_ < kMostFailedDetours) return kWait;
  if (legsLeft_ == 0) return kEnd;
  PlanNextLeg();
  failedDetours_ = 0;
  return kWait;
}

PathStep PathRequest::StepAfterDetour() {
  if (CountRemainingCells() == 0) return kWait;  // It has led back to where the mover stands.
  if (IsFootprintFree(leg_[position_], mover_, Self())) {
    if (unit_ && !IsCritterUnit(*unit_)) {
      RequestUnitVoiceEvent(unit_->GetDisplayObject(), UnitSoundEventKind::kMovement);
    }
    return TakeStep();
  }
  const BlockerList blockers = CollectFootprintOccupants(leg_[position_], mover_, Self());
  lastBlocker_ = PickBlockingObject(blockers, target_, Owner());
  if (lastBlocker_) return kBlocked;
  // A friend who has settled on the goal meanwhile is not waited for.
  if (IsAtLastCell() && !KeepLastingBlockers(blockers, Owner()).IsEmpty()) return kEnd;
  return Halt();
}

// The positions further along the leg that a detour may aim for, nearest first.
std::vector<int> PathRequest::ListRejoiningPlaces() const {
  const int length = static_cast<int>(leg_.size());
  std::vector<int> places;
  for (int place = position_ + 1; place < length; ++place) {
    if (!IsFootprintFree(leg_[place], mover_, {unit_, target_})) continue;
    places.push_back(place);
    // With the loop's own step this moves on nine places, but not past the last cell. In a leg of
    // 30 cells, starting from place 5, the places tried are 5, 14, 23 and 29 if all of them are
    // free.
    place += std::clamp(length - place - 2, 0, kCellsBetweenRejoins);
  }
  // On the last leg the goal is aimed for even while it is occupied. On an earlier leg the list
  // stays empty and the detour fails.
  if (places.empty() && legsLeft_ == 0) places.push_back(length - 1);
  return places;
}

bool PathRequest::TryPathDetour() {
  if (!ThePathGrid().AllowDetourSearch()) return false;
  for (const int place : ListRejoiningPlaces()) {
    auto detour = SearchCellPath({.start = current_,
                                  .goal = leg_[place],
                                  .mover = mover_,
                                  .walker = unit_,
                                  .avoidUnits = true,
                                  .effortLimit = kDetourEffortLimit});
    if (!detour) continue;
    // The rest of the old leg has to be copied before BeginLeg replaces it. The waypoint that the
    // leg leads to does not change, so legsLeft_ is passed on as it is.
    detour->insert(detour->end(), leg_.begin() + place + 1, leg_.end());
    BeginLeg(current_, std::move(*detour), legsLeft_);
    return true;
  }
  return false;
}

bool PathRequest::StopBeforeOccupiedCell() {
  if (CountRemainingCells() == 0) return true;
  const Cell next = leg_[position_];
  if (!ThePathGrid().IsPathCellOccupied(next, mover_.GetLayer(), {target_})) return false;
  if (TryPathDetour()) return CountRemainingCells() == 0;
  // A mover that is stuck takes the occupied cell as its goal, so GetGoal then tells where it was
  // stopped.
  goal_ = next;
  return true;
}

}  // namespace kv
