// Bringing back the world's objects from the record groups of a saved game.
#include "scenario/saved_games/saved_objects.h"

#include <optional>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/files/binary_file.h"
#include "core/tiles.h"
#include "data/types/feature_table.h"
#include "data/types/type_tables.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/spell_effect_list.h"
#include "scenario/chunk.h"
#include "sprites/effects/effect_emitter_block.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/objects/scenery_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/particles/particle_definitions.h"
#include "world/buildings/building.h"
#include "world/buildings/building_save.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_save.h"

namespace kv {
namespace {

// Chests are given the neutral side's ids, and no other object is.
bool IsChestId(ObjectId id) {
  // The neutral player's ids form a half-open range. If that player were number 8 with 100 ids
  // each, 800 to 899 would pass and 900 would not.
  const int index = ToIndex(id);
  return index >= kNeutralPlayer * kObjectIdsPerPlayer &&
         index < (kNeutralPlayer + 1) * kObjectIdsPerPlayer;
}

constexpr int kUnitStartRow = 4;

// Applied to positions read from the file before anything is placed at them.
bool IsOnMap(Point pixel) {
  const Cell tile = WorldPixelToTile(pixel);
  const MapView& view = TheMapView();
  return tile.x >= 0 && tile.y >= 0 && tile.x < view.GetMapWidthTiles() &&
         tile.y < view.GetMapHeightTiles();
}

// Reads the next chunk's header into `current`; false at the end of the file.
bool Next(BinaryFile& file, ChunkHeader& current) {
  const std::optional<ChunkHeader> header = ReadChunkHeader(file);
  // At the end of the file `current` keeps the old header, so callers must stop on false.
  if (!header) return false;
  current = *header;
  return true;
}

// The effects that follow an object; `current` is left on the first chunk that is not one.
bool ReadAttachedEffects(BinaryFile& file, ChunkHeader& current, MapObjectBase& object) {
  // On entry the header of `current` has been read and its payload comes next. With no effect
  // there, the loop does not run and nothing is read.
  while (current.tag == SavedAttachedEffect::kTag) {
    SavedAttachedEffect saved;
    if (!file.ReadRecord(saved) || !IsOnMap(saved.position)) return false;
    EffectMapObject* effect =
        AllocVisualEffectObject({.code = saved.code, .id = saved.id}, /*playOnce=*/false);
    // An effect that could not be allocated is left out, but its record and its emitter are still
    // read, so the file position stays on a chunk boundary.
    if (effect != nullptr) {
      effect->Place(saved.position, nullptr);
      effect->fullBright = saved.fullBright;
      object.AttachEffectToObject(*effect);
    }
    if (!Next(file, current)) return false;
    // An emitter is optional and belongs to the effect just read. Any other tag goes back to the
    // loop's test with its header already in `current`.
    if (current.tag != kSavedEmitterTag) continue;
    EffectEmitterBlock emitter;
    if (!file.ReadRecord(emitter)) return false;
    if (effect != nullptr) effect->SetEffectAnimationBlock(emitter);
    if (!Next(file, current)) return false;
  }
  return true;
}

// A chunk that belongs to the group in hand, rather than starting the next.
bool IsGroupMember(FourCc tag) {
  for (const FourCc member :
       {SavedAttachedEffect::kTag, kSavedEmitterTag, kUnitSaveTag, SpellEffectNode::kChunkTag,
        OrderQueue::kTag, "SDOO"_cc, "SDOE"_cc, SavedBuildingFire::kTag}) {
    if (tag == member) return true;
  }
  return false;
}

// What was dying is not brought back.
bool DropGroup(BinaryFile& file, ChunkHeader& current) {
  // The first chunk is skipped without a look at its tag, so `current` must already be past the
  // object's own record. Later ones are skipped as long as IsGroupMember accepts them.
  do {
    if (!SkipChunk(file, current) || !Next(file, current)) return false;
  } while (IsGroupMember(current.tag));
  return true;
}

// RestoreBattleRules has cleared the hero units, so this is where a side gets its hero back. The
// pointer and the id in the hero row are both set before the table is synchronised.
void AdoptHero(UnitLogicObject& hero, PlayerId owner) {
  SetHeroUnit(owner, &hero);
  EditPlayerHeroRow(owner).unit = hero.GetObjectId();
  SyncHeroToPlayerTable(nullptr, owner);
}

// Reads one unit's group in a fixed order: display record, attached effects, unit save record, any
// number of spell effects, then the order queue. On success `current` holds the header after the
// group.
bool RestoreUnit(BinaryFile& file, ChunkHeader& current) {
  SavedUnitDisplay saved;
  if (!file.ReadRecord(saved)) return false;
  // Tested before the checks below, so a dying unit is dropped without its other values being
  // judged.
  if (saved.action == SpriteAction::kDeath) return Next(file, current) && DropGroup(file, current);
  const PlayerId owner = saved.owner;
  // All of this is checked before the first allocation, so a refusal here leaves no object behind.
  if (!saved.record.IsValid() || !IsPlayer(owner) || !IsOnMap(saved.position) ||
      GetArmyType(saved.code) == nullptr) {
    return false;
  }
  UnitMapObject* display =
      AllocUnitDisplayObject({.code = saved.code, .row = kUnitStartRow, .id = saved.marks.id});
  if (display == nullptr) return false;
  UnitLogicObject* unit = AllocUnitLogicObject(saved.record, owner, *display, kIdFromSavedGame);
  if (unit == nullptr) {
    // No logic object was made for this display object, so it has to be released here.
    ReleaseDisplayObject(*display);
    return false;
  }
  // Written over whatever the allocation left there, so that the unit carries the saved values.
  unit->record = saved.record;
  display->Place(saved.position, unit);
  unit->AddToOwnerList();
  display->RestoreUnitDisplayState(saved);

  if (!Next(file, current) || !ReadAttachedEffects(file, current, *display)) return false;
  if (current.tag != kUnitSaveTag || !ReadUnitSaveRecord(*unit, file)) return false;
  if (!Next(file, current)) return false;
  while (current.tag == SpellEffectNode::kChunkTag) {
    if (!LoadSpellEffectNode(*unit, file) || !Next(file, current)) return false;
  }
  // A unit must have an order queue, whereas a building may come without one.
  if (current.tag != OrderQueue::kTag || !unit->orders.LoadOrderQueue(file)) return false;
  // Left until the unit's save record, spell effects and orders have all been read.
  if (unit->record.isHero) AdoptHero(*unit, owner);
  return Next(file, current);
}

// Follows the same pattern as RestoreUnit, but has no case for a dying building and takes effects
// and fires in any order.
bool RestoreBuilding(BinaryFile& file, ChunkHeader& current) {
  SavedBuildingDisplay saved;
  if (!file.ReadRecord(saved)) return false;
  const PlayerId owner = saved.owner;
  if (!saved.record.IsValid() || !IsPlayer(owner) || !IsOnMap(saved.position) ||
      GetBuildingType(saved.code) == nullptr) {
    return false;
  }
  BuildingMapObject* display =
      AllocBuildingDisplayObject({.code = saved.code, .id = saved.marks.id});
  if (display == nullptr) return false;
  BuildingLogicObject* building =
      AllocBuildingLogicObject(saved.record, owner, *display, kIdFromSavedGame);
  if (building == nullptr) {
    ReleaseDisplayObject(*display);
    return false;
  }
  building->record = saved.record;
  display->Place(saved.position, building);
  building->AddToOwnerList();
  display->RestoreBuildingDisplayState(saved);

  if (!Next(file, current)) return false;
  // Effects and fires may alternate. Both branches leave `current` on the next unread chunk, and
  // the first tag of another kind ends the loop.
  for (;;) {
    if (current.tag == SavedAttachedEffect::kTag) {
      if (!ReadAttachedEffects(file, current, *display)) return false;
    } else if (current.tag == SavedBuildingFire::kTag) {
      SavedBuildingFire fire;
      if (!file.ReadRecord(fire)) return false;
      display->RestoreBuildingFire(fire);
      if (!Next(file, current)) return false;
    } else {
      break;
    }
  }
  if (current.tag != kBuildingSaveTag || !ReadBuildingSaveRecord(*building, file)) return false;
  if (!Next(file, current)) return false;
  // Without a production queue `current` already holds the next group's header. Reading another
  // one here would lose that group.
  if (current.tag != OrderQueue::kTag) return true;
  return building->productionQueue.LoadOrderQueue(file) && Next(file, current);
}

// Scenery belongs to the neutral player, and RegisterRestoredObjects does not register it.
bool RestoreScenery(BinaryFile& file, ChunkHeader& current) {
  SavedScenery saved;
  if (!file.ReadRecord(saved) || !IsOnMap(saved.picture.position)) return false;
  const ScenarioScenery& picture = saved.picture;
  // The picture's code must be a known feature type before it is used to make the display object.
  if (!FindFeatureTypeIndex(picture.code)) return false;
  SceneryMapObject* display = AllocSceneryDisplayObject({.code = picture.code,
                                                         .action = SpriteAction{picture.action},
                                                         .row = picture.row,
                                                         .frame = picture.frame,
                                                         .id = saved.marks.id});
  if (display == nullptr) return false;
  SceneryLogicObject* logic = AllocSceneryLogicObject(kNeutralPlayer, *display);
  if (logic == nullptr) {
    ReleaseDisplayObject(*display);
    return false;
  }
  display->Place(picture.position, logic);
  logic->AddToOwnerList();
  return Next(file, current) && ReadAttachedEffects(file, current, *display);
}

bool RestorePlacedItem(BinaryFile& file, ChunkHeader& current) {
  SavedPlacedItem saved;
  // The contents are checked before they are handed to the allocation of the logic object.
  if (!file.ReadRecord(saved) || !saved.contents.IsValid() || !IsOnMap(saved.picture.position)) {
    return false;
  }
  const ScenarioScenery& picture = saved.picture;
  PlacedItemMapObject* display = AllocItemDisplayObject({.code = picture.code,
                                                         .action = SpriteAction{picture.action},
                                                         .row = picture.row,
                                                         .frame = picture.frame,
                                                         .id = saved.marks.id});
  if (display == nullptr) return false;
  PlacedItemLogicObject* logic = AllocItemLogicObject(saved.contents, *display, kIdFromSavedGame);
  if (logic == nullptr) {
    ReleaseDisplayObject(*display);
    return false;
  }
  // It is registered with the rest once all are made; one without an id of its own is not.
  logic->SetObjectId(IsChestId(saved.chest) ? saved.chest
                                            : TheObjectManager().AllocateUnregisteredId());
  display->Place(picture.position, logic);
  logic->AddToOwnerList();
  // The path grid finds dropped items by tile, so the pixel position is converted and the tile's
  // entry set to this item.
  ThePathGrid().SetDroppedItems(WorldPixelToTile(picture.position), logic);
  return Next(file, current) && ReadAttachedEffects(file, current, *display);
}

bool RestoreParticles(BinaryFile& file, ChunkHeader& current) {
  ScenarioParticles saved;
  if (!file.ReadRecord(saved) || !IsOnMap(saved.position)) return false;
  // The result is not looked at, so a definition that starts no particles does not fail the load.
  SpawnParticleSystemByName(saved.position, saved.definition.View());
  return Next(file, current);
}

}  // namespace

// Picks a reader by the tag in `current`. Each reader starts with its own header there and must
// leave the first header it did not use, which the next round then judges. Objects made before a
// failure stay in place for the caller to clear away.
bool RestoreSavedObjects(BinaryFile& file, ChunkHeader& current) {
  for (;;) {
    bool restored = true;
    switch (current.tag.Value()) {
      case SavedUnitDisplay::kTag.Value(): restored = RestoreUnit(file, current); break;
      case SavedBuildingDisplay::kTag.Value(): restored = RestoreBuilding(file, current); break;
      case SavedScenery::kTag.Value(): restored = RestoreScenery(file, current); break;
      case SavedPlacedItem::kTag.Value(): restored = RestorePlacedItem(file, current); break;
      case kSavedParticlesTag.Value(): restored = RestoreParticles(file, current); break;
      // An unknown tag is the normal end of the objects and no error here. ReadTriggersAndView
      // then insists that it is the trigger manager's, so a stray chunk fails there.
      default: return true;
    }
    if (!restored) return false;
  }
}

// Call once RestoreSavedObjects has succeeded. It goes through the owners' lists, so it finds just
// the objects that were added with AddToOwnerList.
void RegisterRestoredObjects() {
  ObjectManager& manager = TheObjectManager();
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (UnitLogicObject& unit : UnitsOf(owner)) manager.RegisterObjectId(unit);
    for (BuildingLogicObject& building : BuildingsOf(owner)) manager.RegisterObjectId(building);
  }
  for (PlacedItemLogicObject& chest : ObjectsOf<PlacedItemLogicObject>(kNeutralPlayer)) {
    // The same test as in RestorePlacedItem, so an item that was given an unregistered id there is
    // passed over.
    if (IsChestId(chest.GetObjectId())) manager.RegisterObjectId(chest);
  }
}

}  // namespace kv
