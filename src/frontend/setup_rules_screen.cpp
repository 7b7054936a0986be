// The rules screen over the set-up: the battle's rules and the advanced options, each ticked on
// or off.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "audio/sound_sets.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/game_setup_screen_internal.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"
#include "frontend/setup_words.h"

namespace kv::setup_screen {
namespace {

// Opening the screen fills its boxes from the set-up, and a toggle writes straight back into that
// same set-up, so closing has nothing to confirm or undo. One row number ties together a box, its
// caption and its value. In a network game the host's changes go out together on closing, not
// toggle by toggle.
constexpr ControlId kRulesHeading{21591};
constexpr ControlId kRuleBox{659};  // Battle rules, then the advanced options.
constexpr ControlId kRulesClose{660};
constexpr int kRulesDepth = 1100;

// The advanced options as the rules screen lists them, after the seven battle rules.
constexpr std::array kAdvancedOptions{
    &AdvancedOptions::randomWeather, &AdvancedOptions::resignationKillsSide,
    &AdvancedOptions::aiCanResign,   &AdvancedOptions::tournamentMode,
    &AdvancedOptions::thoughTowers,  &AdvancedOptions::noItems,
};

ControlRef RuleBox(int row) { return {screen::kBattleRules, kRuleBox, row}; }

// With seven battle rules, rows 0 to 6 index the rules directly; row 7 becomes entry 0 of
// kAdvancedOptions, randomWeather, and row 12 entry 5, noItems. The row must lie in that range.
// The result refers into the set-up itself, so assigning through it changes the game's rules.
bool& RuleValue(int row) {
  GameSetupState& setup = EditGameSetup();
  if (row < kBattleRuleCount) return setup.options.rules[static_cast<BattleRule>(row)];
  return setup.advanced.*kAdvancedOptions[row - kBattleRuleCount];
}

// GetRuleName takes the same row number as RuleValue, so reordering kAdvancedOptions means
// reordering the names too.
void ShowRules() {
  InterfaceSystem& interface = TheInterface();
  const int rows = kBattleRuleCount + std::ssize(kAdvancedOptions);
  for (int row = 0; row < rows; ++row) {
    interface.SetButtonCaption(RuleBox(row), GetRuleName(row));
    interface.SetControlValue(RuleBox(row), RuleValue(row));
    interface.SetButtonState(RuleBox(row), ControlState::kNormal);
  }
}

void OnRulesEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventToggled && event.control == kRuleBox) {
    PlayClickSound();
    RuleValue(event.index) = event.value != 0;
  } else if (event.IsClickOn(kRulesClose)) {
    PlayClickSound();
    TheInterface().CloseInterfaceScreen(screen::kBattleRules);
    // A local game has nobody to tell, and a client's close sends nothing.
    if (IsNetworkSetup() && !IsClient()) BroadcastAllSetupOptions();
  }
}

}  // namespace

void OpenRules() {
  PlayClickSound();
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(screen::kBattleRules, {}, kRulesDepth, OnRulesEvent)) return;
  interface.SetTopScreenModal();
  interface.SetLabelText({screen::kBattleRules, kRulesHeading}, GetSetupWord(SetupWord::kRules));
  interface.SetLabelAlignment({screen::kBattleRules, kRulesHeading}, TextAlignment::kCentre);
  interface.SetButtonState({screen::kBattleRules, kRulesClose}, ControlState::kNormal);
  ShowRules();
}

}  // namespace kv::setup_screen
