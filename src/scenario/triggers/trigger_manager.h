// Runs a battle's triggers: their clock, their flags, their conditions and their actions.
#pragma once

#include <cstdint>

#include "core/component.h"
#include "data/players.h"

namespace kv {

class BinaryFile;
class MapObjectBase;
struct TriggerTable;

// Filled by the scenario and the game type before the manager is made, and saved with the battle.
TriggerTable& TheTriggerTable();

class TriggerManager {
 public:
  static constexpr int kAllFlags = -1;

  // Arms the table, which needs the map, and resets the end of the battle. It starts inactive.
  TriggerManager();

  void SetTriggerManagerActive() { active_ = true; }
  void DeactivateTriggerManager() { active_ = false; }
  void RestoreTriggerClockBase();

  // Every 18th tick of the battle screen. Each third step looks at timers and victory rules.
  void StepTriggerManager();

  // With kAllFlags every flag is cleared, and `on` then goes to the first.
  void SetTriggerConditionFlag(int flag, bool on);
  void SetTriggerFlagsWord(std::uint16_t flags) { flags_ = flags; }

  // Fires one trigger if its condition holds for the side. The object has entered its area.
  void EvaluateTriggerConditions(PlayerId side, int trigger, const MapObjectBase* object = nullptr);
  // The local player has used a command button or key.
  void FireCommandTriggers(int key);

  void RunTriggerActions(PlayerId side, int trigger);
  void PlayTriggerSoundAction(PlayerId side, int trigger, int action);
  void ApplyTriggerFlagAction(int trigger, int action);

  // Once the battle ends, from a trigger or otherwise, every pass stops where it stands.
  bool HasBattleEnded() const;
  bool IsTriggerManagerActive() const { return active_; }
  int GetElapsedTriggerSeconds() const { return elapsedSeconds_; }
  std::uint16_t GetTriggerFlagsWord() const { return flags_; }

  [[nodiscard]] bool WriteTriggerManagerChunk(BinaryFile& file) const;
  // The caller has read the chunk's header.
  [[nodiscard]] bool ReadTriggerManagerChunk(BinaryFile& file);

 private:
  void TimedTriggerPass(PlayerId side);

  bool active_ = false;
  int elapsedSeconds_ = 0;
  int clockBase_ = 0;
  int phase_ = 2;  // So that the first step reads the clock.
  std::uint16_t flags_ = 0;
};

// There is none outside a battle, in the editor, or before the battle has begun.
inline bool HasTriggerManager() { return Component<TriggerManager>::Exists(); }
inline TriggerManager& TheTriggerManager() { return Component<TriggerManager>::Get(); }

}  // namespace kv
