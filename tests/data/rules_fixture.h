// A battle without a picture, in which the local player 0 faces player 1.
#pragma once

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "data/research/research.h"
#include "data/sides/availability_table.h"
#include "support/bare_world.h"
#include "support/test_types.h"

namespace kv {

// The rules keep their state outside the fixture, so Forget clears it both before and after a
// test. It runs while world_ and types_ exist, as members are built before the constructor's body
// and destroyed after the destructor's.
class RulesTest : public testing::Test {
 protected:
  static constexpr PlayerId kLocal = 0;
  static constexpr PlayerId kRival = 1;

  RulesTest() { Forget(); }
  ~RulesTest() override { Forget(); }

  // Makes a hero that counts as living: it has hit points and is registered as the player's hero.
  UnitLogicObject& AddHero(PlayerId player) {
    auto& hero = world_.Add<UnitLogicObject>({}, player);
    hero.record.isHero = true;
    hero.record.hitPoints = 100;
    SetHeroUnit(player, &hero);
    return hero;
  }

  static void Grant(std::initializer_list<FourCc> codes) {
    for (const FourCc code : codes) GrantResearch(kRival, code);
  }

  BareWorld world_;
  TestTypes types_;

 private:
  static void Forget() {
    SetGameMode(GameMode::kNone);
    SetBattleMode(false);
    ResetResearch();
    BuildRaceDependencies();
  }
};

}  // namespace kv
