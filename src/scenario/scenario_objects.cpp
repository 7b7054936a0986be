// What reading a scenario's terrain, sides and objects does to the world.
#include <algorithm>
#include <optional>
#include <string_view>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "data/experience.h"
#include "data/items/item_table.h"
#include "data/types/feature_table.h"
#include "data/types/type_tables.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "platform/platform.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_records.h"
#include "scenario/side_slot.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/objects/scenery_map_object.h"
#include "sprites/particles/particle_definitions.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// A computer player of a level that no longer exists plays at this one.
constexpr int kFallbackComputerLevel = 2;
// Between two creation requests of a networked battle, so that they go out one by one.
constexpr int kRequestPauseMs = 5;

constexpr int kChestRow = 4;

bool IsNetworkedBattle() { return IsBattleMode() && GetGameMode() == GameMode::kMultiplayer; }

// The far edges are outside: on a map 64 tiles wide, x runs from 0 to 63. The map view must
// already have its size.
bool IsOnMap(Cell tile) {
  const MapView& view = TheMapView();
  return tile.x >= 0 && tile.y >= 0 && tile.x < view.GetMapWidthTiles() &&
         tile.y < view.GetMapHeightTiles();
}

bool IsOnMap(Point pixel) { return IsOnMap(WorldPixelToTile(pixel)); }

// Units and buildings of a side that takes no part in the battle are left out by this test.
bool IsSideOrNeutral(PlayerId owner) { return owner == kNeutralPlayer || IsSidePresent(owner); }

// The action is cast unchecked, so callers pass the picture through IsPlausiblePicture first.
MapObjectStart StartOf(const ScenarioScenery& picture) {
  return {.code = picture.code,
          .action = static_cast<SpriteAction>(picture.action),
          .row = picture.row,
          .frame = picture.frame};
}

bool IsPlausiblePicture(const ScenarioScenery& picture) {
  return IsSpriteAction(static_cast<SpriteAction>(picture.action)) && picture.row >= 0 &&
         picture.frame >= 0 && IsOnMap(picture.position);
}

// In a battle each request leaves before the next object is read.
void SendRequestOnItsWay() {
  // The editor has no need of this. In a battle the session is pumped every time, but the pause is
  // made only in multiplayer.
  if (!IsBattleMode()) return;
  if (IsNetworkedBattle()) ThePlatform().Wait(kRequestPauseMs);
  TheNetSession().PumpNetSession();
}

bool ReadSides(BinaryFile& file) {
  SideSlotTable sides;
  if (!file.ReadRecord(sides)) return false;
  // All slots are checked before the first is changed, so a bad table leaves the present sides
  // alone. The computer level is not checked here because it is corrected below.
  for (const ScenarioSideSlot& slot : sides) {
    // kNoCell is allowed and means that the slot names no start.
    const bool startOnMap = slot.start == kNoCell || IsOnMap(slot.start);
    if (!IsStoredRace(slot.race) || slot.colour < 0 || slot.colour >= kPlayerColourCount ||
        slot.resourceLevel < 0 || slot.resourceLevel >= kResourceLevelCount || !startOnMap) {
      return false;
    }
  }
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    ScenarioSideSlot& slot = EditSideSlot(player);
    const ScenarioSideSlot& stored = sides[player];
    if (IsBattleMode()) {
      // The set-up has chosen the rest.
      slot.start = stored.start;
      slot.randomStart = stored.randomStart;
    } else {
      // The editor takes the slot as stored, since there is no set-up whose choices could be lost.
      slot = stored;
    }
    if (!IsComputerLevel(slot.computerLevel)) slot.computerLevel = kFallbackComputerLevel;
  }
  // Set after the loop, so that a colour from the file cannot remain on the neutral player.
  EditSideSlot(kNeutralPlayer).colour = kNeutralColour;
  return true;
}

// The name is opened in the folder of custom personalities, and must not lead out of it.
bool HasSafePersonalityFile(const SideAiSettings& settings) {
  return settings.personalityFile.IsEmpty() || IsBareFileName(settings.personalityFile.View());
}

bool ReadAiSettings(BinaryFile& file) {
  SideAiSettingsTable settings;
  // A battle reads and checks the settings as well, though it drops them: the payload has to be
  // consumed, and a bad file name makes the scenario malformed in either mode.
  if (!file.ReadRecord(settings) || !std::ranges::all_of(settings, HasSafePersonalityFile)) {
    return false;
  }
  if (!IsBattleMode()) {
    for (PlayerId side = 0; side < kSideCount; ++side) SetScenarioAiSettings(side, settings[side]);
  }
  return true;
}

