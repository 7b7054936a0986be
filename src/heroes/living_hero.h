// Most of what a hero gives its side lasts only while it lives.
#pragma once

#include "data/players.h"

namespace kv {

class UnitLogicObject;

// Null when the player has no hero, or one without hit points.
UnitLogicObject* GetLivingHero(PlayerId player);

}  // namespace kv
