// Replacing the running battle, if any, by the current hero's saved game.
#include <algorithm>
#include <optional>
#include <string>

#include "ai/ai_players.h"
#include "audio/sound_sets.h"
#include "audio/world_sounds.h"
#include "battle/battle_display.h"
#include "battle/battle_end.h"
#include "battle/battle_rules.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "battle/battle_world.h"
#include "battle/input/control_groups.h"
#include "battle/panel/command_panel.h"
#include "battle/score_boxes.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "core/system/process_state.h"
#include "core/text/game_text.h"
#include "data/hero_specialities.h"
#include "data/items/shops.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/sides/side_resources.h"
#include "data/spawners.h"
#include "data/texts/help_texts.h"
#include "display/display_system.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "net/deferred_messages.h"
#include "net/session/net_session.h"
#include "platform/files.h"
#include "scenario/chunk.h"
#include "scenario/saved_games/save_envelope.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/saved_games/saved_game_block.h"
#include "scenario/saved_games/saved_game_parts.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/saved_games/saved_objects.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_header.h"
#include "scenario/triggers/trigger_manager.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_passes.h"
#include "world/orders/group_orders.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr TextId kLoadFailedTitle{2094};
constexpr TextId kSavedGameDamaged{2095};
constexpr CursorId kBusyCursor{5};
constexpr CursorId kMenuCursor{1};
constexpr FourCc kCampaignMapTag = "SGCC"_cc;
constexpr FourCc kScenarioHeaderTag = "SSHC"_cc;
constexpr FourCc kControlGroupsTag = "SDIG"_cc;
constexpr FourCc kMapTag = "MAPH"_cc;
constexpr FourCc kObjectManagerTag = "SDIS"_cc;
constexpr FourCc kTriggerManagerTag = "SEVC"_cc;
constexpr FourCc kRetinueTag = "SREC"_cc;
constexpr FourCc kWeatherTag = "SOLC"_cc;
constexpr FourCc kFogTag = "SFWC"_cc;
constexpr std::string_view kLocalSessionName = "SinglePlayer";
constexpr int kLoaded = 100;             // Percent.
constexpr int kRefusalNoticeLength = 3;  // In units of the banners' duration.

bool gameLoading = false;

// What is read before anything of the running battle is touched.
struct Opening {
  SavedGameHeader header;
  BattleStateBlock block;
  std::int64_t afterHeader = 0;
};

std::optional<ChunkHeader> Next(BinaryFile& file) { return ReadChunkHeader(file); }

bool ReadBlock(BinaryFile& file, BattleStateBlock& block) {
  return file.ReadBinaryFile(block.AllBytes()) == BattleStateBlock::kSize;
}

// The header and the battle's state, found by passing over what comes before it.
bool ReadOpening(BinaryFile& file, Opening& opening) {
  if (!file.ReadRecord(opening.header) || !IsPlausibleHeader(opening.header)) return false;
  opening.afterHeader = file.Position();
  std::optional<ChunkHeader> chunk = Next(file);
  for (const FourCc optional : {kCampaignMapTag, kScenarioHeaderTag}) {
    if (chunk && chunk->tag == optional) {
      if (!SkipChunk(file, *chunk)) return false;
      chunk = Next(file);
    }
  }
  return chunk && chunk->tag == BattleStateBlock::kTag &&
         chunk->length == ChunkHeader::kStoredSize + BattleStateBlock::kSize &&
         ReadBlock(file, opening.block);
}

// The chunk at the file's position must have this tag; then its payload is next.
bool Expect(BinaryFile& file, FourCc tag) {
  const std::optional<ChunkHeader> chunk = Next(file);
  return chunk && chunk->tag == tag;
}

void StopRunningBattle() {
  SetBattleStartComplete(false);
  SetBattleRunning(false);
  SetBattleInputEnabled(false);
  if (IsBattleScreenOpen()) CloseBattleScreen();
  DeleteBattleWorld(SpriteBankFate::kDelete);
}

// The two optional chunks before the battle's state, read this time; the state is then passed.
bool ReadCampaignAndScenario(BinaryFile& file, std::int64_t afterHeader) {
  if (!file.Seek(afterHeader)) return false;
  std::optional<ChunkHeader> chunk = Next(file);
  if (chunk && chunk->tag == kCampaignMapTag) {
    if (!ReadCampaignMapChunk(file)) return false;
    chunk = Next(file);
  }
  if (chunk && chunk->tag == kScenarioHeaderTag) {
    if (!LoadScenarioHeaderChunk(file) || !CopyRunningScenarioHeader().IsValid()) return false;
    chunk = Next(file);
  }
  return chunk && chunk->tag == BattleStateBlock::kTag && SkipChunk(file, *chunk);
}

// A loaded game is always played alone, whatever it was.
void OpenLocalSession() {
  NetSession& session = TheNetSession();
  session.InitNetSession();
  session.SetLocalPlayerName(GetPlayerName(GetLocalPlayer()));
  static_cast<void>(session.HostNetSession(kLocalSessionName, TheBattle().playerCount));
  session.MarkGameInProgress();
}

