/*
 * Builds the request that carries one cast to the host. MakeSpellRequest stamps a blank request
 * with the caster and its owner, the setters then fill in the search, targets, records and values,
 * and SendSpellRequest passes the result on. Targets and records live in fixed slots with running
 * counts, so entries beyond the last slot are dropped without a word to the caller.
 */
#include "heroes/spells/spell_request.h"

#include <algorithm>
#include <limits>

#include "heroes/hero_bonuses.h"
#include "net/send.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/logic_object.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kLargestRadius = std::numeric_limits<std::uint8_t>::max();

}  // namespace

PlayerId SpellCast::Owner() const { return caster.GetObjectOwner(); }

int SpellCast::Radius(int step) const { return GetCasterRadius(caster, step); }

int SpellCast::Duration(int table, int step) const { return caster.GetSpellDuration(table, step); }

int SpellCast::Percent(int value) const { return ApplyHeroPercentBonus(Owner(), value); }

int SpellCast::TypeBonus(FourCc code) const { return GetUnitTypeHeroBonus(Owner(), code); }

int GetCasterRadius(const LogicObjectBase& caster, int step) {
  // A caster that is no unit, such as a building, reaches 0.
  const UnitLogicObject* unit = AsUnit(&caster);
  if (unit == nullptr) return 0;
  // The unit's own answer counts the first level as half a step more than the spells do.
  return std::clamp(unit->GetSpellRadius(step - 1), 0, kLargestRadius);
}

SpellCastRequest MakeSpellRequest(const LogicObjectBase& caster, int effectNumber, int sound) {
  SpellCastRequest request;
  request.caster = caster.GetObjectId();
  request.casterOwner = caster.GetObjectOwner();
  request.unresolved = true;
  request.effectNumber = effectNumber;
  request.sound = sound;
  request.healthFilter = HealthFilter::kAny;
  return request;
}

void SetTargetSearch(SpellCastRequest& request, const TargetSearch& search) {
  // Held to what a std::uint8_t can carry, so 300 becomes 255 and a negative radius becomes 0.
  request.radius = std::clamp(search.radius, 0, kLargestRadius);
  request.sideFilter = search.sides;
  request.classFilter = search.classes;
  request.includeCaster = search.withCaster;
  // Replaces the kAny that MakeSpellRequest set; a request without a search keeps kAny.
  request.healthFilter = search.health;
  request.excludedStatus = search.excluded;
  request.requiredStatus = search.required;
}

void AddTargetObject(SpellCastRequest& request, const LogicObjectBase& object) {
  if (request.targetCount >= SpellCastRequest::kMaxTargets) return;
  SpellCastRequest::Target& target = request.targets[request.targetCount++];
  target.owner = object.GetObjectOwner();
  target.id = object.GetObjectId();
  // An object that is not on display has no cell to ask for, so it gets the default one.
  target.cell = object.HasDisplayObject() ? object.GetObjectCell() : Cell{};
}

int AddTargetCells(SpellCastRequest& request, PlayerId owner, Cell cell, int count) {
  const int room = SpellCastRequest::kMaxTargets - request.targetCount;
  // With two slots left, a count of 5 adds 2, and a negative count adds none.
  const int added = std::clamp(count, 0, room);
  for (int i = 0; i < added; ++i) {
    request.targets[request.targetCount++] = {.owner = owner, .id = kNoObject, .cell = cell};
  }
  return added;
}

void AddEffectRecord(SpellCastRequest& request, const SpellEffectRecord& record) {
  if (request.recordCount < SpellCastRequest::kMaxRecords) {
    request.records[request.recordCount++] = record;
  }
}

void SetValue(SpellCastRequest& request, int index, int value) {
  // Clamped before the narrowing cast, so 40,000 is sent as 32,767 and does not wrap to a negative
  // number. The index is not checked.
  request.values[static_cast<std::size_t>(index)] = static_cast<std::int16_t>(std::clamp<int>(
      value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

void SetSummon(SpellCastRequest& request, PlayerId owner, Cell cell, const SummonRequest& summon) {
  request.objectCode = summon.code;
  // Sends the slots really filled, which may be fewer than summon.count.
  SetValue(request, 0, AddTargetCells(request, owner, cell, summon.count));
  SetValue(request, 1, summon.experience);
  SetValue(request, 2, summon.searchClass);
}

void SendSpellRequest(const SpellCastRequest& request) { SendGameMessage(request, kToHost); }

}  // namespace kv
