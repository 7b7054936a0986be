/*
 * Works out a score for each side from the rules of the current game type and hands the whole set
 * to the map view. UpdateScoreBoxes is meant to be called repeatedly: its first call decides
 * whether the boxes show, and later ones recompute the scores when the shared deadline has passed.
 * Nothing happens without a map view.
 */
#include "battle/score_boxes.h"

#include <algorithm>
#include <cstdint>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "platform/platform.h"
#include "scenario/game_options_block.h"
#include "scenario/statistics.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr std::uint32_t kScoreInterval = 1500;  // Real milliseconds.
constexpr FourCc kFlagCode = "BMFL"_cc;

std::uint32_t deadline = 0;

// A type listed here needs its own case in ScoreOf, or its boxes would get -1 for every side.
bool KeepsScore(GameType type) {
  switch (type) {
    case GameType::kRazefest:
    case GameType::kSlugfest:
    case GameType::kKingOfTheCastle:
    case GameType::kMerchants:
    case GameType::kCaptureTheFlag: return true;
    default: return false;
  }
}

// A keep's code has a K second and its level's digit fourth; the first level scores 1.
int BestKeepLevel(PlayerId side) {
  int best = 0;
  for (const BuildingLogicObject& building : BuildingsOf(side)) {
    const FourCc code = building.GetObjectCode();
    // The offset of 47 makes the digit '0' score 1 and '2' score 3. A side without a keep stays at
    // 0.
    if (code[1] == 'K') best = std::max(best, code[3] - 47);
  }
  return best;
}

int CountFlags(PlayerId side) {
  int flags = 0;
  for (const LogicObjectBase& object : ObjectsOf(side)) {
    if (object.GetObjectCode() == kFlagCode) ++flags;
  }
  return flags;
}

int ScoreOf(GameType type, PlayerId side) {
  if (!IsSideInPlay(side)) return -1;
  switch (type) {
    case GameType::kRazefest: return GetSideStatistics(side).buildings.destroyed;
    case GameType::kSlugfest: return GetSideStatistics(side).armies.destroyed;
    case GameType::kKingOfTheCastle: return BestKeepLevel(side);
    case GameType::kMerchants: {
      const ResourceAmounts& stock = GetSideSlot(side).stock;
      // The scarcest resource counts: 500 gold, 200 metal, 90 stone and 300 crystal score 90.
      return std::min({stock.gold, stock.metal, stock.stone, stock.crystal});
    }
    case GameType::kCaptureTheFlag: return CountFlags(side);
    default: return -1;
  }
}

}  // namespace

void ShowScoreBoxes(bool show) {
  if (!HasMapView()) return;
  TheMapView().SetScoreBoxesVisible(show);
  if (!show) return;
  SideScores scores{};
  // Starts the sides in play at 0, with -1 for the others, as ScoreOf does.
  for (PlayerId side = 0; side < kSideCount; ++side) scores[side] = IsSideInPlay(side) ? 0 : -1;
  TheMapView().SetPlayerScores(scores);
}

void UpdateScoreBoxes(bool first) {
  if (!HasMapView()) return;
  const GameType type = GetBattleOptions().gameType;
  if (first) {
    // Zero means no deadline, so the scores are filled in on this very call if the boxes are
    // shown.
    deadline = 0;
    TheMapView().SetScoreBoxesVisible(KeepsScore(type));
  }
  if (!TheMapView().AreScoreBoxesShown()) return;
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (deadline != 0 && now <= deadline) return;
  deadline = now + kScoreInterval;
  if (!KeepsScore(type)) return;
  SideScores scores{};
  for (PlayerId side = 0; side < kSideCount; ++side) scores[side] = ScoreOf(type, side);
  TheMapView().SetPlayerScores(scores);
}

}  // namespace kv
