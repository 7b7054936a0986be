// Writing a running battle into the current hero's saved game.
#include "scenario/saved_games/saved_game.h"

#include <ctime>
#include <string>

#include "ai/ai_players.h"
#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "battle/battle_world.h"
#include "battle/input/control_groups.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "campaign/campaign_battle.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "data/hero_specialities.h"
#include "data/items/shops.h"
#include "data/spawners.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/retinue/retinue.h"
#include "platform/files.h"
#include "scenario/chunk.h"
#include "scenario/saved_games/save_envelope.h"
#include "scenario/saved_games/saved_game_block.h"
#include "scenario/saved_games/saved_game_parts.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/scenario_list.h"
#include "scenario/triggers/trigger_manager.h"
#include "sprites/object_grid.h"
#include "world/objects/object_manager.h"
#include "world/orders/group_orders.h"

namespace kv {
namespace {

// Saves the running battle and reads back the header of a saved game. Saving writes a plain work
// file in the temporary folder, with the header first and the battle's chunks after it, then wraps
// that into the hero's enciphered file and deletes it. Reading a header unwraps just the front of
// the saved game into the same work file. Because both use that one name, a save and a header read
// must not overlap.
constexpr TextId kRandomMapPlace{287};
// The serial is stored in 16 signed bits, so this must stay at or below 32767.
constexpr int kSerialSides = 32000;
constexpr std::size_t kLongestDate = 79;

// The serial is rolled with the game's own dice, so making a header moves them on.
SavedGameHeader MakeHeader() {
  const MapView& view = TheMapView();
  SavedGameHeader header{.gameMode = GetGameMode(),
                         .gameClock = GetGameClock(),
                         .serial = RollDice(1, kSerialSides),
                         .playerCount = TheBattle().playerCount,
                         .localPlayer = GetLocalPlayer(),
                         .resolutionClass = GetResolutionClass(),
                         .viewCentre = view.GetViewCentreTile(),
                         .countdownElapsed = view.GetCountdownElapsed(),
                         .countdownLimit = view.GetCountdownLimit(),
                         .countdownFlag = view.GetCountdownEventId(),
                         .scoreBoxes = view.GetScoreBoxState()};
  FillSavedGameHeaderInfo(header);
  return header;
}

// The campaign is asked first, so its location name wins over the other two. A random map gets a
// general text, and a scenario its own name, looked up for display when the language isn't
// English.
std::string PlaceName() {
  if (GetGameMode() == GameMode::kCampaign) return GetPendingBattleLocationName();
  if (TheBattle().randomMap) return GetGameString(kRandomMapPlace);
  std::string name = TheBattle().header.name.Text();
  if (GetLanguageId() != LanguageId::kEnglish) name = GetScenarioDisplayNameFor(name);
  return name;
}

std::string DateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Other languages get digits only, so no weekday or month name has to be translated.
  const char* format = GetLanguageId() == LanguageId::kEnglish ? "%H:%M:%S  -  %a, %b %d, %Y"
                                                               : "%H:%M:%S  -  %d/%m/%Y";
  char text[kLongestDate + 1] = {};
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// The saved game keeps the hero's belongings as the battle has left them.
void KeepLocalHeroItems() { EditCurrentHero().items = GetPlayerHeroRow(GetLocalPlayer()).items; }

bool WriteBattleStateChunk(BinaryFile& file) {
  BattleStateBlock block;
  GatherBattleStateBlock(block);
  return WriteChunkBytes(file, BattleStateBlock::kTag, block.AllBytes());
}

// Goes through every player number, present or not, so the block's layout doesn't depend on who
// plays.
bool WriteHeroPlacementChunk(BinaryFile& file) {
  HeroPlacementBlock placement;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    placement.specialities[player] = GetHeroSpecialities(player);
  }
  placement.advanced = TheAdvancedOptions();
  return WriteChunk(file, kHeroPlacementTag, placement);
}

// The order of the calls is the order in the file, so moving one changes the format. The first
// failure skips the rest.
bool WriteWorldChunks(BinaryFile& file) {
  return SaveControlGroupsChunk(file) && SaveAiPlayers(file) && TheMapView().WriteMapChunk(file) &&
         TheObjectManager().WriteObjectManagerSaveChunk(file) && SaveSpawnTimers(file) &&
         SaveShops(file) && TheObjectGrid().WriteGridSaveRecords(file) &&
         TheTriggerManager().WriteTriggerManagerChunk(file) && WriteRetinueChunk(file) &&
         TheGameViewOverlays().SaveWeatherState(file) && TheFogOfWar().SaveFogOfWar(file) &&
         WriteGroupOrders(file) && WriteHeroPlacementChunk(file);
}

bool WritePlainSavedGame(BinaryFile& file) {
  // The header leads, so that ReadSavedGameHeader can get it without unwrapping the whole file.
  if (!file.WriteRecord(MakeHeader())) return false;
  if (GetGameMode() == GameMode::kCampaign && !WriteCampaignMapChunk(file)) return false;
  if (!SaveScenarioHeaderChunk(file)) return false;
  // Changes the current hero in memory too, and that stays even if a later write fails.
  KeepLocalHeroItems();
  return WriteBattleStateChunk(file) && WriteWorldChunks(file);
}

// The header and chunk writers reach for these parts without asking, so this must hold before any
// of them runs.
bool IsBattleSaveable() {
  return HasBattleWorld() && HasTriggerManager() && HasObjectGrid() && HasFogOfWar() &&
         Component<GameViewOverlays>::Exists() && Component<MapView>::Exists();
}

}  // namespace

