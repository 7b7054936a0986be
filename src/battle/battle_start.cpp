// The first half of a start: the world is built, and its map loaded or generated.
#include "battle/battle_start.h"

#include <array>
#include <string>

#include "battle/battle_display.h"
#include "battle/battle_end.h"
#include "battle/battle_rules.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/archives/xcr_manager.h"
#include "core/system/process_state.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "data/game_data.h"
#include "display/display_system.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/retinue_screens.h"
#include "net/deferred_messages.h"
#include "net/handlers/items.h"
#include "net/session/start_barrier.h"
#include "platform/files.h"
#include "scenario/availability.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_preview.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "sprites/sprite_bank.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

constexpr TextId kStartFailedTitle{2090};
constexpr TextId kScenarioUnreadable{2091};
constexpr TextId kGameDataMissing{2092};
constexpr TextId kNoMapPossible{2093};
constexpr CursorId kMenuCursor{1};

constexpr std::string_view kDialogArchive = "DialogData.xcr";
constexpr int kLoaded = 100;  // Percent.
// Indexed by the set-up's level: level 2 turns into 9.
constexpr std::array kCrittersByLevel{0, 4, 9, 16, 24};

// Common to both kinds of start. The message deferral begun here is closed on either way out, by
// SettleMap after success or by GiveUp after failure. FinishStart later reads the randomMap flag
// and, as its last step, marks the start complete.
void BeginStart(bool randomMap) {
  ShowBlankBattleScreen();
  BeginBattleLoadDeferral();
  ResetPlacedItems();
  EditBattle().randomMap = randomMap;
  SetBattleStartComplete(false);
  SetBattleRunning(false);
  SetBattleInputEnabled(false);
  SetBattleTimeLimit(std::nullopt);
  SetUpBattleScreen();
}

// Builds a square world. On failure the loading screen is still open and GiveUp closes it; on
// success it is closed here, before the map itself is loaded or generated.
bool BuildWorld(int mapSize) {
  if (!CreateBattleWorld({mapSize, mapSize}, WorldPurpose::kBattle)) return false;
  UpdateLoadingProgress(kLoaded);
  CloseLoadingScreen();
  ShowBlankBattleScreen();
  return true;
}

// Takes back a start from whatever step it reached. It returns false so that a caller can fail in
// one statement.
bool GiveUp(TextId reason) {
  CancelMessageDeferral();
  CloseLoadingScreen();
  LeaveBattleSession();
  TearDownBattle();
  TheDisplay().SetDisplayBlank(false);
  ShowMainMenu();
  ShowMessageBox({.title = GetGameString(kStartFailedTitle), .lines = {GetGameString(reason)}});
  return false;
}

// The other machines' messages now find a whole map.
void SettleMap() {
  EndMessageDeferral();
  ResetBattleSideState();
  ResetMercenaryNotice();
  TheDisplay().SetDisplayCursorOnly(false);
  ResetRetinueChoices();
}

// InitBattle follows at once, or when the retinue is chosen and every machine is ready.
void FinishStart() {
  const bool randomMap = TheBattle().randomMap;
  const bool network = GetGameMode() == GameMode::kMultiplayer;
  const int allowance = GetRetinueAllowance(GetCurrentHero().level);
  // A network scenario without army points has no retinues, whatever the handicap.
  const bool choosesRetinue =
      (network && !randomMap ? GetBattleOptions().armyPoints : allowance) > 0;

  // A network game passes through a screen even without a retinue, since the player must wait for
  // the other machines.
  if (choosesRetinue || network) {
    if (randomMap) CloseCommandPanelScreen();
    TheSpriteBank().SetSpriteBankScreenMode(true);
  }
  // In a network scenario army points only decide whether this screen opens; what it receives is
  // the allowance for the hero's level. With 0 points and an allowance of 500 the player goes
  // straight to the wait.
  if (choosesRetinue) {
    TheDisplay().SetDisplayCursor(kMenuCursor);
    OpenRetinueScreen(RetinueMode::kRecruit, allowance);
  } else if (network) {
    ShowWaitForPlayers();
  } else {
    InitBattle();
  }
  InvalidateCommandPanel();
  SetBattleStartComplete(true);
}

