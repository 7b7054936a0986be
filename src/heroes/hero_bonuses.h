// The levels that heroes have in their skills, what these are worth, and how they are described.
#pragma once

#include <array>
#include <string>

#include "core/four_cc.h"
#include "data/players.h"
#include "heroes/bonus_type.h"
#include "heroes/value_part.h"

namespace kv {

struct HeroRecord;

int ComputeBonusTypeValue(BonusType type, int level, ValuePart part = ValuePart::kTotal);

// Some skills have a value even at level 0, which only counts once they have been learned.
inline int ComputeLearnedBonusValue(BonusType type, int level) {
  return level != 0 ? ComputeBonusTypeValue(type, level) : 0;
}

int GetHeroBonusLevel(const HeroRecord& hero, BonusType type, ValuePart part = ValuePart::kTotal);
int GetPlayerHeroBonusLevel(PlayerId player, BonusType type, ValuePart part = ValuePart::kTotal,
                            bool mustBeAlive = true);

// What most rules ask: the value for a living hero who has a level in the skill, and otherwise 0.
inline int GetPlayerHeroBonus(PlayerId player, BonusType type) {
  return ComputeLearnedBonusValue(type, GetPlayerHeroBonusLevel(player, type));
}

struct UnitBonusSources {
  bool attributes = true;
  bool skills = true;
  bool research = false;
};

// The experience that a new unit of this type has from its side's hero.
int GetUnitTypeHeroBonus(PlayerId player, FourCc code, UnitBonusSources sources = {});

std::string GetBonusTypeName(BonusType type);
std::string FormatBonusNamePlus(BonusType type, int level);
std::string FormatSkillRequirement(int openingLevel);
std::string FormatBonusDescription(BonusType type, int level);

struct BonusTooltip {
  std::array<std::string, 4> lines;
  int width = 0;  // In pixels.
};

// The present level and the next.
BonusTooltip BuildBonusTooltip(BonusType type, int level);
// The next level, and when it opens.
BonusTooltip BuildSkillUpgradeTooltip(BonusType type, int level, int openingLevel);

}  // namespace kv