bool ReadUnit(BinaryFile& file) {
  ScenarioUnit unit;
  if (!file.ReadRecord(unit) || !unit.record.IsValid() || !IsPlayer(unit.requester) ||
      !IsOnMap(unit.position)) {
    return false;
  }
  UnitRecord& record = unit.record;
  // The code says what the unit is; the statistics count it by the index, which a file may lack.
  if (!record.isHero) {
    // A code that is not in the table leaves the stored index as it is, and heroes are not looked
    // up at all.
    if (const std::optional<int> type = FindArmyTypeIndex(unit.code)) record.typeIndex = *type;
  }
  if (IsBattleMode()) {
    // The level gains of the present rules apply to a stored unit as well.
    const int level = record.level;
    // The level is cleared and then gained again step by step. A unit stored at level 3 starts
    // from 0 and goes through LevelUpUnitRecord three times. The editor skips this and keeps the
    // record as stored.
    record.level = 0;
    for (int step = 0; step < level; ++step) LevelUpUnitRecord(record);
  }
  // Leaving a unit out is no error, so the load goes on. In a networked battle only the machine
  // that runs the requester asks for the unit; the others pass over it.
  if (!IsSideOrNeutral(record.owner) || !IsPlayerRunHere(unit.requester)) return true;
  // The stats come from the unit's type in a battle and from the stored record in the editor.
  RequestCreateUnit(unit.code, unit.position, record,
                    {.researchPlayer = unit.requester,
                     .broughtAlong = true,
                     .retinueIndex = -1,
                     .statsFromType = IsBattleMode()});
  SendRequestOnItsWay();
  return true;
}

// A mine's deposit follows from its size, whatever the file says.
void FillMineDeposit(FourCc code, BuildingRecord& record) {
  static constexpr std::array kDeposits{3000, 8000, 15000};
  // The range test on the last letter also guards the index into the table. "BRG1" picks entry 1
  // and so gets 8000 gold. Codes of any other pattern keep the deposits from the file.
  if (code[0] != 'B' || code[1] != 'R' || code[3] < '0' || code[3] > '2') return;
  // The largest deposit, 15000, fits the 16-bit field; a value above 32767 would not.
  const auto amount = static_cast<std::int16_t>(kDeposits[code[3] - '0']);
  switch (code[2]) {
    case 'G': record.deposits.gold = amount; break;
    case 'M': record.deposits.metal = amount; break;
    case 'C': record.deposits.crystal = amount; break;
    case 'S': record.deposits.stone = amount; break;
    default: break;
  }
}

bool ReadBuilding(BinaryFile& file) {
  ScenarioBuilding building;
  if (!file.ReadRecord(building) || !building.record.IsValid() ||
      !IsPlausiblePicture(building.picture)) {
    return false;
  }
  const ScenarioScenery& picture = building.picture;
  // Done before the request below, which carries the record with its deposit already filled in.
  FillMineDeposit(picture.code, building.record);
  const PlayerId owner = building.record.owner;
  // A building has no separate requester, so its owner decides which machine sends the request.
  if (!IsSideOrNeutral(owner) || !IsPlayerRunHere(owner)) return true;
  RequestCreateBuilding(picture.code, picture.position, building.record,
                        {.action = picture.action,
                         .row = picture.row,
                         .frame = picture.frame,
                         .keepStats = !IsBattleMode()});
  SendRequestOnItsWay();
  return true;
}

// Every machine reads the same scenery from its own copy of the file.
bool ReadScenery(BinaryFile& file) {
  ScenarioScenery scenery;
  if (!file.ReadRecord(scenery) || !IsPlausiblePicture(scenery)) return false;
  // A code without a feature type is passed over rather than treated as damage, and so is scenery
  // for which no object can be had.
  if (!FindFeatureTypeIndex(scenery.code)) return true;
  SceneryMapObject* display = AllocSceneryDisplayObject(StartOf(scenery));
  if (!display) return true;
  SceneryLogicObject* logic = AllocSceneryLogicObject(kNeutralPlayer, *display);
  if (!logic) {
    // The display object was taken already and would stay taken without a logic object to go with
    // it, so it is given back.
    ReleaseDisplayObject(*display);
    return true;
  }
  display->Place(scenery.position, logic);
  logic->AddToOwnerList();
  return true;
}

void PlaceChestInEditor(const ScenarioChest& chest) {
  PlacedItemMapObject* display = AllocItemDisplayObject(StartOf(chest.picture));
  if (!display) return;
  PlacedItemLogicObject* logic = AllocItemLogicObject(chest.contents, *display);
  if (!logic) {
    ReleaseDisplayObject(*display);
    return;
  }
  display->Place(chest.picture.position, logic);
  logic->AddToOwnerList();
  // The grid is keyed by the cell stored with the contents, while the picture stands at its own
  // pixel position. Without this entry the path grid would not know of the chest.
  ThePathGrid().SetDroppedItems(chest.contents.cell, logic);
}

