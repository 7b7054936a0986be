// What a level of each skill is worth, and the text that says so.
#pragma once

#include "core/content_ids.h"
#include "heroes/bonus_type.h"

namespace kv {

struct BonusRule {
  BonusType type = BonusType::kNone;
  TextId description{};  // The schools of magic share theirs, and one skill has none.
  int perLevel = 1;
  int base = 0;
  int headStart = 0;  // Unlike the base, it counts as gained.
};

// A number that is no skill is worth its level.
BonusRule GetBonusRule(BonusType type);

}  // namespace kv
