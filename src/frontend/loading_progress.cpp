/*
 * Holds one finished flag and one percentage per player in a file-wide table, which the loading
 * messages write and the loading screen's rows read back.
 */
#include <array>

#include "frontend/loading_screen.h"

namespace kv {
namespace {

PerPlayer<LoadingProgress> progress;

}  // namespace

const LoadingProgress& GetPlayerLoadingProgress(PlayerId player) {
  static constexpr LoadingProgress kNone;
  return IsPlayer(player) ? progress[player] : kNone;
}

void MarkPlayerRemoved(PlayerId side) {
  if (!IsPlayer(side)) return;
  progress[side] = {.finished = true, .percent = 100};
}

void SetPlayerLoadingPercent(PlayerId side, int percent) {
  // Once a side is finished, a percentage that arrives late cannot pull it back from 100.
  if (IsPlayer(side) && !progress[side].finished) progress[side].percent = percent;
}

void ClearPlayerLoadingPercents() {
  for (PlayerId side = 0; side < kSideCount; ++side) progress[side].percent = 0;
}

void ResetPlayerLoadingProgress() { progress = {}; }

}  // namespace kv
