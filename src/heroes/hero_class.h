// The callings that a hero can follow.
#pragma once

#include <cstdint>
#include <string>

#include "core/enums.h"

namespace kv {

enum class HeroClass : std::int32_t {
  kNone = -1,
  kWarrior,
  kChieftain,
  kRanger,
  kDeathKnight,
  kDragonSlayer,
  kDaemonSlayer,
  kThief,
  kAssassin,
  kBard,
  kMerchant,
  kPriest,
  kTinker,
  kPaladin,
  kHealer,
  kDruid,
  kRunemaster,
  kShaman,
  kElementalist,
  kDefiler,
  kArchmage,
  kNecromancer,
  kPyromancer,
  kSummoner,
  kAlchemist,
  kIllusionist,
  kIceMage,
  kLichelord,
  kSage,
  kMonk,
};

inline constexpr int kHeroClassCount = 29;
inline constexpr auto kAllHeroClasses = AllOf<HeroClass, kHeroClassCount>();

constexpr bool IsHeroClass(HeroClass heroClass) {
  return ToIndex(heroClass) >= 0 && ToIndex(heroClass) < kHeroClassCount;
}

// What a hero of the class has before its attributes and skills count.
struct ClassBaseValues {
  int mana = 0;
  int armour = 0;
  int resistance = 0;
  int hitPoints = 0;
  int hitPointsPerLevel = 0;
};

const ClassBaseValues& GetClassBaseValues(HeroClass heroClass);

std::string GetClassName(HeroClass heroClass);
// Whether the first one's name sorts before the second one's.
bool CompareClassNames(HeroClass first, HeroClass second);

}  // namespace kv
