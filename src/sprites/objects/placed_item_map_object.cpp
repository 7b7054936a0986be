/*
 * Draws a placed item on the map and writes it to scenario and save files. The contents live in
 * the logic object, so drawing and both writers copy them afresh through ContentsOf. Init comes
 * before Draw, since it finds the sprite index that ShownCell passes on.
 */
#include "sprites/objects/placed_item_map_object.h"

#include "battle/battle_world.h"
#include "scenario/chunk.h"
#include "scenario/scenario_records.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/objects/shown_cell.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/objects/scenery.h"

namespace kv {
namespace {

constexpr FourCc kItemCountDigits = "ERNX"_cc;
constexpr Point kItemCountOffset{-20, -30};

PlacedItemData ContentsOf(const LogicObjectBase* logic) {
  const PlacedItemLogicObject* item = ObjectAs<PlacedItemLogicObject>(logic);
  // When the cast yields null, default contents stand in, so the writers still produce a full
  // record.
  return item != nullptr ? item->CopyPlacedItemData() : PlacedItemData{};
}

}  // namespace

void PlacedItemMapObject::Init(const MapObjectStart& start) {
  MapObjectBase::Init(start);
  spriteIndex = TheSpriteBank().FindSpriteByTag(code);
}

void PlacedItemMapObject::Draw(const Rect& clip) {
  // Set ahead of the clip test, so the mark holds even for an item outside the clip.
  shownRegardlessOfFog = true;
  if (!MeetsClip(clip)) return;
  SpriteDraw draw = ShownCell(*this, clip);
  draw.palette = FogPalette();
  DrawSprite(draw);
  // The editor shows how many items a chest holds; a treasure's first slot holds no count.
  const PlacedItemData contents = ContentsOf(logic);
  if (IsBattleMode() || logic == nullptr || contents.isTreasure) return;
  DrawSprite({.sprite = TheSpriteBank().FindSpriteByTag(kItemCountDigits),
              .frame = contents.count,
              .position = ViewPosition() + kItemCountOffset,
              .clip = clip});
}

bool PlacedItemMapObject::WriteScenarioRecord(BinaryFile& file) const {
  const ScenarioChest chest{{code, static_cast<int>(action), row, frame, position},
                            ContentsOf(logic)};
  return WriteChunk(file, ScenarioChest::kTag, chest);
}

bool PlacedItemMapObject::WriteSaveRecord(BinaryFile& file) const {
  SavedPlacedItem saved{
      {code, static_cast<int>(action), row, frame, position}, ContentsOf(logic), GetDisplayMarks()};
  // Without a registry id the field stays 0, which stands for no chest.
  if (logic != nullptr && IsRegistryId(logic->GetObjectId())) saved.chest = logic->GetObjectId();
  // Attached effects belong to the object before them, so they follow its chunk, and only if that
  // was written.
  return WriteChunk(file, SavedPlacedItem::kTag, saved) && WriteAttachedEffects(file);
}

}  // namespace kv