bool ReadComputerPlayers(BinaryFile& file) {
  if (!Expect(file, kControlGroupsTag) || !LoadControlGroupsChunk(file)) return false;
  DeleteAiPlayerSet();
  CreateAiPlayersSet();
  if (!LoadAiPlayers(file)) return false;
  ApplyCustomAiFiles();
  EndMessageDeferral();
  return true;
}

bool ReadMapAndRegistry(BinaryFile& file) {
  if (!Expect(file, kMapTag) || !ReadScenarioObjectChunk(kMapTag, file)) return false;
  TheMapView().MarkScenarioLoaded();
  return Expect(file, kObjectManagerTag) && TheObjectManager().ReadObjectManagerSaveChunk(file) &&
         LoadSpawnTimers(file) && LoadShops(file);
}

bool ReadObjects(BinaryFile& file, ChunkHeader& current) {
  const std::optional<ChunkHeader> first = Next(file);
  if (!first) return false;
  current = *first;
  if (!RestoreSavedObjects(file, current)) return false;
  RegisterRestoredObjects();
  return true;
}

// `current` is the chunk after the objects, which must be the trigger manager's.
bool ReadTriggersAndView(BinaryFile& file, const ChunkHeader& current) {
  Component<TriggerManager>::Destroy();
  TriggerManager& triggers = Component<TriggerManager>::Create();
  if (current.tag != kTriggerManagerTag || !triggers.ReadTriggerManagerChunk(file)) return false;
  std::optional<ChunkHeader> chunk = Next(file);
  if (!chunk) return false;
  // Kept optional: a battle without a retinue of the hero's may not write one.
  if (chunk->tag == kRetinueTag) {
    if (!ReadRetinueChunk(file)) return false;
    chunk = Next(file);
  }
  return chunk && chunk->tag == kWeatherTag && TheGameViewOverlays().LoadWeatherState(file) &&
         Expect(file, kFogTag) && TheFogOfWar().LoadFogOfWar(file);
}

// Both chunks are optional; a short block of options leaves them at their defaults.
void ReadHeroPlacement(BinaryFile& file) {
  if (!EnterChunk(file, kHeroPlacementTag)) return;
  HeroPlacementBlock placement;
  if (!file.ReadRecord(placement)) {
    const bool toughTowers = TheAdvancedOptions().thoughTowers;
    TheAdvancedOptions() = {.randomWeather = false,
                            .resignationKillsSide = true,
                            .aiCanResign = false,
                            .tournamentMode = false,
                            .tournamentModePoints = 0,
                            .iAmTheGreatest = false,
                            .thoughTowers = toughTowers,
                            .noItems = false};
    return;
  }
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    SetHeroSpecialities(player, placement.specialities[player]);
  }
  TheAdvancedOptions() = placement.advanced;
}

bool ReadTail(BinaryFile& file) {
  RebuildPathGrid();
  ResetSideResourceState();
  // Something must follow the fog, even when it is neither of the optional chunks.
  if (file.Position() >= file.GetBinaryFileSize()) return false;
  if (!ReadGroupOrders(file)) return false;
  ReadHeroPlacement(file);
  return true;
}

// Kept on the map. The view itself then keeps its edges on the map; clamping the centre as if it
// were the view's corner would pull a view from near the right or bottom edge back by half a
// screen.
Cell ClampedViewCentre(Cell centre) {
  const int last = TheBattle().mapSize - 1;
  return {std::clamp(centre.x, 0, last), std::clamp(centre.y, 0, last)};
}

void RestoreView(const SavedGameHeader& header) {
  MapView& view = TheMapView();
  RemarkAllFootprints();
  view.CentreMapViewOnTile(ClampedViewCentre(header.viewCentre));
  view.SetScoreBoxState(header.scoreBoxes);
  SetCommandPanelValue(GetSelectionKind());
  RefreshCommandPanel();
  if (HasFogOfWar()) TheFogOfWar().RebuildFogPieces();
}

void RestoreCountdown(const SavedGameHeader& header) {
  if (header.countdownElapsed <= 0) return;
  MapView& view = TheMapView();
  view.StartCountdownTimer(header.countdownLimit / 1000, header.countdownFlag);
  view.SetCountdownLimit(header.countdownLimit);
  view.SetCountdownElapsed(header.countdownElapsed);
  view.InvalidateCountdownBox();
}

// The panel's information page shows what came back selected; with nothing selected it keeps the
// side's page.
void ShowSelectionPage() {
  switch (GetSelectionKind()) {
    case PanelMode::kUnit: SetCommandPanelValue(InfoPage::kUnit); break;
    case PanelMode::kGroup: SetCommandPanelValue(InfoPage::kGroup); break;
    case PanelMode::kBuilding: SetCommandPanelValue(InfoPage::kBuilding); break;
    default: break;
  }
}

