// Two heroes of different sides side by side, one ordered to strike the other.
#include <gtest/gtest.h>

#include <string>

#include "ai/ai_players.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/game_command.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/object_removal.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/creation.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;

HeroRecord Hero(const char* name, FourCc code, int level) {
  HeroRecord hero;
  ResetHeroRecord(hero);
  hero.name = hero.fileName = name;
  hero.unitCode = code;
  hero.level = level;
  hero.attributes = {{10, 10, 10, 10}};
  return hero;
}

class HeroDuel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetCurrentHero(Hero("Brannoc", "AHHX"_cc, 1));
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kEnemy].present = true;
    lineUp.sides[kEnemy].race = Race::kOrc;
    lineUp.sides[kEnemy].colour = 1;
    lineUp.sides[kEnemy].computerLevel = 1;
    lineUp.computerLed[kEnemy] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  UnitLogicObject* Place(PlayerId owner, const HeroRecord& record, Cell tile) {
    if (UnitLogicObject* old = GetHeroUnit(owner)) RemoveObjectPair(old, &old->GetDisplayObject());
    game_.Pass(50);
    UnitRecord unit = InitUnitFromType(owner, record.unitCode);
    unit.isHero = true;
    RequestCreateUnit(record.unitCode, TileToWorldPixelCentre(tile), unit);
    game_.Pass(50);
    ProcessCreationQueues();
    SyncHeroToPlayerTable(&record, owner, HeroSync::kReset);
    UnitLogicObject* hero = GetHeroUnit(owner);
    if (hero != nullptr) hero->record.hitPoints = hero->record.maxHitPoints;
    return hero;
  }

  // Orders the person's hero to attack, and tells how much the other lost in the time.
  int Duel(const HeroRecord& mine, const HeroRecord& theirs, int millis) {
    UnitLogicObject* attacker = Place(kPerson, mine, {30, 30});
    UnitLogicObject* target = Place(kEnemy, theirs, {31, 30});
    EXPECT_NE(attacker, nullptr);
    EXPECT_NE(target, nullptr);
    if (attacker == nullptr || target == nullptr) return -1;
    const int before = target->GetHitPoints();
    ExecuteGameCommand({.kind = CommandKind::kDeselect});
    ExecuteGameCommand({.kind = CommandKind::kSelect, .object = attacker});
    ExecuteGameCommand({.kind = CommandKind::kAttack, .object = target});
    game_.Pass(millis);
    return before - target->GetHitPoints();
  }

  GameDriver game_;
};

// Heroes that come back from earlier battles carry levels and skills; none of them stops a blow
// at close quarters, and the skill that makes the hero shoot fire still hurts a foe beside it.
TEST_F(HeroDuel, LevelledHeroesStrikeEachOther) {
  struct Case {
    int level;
    BonusType skill;
  };
  using enum BonusType;
  for (const Case& duel : {Case{1, kNone}, Case{2, kNone}, Case{5, kNone}, Case{10, kNone},
                           Case{5, kFlamingMissile}, Case{5, kAttackSpeed}, Case{5, kSpeed},
                           Case{5, kCombat}, Case{5, kDeathBlow}, Case{5, kTheft}}) {
    SCOPED_TRACE("level " + std::to_string(duel.level) + " skill " +
                 std::to_string(ToIndex(duel.skill)));
    HeroRecord mine = Hero("Brannoc", "AHHX"_cc, duel.level);
    HeroRecord theirs = Hero("Gorvash", "AOHX"_cc, duel.level);
    if (duel.skill != kNone) {
      mine.skills[0] = theirs.skills[0] = {.type = duel.skill, .openingLevel = 1, .level = 1};
    }
    EXPECT_GT(Duel(mine, theirs, 7000), 0);
  }
}

// Two machines may each walk their own hero onto the same tile in the same moment. Each then
// holds the cell for its own hero, and the other's stands there without a cell of its own; it is
// still within reach, and a blow at it lands.
TEST_F(HeroDuel, AHeroStrikesAFoeThatStandsOnItsOwnTile) {
  DeleteAiPlayerSet();  // The computer's hero stays where it is put.
  UnitLogicObject* attacker = Place(kPerson, Hero("Brannoc", "AHHX"_cc, 3), {30, 30});
  UnitLogicObject* target = Place(kEnemy, Hero("Gorvash", "AOHX"_cc, 3), {31, 30});
  ASSERT_NE(attacker, nullptr);
  ASSERT_NE(target, nullptr);
  DropUnitOrders(*target);
  ClearUnitFootprint(*target);
  target->GetDisplayObject().SetDisplayTile(attacker->GetObjectCell());
  target->MarkFootprint();
  ASSERT_EQ(target->GetObjectCell(), attacker->GetObjectCell());
  ASSERT_EQ(ThePathGrid().GetPathCell(attacker->GetObjectCell(), Layer::kGround).occupant,
            attacker);

  const int before = target->GetHitPoints();
  ExecuteGameCommand({.kind = CommandKind::kDeselect});
  ExecuteGameCommand({.kind = CommandKind::kSelect, .object = attacker});
  ExecuteGameCommand({.kind = CommandKind::kAttack, .object = target});
  game_.Pass(7000);
  EXPECT_LT(target->GetHitPoints(), before);
}

}  // namespace
}  // namespace kv
