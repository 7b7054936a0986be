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

// For missiles, spells and blasts. At least 1.
int ScaleDamageByHitTier(int damage, HitTier tier, DamageType type, const CombatRecord& target);

}  // namespace kv
