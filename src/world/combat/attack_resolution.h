// How hard a blow lands.
#pragma once

#include "data/players.h"
#include "world/combat/combat_values.h"
#include "world/object_id.h"

namespace kv {

class LogicObjectBase;

struct AttackResult {
  ObjectId attacker = kNoObject;
  PlayerId attackerOwner = 0;
  ObjectId target = kNoObject;
  PlayerId targetOwner = 0;
  Blow blow;  // Its damage is at least 1.
};

// For close combat. The attacker's machine rolls the dice once, and sends the outcome.
AttackResult ResolveAttack(LogicObjectBase& attacker, const LogicObjectBase& target);

// What a blow comes to before the dice are rolled: the two sides' values once every ability,
// bonus and piece of armour has been counted.
struct BlowSetup {
  int attackCombat = 0;
  int targetCombat = 0;
  int damage = 0;
  DamageType damageType = DamageType::kPiercing;
  int criticalBonus = 0;  // Widens the band of strong blows.
  bool doubleStrongBand = false;
  Protection protection;  // The target's against the damage type.
  int piercing = 0;       // In per cent of a resistance that is ignored, up to 50.
  bool ignoresResistance = false;
  bool targetIsUnit = false;
  bool tooFar = false;        // The target stands more than five tiles off.
  bool carriesStatus = true;  // Strong blows mark the target; never in the tutorial.
  int deathBlowChance = 0;    // In per cent, before the tier is known.
};

struct DecidedBlow {
  HitTier tier = HitTier::kNormal;
  HitTier rolled = HitTier::kNormal;  // What the dice gave, before a target out of reach glanced.
  Blow blow;
};

BlowSetup PrepareBlow(const LogicObjectBase& attacker, const LogicObjectBase& target);
// For a roll of 1 to 100.
DecidedBlow DecideBlow(const BlowSetup& setup, int roll);

// What armour leaves of a blow.
int ReduceDamageByArmour(int damage, int armour);

// For missiles, spells and blasts. At least 1.
int ScaleDamageByHitTier(int damage, HitTier tier, DamageType type, const CombatRecord& target);

}  // namespace kv