void StartLoadedPlay(const SavedGameHeader& header) {
  // The trigger clock's base stays at nought, so its seconds go on from the saved game clock.
  SetGameClock(header.gameClock);
  ResumeOrdersAfterLoad();
  SetBattleInputMode(BattleInputMode::kPlaying);
  SetBattleRunning(true);
  SetBattleInputEnabled(true);
  SetBattleStartComplete(true);
  RestoreCountdown(header);
  UpdateScoreBoxes(true);
  InvalidateCommandPanel();
  ShowSelectionPage();

  const PlayerId local = GetLocalPlayer();
  if (HasResearch(local, research::kFarSight)) LiftFogOfWar();
  LoadHelpTexts(GetSideRace(local));
  if (const UnitLogicObject* hero = GetHeroUnit(local))
    SetWorldSoundReference(hero->GetHitPoints());
  TheDisplay().SetDisplayCursor(kMenuCursor);
  TheMapView().InvalidateMapView();
}

// Everything after the teardown; false leaves the caller to clear up.
bool RebuildBattle(BinaryFile& file, const Opening& opening) {
  SetResolutionClass(opening.header.resolutionClass);
  if (!ReadCampaignAndScenario(file, opening.afterHeader) || !RestoreBattleLineUp(opening.block)) {
    return false;
  }
  OpenLocalSession();
  BeginBattleLoadDeferral();
  SetBattleMode(true);
  SetUpBattleScreen();
  if (!CreateWorldForSavedGame() || !RestoreBattleRules(opening.block)) return false;
  UpdateLoadingProgress(kLoaded);
  CloseLoadingScreen();

  ChunkHeader current;
  if (!ReadComputerPlayers(file) || !ReadMapAndRegistry(file)) return false;
  ShowBattleWorld();
  if (!ReadObjects(file, current) || !ReadTriggersAndView(file, current) || !ReadTail(file)) {
    return false;
  }
  RestoreView(opening.header);
  return true;
}

// The battle is gone by now, so the player goes back to the main menu and hears why.
bool GiveUp() {
  gameLoading = false;
  CancelMessageDeferral();
  CloseLoadingScreen();
  LeaveBattleSession();
  TearDownBattle();
  TheDisplay().SetDisplayBlank(false);
  ShowMainMenu();
  ShowMessageBox(
      {.title = GetGameString(kLoadFailedTitle), .lines = {GetGameString(kSavedGameDamaged)}});
  return false;
}

// Nothing of the battle in hand has been touched yet. The load panel has stopped it and covered
// the screen for the load; it goes on, and the player hears why. From the menus a box says it.
void RefuseSavedGame(LoadOrigin origin) {
  if (origin == LoadOrigin::kRunningBattle && HasBattleWorld()) {
    SetBattleRunning(true);
    SetBattleInputEnabled(true);
    if (Component<DisplaySystem>::Exists()) TheDisplay().SetDisplayBlank(false);
    if (HasGameViewOverlays()) {
      GameViewOverlays& overlays = TheGameViewOverlays();
      overlays.SetOverlayMessageText(GetGameString(kSavedGameDamaged));
      overlays.ShowOverlayMessage(BannerKind::kCentredShort, kRefusalNoticeLength, -1);
    }
    return;
  }
  ShowMessageBox(
      {.title = GetGameString(kLoadFailedTitle), .lines = {GetGameString(kSavedGameDamaged)}});
}

}  // namespace

bool IsGameLoading() { return gameLoading; }

bool IsPlausibleHeader(const SavedGameHeader& header) {
  return IsPlayer(header.localPlayer) && header.playerCount >= 0 &&
         header.playerCount <= kPlayerCount && header.gameClock >= 0;
}

bool LoadGameFromFile(LoadOrigin origin) {
  const std::optional<std::string> path = GetSavedGamePath(GetCurrentHero().name);
  if (!path) {
    RefuseSavedGame(origin);
    return false;
  }
  const std::string work = SavedGameWorkFile();
  BinaryFile file;
  // Boxed: the battle's state is too large for the stack.
  auto opening = std::make_unique<Opening>();
  if (!UnwrapSaveFile(*path, work) || !file.OpenBinaryFile(work, FileMode::kRead) ||
      !ReadOpening(file, *opening)) {
    static_cast<void>(file.CloseBinaryFile());
    DeleteFileByName(work);
    RefuseSavedGame(origin);
    return false;
  }

  gameLoading = true;
  if (origin == LoadOrigin::kFrontEnd) {
    // The menus' own sounds are not heard in a battle, as when one is started.
    UnloadSliderSound();
    UnloadInterfaceSoundSet();
    OpenLoadingScreen();
    TheDisplay().SetDisplayCursor(kBusyCursor);
  }
  // The player's own options outlast whatever the saved game holds.
  const GameOptions options = TheOptions();
  StopRunningBattle();
  const bool rebuilt = RebuildBattle(file, *opening);
  static_cast<void>(file.CloseBinaryFile());
  DeleteFileByName(work);
  TheOptions() = options;
  if (!rebuilt) return GiveUp();

  gameLoading = false;
  StartLoadedPlay(opening->header);
  return true;
}

}  // namespace kv
