// The screen through which a battle is seen and played. Its timer is the battle's heartbeat.
#pragma once

#include <cstdint>
#include <optional>

namespace kv {

struct InterfaceEvent;

enum class BattleInputMode : std::int16_t {
  kHeld,      // Behind a picture: no rules, and nothing is drawn.
  kCutScene,  // Drawn, but without rules.
  kPlaying,
};

void SetUpBattleScreen();
void CloseBattleScreen();
bool IsBattleScreenOpen();

// The command panel's screen, unless it is open already.
void OpenCommandPanelScreen();
void CloseCommandPanelScreen();

void HandleBattleScreenEvent(const InterfaceEvent& event);
// The pointer's shape for a move, a press or a release, over the view or the panel.
bool RefreshBattlePointer(const InterfaceEvent& event);
// From the main loop, between two timer events.
void ScrollViewAtScreenEdge();

BattleInputMode GetBattleInputMode();
void SetBattleInputMode(BattleInputMode mode);
inline bool IsBattlePlaying() { return GetBattleInputMode() == BattleInputMode::kPlaying; }

// Off while a battle is built or torn down.
bool IsBattleInputEnabled();
void SetBattleInputEnabled(bool enabled);

// Clearing it makes the next tick show the battle as if for the first time.
bool IsBattleViewStarted();
void SetBattleViewStarted(bool started);

// In seconds. The countdown begins with the battle.
std::optional<int> GetBattleTimeLimit();
void SetBattleTimeLimit(std::optional<int> seconds);

// For a new battle: the first tick names the mercenaries that a campaign's enemies have hired.
void ResetMercenaryNotice();

}  // namespace kv