// The host makes the chest and fills it through messages, which every machine runs.
void SendChestToAll(ScenarioChest chest) {
  const Cell cell = WorldPixelToTile(chest.picture.position);
  // The host picks the id and sends it along, so that the chest has the same id on every machine
  // and later messages can name it.
  const ObjectId id = TheObjectManager().AllocateObjectId(kNeutralPlayer);
  if (id == kNoObject) return;
  const ScenarioScenery& picture = chest.picture;
  // A treasure needs just one message. The picture's row doubles as the kind of treasure.
  if (chest.contents.isTreasure) {
    SendGameMessage(CreateChestMessage{.cell = cell,
                                       .chest = id,
                                       .isTreasure = true,
                                       .treasureKind = picture.row,
                                       .treasureItem = 0,
                                       .action = picture.action,
                                       .row = picture.row,
                                       .frame = picture.frame});
    return;
  }
  const int count = chest.contents.count;
  // Two items give the messages create, put 0, count 2, put 1, count 2. The chest must be created
  // before the first put, which names it as the container. With a count of 0 nothing is sent.
  for (int index = 0; index < count; ++index) {
    ItemSlot& slot = chest.contents.slots[static_cast<std::size_t>(index)];
    if (slot.item == ItemSlot::kRandomItem) {
      // Rolled here, on the host alone, so that the other machines receive the result instead of
      // rolling their own. The roll replaces the whole slot, so the position is set again
      // afterwards.
      slot = RollRandomItem(false, false);
      slot.position = picture.position;
    }
    if (index == 0)
      SendGameMessage(CreateChestMessage{.cell = cell, .chest = id, .row = kChestRow});
    SendGameMessage(PutItemMessage{
        .item = slot, .slot = index, .container = id, .intoChest = true, .chestCount = count});
    SendGameMessage(ChestCountMessage{.chest = id, .count = count});
  }
}

bool ReadChest(BinaryFile& file) {
  ScenarioChest chest;
  if (!file.ReadRecord(chest) || !chest.contents.IsValid() || !IsPlausiblePicture(chest.picture) ||
      !IsOnMap(chest.contents.cell)) {
    return false;
  }
  // The editor places the chest itself. In a battle a machine that is not the host only reads past
  // the record, and the chest reaches it through the host's messages.
  if (!IsBattleMode()) {
    PlaceChestInEditor(chest);
  } else if (IsSessionHost()) {
    SendChestToAll(chest);
  }
  return true;
}

bool ReadParticles(BinaryFile& file) {
  ScenarioParticles particles;
  if (!file.ReadRecord(particles) || !IsOnMap(particles.position)) return false;
  // Spawned on each machine from its own file, like scenery. Whether the name leads to a particle
  // system has no bearing on the result.
  SpawnParticleSystemByName(particles.position, particles.definition.View());
  return true;
}

bool ReadTerrain(BinaryFile& file) {
  MapView& view = TheMapView();
  if (!view.ReadMapChunk(file)) return false;
  // The images follow from the cells, so they are loaded only after the whole chunk has been read.
  view.LoadTerrainCellImages();
  return true;
}

}  // namespace

// The tags ending in H and in U share one reader, so both forms have the same checks. False stops
// the load, while records that are valid but not wanted here return true.
bool ReadScenarioObjectChunk(FourCc tag, BinaryFile& file) {
  switch (tag.Value()) {
    case "MAPH"_cc.Value(): return ReadTerrain(file);
    case "SIDH"_cc.Value(): return ReadSides(file);
    case "SAIH"_cc.Value():
    case "SAIU"_cc.Value(): return ReadAiSettings(file);
    case "ARMH"_cc.Value():
    case "ARMU"_cc.Value(): return ReadUnit(file);
    case "BLDH"_cc.Value():
    case "BLDU"_cc.Value(): return ReadBuilding(file);
    case "FTRH"_cc.Value(): return ReadScenery(file);
    case "ITMH"_cc.Value(): return ReadChest(file);
    case "EFFH"_cc.Value():
    case "EFFU"_cc.Value(): return ReadParticles(file);
    case "ENDX"_cc.Value(): {
      // The end chunk is written last, so the terrain and objects are in the world by the time the
      // view is marked and redrawn. A file that lacks the chunk never gets here.
      MapView& view = TheMapView();
      view.MarkScenarioLoaded();
      view.InvalidateMapView();
      return true;
    }
    default: return true;
  }
}

}  // namespace kv
