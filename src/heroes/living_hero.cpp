/*
 * Passes on GetHeroUnit's answer while IsObjectAlive holds, testing for null before it asks.
 */
#include "heroes/living_hero.h"

#include "battle/battle_state.h"
#include "world/units/unit.h"

namespace kv {

UnitLogicObject* GetLivingHero(PlayerId player) {
  UnitLogicObject* hero = GetHeroUnit(player);
  return hero != nullptr && hero->IsObjectAlive() ? hero : nullptr;
}

}  // namespace kv
