// What the items that a player's hero wears add up to.
#pragma once

#include "data/effect_kind.h"
#include "data/players.h"

namespace kv {

bool IsItemSetWorn(PlayerId player, int set);

// The values of all powers of a kind, with those of whole sets and of the campaign's rewards.
int SumPlayerItemBonus(PlayerId player, EffectKind kind);
// The levels of the powers that have this kind and this value, such as one skill's.
int SumPlayerItemBonusPair(PlayerId player, EffectKind kind, int value);

}  // namespace kv
