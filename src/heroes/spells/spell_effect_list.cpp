/*
 * Keeps the timed effects of one unit in a vector in the order they arrived, searches them by kind
 * or number, and writes and reads single entries as chunks. An entry leaves by replacement,
 * removal, expiry or the clearing of the list, and each of these ways marks its visual as finished
 * before the entry goes. The entries only point at their visuals, which live in the object grid.
 * Loading finds them there by id, so the grid must be filled before the entries are read.
 */
#include "heroes/spells/spell_effect_list.h"

#include <algorithm>
#include <cstdint>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/object_grid.h"
#include "world/events/sounds.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kNoVisual = -1;

// Pointers cannot be stored, so the visual is saved as its object id, and the unit is left out
// because the loader is given it.
struct SavedSpellEffect {
  static constexpr std::size_t kStoredSize = 44;

  SpellEffectRecord record;
  int expiry = 0;
  int effectNumber = 0;
  int visualId = kNoVisual;

  // The record fills 24 of the 44 bytes, and the rest is 4 + 4 + 2 + 6 + 4. The padding keeps the
  // later fields in their places.
  constexpr void Fields(auto& io) {
    io(record, expiry, Padding<4>(), As<std::int16_t>(effectNumber), Padding<6>(), visualId);
  }
};
static_assert(HasStoredSize<SavedSpellEffect>());

void EndVisual(const SpellEffectNode& node) {
  if (node.visual != nullptr) node.visual->MarkEffectFinished();
}

void SetVisualsHidden(std::span<const SpellEffectNode> nodes, bool hidden) {
  for (const SpellEffectNode& node : nodes) {
    if (node.visual != nullptr) node.visual->hidden = hidden;
  }
}

void RequestEffectLoop(const UnitLogicObject* unit, bool on) {
  if (unit == nullptr || !unit->HasDisplayObject()) return;
  RequestUnitVoiceEvent(unit->GetDisplayObject(), UnitSoundEventKind::kEffectLoop, on);
}

// Null when the id is unknown or there is no grid. The loaded effect then still counts, but shows
// nothing.
EffectMapObject* FindVisual(int id) {
  if (id == kNoVisual || !HasObjectGrid()) return nullptr;
  EffectMapObject* found = nullptr;
  TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
    if (found == nullptr && object.id == id) found = MapObjectAs<EffectMapObject>(&object);
  });
  return found;
}

}  // namespace

void SpellEffectList::AddSpellEffect(const SpellEffectNode& node) {
  // Both must match, so one spell can hold several entries under its number as long as their kinds
  // differ.
  const auto older = std::ranges::find_if(nodes_, [&](const SpellEffectNode& other) {
    return other.effectNumber == node.effectNumber && other.record.kind == node.record.kind;
  });
  if (older != nodes_.end()) RemoveSpellEffect(*older);
  nodes_.push_back(node);
}

void SpellEffectList::RemoveSpellEffect(const SpellEffectNode& node) {
  // Compared by address: the argument must be a reference into this very list, and a copy with
  // equal contents is ignored.
  const auto place =
      std::ranges::find_if(nodes_, [&](const SpellEffectNode& other) { return &other == &node; });
  if (place == nodes_.end()) return;
  // Must come before the erase, after which the reference no longer stands for this entry.
  EndVisual(node);
  nodes_.erase(place);
}

void SpellEffectList::ClearSpellEffects() {
  std::ranges::for_each(nodes_, EndVisual);
  nodes_.clear();
}

void SpellEffectList::ExpireSpellEffects(int now) {
  // An effect ends at its expiry, not after it: one that is due at 5000 is gone when now is 5000.
  const auto isDue = [now](const SpellEffectNode& node) { return node.expiry <= now; };
  for (const SpellEffectNode& node : nodes_) {
    if (!isDue(node)) continue;
    RequestEffectLoop(node.unit, false);
    EndVisual(node);
  }
  // A unit has one sound for all its effects, which goes on for those that remain.
  if (std::erase_if(nodes_, isDue) > 0 && !nodes_.empty()) {
    RequestEffectLoop(nodes_.front().unit, true);
  }
}

const SpellEffectNode* SpellEffectList::FindStrongestSpellEffectNode(EffectKind kind) const {
  const SpellEffectNode* strongest = nullptr;
  for (const SpellEffectNode& node : nodes_) {
    if (node.record.kind != kind) continue;
    // Starting from null rather than from 0 lets negative amounts be found: of -5 and -2, the
    // answer is -2.
    if (strongest == nullptr || node.record.amount > strongest->record.amount) strongest = &node;
  }
  return strongest;
}

const SpellEffectRecord* SpellEffectList::FindStrongestSpellEffect(EffectKind kind) const {
  const SpellEffectNode* node = FindStrongestSpellEffectNode(kind);
  return node != nullptr ? &node->record : nullptr;
}

const SpellEffectNode* SpellEffectList::FindSpellEffectByNumber(int effectNumber) const {
  // Entries of different kinds may share the number, and the oldest of them is returned.
  const auto node = std::ranges::find(nodes_, effectNumber, &SpellEffectNode::effectNumber);
  return node != nodes_.end() ? &*node : nullptr;
}

void SpellEffectList::HideSpellEffectObjects() { SetVisualsHidden(nodes_, true); }
void SpellEffectList::ShowSpellEffectObjects() { SetVisualsHidden(nodes_, false); }

bool SaveSpellEffectNode(const SpellEffectNode& node, BinaryFile& file) {
  const SavedSpellEffect saved{.record = node.record,
                               .expiry = node.expiry,
                               .effectNumber = node.effectNumber,
                               .visualId = node.visual != nullptr ? node.visual->id : kNoVisual};
  return WriteChunk(file, SpellEffectNode::kChunkTag, saved);
}

bool LoadSpellEffectNode(UnitLogicObject& unit, BinaryFile& file) {
  SavedSpellEffect saved;
  // Checked before the unit is touched, so a short read or a kind out of range adds nothing.
  if (!file.ReadRecord(saved) || !saved.record.IsValid()) return false;
  unit.spellEffects.AddSpellEffect({.record = saved.record,
                                    .expiry = saved.expiry,
                                    .unit = &unit,
                                    .visual = FindVisual(saved.visualId),
                                    .effectNumber = saved.effectNumber});
  RequestEffectLoop(&unit, true);
  return true;
}

}  // namespace kv
