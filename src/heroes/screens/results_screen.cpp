// The screen after a battle: the result, the side's figures, and the hero's reward.

#include <array>
#include <string>

#include "audio/music.h"
#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "campaign/campaign_battle.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/settings/remembered_choices.h"
#include "core/system/switches.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/pointer_hook.h"
#include "frontend/tutorial.h"
#include "heroes/battle_results.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/retinue_screens.h"
#include "net/session/net_session.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/statistics.h"

namespace kv {
namespace {

// Takes over when a battle ends: it carries the battle's item changes into the hero record, shows
// victory or defeat with the side's figures and the experience award, then sends the player
// onward. OpenVictoryDefeatScreen sets the shared state, opens the screen and has
// FillResultsScreen write the texts and save the hero. Events then arrive at
// HandleResultsScreenEvent, which ignores them unless the state is active. Continue leads to the
// hero's point or retinue screens or to the main menu, while Statistics suspends this screen until
// RefreshVictoryDefeatScreen wakes it.
constexpr ScreenId kResultsScreen{323};
constexpr SurfaceId kResultsPicture{637};
constexpr int kDepth = 2000;

constexpr ControlId kContinue{75};
constexpr ControlId kStatistics{373};
constexpr ControlId kResultTitle{12076};
constexpr ControlId kHeroName{12081};
constexpr ControlId kFigureNames{12078};
constexpr ControlId kFigures{12080};
constexpr ControlId kExperience{12082};
constexpr ControlId kHints{12014};
constexpr ControlId kNotices{12035};

constexpr StringTableId kResultStrings{23};
constexpr int kVictoryString = 4;
constexpr int kDefeatString = 5;
// Strings 0 to 5 of this table name the six figures in row order; 6 and 7 are the award and level
// lines.
constexpr StringTableId kFigureStrings{279};
constexpr int kAwardString = 6;
constexpr int kLevelString = 7;
constexpr StringTableId kCampaignStrings{330};
constexpr int kCampaignAwardString = 5;
constexpr int kLevelsString = 7;
constexpr StringTableId kLockedStrings{333};
constexpr int kLockedString = 1;
constexpr int kSpendPointsString = 2;
constexpr StringTableId kHoverStrings{271};
constexpr int kStatisticsHover = 6;
constexpr int kContinueHover = 7;
constexpr TextId kSavedGameGivenUp{492};

constexpr int kClickPauseMilliseconds = 300;

// Open and active are separate: open lasts from a successful opening until Continue is clicked,
// while active says whether events are handled. Behind the statistics the screen is open but not
// active.
struct ResultsScreenState {
  bool open = false;
  bool active = false;
  bool won = false;
  int campaignResult = 0;
  ControlId hover{-1};
};

ResultsScreenState state;

ControlRef Control(ControlId id, int index = 0) { return {kResultsScreen, id, index}; }

// With centred false the label keeps whatever alignment it already has.
void SetText(ControlId id, int index, std::string_view text, bool centred = true) {
  TheInterface().SetLabelText(Control(id, index), text);
  if (centred) TheInterface().SetLabelAlignment(Control(id, index), TextAlignment::kCentre);
}

std::string String(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

void FillFigures() {
  const SideStatistics& figures = GetSideStatistics(GetLocalPlayer());
  // The order must match strings 0 to 5 of kFigureStrings, since one row number picks both name
  // and value: row 4 pairs string 4 with buildings lost.
  const std::array values{figures.armies.gained,    figures.armies.lost,
                          figures.armies.destroyed, figures.buildings.gained,
                          figures.buildings.lost,   figures.buildings.destroyed};
  for (int row = 0; row < static_cast<int>(values.size()); ++row) {
    SetText(kFigureNames, row, String(kFigureStrings, row), false);
    SetText(kFigures, row, Format("%d", values[row]));
    // Must follow SetText, which has just centred the label.
    TheInterface().SetLabelAlignment(Control(kFigures, row), TextAlignment::kRight);
  }
}

// The order of the tests decides the text: a locked hero gets the locked notice even in a
// tournament, and a tournament or a lost hero shows a blank. A campaign battle uses the two-number
// text only when its result is not zero.
std::string AwardText(int award) {
  if (GetCurrentHero().experienceLocked) return String(kLockedStrings, kLockedString);
  if (TheAdvancedOptions().tournamentMode || GetBattleAwards().heroLost) return " ";
  if (TheBattle().gameMode == GameMode::kCampaign && state.campaignResult != 0) {
    return Format(String(kCampaignStrings, kCampaignAwardString), award, state.campaignResult);
  }
  return Format(String(kFigureStrings, kAwardString), award);
}

void FillLevelUp() {
  if (!CheckHeroLevelUps()) {
    SetText(kHints, 0, "");
    return;
  }
  SetText(kHints, 0, String(kLockedStrings, kSpendPointsString));
  // One level uses a fixed sentence; from two upwards the number is put into the text, so a gain
  // of 3 formats the campaign string with 3.
  const int gained = GetBattleAwards().levelsGained;
  SetText(kExperience, 1,
          gained < 2 ? String(kFigureStrings, kLevelString)
                     : Format(String(kCampaignStrings, kLevelsString), gained));
}

// A saved game from before the reward would give the experience a second time.
void GiveUpOldSavedGame(int award) {
  // Cleared first, so that a notice from an earlier filling does not stay when nothing is given
  // up.
  SetText(kNotices, 0, "");
  if (award <= 0 || !TheSwitches().deletesFinishedSaves || !SavedGameExists()) return;
  SetText(kNotices, 0, GetGameString(kSavedGameGivenUp));
  if (const auto path = GetSavedGamePath(GetCurrentHero().name.View())) DeleteFileByName(*path);
}

void ShowResultPicture() {
  TheDisplay().SetSurfaceImageFile(kResultsPicture, state.won ? "VictoryBG.bmp" : "DefeatBG.bmp");
}

void CloseResultsScreen() {
  // A named object, so it lives until the function returns and spans the closing call.
  ScreenChange change;
  TheInterface().CloseInterfaceScreen(kResultsScreen);
}

void LeaveToMainMenu() {
  CloseResultsScreen();
  TheNetSession().CancelHostSearch();
  TheDisplay().RunScreenTransition();
  ShowMainMenu();
}

// The hero goes on to spend what it earned, and the retinue is looked over.
void GoOnWithHero() {
  CloseResultsScreen();
  HeroRecord& hero = EditCurrentHero();
  // These counts change after FillResultsScreen has saved the hero, so they depend on the save
  // made in the branches below.
  if (state.won) {
    ++hero.achievements[Achievement::kBattlesWon];
    const Race race = GetSideRace(GetLocalPlayer());
    // The race is used as an index into battlesWon, so a side without a proper race must not reach
    // it.
    if (IsRace(race)) ++hero.battlesWon[race];
  }
  const int levels = GetBattleAwards().levelsApplied;
  // Attribute points are spent before skill points, and a hero with neither goes to the retinue. A
  // locked hero goes straight to the retinue even if it holds points. Each branch saves before it
  // opens the next screen.
  if (!hero.experienceLocked && hero.attributePoints > 0) {
    hero.level += levels;
    static_cast<void>(SaveCurrentHero());
    OpenAttributePointScreen();
  } else if (hero.experienceLocked || hero.skillPoints <= 0) {
    static_cast<void>(SaveCurrentHero());
    OpenRetinueScreen(RetinueMode::kReview, 0);
  } else {
    hero.level += levels;
    static_cast<void>(SaveCurrentHero());
    OpenSkillPointScreen();
  }
}

void OnContinue() {
  // Cleared before the pause, so IsResultsScreenOpen already answers false while the click sound
  // plays and the next screen is prepared.
  state.open = false;
  PlayClickSound();
  ThePlatform().Wait(kClickPauseMilliseconds);
  // Tested first: a tournament returns to the main menu whatever became of the hero.
  if (TheAdvancedOptions().tournamentMode) {
    CloseResultsScreen();
    TheNetSession().CancelHostSearch();
    ShowMainMenu();
  } else if (!GetBattleAwards().heroLost && IsHeroScreenActive()) {
    GoOnWithHero();
  } else {
    LeaveToMainMenu();
  }
}

void OnStatistics() {
  PlayClickSound();
  ThePlatform().Wait(kClickPauseMilliseconds);
  // Stops this screen from handling events while the statistics are shown; open stays true because
  // the player comes back here.
  state.active = false;
  ShowStatisticsScreen(state.won);
}

void OnHover(ControlId control) {
  // Hover events for the same control are dropped, so the highlight sound plays once on entering a
  // button and not again until the pointer has been elsewhere.
  if (control == state.hover) return;
  state.hover = control;
  if (control == kContinue) {
    PlayInterfaceSound(HighlightRChannel());
    SetText(kHints, 1, String(kHoverStrings, kContinueHover));
  } else if (control == kStatistics) {
    PlayInterfaceSound(HighlightLChannel());
    SetText(kHints, 1, String(kHoverStrings, kStatisticsHover));
  } else {
    // Row 1 of the hints belongs to the hover text; row 0 holds the message about points to spend
    // and is left alone.
    SetText(kHints, 1, "");
  }
}

void HandleResultsScreenEvent(const InterfaceEvent& event) {
  if (!state.active) return;
  if (event.IsClickOn(kContinue)) {
    OnContinue();
  } else if (event.IsClickOn(kStatistics)) {
    OnStatistics();
  } else if (event.kind == InterfaceEventKind::kEventKey && event.Key() == FunctionKey(1)) {
    static_cast<void>(ShowScreenHelp(HelpPage::kVictoryDefeat, true));
  } else if (event.kind == InterfaceEventKind::kEventHover) {
    OnHover(event.control);
  }
}

}  // namespace

// Needs state.won, and in a campaign state.campaignResult, to be set beforehand, because the
// title, picture and award text are chosen from them.
void FillResultsScreen() {
  InterfaceSystem& interface = TheInterface();
  interface.SetButtonState(Control(kContinue), ControlState::kNormal);
  interface.SetButtonState(Control(kStatistics), ControlState::kNormal);
  SetText(kHeroName, 0, GetCurrentHero().name.View());
  SetText(kResultTitle, 0, String(kResultStrings, state.won ? kVictoryString : kDefeatString));
  FillFigures();

  // Worked out once and handed to both the award text and the saved-game check, so that the two
  // agree.
  const int award = ComputeExperienceAward(state.won);
  SetText(kExperience, 0, AwardText(award));
  FillLevelUp();
  GiveUpOldSavedGame(award);
  SetText(kNotices, 1, TheBattle().gameMode == GameMode::kCampaign ? GetCampaignMessageText() : "");
  // The reward is kept at once, whatever the player does next.
  if (!GetBattleAwards().heroLost) static_cast<void>(SaveCurrentHero());

  ShowResultPicture();
  interface.RedrawInterfaceScreen(kResultsScreen);
}

void OpenVictoryDefeatScreen(bool won) {
  // Zero selects the plain award text, so a number left from an earlier battle must not remain.
  state.campaignResult = 0;
  UnloadUnitSoundSet();
  LoadInterfaceSoundSet();
  // The items that the hero found, used or lost stay with it; a hero that stayed away keeps its
  // own.
  const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
  // Done ahead of the early returns below, so the items are carried over after a tutorial battle
  // and without a window too.
  if (!row.absent) EditCurrentHero().items = row.items;
  if (TheBattle().gameMode == GameMode::kTutorial) {
    TheNetSession().CancelHostSearch();
    ContinueTutorial(won);
    return;
  }

  // Without a window, as in a test of the rules alone, there is nowhere to show the results.
  if (!Component<InterfaceSystem>::Exists()) return;
  // Set before the screen opens, as the handler drops events while inactive. The hover value of -1
  // is neither button, so the first hover over one gets its sound and hint.
  state.active = true;
  state.won = won;
  state.hover = ControlId{-1};
  if (TheDisplay().IsDisplayBlanked()) TheDisplay().SetDisplayBlank(false);
  InstallFrontEndPointer();
  ShowResultPicture();
  ScreenChange change;
  if (!TheInterface().OpenInterfaceScreen(kResultsScreen, {}, kDepth, HandleResultsScreenEvent)) {
    ShowMainMenu();
    return;
  }
  state.open = true;
  PlayMusicTrack(won ? MusicTrackKind::kVictory : MusicTrackKind::kDefeat);
  if (TheBattle().gameMode == GameMode::kCampaign) {
    // Must come before FillResultsScreen, whose award text reads the result.
    state.campaignResult = ApplyCampaignBattleResult(won);
  }
  FillResultsScreen();
  static_cast<void>(ShowScreenHelp(HelpPage::kVictoryDefeat, false));
}

// Silences the screen without closing it; RefreshVictoryDefeatScreen is the counterpart that lets
// events through again and redraws.
void DeactivateResultsScreen() { state.active = false; }

void RefreshVictoryDefeatScreen() {
  state.active = true;
  TheInterface().RedrawInterfaceScreen(kResultsScreen);
}

bool IsResultsScreenOpen() { return state.open; }

}  // namespace kv