// The translated archive is preferred if its file exists.
void OpenDialogArchive() {
  const std::string translated = LanguageFile(kDialogArchive);
  TheArchives().OpenXcrArchive(FileExists(translated) ? translated : kDialogArchive);
}

ScenarioHeader MakeRandomMapHeader(int mapSize) {
  // Counts from zero: the first entry of kMapSizes gives 0, a map twice as wide gives 1.
  return {.length = mapSize / kMapSizes.front() - 1,
          .playerCount = TheBattle().playerCount,
          .mapWidth = mapSize,
          .mapHeight = mapSize};
}

// Path, header and triggers are replaced before generation, so they stay changed when it fails.
// The view is marked as loaded only after success.
bool GenerateMap(const ScenarioHeader& header, const RandomMapParameters& parameters,
                 bool showProgress) {
  SetScenarioPath(kRandomMapName);
  SetRunningScenarioHeader(header);
  TheTriggerTable() = {};
  ResetLocalKeepMarker();
  if (!GenerateRandomMap(parameters, showProgress)) return false;

  MapView& view = TheMapView();
  view.LoadTerrainCellImages();
  view.MarkScenarioLoaded();
  view.InvalidateMapView();
  return true;
}

}  // namespace

bool StartScenarioBattle(std::string_view name) {
  BeginStart(false);
  OpenDialogArchive();
  const std::optional<ScenarioHeader> header = ReadScenarioFileHeader(name);
  if (!header || !header->IsValid()) return GiveUp(kScenarioUnreadable);
  EditBattle().header = *header;

  // The world needs its size before the file can fill it, which is why the header is read on its
  // own first. The width serves for both dimensions.
  if (!BuildWorld(header->mapWidth)) return GiveUp(kGameDataMissing);
  // A file that breaks off before its end mark loads, but its map would never be shown.
  if (LoadScenarioFile(name) != LoadScenarioResult::kLoaded || !TheMapView().IsScenarioLoaded()) {
    return GiveUp(kScenarioUnreadable);
  }
  SettleMap();
  // Must follow the load, and precede FinishStart because that may call InitBattle at once.
  RebuildPathGrid();
  FinishStart();
  return true;
}

bool StartRandomMapBattle(RandomMapParameters choices) {
  BeginStart(true);
  if (!IsMapSize(choices.mapSize)) return GiveUp(kNoMapPossible);
  if (!BuildWorld(choices.mapSize)) return GiveUp(kGameDataMissing);

  EditBattle().header = {
      .gameMode = GetGameMode(), .placeHeroes = true, .standardVictoryRules = true};
  ResetPlayerStatistics();
  ScenarioHeader header = MakeRandomMapHeader(choices.mapSize);
  header.origin = kRandomMapName;
  header.options = GetBattleOptions();
  // A level outside 0 to 4 goes to the generator unchanged. The parameter is a copy, so the caller
  // keeps its level.
  if (choices.critters >= 0 && choices.critters < std::ssize(kCrittersByLevel)) {
    choices.critters = kCrittersByLevel[choices.critters];
  }
  if (!GenerateMap(header, choices, true)) return GiveUp(kNoMapPossible);
  SettleMap();
  FinishStart();
  return true;
}

// Shares GenerateMap with the battle start but none of its screens: a failure is simply false. The
// conditions stop at the first that fails, so no world is built for a refused size. Critters pass
// through as given, without the level table.
bool CreateRandomMapForEditor(const RandomMapParameters& parameters) {
  ResetPlacedItems();
  EditBattle().randomMap = true;
  const int size = parameters.mapSize;
  return IsMapSize(size) && CreateBattleWorld({size, size}, WorldPurpose::kEditor) &&
         GenerateMap(MakeRandomMapHeader(size), parameters, false);
}

}  // namespace kv
