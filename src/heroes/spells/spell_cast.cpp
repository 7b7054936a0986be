#include "heroes/spells/spell_cast.h"

#include <algorithm>
#include <span>

#include "net/messages/wire_fields.h"

namespace kv {
namespace {

// Some kinds use their first value as a count or an index.
bool IsFirstValueInRange(const SpellCastRequest& request) {
  const int value = request.values[0];
  switch (request.kind) {
    case SpellRequestKind::kSummon:
    case SpellRequestKind::kSummonFromCorpses:
    case SpellRequestKind::kSummonFromRemains:
    case SpellRequestKind::kIllusions: return IsCountUpTo(value, SpellCastRequest::kMaxTargets);
    case SpellRequestKind::kMeteors: return IsCountUpTo(value, SpellCastRequest::kMaxMeteors);
    case SpellRequestKind::kMorph: return value >= 0 && value < SpellCastRequest::kMorphFormCount;
    default: return true;
  }
}

}  // namespace

bool SpellCastOrder::IsValid() const {
  // A fizzled cast travels as level -1; no school or item reaches beyond the highest level.
  constexpr int kHighestCastLevel = 99;
  const bool levelFits = level == -1 || (level >= 1 && level <= kHighestCastLevel);
  return spell >= SpellId::kCommandBoost && spell <= SpellId::kVolley && IsPlayer(player) &&
         levelFits;
}

bool SpellCastRequest::IsValid() const {
  return IsPlayer(casterOwner) && IsCountUpTo(recordCount, kMaxRecords) &&
         IsCountUpTo(targetCount, kMaxTargets) &&
         std::ranges::all_of(std::span(targets).first(targetCount), IsPlayer, &Target::owner) &&
         (caster != kNoObject || IsMapCell(point)) && IsFirstValueInRange(*this);
}

}  // namespace kv
