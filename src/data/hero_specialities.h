// The specialities of races and classes, and which of them the heroes of a battle have.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/stored_record.h"
#include "data/players.h"

namespace kv {

class BattleStateBlock;

inline constexpr int kSkillHeadingCount = 116;

// Several headings may share one. These are the ones that rules ask for.
enum class HeroAbility : std::int32_t { kScouting = 13, kDaemonlord = 67 };

struct SkillHeading {
  std::string text;
  bool ofRace = false;  // Otherwise it belongs to a class.
  int points = 0;
  int raceOrClass = 0;
  HeroAbility ability{};
};

// Without the language's file, the headings keep their built-in texts.
void LoadSkillHeadings();
const SkillHeading& GetSkillHeading(int index);

struct HeroSpecialities {
  static constexpr int kSlotCount = 8;

  std::array<bool, kSlotCount> used{};
  std::array<int, kSlotCount> headings{};

  constexpr bool operator==(const HeroSpecialities&) const = default;
  constexpr void Fields(auto& io) { io(used, As<std::int16_t>(headings)); }
};

// The local player's are always those of the current hero.
const HeroSpecialities& GetHeroSpecialities(PlayerId player);
void SetHeroSpecialities(PlayerId player, const HeroSpecialities& specialities);

bool PlayerHasHeroWithAbility(PlayerId player, HeroAbility ability, bool mustBeAlive = true);

void StoreHeroSpecialities(BattleStateBlock& block);
// False, with nothing changed, when the block names a heading that does not exist.
[[nodiscard]] bool RestoreHeroSpecialities(const BattleStateBlock& block);

}  // namespace kv
