/*
 * Builds the table that says how a target stands up to each type of damage. A damage class is
 * widened into the types it covers, the constructor marks those resistant or vulnerable, and the
 * armour figures go in beside the marks.
 */
#include "world/combat/combat_values.h"

#include <array>
#include <span>

namespace kv {
namespace {

using enum DamageType;

constexpr std::array kEachType{kPiercing, kIce, kElectricity, kFire, kMagic, kCrushing, kSlashing};
constexpr std::array kPhysicalTypes{kPiercing, kSlashing, kCrushing};
constexpr std::array kEdgedTypes{kPiercing, kSlashing};
constexpr std::array kElementalTypes{kFire, kIce, kElectricity};

// The damage types that a class of resistance or weakness names.
std::span<const DamageType> TypesOf(DamageClass damageClass) {
  switch (damageClass) {
    case DamageClass::kPhysical: return kPhysicalTypes;
    case DamageClass::kEdged: return kEdgedTypes;
    case DamageClass::kElemental: return kElementalTypes;
    case DamageClass::kAll: return kEachType;
    default: break;
  }
  // A class that names a single type borrows its place in kEachType, so that array must keep the
  // order of the enumerators. An index outside it yields an empty span, and nothing is marked.
  const int index = ToIndex(damageClass);
  if (index < 0 || index >= std::ssize(kEachType)) return {};
  return std::span(kEachType).subspan(index, 1);
}

}  // namespace

CombatRecord::CombatRecord(const DefenceValues& defence, int resistance) {
  for (const DamageType type : TypesOf(defence.resistantClass)) {
    (*this)[type].modifier = DamageModifier::kResistant;
  }
  // Comes second, so a type in both classes ends up vulnerable.
  for (const DamageType type : TypesOf(defence.vulnerableClass)) {
    (*this)[type].modifier = DamageModifier::kVulnerable;
  }
  for (const DamageType type : kPhysicalTypes) (*this)[type].armour = defence.armour;
  for (const DamageType type : kElementalTypes) (*this)[type].armour = resistance;
}

}  // namespace kv
