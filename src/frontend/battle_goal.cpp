// The box that tells the player how the running battle is won.
#include <array>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "frontend/help.h"
#include "panels/menu_panels.h"

namespace kv {
namespace {

constexpr TextId kGoalTitle{189};
constexpr int kFirstGoalLine = 2110;  // Three for each game type, in their order.
constexpr int kLinesPerGoal = 3;

}  // namespace

std::vector<std::string> GetBattleGoalLines(GameType type) {
  std::vector<std::string> lines;
  const int first = kFirstGoalLine + ToIndex(type) * kLinesPerGoal;
  for (int line = 0; line < kLinesPerGoal; ++line) {
    std::string text = GetGameString(TextId{first + line});
    if (!text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

void ShowBattleGoalPopup() {
  if (!HasMapView()) return;
  const std::vector<std::string> lines = GetBattleGoalLines(GetBattleOptions().gameType);
  TheMapView().CloseMapViewPanel();
  TheMapView().OpenMapViewPanel(CreateWidePromptPanel(GetGameString(kGoalTitle), lines));
}

}  // namespace kv
