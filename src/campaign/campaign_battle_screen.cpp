// The page of a battle action: what it costs, gives and asks of the hero, and the side to fight
// for.

#include "audio/sound_sets.h"
#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_results.h"
#include "campaign/location_menu.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/side_choice.h"
#include "core/system/log_file.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/help.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"

namespace kv {
namespace {

constexpr ScreenId kBattleScreen{366};
constexpr Point kCorner{52, 58};
constexpr int kDepth = 11000;
constexpr ControlId kFight{367};
constexpr ControlId kCancel{368};
constexpr ControlId kSide{381};
constexpr ControlId kTitle{12093};

// Strings 1 to 6 of this table are the captions that DrawCampaignBattleScreen lists, which is why
// the cost stands at 7.
constexpr StringTableId kBattleStrings{316};
constexpr int kTitleString = 0;
constexpr int kCostPerCrowns = 7;  // A cost of several crowns.
constexpr StringTableId kCostStrings{317};
constexpr int kOneCrown = 0;
constexpr int kFree = 1;
constexpr int kFightCaption = 2;
constexpr TextId kReplayable{716};
constexpr TextId kFirstDifficultyName{700};

constexpr FontId kCaptionFont{34};
constexpr FontId kValueFont{27};
constexpr FontId kDescriptionFont{23};
constexpr int kCaptionRight = 225;
constexpr int kValueLeft = 235;
constexpr int kDescriptionWidth = 400;
constexpr int kLastDescriptionLine = 345;  // Beneath it stands the choice of side.

// All that the page knows while it is open. Opening replaces it whole; the event, drawing and
// fighting functions then work from it.
struct BattleScreen {
  std::string code;
  int action = -1;
  int location = -1;
  CampaignAction record;
  int difficulty = 0;
  SideChoice sides;
};
// Closing the page does not clear it, and FightCampaignBattle relies on that, since it runs after
// the close.
BattleScreen shown;

std::string String(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

// Called by the popup menu with the chosen row, which is used directly as an index into races. The
// menu's rows must therefore keep the order of the sides. A row out of range or without a race
// changes nothing.
void SelectBattleSide(int row) {
  if (row < 0 || row >= campaign::kSides || shown.sides.races[row] < 0) return;
  PlayClickSound();
  shown.sides.selected = row;
  UpdateBattleSideCaption();
}

// The order of the tests matters: a cost of 0 reads as free even if the file has a text, and that
// text wins over the number. A cost of 5 without a text is put into the string for several crowns.
std::string CostText() {
  const CampaignAction& action = shown.record;
  if (action.cost == 0) return String(kCostStrings, kFree);
  if (!action.costText.empty()) return action.costText;
  if (action.cost == 1) return Format(String(kCostStrings, kOneCrown), action.cost);
  return Format(String(kBattleStrings, kCostPerCrowns), action.cost);
}

}  // namespace

// Must follow every change of the selected side, because the estimated difficulty depends on it as
// well as the caption. It indexes races by the selection, so that must already be valid.
void UpdateBattleSideCaption() {
  TheInterface().SetButtonCaption({kBattleScreen, kSide},
                                  GetRaceName(shown.sides.races[shown.sides.selected]));
  shown.difficulty = EstimateCampaignBattleDifficulty(shown.action, shown.sides.Selected());
  TheInterface().RedrawInterfaceScreen(kBattleScreen);
}

// Does not look at the gold itself; OpenCampaignBattleScreen disables the button when the cost is
// too high.
void FightCampaignBattle() {
  // Nothing is paid for a battle that cannot be fought; the hero stays on the map.
  if (!IsCampaignBattleMapPlayable(shown.record.battleMap)) {
    WriteLogLine("Campaign: the battle %s has no map that can be played", shown.code);
    return;
  }
  SetCampaignGold(GetCampaignGold() - shown.record.cost);
  SetPendingCampaignAction(shown.action);
  SetPendingActionLocation(shown.location);
  // Saved only now, so that the stored state has both the payment and the pending action with its
  // location. The battle starts after that.
  static_cast<void>(SaveCampaignState());
  static_cast<void>(StartCampaignBattle(shown.record.battleMap, shown.sides.Selected()));
}

void HandleCampaignBattleScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kFight) || event.IsClickOn(kCancel)) {
    PlayClickSound();
    TheInterface().CloseInterfaceScreen(kBattleScreen);
    // Takes back the empty status text that was set on opening.
    SetCampaignMapStatusText(std::nullopt);
    if (event.control == kFight) FightCampaignBattle();
  } else if (event.IsClickOn(kSide)) {
    PlayClickSound();
    // The choice arrives later, through SelectBattleSide.
    ShowPopupMenu(ListSideNames(shown.sides), event.position, SelectBattleSide);
  }
}

