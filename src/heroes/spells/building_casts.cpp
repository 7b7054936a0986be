/*
 * Charges a building's owner and then starts what was paid for, by one of three roads: a request
 * filled in here and sent to the host, a spell released directly, or one of the units' abilities
 * with the building as caster. In each case the payment message goes out before the cast. Where
 * strength varies, it comes from the owner's research.
 */
#include "heroes/spells/building_casts.h"

#include <cstdint>

#include "battle/battle_state.h"
#include "data/research/research.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "world/buildings/building.h"

namespace kv {
namespace {

constexpr int kBuildingSpell = 255;  // The effect number of what buildings cast.
constexpr int kMissileSound = 9;
constexpr int kMissileRadius = 15;
constexpr int kMissileDamage = 50;
constexpr std::uint32_t kMissileTargetStatus = 0x0800'0000;

// Only the named resource is set in the message. The stock is not looked at here, so the check has
// to come before.
void Pay(const BuildingLogicObject& building, Resource resource, int price) {
  SpendResourcesMessage payment{.side = building.GetObjectOwner()};
  payment.amounts[resource] = ToResourceAmount(price);
  SendGameMessage(payment);
}

int OwnersResearch(const BuildingLogicObject& building, FourCc research) {
  return GetPlayerResearchLevel(building.GetObjectOwner(), research);
}

}  // namespace

// The request is filled by hand, without MakeSpellRequest, so each field that matters must be set
// here. The radius goes in twice, as the search radius and as value 2, and the shared constant
// keeps them equal.
void PayAndCastEmm2Effect(BuildingLogicObject& building) {
  Pay(building, Resource::kCrystal, kBuildingMissilesPrice);
  SpellCastRequest request;
  request.caster = building.GetObjectId();
  request.casterOwner = building.GetObjectOwner();
  request.effectNumber = kBuildingSpell;
  request.kind = SpellRequestKind::kMissile;
  request.targetAnimation = -1;
  request.sound = kMissileSound;
  request.radius = kMissileRadius;
  request.sideFilter = SideFilter::kOthers;
  request.classFilter = ClassFilter::kUnits;
  request.healthFilter = HealthFilter::kLiving;
  request.values[0] = kMissileDamage;
  request.values[1] = static_cast<std::int16_t>(DamageType::kMagic);
  request.values[2] = kMissileRadius;
  request.objectCode = "EMM2"_cc;
  request.requiredStatus = ArmyFlags::FromBits(kMissileTargetStatus);
  SendGameMessage(request, kToHost);
}

// The price depends on who owns the building, 300 for a computer player and 400 for others, but
// the spell comes out at level 1 for both.
void PayAndCastMajorHealing(BuildingLogicObject& building) {
  const bool computer = IsComputerPlayer(building.GetObjectOwner());
  Pay(building, Resource::kCrystal, computer ? kMajorHealingPriceForComputers : kMajorHealingPrice);
  ReleaseSpell(building, SpellId::kMajorHealing, 1);
}

void PayAndCastChaosPlague(BuildingLogicObject& building) {
  Pay(building, Resource::kCrystal, kChaosPlaguePrice);
  ReleaseSpell(building, SpellId::kChaosPlague, OwnersResearch(building, "PCNX"_cc));
}

void PayAndCastAreaSpell(BuildingLogicObject& building) {
  Pay(building, Resource::kCrystal, kAreaSpellPrice);
  CastAbilityAhlxArea(building);
}

// The research level sets both number and reach: level 2 asks for 7 meteors before the cap.
void PayAndCastLevelledAbility(BuildingLogicObject& building) {
  Pay(building, Resource::kGold, kLevelledAbilityPrice);
  CastAbilityLevelled(building, OwnersResearch(building, "PCWR"_cc));
}

// The loss grows with the research, 4000 at level 2.
void PayAndCastTimedEffect(BuildingLogicObject& building) {
  Pay(building, Resource::kCrystal, kTimedEffectPrice);
  CastWeakenAbility(building, OwnersResearch(building, "PFAX"_cc));
}

}  // namespace kv
