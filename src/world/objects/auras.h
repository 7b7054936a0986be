// The auras that units spread round themselves: a hero's command over its own side and its allies,
// and the fear, terror, awe and chaos that some creatures cast on their enemies. They are worked
// out afresh on every 40th frame, which is also when disease and the conditions run down.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "data/damage.h"
#include "data/players.h"

namespace kv {

inline constexpr int kAuraEntryCount = 128;
inline constexpr int kFramesPerAuraEvaluation = 40;

struct AuraEntry {
  SpecialAttackKind kind = SpecialAttackKind::kNone;  // kNone is a hero's command.
  Cell tile;
  int radius = 0;  // In tiles; it reaches what lies nearer than this.
  int strength = 0;
};

class AuraTable {
 public:
  // False when all the entries are taken.
  bool TakeAuraEntry(PlayerId player, bool command, const AuraEntry& entry);
  void FreeAuraEntries(PlayerId player);
  void FreeAllAuraEntries();

  void BuildAuraLists();
  void EvaluateAuras();

 private:
  struct PlayerAuras {
    std::vector<AuraEntry> command;
    std::vector<AuraEntry> hostile;
  };

  PerPlayer<PlayerAuras> players_{};
  int taken_ = 0;
};

// Once a frame; it acts on every 40th call while the battle runs and the game is not paused.
void RunAuraEvaluation();
void ResetAuraEvaluation();  // For a new battle.

}  // namespace kv