void OpenCampaignBattleScreen(int location, std::string_view actionCode) {
  const int action = FindCampaignAction(actionCode);
  // An unknown code opens nothing and leaves the previous state as it was.
  if (action < 0) return;
  shown = BattleScreen{.code = std::string(actionCode), .action = action, .location = location};
  // A copy, so the page does not depend on the campaign's list staying in place.
  shown.record = TheCampaign().actions[static_cast<std::size_t>(action)];
  shown.difficulty = EstimateCampaignBattleDifficulty(action, GetCurrentHero().race);
  SetCampaignMapStatusText("");

  InterfaceSystem& interface = TheInterface();
  interface.OpenInterfaceScreen(kBattleScreen, kCorner, kDepth, HandleCampaignBattleScreenEvent);
  interface.SetTopScreenModal();
  interface.SetButtonState({kBattleScreen, kCancel}, ControlState::kNormal);
  // Gold equal to the cost is enough.
  const bool affordable = GetCampaignGold() >= shown.record.cost;
  interface.SetButtonState({kBattleScreen, kFight},
                           affordable ? ControlState::kNormal : ControlState::kDisabled);
  interface.SetButtonCaption({kBattleScreen, kFight}, String(kCostStrings, kFightCaption));
  interface.SetButtonState({kBattleScreen, kSide}, ControlState::kNormal);
  interface.SetButtonCaptionPlacement({kBattleScreen, kSide}, CaptionPlacement::kLeft);
  interface.SetControlValue({kBattleScreen, kTitle}, 1);
  interface.SetLabelText({kBattleScreen, kTitle}, String(kBattleStrings, kTitleString));
  // The sides must be filled before the caption is updated, which reads the selected race and
  // estimates the difficulty anew for that side.
  shown.sides = MakeSideChoice(GetCurrentHero().race);
  UpdateBattleSideCaption();
  PlayCampaignSound("Battle.wav");
  if (shown.record.replayable) ShowScreenHelp(HelpPage::kHeroReplayable, false);
}

void DrawCampaignBattleScreen() {
  DisplaySystem& display = TheDisplay();
  const CampaignAction& action = shown.record;
  // Each pair is a string's index and its height. The first four share their heights with the
  // values drawn below, and the fifth with the first line of the description.
  const std::array<std::pair<int, int>, 6> captions{
      {{1, 160}, {2, 195}, {3, 215}, {4, 235}, {5, 265}, {6, 380}}};
  for (const auto& [index, y] : captions) {
    display.DrawTextRight(kCaptionFont, {kCaptionRight, y}, String(kBattleStrings, index));
  }
  const std::string name =
      action.replayable ? action.name + GetGameString(kReplayable) : action.name;
  display.DrawTextLeft(kValueFont, {kValueLeft, 160}, name);
  display.DrawTextLeft(kValueFont, {kValueLeft, 195}, CostText());
  // Only the first reward is shown, and the line stays blank when there is none.
  const std::string reward =
      action.outcomes[0].rewards.empty() ? std::string() : action.outcomes[0].rewards[0].shortText;
  display.DrawTextLeft(kValueFont, {kValueLeft, 215}, reward);
  display.DrawTextLeft(kValueFont, {kValueLeft, 235},
                       GetGameString(TextId{ToIndex(kFirstDifficultyName) + shown.difficulty}));
  const std::string lines =
      WrapTextToLines(kDescriptionFont, action.description, kDescriptionWidth);
  int y = 265;
  // Lines stand 20 pixels apart from 265 to 345, so at most five are drawn and the rest of a
  // longer description is left out.
  for (std::size_t start = 0; y <= kLastDescriptionLine;) {
    // The separator is two characters, a backslash and an n, not a line feed; that is why the next
    // line starts at end + 2.
    const std::size_t end = lines.find("\\n", start);
    display.DrawTextLeft(kDescriptionFont, {kValueLeft, y},
                         lines.substr(start, end == std::string::npos ? end : end - start));
    // The last line has no separator after it, so it has been drawn up to the end of the text.
    if (end == std::string::npos) break;
    start = end + 2;
    y += 20;
  }
}

}  // namespace kv
