// The rules of one battle, as chosen in the set-up or stored with a scenario.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/enums.h"
#include "core/stored_record.h"

namespace kv {

enum class FogMode : std::int16_t { kOff, kOn, kLineOfSight };

// How the battle is won.
enum class GameType : std::int16_t {
  kStandard,
  kRazeBuildings,
  kKillArmies,
  kAssassins,
  kRazefest,
  kSlugfest,
  kFortress,
  kKingOfTheCastle,
  kMerchants,
  kUnused,
  kTitans,  // Every side starts with its race's titan and can train no other.
  kPitchedBattle,
  kCaptureTheFlag,
};
inline constexpr int kGameTypeCount = 13;

// In the order in which the interface lists them.
enum class BattleRule {
  kNoDragons,
  kNoFlyers,  // Bars the buildings that train them.
  kNoTitans,  // Bars the build-menu entries of level -4.
  kStrongTowers,
  kNoTowers,  // Level -2.
  kNoWalls,   // Level -3.
  // A race's general leads each side in place of a lasting hero, and can be trained again at a
  // keep. Nobody earns experience, and items cast no spells.
  kStandardHeroes,
};
inline constexpr int kBattleRuleCount = 7;
inline constexpr auto kAllBattleRules = AllOf<BattleRule, kBattleRuleCount>();

inline constexpr int kMaxBuildLevel = 5;

struct GameOptionsBlock {
  static constexpr std::size_t kStoredSize = 44;

  FogMode fogMode = FogMode::kOff;  // Whether ground out of sight turns grey.
  bool hiddenMap = false;           // Unexplored ground is black.
  bool handicap = false;            // Weaker heroes get extra army points.
  bool sitesEnabled = false;        // Heroes may visit shops and take quests.
  GameType gameType = GameType::kStandard;
  int buildLevel = kMaxBuildLevel;  // 0 allows no building at all, the maximum everything.
  int armyPoints = 0;               // To spend on a retinue before the battle.
  EnumArray<BattleRule, bool, kBattleRuleCount> rules{};

  constexpr bool IsValid() const {
    return fogMode >= FogMode::kOff && fogMode <= FogMode::kLineOfSight && ToIndex(gameType) >= 0 &&
           ToIndex(gameType) < kGameTypeCount;
  }

  constexpr bool operator==(const GameOptionsBlock&) const = default;
  constexpr void Fields(auto& io) {
    using enum BattleRule;
    io(fogMode, Padding<1>(), At<3>(), hiddenMap, Padding<2>(), At<6>(), handicap, Padding<2>());
    io(At<9>(), sitesEnabled, Padding<4>(), At<14>(), gameType, Padding<2>());
    io(At<18>(), As<std::int16_t>(buildLevel), Padding<6>());
    io(At<26>(), As<std::int16_t>(armyPoints), Padding<7>());
    io(rules[kNoDragons], rules[kNoFlyers], At<37>(), rules[kNoTowers], rules[kNoTitans]);
    io(At<39>(), rules[kNoWalls], rules[kStrongTowers], At<41>(), rules[kStandardHeroes]);
    io(Padding<2>());
  }
};
static_assert(HasStoredSize<GameOptionsBlock>());

}  // namespace kv