std::string SavedGameWorkFile() { return JoinPath(GetTempFolder(), "System.tmp"); }

void FillSavedGameHeaderInfo(SavedGameHeader& header) {
  header.description = GetCurrentHero().name.Text() + "  -  " + PlaceName();
  header.date = DateText();
  TakeSavedGameThumbnail(header.thumbnail);
}

// The old saved game is at stake only in the wrapping step, which comes after the plain file is
// complete. Without a path for the hero or a full battle, it fails before making any folder or
// file.
bool SaveGameToFile() {
  const std::optional<std::string> target = GetSavedGamePath(GetCurrentHero().name);
  if (!target || !IsBattleSaveable()) return false;
  MakeFolder(GetSavedGamesFolder());
  const std::string work = SavedGameWorkFile();
  BinaryFile file;
  if (!file.OpenBinaryFile(work, FileMode::kReplace)) return false;
  // An unfinished work file is dropped when it closes; the saved game is not touched either way.
  const bool written = WritePlainSavedGame(file);
  if (!written) return false;
  // Closing is what puts the finished file under its name, so it must succeed before WrapSaveFile
  // opens it.
  if (!file.CloseBinaryFile()) return false;
  const bool wrapped = WrapSaveFile(work, *target);
  // Deleted whether or not the wrapping worked.
  DeleteFileByName(work);
  return wrapped;
}

std::unique_ptr<SavedGameHeader> ReadSavedGameHeader() {
  return ReadSavedGameHeader(GetCurrentHero().name.View());
}

std::unique_ptr<SavedGameHeader> ReadSavedGameHeader(std::string_view heroName) {
  const std::optional<std::string> path = GetSavedGamePath(heroName);
  if (!path) return nullptr;
  const std::string work = SavedGameWorkFile();
  auto header = std::make_unique<SavedGameHeader>();
  bool read = false;
  // Whole blocks are unwrapped: 84040 bytes need 42 blocks of 2048, or 86016 bytes. A shorter
  // saved game can still unwrap successfully, and it is then up to ReadRecord to fail.
  if (UnwrapSaveFilePrefix(*path, work, SavedGameHeader::kStoredSize)) {
    BinaryFile file;
    read = file.OpenBinaryFile(work, FileMode::kRead) && file.ReadRecord(*header) &&
           IsPlausibleHeader(*header);
    // Closed before the file is deleted. The result doesn't matter, as the header has been read or
    // refused by now.
    static_cast<void>(file.CloseBinaryFile());
  }
  // Also clears up after a failed unwrapping.
  DeleteFileByName(work);
  return read ? std::move(header) : nullptr;
}

}  // namespace kv
