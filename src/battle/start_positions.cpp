/*
 * Draws random cells of fit ground, scores up to 250 of them and keeps the best. The score adds
 * the distance from the map's centre to a bonus or penalty for each earlier side present, so sides
 * must be placed in ascending order, each start stored before the next call. With the map's dice,
 * the number and order of rolls must stay the same on every machine.
 */
#include "battle/start_positions.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "scenario/random_maps/map_dice.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

constexpr int kCandidateCount = 250;
// Wider than both radii below, so from a cell that keeps this margin the cells tested 8 and 7
// steps away still lie on the map.
constexpr int kEdgeMargin = 10;
constexpr int kOpenRadius = 8;
constexpr int kLevelRadius = 7;

// The longer the search for a candidate lasts, the less level its ground need be.
constexpr int kDrawsWithLevelCorners = 250;
constexpr int kDrawsWithLevelSides = 500;
constexpr int kMaxDraws = 5000;

constexpr int kIndifferenceChance = 20;  // In 100, that the distance from the centre is ignored.

constexpr std::array<Cell, 4> kSideways{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
constexpr std::array<Cell, 4> kDiagonals{{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

int Roll(StartDice dice, int sides) {
  return dice == StartDice::kMap ? RollDiceLcg(1, sides) : RollDice(1, sides);
}

// Tests just the four cells at exactly this radius, not those between.
bool HoldsAround(Cell centre, const std::array<Cell, 4>& directions, int radius, const auto& test) {
  return std::ranges::all_of(directions, [&](Cell step) {
    return test(centre + Cell{step.x * radius, step.y * radius});
  });
}

bool IsOpenGround(Cell cell) {
  using namespace terrain_kind;
  constexpr std::array kUnfit{kWater, kLava, kMarsh, kVoid, kRock};
  return !ThePathGrid().IsPathCellOccupied(cell, Layer::kGround) &&
         std::ranges::count(kUnfit, TheMapView().GetTileTerrainKind(cell)) == 0;
}

bool IsFitForStart(Cell cell, int draw) {
  if (!IsOpenGround(cell) || !HoldsAround(cell, kSideways, kOpenRadius, IsOpenGround)) return false;
  const auto isLevel = [height = TheMapView().GetTileHeight(cell)](Cell other) {
    return TheMapView().GetTileHeight(other) == height;
  };
  // Draws 1 to 249 need all eight cells at the centre's height, 250 to 499 just the four sideways
  // ones, and from 500 on slopes are accepted.
  return (draw >= kDrawsWithLevelSides || HoldsAround(cell, kSideways, kLevelRadius, isLevel)) &&
         (draw >= kDrawsWithLevelCorners || HoldsAround(cell, kDiagonals, kLevelRadius, isLevel));
}

std::optional<Cell> DrawCandidate(StartDice dice) {
  const int span = TheBattle().mapSize - 2 * kEdgeMargin;
  for (int draw = 1; draw <= kMaxDraws; ++draw) {
    const Cell cell{Roll(dice, span) + kEdgeMargin, Roll(dice, span) + kEdgeMargin};
    if (IsFitForStart(cell, draw)) return cell;
  }
  return std::nullopt;
}

int StepsBetween(Cell one, Cell other) {
  return std::abs(one.x - other.x) + std::abs(one.y - other.y);
}

int ScoreForDistance(int distance) {
  struct Penalty {
    int below;
    int score;
  };
  constexpr std::array<Penalty, 3> kTooClose{{{25, -10000}, {50, -1000}, {64, -500}}};
  constexpr int kFarApart = 80;

  // The first limit above the distance wins, so the limits must ascend: 24 steps give -10000, 63
  // give -500, 64 give 64 and 80 give 120.
  for (const auto [below, score] : kTooClose) {
    if (distance < below) return score;
  }
  return distance < kFarApart ? distance : distance + distance / 2;
}

}  // namespace

Cell FindStartPosition(PlayerId side, StartDice dice) {
  const int half = TheBattle().mapSize / 2;
  const Cell centre{half, half};
  Cell best = centre;
  std::optional<int> bestScore;
  for (int round = 0; round < kCandidateCount; ++round) {
    const std::optional<Cell> candidate = DrawCandidate(dice);
    // After 5000 unfit draws the search ends with the best so far, or the map's centre if there is
    // none.
    if (!candidate) break;

    int score = Roll(dice, 100) >= kIndifferenceChance ? StepsBetween(*candidate, centre) : half;
    for (PlayerId earlier = 0; earlier < side; ++earlier) {
      if (!IsSidePresent(earlier)) continue;
      score += ScoreForDistance(StepsBetween(*candidate, GetSideSlot(earlier).start));
    }
    // An empty optional compares below every number, so the first candidate is taken even with a
    // negative score. On a tie the earlier one stays.
    if (score > bestScore) {
      bestScore = score;
      best = *candidate;
    }
  }
  return best;
}

}  // namespace kv
