// The timed effects that spells, abilities and items have put on one unit.
#pragma once

#include <span>
#include <vector>

#include "core/four_cc.h"
#include "heroes/spells/spell_effect_record.h"

namespace kv {

class BinaryFile;
class EffectMapObject;
class UnitLogicObject;

struct SpellEffectNode {
  static constexpr FourCc kChunkTag = "SSPC"_cc;

  SpellEffectRecord record;
  int expiry = 0;  // Game time.
  UnitLogicObject* unit = nullptr;
  EffectMapObject* visual = nullptr;  // Ends with the node.
  int effectNumber = 0;               // Stands for the spell; it is not the spell's id.
};

// What a search returns is good until the list next changes.
class SpellEffectList {
 public:
  // Replaces an older effect of the same number and kind, even a stronger one.
  void AddSpellEffect(const SpellEffectNode& node);
  void RemoveSpellEffect(const SpellEffectNode& node);
  void ClearSpellEffects();
  void ExpireSpellEffects(int now);

  // Of equally strong ones, the oldest.
  const SpellEffectNode* FindStrongestSpellEffectNode(EffectKind kind) const;
  const SpellEffectRecord* FindStrongestSpellEffect(EffectKind kind) const;
  const SpellEffectNode* FindSpellEffectByNumber(int effectNumber) const;

  bool Has(EffectKind kind) const { return FindStrongestSpellEffect(kind) != nullptr; }
  // The strongest one's, and 0 without any.
  int AmountOf(EffectKind kind) const {
    const SpellEffectRecord* record = FindStrongestSpellEffect(kind);
    return record != nullptr ? record->amount : 0;
  }
  std::span<const SpellEffectNode> Nodes() const { return nodes_; }

  // While the unit is inside a building or a carrier.
  void HideSpellEffectObjects();
  void ShowSpellEffectObjects();

 private:
  std::vector<SpellEffectNode> nodes_;  // The oldest first.
};

// One chunk for each node follows its unit's own. The reader starts after the chunk's header, and
// adds the node to the unit.
[[nodiscard]] bool SaveSpellEffectNode(const SpellEffectNode& node, BinaryFile& file);
[[nodiscard]] bool LoadSpellEffectNode(UnitLogicObject& unit, BinaryFile& file);

}  // namespace kv
