// A box for each side that has a score, from the game type or from the triggers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"

namespace kv {

class DirtyRegion;
class MapCamera;

using SideScores = std::array<int, kSideCount>;  // Below 0 takes no box.

struct ScoreBoxState {
  static constexpr std::size_t kStoredSize = 14;

  bool shown = false;
  bool automatic = false;  // They show the triggers' scores, for as long as there are any.
  SideScores scores{-1, -1, -1, -1, -1, -1};

  constexpr void Fields(auto& io) { io(shown, automatic, As<std::int16_t>(scores)); }
};
static_assert(HasStoredSize<ScoreBoxState>());

// What the triggers and the game type have given a side.
struct SideScore {
  bool shown = false;
  int score = 0;
};

class ScoreBoxes {
 public:
  static constexpr int kMaxShownScore = 9999;

  ScoreBoxes(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  void SetScoreBoxesVisible(bool visible);
  bool AreScoreBoxesShown() const { return state_.shown; }
  void SetPlayerScores(const SideScores& scores);
  void UpdatePlayerScores();  // From the sides' scores.
  // For the score message, which sets them on every machine.
  const SideScore& GetSideScore(PlayerId side) const { return sideScores_[side]; }
  void SetSideScore(PlayerId side, const SideScore& score) { sideScores_[side] = score; }

  const ScoreBoxState& GetScoreBoxState() const { return state_; }
  void SetScoreBoxState(const ScoreBoxState& state);  // From a saved game.

  void InvalidateScoreBoxes();
  void DrawScoreBoxes(const Rect& clip) const;
  Rect GetScoreBoxesRect() const;  // In view pixels.

 private:
  const MapCamera& camera_;
  DirtyRegion& dirty_;
  ScoreBoxState state_;
  std::array<SideScore, kSideCount> sideScores_{};
};

}  // namespace kv
