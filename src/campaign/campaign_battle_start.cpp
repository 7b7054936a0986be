// The battle map that a campaign battle is fought on, the strength of the computer sides, and the
// start of the battle through the same set-up state that a skirmish fills.

#include <algorithm>

#include "battle/battle_display.h"
#include "campaign/campaign_battle.h"
#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/system/log_file.h"
#include "frontend/game_setup.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "scenario/random_maps/map_dice.h"
#include "scenario/scenario_preview.h"

namespace kv {
namespace {

// Turns a battle map of the campaign into a running battle. StartCampaignBattle does the work in a
// fixed order: it reads what can fail, leaves the campaign map, opens a local session, fills the
// shared set-up state and sends the start message. A random map and a scenario map are filled by
// separate functions, and both put the hero in slot 0 and the computer sides after it. The chosen
// map is kept as an index, which the getters below look up again at each call.
constexpr int kMaxComputerLevel = 5;
// Indexed by the campaign's screenSize option, 0 to 3; a value outside that leaves the width
// setting as it was.
constexpr std::array<int, 4> kScreenWidths{800, 1024, 1280, 1600};
constexpr std::string_view kLocalSessionName = "Single";

// An index into the campaign's battleMaps, or negative for none. BattleMap checks its range at
// each use.
int selectedMap = -1;

// The pointer leads into the campaign's own list, so it must not be kept past a change of that
// list. Null for an index outside it, which covers the -1 of no selection.
const CampaignBattleMap* BattleMap(int index) {
  const std::vector<CampaignBattleMap>& maps = TheCampaign().battleMaps;
  if (index < 0 || index >= static_cast<int>(maps.size())) return nullptr;
  return &maps[static_cast<std::size_t>(index)];
}

struct ScenarioStart {
  ScenarioHeader header;
  SideSlotTable sides;
};

// Header and sides are read from the one open file, header first. A bad name, a missing file or a
// failure in either part gives nothing, so a caller never sees half a scenario.
std::optional<ScenarioStart> ReadScenarioStart(const CampaignBattleMap& map) {
  // The name comes from the scenario's files, and must stay inside the campaign's folder.
  if (!IsBareFileName(map.file)) return std::nullopt;
  const std::string path = FindGameFile(map.file + ".scn", FileCategory::kCampaignScenario);
  BinaryFile file;
  if (path.empty() || !file.OpenBinaryFile(path, FileMode::kRead)) return std::nullopt;
  const std::optional<ScenarioHeader> header = ReadScenarioHeader(file);
  if (!header) return std::nullopt;
  const std::optional<SideSlotTable> sides = ReadScenarioSides(file);
  if (!sides) return std::nullopt;
  return ScenarioStart{*header, *sides};
}

int Difficulty() { return TheCampaign().options.difficulty; }

// For levels reached by arithmetic. Levels that a map states outright are stored without passing
// through here.
int ClampSetupLevel(int level) {
  return std::clamp(level, kMinSetupComputerLevel, kMaxSetupComputerLevel);
}

// Overwrites just these fields; the rest of the options stay as the caller left them, which for a
// scenario means as its header set them.
void SetMapOptions(const CampaignBattleMap& map, GameOptionsBlock& options) {
  options.gameType = static_cast<GameType>(map.victory);
  // The victory number is cast unchecked above, so the block is tested afterwards and falls back
  // to the standard game.
  if (!options.IsValid()) options.gameType = GameType::kStandard;
  options.hiddenMap = map.hidden != 0;
  options.armyPoints = map.points;
  options.sitesEnabled = map.quests != 0;
  // Clamped before the cast, so a stored 7 becomes 2 rather than a mode that does not exist.
  options.fogMode = static_cast<FogMode>(std::clamp(map.fog, 0, 2));
  options.buildLevel = map.level;
}

void FillHeroSlot(GameSetupSlot& slot, Race race, int baseLevel) {
  slot.race = race;
  slot.playerName = GetCurrentHero().name.View();
  slot.kind = SetupSlotKind::kHuman;
  slot.computerLevel = baseLevel;
}

// The scenario supplies the defaults for a side, and the campaign's own entry for the same side,
// where present, is laid over them. For the hero's slot that entry changes team and resources but
// not race or level.
void FillScenarioSetup(const CampaignBattleMap& map, const ScenarioStart& scenario, Race race,
                       int baseLevel, int localSlot) {
  GameSetupState& setup = EditGameSetup();
  setup.advanced = {.randomWeather = false,
                    .resignationKillsSide = true,
                    .aiCanResign = true,
                    .tournamentMode = false,
                    .tournamentModePoints = 0,
                    .iAmTheGreatest = false,
                    .thoughTowers = false,
                    .noItems = false};
  SetSetupScenarioName(map.file);
  // The count bounds the loop over the slots, so a scenario with more sides than slots is cut
  // short.
  setup.playerCount = std::min(scenario.header.playerCount, kSetupSlotCount);
  setup.options = scenario.header.options;
  const int d = Difficulty();
  for (int s = 0; s < setup.playerCount; ++s) {
    const ScenarioSideSlot& side = scenario.sides[static_cast<std::size_t>(s)];
    GameSetupSlot& slot = setup.slots[static_cast<std::size_t>(s)];
    slot.colour = side.colour;
    slot.team = side.team;
    slot.resourceLevel = side.resourceLevel;
    const bool present = map.sidePresent[static_cast<std::size_t>(s)];
    const CampaignBattleSide& own = map.sides[static_cast<std::size_t>(s)];
    if (s == 0) {
      FillHeroSlot(slot, race, baseLevel);
      if (present) {
        slot.team = own.team;
        slot.resourceLevel = own.resourceLevel;
      }
    } else {
      slot.kind = SetupSlotKind::kComputer;
      slot.playerName = "";
      // A side without a valid race gets a random one: one die with 1 taken off, since races count
      // from 0.
      slot.race = IsRace(side.race) ? side.race : static_cast<Race>(RollDice(1, kRaceCount, -1));
      const int c = side.computerLevel;
      // These two levels are special settings, not strengths, so neither difficulty nor a relative
      // level shifts them. An absolute level from the campaign still replaces them.
      const bool fixed = c == kNoComputerLevel || c == kPassiveComputerLevel;
      // Difficulty 1 is neutral: level 3 stays 3, becomes 2 at difficulty 0 and 5 at difficulty 3,
      // before the clamp.
      slot.computerLevel = fixed ? c : ClampSetupLevel(c - 1 + d);
      if (present) {
        if (own.computerLevel) {
          slot.computerLevel = *own.computerLevel;
        } else if (own.relativeComputerLevel && !fixed) {
          // Counted from the scenario's level: 3 with a relative 2 at difficulty 0 gives 3 + 2 - 1
          // + 0 = 4, before the clamp.
          slot.computerLevel = ClampSetupLevel(c + *own.relativeComputerLevel - 1 + d);
        }
        slot.race = own.race;
        slot.resourceLevel = own.resourceLevel;
        slot.team = own.team;
      }
    }
    slot.inUse = true;
    slot.playerId = localSlot;
  }
  // Comes after the header's options were copied in, which would otherwise overwrite the map's.
  SetMapOptions(map, setup.options);
}

// With no scenario to give defaults, the sides come from the campaign's entries alone, and
// relative levels count from the hero's base level.
void FillRandomSetup(const CampaignBattleMap& map, Race race, int baseLevel, int localSlot) {
  SeedDiceLcg(GetClockSeconds());
  // Must precede all writes to the set-up state below, since it clears them.
  ClearGameSetup();
  SetRandomMapParameters(static_cast<TerrainFamily>(std::clamp(map.terrain, 0, 9)), map.size,
                         map.animals, map.resources, map.temples, false);
  GameSetupState& setup = EditGameSetup();
  // The loop takes this many entries from the front of map.sides, so it relies on the present
  // sides standing first, without gaps.
  setup.playerCount = static_cast<int>(
      std::count(map.sidePresent.begin(), map.sidePresent.begin() + kSetupSlotCount, true));
  SetMapOptions(map, setup.options);
  // The easiest difficulty lifts the fog whatever the map asks, so this has to follow
  // SetMapOptions.
  if (Difficulty() == 0) setup.options.fogMode = FogMode::kOff;
  const int d = Difficulty();
  for (int s = 0; s < setup.playerCount; ++s) {
    GameSetupSlot& slot = setup.slots[static_cast<std::size_t>(s)];
    const CampaignBattleSide& own = map.sides[static_cast<std::size_t>(s)];
    if (s == 0) {
      FillHeroSlot(slot, race, baseLevel);
    } else {
      slot.kind = SetupSlotKind::kComputer;
      slot.playerName = "";
      slot.race = own.race;
      if (own.computerLevel) {
        slot.computerLevel = *own.computerLevel;
      } else if (own.relativeComputerLevel) {
        // Base level 3 with a relative -1 at difficulty 2 gives 3 - 1 - 1 + 2 = 3.
        slot.computerLevel = ClampSetupLevel(baseLevel + *own.relativeComputerLevel - 1 + d);
      } else {
        slot.computerLevel = baseLevel;
      }
    }
    slot.inUse = true;
    slot.colour = s;
    slot.team = own.team;
    slot.resourceLevel = own.resourceLevel;
    slot.playerId = localSlot;
  }
}

}  // namespace

// Falls back to a static empty map, so the reference is valid even with nothing selected.
const CampaignBattleMap& GetSelectedCampaignBattleMap() {
  static const CampaignBattleMap kNone{};
  const CampaignBattleMap* map = BattleMap(selectedMap);
  return map == nullptr ? kNone : *map;
}

void SelectCampaignBattleMap(std::string_view code) { selectedMap = FindCampaignBattleMap(code); }

std::string GetSelectedCampaignBattleMapCode() {
  const CampaignBattleMap* map = BattleMap(selectedMap);
  return map == nullptr ? std::string() : map->code;
}

// Null when no map is selected, the side is out of range or the map leaves that side out.
const CampaignBattleSide* GetCampaignBattleSide(PlayerId side) {
  const CampaignBattleMap* map = BattleMap(selectedMap);
  if (map == nullptr || side < 0 || side >= static_cast<int>(campaign::kBattleSlots)) {
    return nullptr;
  }
  return map->sidePresent[static_cast<std::size_t>(side)] ? &map->sides[side] : nullptr;
}

const CampaignBattleHero* GetCampaignBattleHero(PlayerId side) {
  const CampaignBattleMap* map = BattleMap(selectedMap);
  if (map == nullptr || side < 0 || side >= static_cast<int>(campaign::kBattleSlots)) {
    return nullptr;
  }
  return map->heroPresent[static_cast<std::size_t>(side)] ? &map->heroes[side] : nullptr;
}

// Starts from the difficulty, then weighs the hero's record with this race and the hero's level.
// Difficulty 1, 10 wins of 20 begun and hero level 25: base 2, less 1 as 10 <= 13, no second cut
// as 10 > 7, plus 1 for the level, so 2.
int GetCampaignBattleAiLevel(Race race) {
  const int d = Difficulty();
  const HeroRecord& hero = GetCurrentHero();
  const int w = IsRace(race) ? hero.battlesWon[race] : 0;
  const int n = IsRace(race) ? hero.battlesBegun[race] : 0;
  const int base = d == 0 ? 1 : d == 2 ? 3 : d == 3 ? 4 : 2;
  int level = base;
  // Without a win the result stays 0: both cuts below apply and outweigh the two bonuses for hero
  // level.
  if (w < 1) {
    level = 0;
  } else if (w <= 2) {
    level = base - 1;
  } else if (w > 75) {
    level = base + 1;
  }
  // The cuts add up, and integer division rounds the bounds down: of 9 begun, 6 wins lose one
  // level and 3 wins lose two.
  if (w <= 2 * n / 3) level -= 1;
  if (w <= 3 * n / 8) level -= 1;
  if (hero.level > 19) level += 1;
  if (hero.level > 39) level += 1;
  level = std::clamp(level, 0, kMaxComputerLevel);
  // Difficulty 3 has no cap of its own and can reach the full 5.
  if (d == 0) level = std::min(level, 2);
  if (d == 1) level = std::min(level, 3);
  if (d == 2) level = std::min(level, 4);
  return level;
}

// A random map needs no file. For the others the scenario is really read, so a damaged one is
// found before the battle is offered.
bool IsCampaignBattleMapPlayable(int battleMap) {
  const CampaignBattleMap* map = BattleMap(battleMap);
  if (map == nullptr) return false;
  return map->random || ReadScenarioStart(*map).has_value();
}

bool StartCampaignBattle(int battleMap, Race race) {
  const CampaignBattleMap* map = BattleMap(battleMap);
  std::optional<ScenarioStart> scenario;
  if (map != nullptr && !map->random) scenario = ReadScenarioStart(*map);
  // All that can refuse the battle is settled here, before the selection changes or the map
  // closes.
  if (map == nullptr || (!map->random && !scenario)) {
    WriteLogLine("Campaign: battle map %d cannot be played", battleMap);
    return false;
  }
  selectedMap = battleMap;
  LeaveCampaignMap();
  const int screenSize = TheCampaign().options.screenSize;
  if (screenSize >= 0 && screenSize < static_cast<int>(kScreenWidths.size())) {
    SetScreenWidthSetting(kScreenWidths[static_cast<std::size_t>(screenSize)]);
  }
  SetGameMode(GameMode::kCampaign);

  NetSession& session = TheNetSession();
  session.InitNetSession();
  session.SetLocalPlayerName(GetCurrentHero().name.View());
  static_cast<void>(session.HostNetSession(kLocalSessionName, kSideCount));
  const int localSlot = session.GetLocalPlayerSlot().value_or(0);

  // Moves the range 0..5 up to 1..6 for the set-up slots.
  const int baseLevel = GetCampaignBattleAiLevel(race) + 1;
  if (map->random) {
    FillRandomSetup(*map, race, baseLevel, localSlot);
  } else {
    FillScenarioSetup(*map, *scenario, race, baseLevel, localSlot);
  }
  // Set after the fill, because the random path clears the whole state first.
  GameSetupState& setup = EditGameSetup();
  setup.heroName = GetCurrentHero().name.View();
  setup.host = true;
  setup.localSession = true;
  setup.scenarioIndex = 0;
  // The battle's start sets the clock's speed from the options, one above the stored value.
  SendGameMessage(StartGameMessage{});
  return true;
}

}  // namespace kv
