// The rules screen over the set-up: the battle's rules and the advanced options, each ticked on
// or off.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "audio/sound_sets.h"
#include "core/game_mode.h"
#include "core/geometry.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_ready_screen.h"
#include "frontend/game_setup.h"
#include "frontend/game_setup_screen_internal.h"
#include "frontend/help.h"
#include "frontend/hero_summary.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/screen_drawing.h"
#include "frontend/setup_choices.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"
#include "frontend/setup_words.h"
#include "heroes/hero_record.h"
#include "net/deferred_messages.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "scenario/scenario_list.h"

namespace kv::setup_screen {
namespace {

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

bool& RuleValue(int row) {
  GameSetupState& setup = EditGameSetup();
  if (row < kBattleRuleCount) return setup.options.rules[static_cast<BattleRule>(row)];
  return setup.advanced.*kAdvancedOptions[row - kBattleRuleCount];
}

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
