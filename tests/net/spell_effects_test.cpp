/*
 * Each test fills in a SpellCastRequest, sends it, and looks at the units, buildings or stocks it
 * should have changed. A request sent to the host starts unresolved; the host picks targets and
 * works out values, then issues the resolved effect that is applied. Host and caster are the same
 * machine here, so both stages are over when SendGameMessage returns. Flights, falling meteors,
 * walking and palettes need time as well, and those tests move the game clock and update the
 * object grid by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/sides/side_resources.h"
#include "heroes/spells/spell_cast.h"
#include "net/creation.h"
#include "net/dispatch.h"
#include "net/handlers/spell_effects.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "sprites/graphics/palettes.h"
#include "sprites/object_grid.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/unit_world.h"
#include "world/units/ailments.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using Kind = SpellRequestKind;

// A record whose presence shows that a spell took a unit. IsMarked looks for this kind alone, so a
// test that changes the kind has to ask for the new one itself.
constexpr SpellEffectRecord kMarker{.kind = EffectKind::kArmour, .amount = 5};
constexpr Cell kCentre{30, 30};

// One machine plays alone: it is the host, and every message runs here at once.
class SpellEffects : public UnitWorld {
 protected:
  // The caster belongs to side 0 and stands at the centre from which the area tests measure their
  // offsets.
  SpellEffects() {
    TheNetSession().InitNetSession();
    SetBattleInputMode(BattleInputMode::kPlaying);
    caster = Create(kCentre);
  }
  ~SpellEffects() override { SetBattleInputMode(BattleInputMode::kHeld); }

  // A request that puts a marker on each of its targets, as a caster's machine sends it.
  SpellCastRequest Request(Kind kind = Kind::kRecordsOnly, int radius = 0) const {
    // The request is left unresolved, with no targets and no records. The effect number is always
    // 7, so a test that wants two distinct spells must change it for one of them.
    SpellCastRequest request;
    request.caster = caster->GetObjectId();
    request.casterOwner = caster->GetObjectOwner();
    request.kind = kind;
    request.radius = radius;
    request.effectNumber = 7;
    request.duration = 5000;
    return request;
  }
  // Overwrites the first record whole, so a change to its kind or amount has to come after this
  // call.
  static void Mark(SpellCastRequest& request) {
    request.recordCount = 1;
    request.records[0] = kMarker;
  }
  // Appends to the targets already listed. The owner and cell are copied now, so a unit that moves
  // before the request is sent stays listed where it stood.
  static void List(SpellCastRequest& request, std::initializer_list<UnitLogicObject*> units) {
    for (UnitLogicObject* unit : units) {
      request.targets[request.targetCount++] = {.owner = unit->GetObjectOwner(),
                                                .id = unit->GetObjectId(),
                                                .cell = unit->GetObjectCell()};
    }
  }
  static bool IsMarked(const UnitLogicObject& unit) { return unit.spellEffects.Has(kMarker.kind); }

  // A side's objects include its buildings, so those that are not units are passed over.
  static int UnitCount(PlayerId owner) {
    int count = 0;
    for (LogicObjectBase& object : ObjectsOf(owner)) count += AsUnit(&object) != nullptr ? 1 : 0;
    return count;
  }

  UnitLogicObject* caster = nullptr;
};

TEST_F(SpellEffects, TheAreaIsACircleAroundTheCasterAndItsFiltersHold) {
  UnitLogicObject* onEdge = Create({kCentre.x + 3, kCentre.y});
  UnitLogicObject* pastEdge = Create({kCentre.x + 3, kCentre.y + 1});
  UnitLogicObject* enemy = Create({kCentre.x, kCentre.y - 2}, 1);
  ASSERT_TRUE(onEdge && pastEdge && enemy);

  // The radius is compared by distance: 3 across gives 9, equal to 3 squared and still inside,
  // while 3 across and 1 down gives 10 and is outside. The enemy, 2 up, is well within.
  SpellCastRequest request = Request(Kind::kRecordsOnly, 3);
  Mark(request);
  SendGameMessage(request, kToHost);
  EXPECT_TRUE(IsMarked(*onEdge));
  EXPECT_FALSE(IsMarked(*pastEdge));
  EXPECT_TRUE(IsMarked(*enemy));
  EXPECT_FALSE(IsMarked(*caster));  // It passes every filter, and is still left out.

  // A new effect number and another kind of record keep this cast apart from the marks left by the
  // first.
  request.effectNumber = 8;
  request.records[0].kind = EffectKind::kSpeed;
  request.sideFilter = SideFilter::kOthers;
  // Letting the caster in does not lift the side filter, so a spell for the other sides still
  // spares it.
  request.includeCaster = true;
  SendGameMessage(request, kToHost);
  EXPECT_TRUE(enemy->spellEffects.Has(EffectKind::kSpeed));
  EXPECT_FALSE(onEdge->spellEffects.Has(EffectKind::kSpeed));
  EXPECT_FALSE(caster->spellEffects.Has(EffectKind::kSpeed));  // Its own side.
}

TEST_F(SpellEffects, OfThirtyInRangeTheFirstTwentyFourInRowOrderAreStruck) {
  std::vector<UnitLogicObject*> rows;
  // Three rows of ten, from (26, 27) to (35, 29), created in the order in which the area is
  // searched. The farthest, at offset (5, -3), gives 34 against a squared radius of 36, so range
  // leaves none of them out.
  for (int y = kCentre.y - 3; y < kCentre.y; ++y) {
    for (int x = kCentre.x - 4; x < kCentre.x + 6; ++x) rows.push_back(Create({x, y}));
  }
  ASSERT_EQ(rows.size(), 30u);
  SpellCastRequest request = Request(Kind::kRecordsOnly, 6);
  Mark(request);
  SendGameMessage(request, kToHost);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_NE(rows[i], nullptr);
    // The limit of 24 takes the two upper rows and the first four units of the third.
    EXPECT_EQ(IsMarked(*rows[i]), i < 24) << "unit " << i;
  }
}

// Unlike an id that the host cannot find, kNoObject is a valid way to ask for an effect at a
// point. The listed target must get neither the record nor the experience.
TEST_F(SpellEffects, WithoutACasterOnlyThePointEffectHappens) {
  UnitLogicObject* target = Create({12, 12});
  ASSERT_NE(target, nullptr);
  SpellCastRequest request = Request(Kind::kExperience);
  request.caster = kNoObject;
  request.point = {12, 12};
  request.values = {50, 100};
  Mark(request);
  List(request, {target});
  SendGameMessage(request, kToHost);
  EXPECT_FALSE(IsMarked(*target));
  EXPECT_EQ(GetUnitExperience(*target), 0);
}

TEST_F(SpellEffects, ALateHealCannotUndoANewerOne) {
  UnitLogicObject* target = Create({12, 12});
  ASSERT_NE(target, nullptr);
  target->record.hitPoints = 40;
  // Makes an effect as it looks after the host has dealt with it: values[0] is then the final
  // number of hit points, not the gain. Each call takes a fresh stamp, so the order of the two
  // calls below decides which effect is the newer.
  const auto resolved = [&](int hitPoints) {
    SpellCastRequest request = Request(Kind::kHeal);
    request.unresolved = false;
    List(request, {target});
    request.values[0] = static_cast<std::int16_t>(hitPoints);
    request.stamp = NextMessageStamp();
    return request;
  };
  const SpellCastRequest older = resolved(60);
  const SpellCastRequest newer = resolved(90);
  // The newer effect arrives first and sets 90. The older one would set 60, and is refused for its
  // earlier stamp.
  SendGameMessage(newer);
  SendGameMessage(older);
  EXPECT_EQ(target->GetHitPoints(), 90);

  // Through the host: it works out the new hit points, up to the maximum.
  SpellCastRequest heal = Request(Kind::kHeal);
  List(heal, {target});
  // Here the value is a gain: 90 + 50 would be 140, and the maximum of 100 holds it.
  heal.values[0] = 50;
  SendGameMessage(heal, kToHost);
  EXPECT_EQ(target->GetHitPoints(), 100);
}

// One row of the table below. The meaning of the values depends on the kind, and they fill the
// first places of the request; before may be empty, and check also gets the caster's side for
// effects that pay it.
struct KindCase {
  std::string name;
  Kind kind;
  std::vector<std::int16_t> values;
  std::function<void(UnitLogicObject&)> before;
  std::function<void(const UnitLogicObject&, PlayerId casterSide)> check;
};

TEST_F(SpellEffects, EachKindChangesItsTarget) {
  // A fresh target has 100 hit points. Magic of 30 leaves 70 despite the resistance, a strong blow
  // doubles 20 to 40 and leaves 60, and fire of 30 is halved to 15 by the resistant class and
  // leaves 85. The experience case offers 50 with a ceiling of 30. The banishing cases use limits
  // of 5 and 0 on either side of the target's level.
  const std::vector<KindCase> cases{
      // Damage, tier and type; the resistance stops the elements but not magic.
      {"magic damage",
       Kind::kDamage,
       {30, static_cast<std::int16_t>(HitTier::kNormal),
        static_cast<std::int16_t>(DamageType::kMagic)},
       [](UnitLogicObject& unit) { unit.record.resistance = 20; },
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_EQ(unit.GetHitPoints(), 70); }},
      {"a strong blow of magic",
       Kind::kDamage,
       {20, static_cast<std::int16_t>(HitTier::kStrong),
        static_cast<std::int16_t>(DamageType::kMagic)},
       {},
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_EQ(unit.GetHitPoints(), 60); }},
      {"fire against a resistant target",
       Kind::kDamage,
       {30, static_cast<std::int16_t>(HitTier::kNormal),
        static_cast<std::int16_t>(DamageType::kFire)},
       [](UnitLogicObject& unit) { unit.record.defence.resistantClass = DamageClass::kElemental; },
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_EQ(unit.GetHitPoints(), 85); }},
      {"percent damage also infects",
       Kind::kPlague,
       {40},
       {},
       [](const UnitLogicObject& unit, PlayerId) {
         // With a value of 40 the target is left at 40 of its 100 hit points; it loses 60.
         EXPECT_EQ(unit.GetHitPoints(), 40);
         EXPECT_TRUE(unit.ailments.diseased);
       }},
      {"cure",
       Kind::kCure,
       {},
       [](UnitLogicObject& unit) {
         PoisonUnit(unit, true);
         // Makes sure that the poison took, as the cure would otherwise pass with nothing to cure.
         // A failure here leaves only this lambda, not the test.
         ASSERT_TRUE(unit.ailments.poisoned);
       },
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_FALSE(unit.ailments.poisoned); }},
      {"experience up to a ceiling",
       Kind::kExperience,
       {50, 30},
       {},
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_EQ(GetUnitExperience(unit), 30); }},
      {"dispel",
       Kind::kDispel,
       {},
       [](UnitLogicObject& unit) {
         // The expiry is far off, so that it is the dispel and not the clock that empties the
         // list.
         unit.spellEffects.AddSpellEffect({.record = kMarker, .expiry = 1'000'000, .unit = &unit});
       },
       [](const UnitLogicObject& unit, PlayerId) {
         EXPECT_TRUE(unit.spellEffects.Nodes().empty());
       }},
      {"combat raised",
       Kind::kChangeStat,
       {0, 5, 1},
       {},
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_EQ(unit.record.combat, 15); }},
      {"hit points lowered, both",
       Kind::kChangeStat,
       {2, -30, 0},
       {},
       [](const UnitLogicObject& unit, PlayerId) {
         // The current hit points have to fall with the maximum, from 100 to 70 each; otherwise
         // the unit would stand at 100 of 70.
         EXPECT_EQ(unit.record.maxHitPoints, 70);
         EXPECT_EQ(unit.record.hitPoints, 70);
       }},
      {"a timed boost of speed and combat",
       Kind::kTimedBoost,
       {3, 0, 4},
       {},
       [](const UnitLogicObject& unit, PlayerId) {
         // The three values are speed, resistance and combat. The zero in the middle adds no
         // record at all, rather than one with an amount of 0.
         EXPECT_EQ(unit.spellEffects.AmountOf(EffectKind::kSpeed), 3);
         EXPECT_EQ(unit.spellEffects.AmountOf(EffectKind::kCombat), 4);
         EXPECT_FALSE(unit.spellEffects.Has(EffectKind::kResistance));
         // The clock stands still during a case, so the expiry can be compared exactly: now plus
         // the request's duration of 5000.
         EXPECT_EQ(unit.spellEffects.Nodes().front().expiry, GetGameClock() + 5000);
       }},
      {"instant death below the level",
       Kind::kBanish,
       {5},
       {},
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_EQ(unit.GetHitPoints(), 0); }},
      {"instant death resisted at the level",
       Kind::kBanish,
       {0},
       {},
       [](const UnitLogicObject& unit, PlayerId) { EXPECT_EQ(unit.GetHitPoints(), 100); }},
      {"a missile's caster keeps the host's roll for it",
       Kind::kMissile,
       {10, static_cast<std::int16_t>(DamageType::kMagic)},
       {},
       [this](const UnitLogicObject&, PlayerId) {
         // The roll is random, so only its range can be checked. It is kept in the caster's
         // current action, not in the target.
         EXPECT_GE(caster->actions.current.roll, 1);
         EXPECT_LE(caster->actions.current.roll, 100);
       }},
      {"harvest pays the caster's side",
       Kind::kHarvestCorpses,
       {0, 30, 20, 10, 5},
       {},
       [](const UnitLogicObject&, PlayerId side) {
         // After the first value the amounts run gold, metal, crystal, stone, which is not the
         // order of the stock messages. The payment does not depend on a body being found: the
         // target here is alive.
         const ResourceAmounts& stock = GetSideSlot(side).stock;
         EXPECT_EQ(stock.gold, 30);
         EXPECT_EQ(stock.metal, 20);
         EXPECT_EQ(stock.crystal, 10);
         EXPECT_EQ(stock.stone, 5);
       }},
  };
  for (const KindCase& test : cases) {
    SCOPED_TRACE(test.name);
    // The harvest case compares exact stocks, so nothing may be left over from an earlier case.
    EditSideSlot(0).stock = {};
    UnitLogicObject* target = Create({12, 12}, 1);
    ASSERT_NE(target, nullptr);
    if (test.before) test.before(*target);
    SpellCastRequest request = Request(test.kind);
    List(request, {target});
    for (std::size_t k = 0; k < test.values.size(); ++k) request.values[k] = test.values[k];
    SendGameMessage(request, kToHost);
    test.check(*target, caster->GetObjectOwner());
    // The next case creates its target on the same cell, so this one has to go. A unit brought to
    // 0 hit points is still an object, so the pointer holds for the check and for this call.
    RemoveObjectPair(target, &target->GetDisplayObject());
  }
}

// Kept outside the test because the watcher is a plain function that captures nothing; the test
// resets it before each cast.
int resolvedEffects = 0;
void CountResolvedEffect(MessageId id, ByteSpan payload, PeerId) {
  SpellCastRequest request;
  // The request on its way to the host carries the same id and is seen here too. Testing the
  // unresolved flag leaves it out, so one cast that goes through counts once.
  if (id == MessageId::kSpellEffect && ReadRecord(payload, request) && !request.unresolved) {
    ++resolvedEffects;
  }
}

// Kinds without steps of their own still add their records and show their effects.
TEST_F(SpellEffects, EveryKindIsResolvedByTheHostAndAppliedOnItsTarget) {
  // The kinds are walked by number, so a new kind above this one is tested only if the bound is
  // raised.
  constexpr int kHighestKind = 41;
  WatchHandledMessages(CountResolvedEffect);
  for (int kind = 1; kind <= kHighestKind; ++kind) {
    SCOPED_TRACE(kind);
    // A sacrifice gives up only the caster's own.
    const PlayerId side = kind == ToIndex(Kind::kSacrifice) ? caster->GetObjectOwner() : 1;
    UnitLogicObject* target = Create({12, 12}, side);
    ASSERT_NE(target, nullptr);
    // The id is kept because the cast may destroy the target and leave the pointer dangling; the
    // clean-up looks the object up again.
    const ObjectId id = target->GetObjectId();
    SpellCastRequest request = Request(static_cast<Kind>(kind));
    Mark(request);
    List(request, {target});
    resolvedEffects = 0;
    SendGameMessage(request, kToHost);
    // Sabotage strikes only an enemy mine, and there is none.
    EXPECT_EQ(resolvedEffects, kind == ToIndex(Kind::kSabotage) ? 0 : 1);
    // Some kinds kill, replace or remove their target.
    if (LogicObjectBase* left = TheObjectManager().FindObjectById(id)) {
      RemoveObjectPair(left, &left->GetDisplayObject());
    }
  }
  // The watcher is not part of the fixture, and would go on counting in later tests.
  WatchHandledMessages(nullptr);
}

TEST_F(SpellEffects, ASummonCreatesItsUnitsForTheCasterAtTheirCells) {
  const int before = UnitCount(0);
  SpellCastRequest request = Request(Kind::kSummon);
  request.objectCode = kFootman;
  // The number of units comes from this value. The targets below lend only their cells, and
  // targetCount stays at 0.
  request.values[0] = 3;
  request.duration = 20'000;
  // The cells are (40, 40), (42, 40) and (44, 40), so the shared row is enough to tell that the
  // units stand where they were asked for.
  for (int k = 0; k < 3; ++k) request.targets[k].cell = {40 + 2 * k, 40};
  SendGameMessage(request, kToHost);
  EXPECT_EQ(UnitCount(0), before + 3);
  int summoned = 0;
  for (LogicObjectBase& object : ObjectsOf(0)) {
    const UnitLogicObject* unit = AsUnit(&object);
    // The caster is also a unit of side 0 and has no part in the summon.
    if (unit == nullptr || unit == caster) continue;
    ++summoned;
    EXPECT_EQ(unit->GetObjectCell().y, 40);
    EXPECT_GT(unit->lifeEnd, GetGameClock());  // It vanishes when the spell runs out.
  }
  EXPECT_EQ(summoned, 3);
}

TEST_F(SpellEffects, ARequestWhoseCasterTheHostLacksIsDropped) {
  UnitLogicObject* target = Create({kCentre.x + 1, kCentre.y});
  ASSERT_NE(target, nullptr);
  SpellCastRequest request = Request(Kind::kRecordsOnly, 4);
  // An id that belongs to no object here. The target stands one tile from the centre with a radius
  // of 4, so it would be marked if the host went on without the caster.
  request.caster = static_cast<ObjectId>(1999);
  Mark(request);
  SendGameMessage(request, kToHost);
  EXPECT_FALSE(IsMarked(*target));
}

// Put elsewhere in the middle of a walk, a unit neither finishes the old step nor heads back to
// the path that it left: it walks on to its goal from where it was put, a tile at a time.
TEST_F(SpellEffects, AUnitPutElsewhereMidWalkGoesOnFromThere) {
  UnitLogicObject& walker = *Create({10, 40});
  ASSERT_TRUE(IssueUnitOrder(walker, {40, 40}));
  ASSERT_EQ(WalkSteps(walker, 3).size(), 3u);
  // Three short frames bring the picture partway into a step. The two assertions that follow
  // confirm it, for a unit at rest on its tile would not test an interrupted walk.
  for (int frame = 0; frame < 3; ++frame) {
    SetGameClock(GetGameClock() + 25);
    TheObjectGrid().UpdateObjectGrid();
  }
  const MapObjectBase& picture = walker.GetDisplayObject();
  ASSERT_TRUE(picture.animating);
  ASSERT_NE(picture.position, TileToWorldPixelCentre(walker.GetObjectCell()));

  constexpr Cell kPut{20, 10};
  SpellCastRequest request = Request(Kind::kTeleport);
  // Listed by hand because the cell is where the unit is to be put; List would fill in where it
  // stands now.
  request.targets[request.targetCount++] = {
      .owner = walker.GetObjectOwner(), .id = walker.GetObjectId(), .cell = kPut};
  SendGameMessage(request, kToHost);
  ASSERT_EQ(walker.GetObjectCell(), kPut);
  // The picture jumps with the unit at once, before any further frame is drawn.
  ASSERT_EQ(picture.position, TileToWorldPixelCentre(kPut));

  const std::vector<Cell> walked = Walk(walker);
  ASSERT_FALSE(walked.empty());
  // The first tile walked has to touch the new place. A unit still on its old path would step to a
  // tile far from it.
  EXPECT_LE(StepsBetween(walked.front(), kPut), 1);
  // The teleport replaces the position but not the order, so the walk still ends at the first
  // goal.
  EXPECT_EQ(walked.back(), (Cell{40, 40}));
  EXPECT_EQ(picture.position, TileToWorldPixelCentre({40, 40}));
}

TEST_F(SpellEffects, ARecastReplacesItsOwnEffectAndAnotherSpellStandsBeside) {
  UnitLogicObject* target = Create({12, 12});
  ASSERT_NE(target, nullptr);
  const auto cast = [&](int effectNumber, int amount) {
    SpellCastRequest request = Request();
    request.effectNumber = effectNumber;
    Mark(request);
    // Set after Mark, which writes the whole record with its own amount.
    request.records[0].amount = amount;
    List(request, {target});
    SendGameMessage(request, kToHost);
  };
  cast(7, 12);
  cast(7, 3);  // Weaker, and still replaces.
  cast(9, 6);
  // The two casts numbered 7 leave one node, and the cast numbered 9 adds the second.
  ASSERT_EQ(target->spellEffects.Nodes().size(), 2u);
  // With 3 and 6 standing side by side the amount is 6, not 9: effects of one kind are not added
  // up.
  EXPECT_EQ(target->spellEffects.AmountOf(kMarker.kind), 6);
  EXPECT_EQ(target->spellEffects.Nodes()[0].expiry, GetGameClock() + 5000);
}

// Stoneskin and the like name an animation: each target that the spell took is drawn in that
// palette for the spell's time, and then as before.
TEST_F(SpellEffects, TheTargetsItTookShowItsAnimationForItsTimeAndThenStop) {
  UnitLogicObject* taken = Create({12, 12}, 1);
  UnitLogicObject* untouched = Create({14, 12}, 1);  // Dispel marks nothing.
  ASSERT_NE(taken, nullptr);
  ASSERT_NE(untouched, nullptr);
  SpellCastRequest request = Request();
  Mark(request);
  List(request, {taken});
  // The animation is given as a palette's number, which is how a spell asks for its targets to be
  // tinted.
  request.targetAnimation = static_cast<int>(LightingPalette::kGrey);
  SendGameMessage(request, kToHost);
  SpellCastRequest dispel = Request(Kind::kDispel);
  List(dispel, {untouched});
  // The same palette is named on purpose, so that the lack of a tint can come only from the dispel
  // having added no record.
  dispel.targetAnimation = static_cast<int>(LightingPalette::kGrey);
  SendGameMessage(dispel, kToHost);

  const auto palette = [](const UnitLogicObject& unit) {
    return unit.GetDisplayObject().GetObjectPaletteOverride();
  };
  const int end = GetGameClock() + request.duration;
  // From 0 to 4750 in steps of 250 the palette must hold at each update. At 5000, the end itself,
  // the next update takes it away.
  for (; GetGameClock() < end; SetGameClock(GetGameClock() + 250)) {
    TheObjectGrid().UpdateObjectGrid();
    ASSERT_EQ(palette(*taken), LightingPalette::kGrey) << "at " << end - GetGameClock();
  }
  EXPECT_EQ(palette(*untouched), std::nullopt);
  SetGameClock(end);
  TheObjectGrid().UpdateObjectGrid();
  EXPECT_EQ(palette(*taken), std::nullopt) << "its time is up";

  // No animation, or one that names no palette, leaves the target as it is drawn.
  for (const int animation : {-1, kLightingPaletteCount}) {
    // The two numbers lie just outside the valid range, one below 0 and one past the last palette.
    // The record is still added, so the target is taken and only the tint is missing.
    SpellCastRequest plain = Request();
    Mark(plain);
    List(plain, {taken});
    plain.targetAnimation = animation;
    SendGameMessage(plain, kToHost);
    EXPECT_EQ(palette(*taken), std::nullopt) << animation;
  }
}

TEST_F(SpellEffects, PetrifiedUnitsMakeWayForNeutralStatuesAndTheStrongResist) {
  types.AddArmy(WalkingType("ACSH"_cc));
  types.AddArmy(WalkingType("ACPE"_cc));
  UnitLogicObject* weak = Create({12, 12}, 1);
  UnitLogicObject* strong = Create({16, 12}, 1);
  ASSERT_TRUE(weak && strong);
  strong->record.level = 9;
  SpellCastRequest request = Request(Kind::kMutate);
  // The limit is a level: 5 takes the weak unit, while the strong one, raised to 9, resists.
  request.values[0] = 5;
  List(request, {weak, strong});
  SendGameMessage(request, kToHost);
  EXPECT_TRUE(weak->IsObjectStowed() && weak->IsDying());  // Off the map, and leaving.
  EXPECT_FALSE(strong->IsObjectStowed());
  // The statue is a new object of the neutral side, not the old unit changed in place, so it is
  // looked for among the neutral objects, of which there were none before.
  int statues = 0;
  for (LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
    ++statues;
    EXPECT_EQ(object.GetObjectCode(), "ACSH"_cc);  // The first target's.
  }
  EXPECT_EQ(statues, 1);
}

TEST_F(SpellEffects, AMorphTurnsLivingUnitsIntoTheFormOfItsIndex) {
  types.AddArmy(WalkingType("AKIX"_cc));
  UnitLogicObject* target = Create({12, 12}, 1);
  ASSERT_NE(target, nullptr);
  SpellCastRequest request = Request(Kind::kMorph);
  // The index chooses the form, and 1 stands for the one registered above.
  request.values[0] = 1;
  request.values[1] = 4;  // At most four targets.
  List(request, {target});
  SendGameMessage(request, kToHost);
  // The result is looked for by its code among the side's objects, since the unit behind the old
  // pointer may have been replaced.
  int morphed = 0;
  for (LogicObjectBase& object : ObjectsOf(1))
    morphed += object.GetObjectCode() == "AKIX"_cc ? 1 : 0;
  EXPECT_EQ(morphed, 1);
}

TEST_F(SpellEffects, AMorphOverAnAreaPassesOverTheHerosRetinue) {
  types.AddArmy(WalkingType("AKIX"_cc));
  UnitLogicObject* stranger = Create({kCentre.x + 1, kCentre.y}, 1);
  UnitLogicObject* follower = Create({kCentre.x - 1, kCentre.y}, 1);
  ASSERT_TRUE(stranger && follower);
  // Both units stand one tile from the caster on the same side, so membership of a retinue is the
  // only difference that can spare this one.
  follower->retinue = {.member = true, .index = 0};
  const ObjectId followerId = follower->GetObjectId();
  SpellCastRequest request = Request(Kind::kMorph, 3);
  request.values[0] = 1;
  request.values[1] = 4;
  SendGameMessage(request, kToHost);
  std::vector<FourCc> codes;
  for (LogicObjectBase& object : ObjectsOf(1)) codes.push_back(object.GetObjectCode());
  // Exactly one: the stranger turns, and the follower, found by its id below, keeps its own code.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "AKIX"_cc), 1);
  ASSERT_NE(FindObjectById(followerId), nullptr);
  EXPECT_EQ(FindObjectById(followerId)->GetObjectCode(), kFootman);
}

TEST_F(SpellEffects, SabotageStrikesOneEnemyMineAndWithoutOneIsDropped) {
  SpellCastRequest request = Request(Kind::kSabotage);
  request.values[0] = 30;
  Mark(request);
  List(request, {caster});  // The host chooses the target itself.
  SendGameMessage(request, kToHost);
  // No enemy mine exists yet, so the whole request is dropped and its record does not fall back on
  // the listed caster.
  EXPECT_FALSE(IsMarked(*caster));

  types.AddBuilding(MakeBuildingType("BRGM"_cc));
  RequestCreateBuilding("BRGM"_cc, TileToWorldPixelCentre({40, 40}), BuildingRecord{.owner = 1});
  // A creation request only joins a queue; the building exists once the queues have been
  // processed.
  ProcessCreationQueues();
  BuildingLogicObject* mine = nullptr;
  // This test creates nothing else for side 1, so the last object found is the mine.
  for (LogicObjectBase& object : ObjectsOf(1)) mine = AsBuilding(&object);
  ASSERT_NE(mine, nullptr);
  mine->record.deposits = {.gold = 100, .metal = 50};
  SendGameMessage(request, kToHost);
  EXPECT_EQ(mine->record.deposits.gold, 100);
  // Searching from the end, crystal is empty and metal holds 50, so metal is struck: 50 - 30 = 20.
  // Gold comes earlier in the order and is left alone.
  EXPECT_EQ(mine->record.deposits.metal, 20);  // Gold, stone, metal, crystal: the last above 1.
  RemoveObjectPair(mine, &mine->GetDisplayObject());
}

// A body is listed four rows up once it has half fallen; it is cleared by where it lies.
TEST_F(SpellEffects, AHarvestClearsTheBodiesWhereTheyLieNotWhereTheyAreListed) {
  const auto body = [&](Cell offset) {
    UnitLogicObject* unit = Create(kCentre + offset, 1);
    EXPECT_NE(unit, nullptr);
    unit->record.hitPoints = 0;
    MapObjectBase& picture = unit->GetDisplayObject();
    // Moves only the picture's tile. The unit's own cell stays where the body lies, and the two
    // now disagree by four rows.
    picture.SetDisplayTile(picture.tile - Cell{0, 4});
    return unit;
  };
  UnitLogicObject* near = body({5, -2});  // Listed at (5, -6), beyond the radius.
  UnitLogicObject* far = body({5, 4});    // Listed at (5, 0), within it.
  ASSERT_TRUE(near && far);
  SpellCastRequest request = Request(Kind::kHarvestCorpses);
  // The radius of 6 gives 36. The near body lies at 25 + 4 = 29 and is cleared, though it is
  // listed at 61; the far one lies at 25 + 16 = 41 and stays, though it is listed at 25.
  request.values[0] = 6;
  SendGameMessage(request, kToHost);
  EXPECT_TRUE(near->IsObjectStowed());
  EXPECT_FALSE(far->IsObjectStowed());
}

TEST_F(SpellEffects, TheDeadRiseForTheCasterUntilItsArmyIsFull) {
  UnitLogicObject* fallen = Create({kCentre.x + 2, kCentre.y}, 1);
  UnitLogicObject* illusion = Create({kCentre.x - 2, kCentre.y}, 1);
  ASSERT_TRUE(fallen && illusion);
  fallen->record.hitPoints = 0;
  fallen->record.experience = 40;
  illusion->record.hitPoints = 0;
  illusion->illusion = true;
  SpellCastRequest request = Request(Kind::kRaiseDead, 4);
  // The living are left out, so the area yields just the two bodies.
  request.healthFilter = HealthFilter::kDead;
  const int before = UnitCount(0);
  // The army's size is set by hand and leaves room for the first raising; further down it is set
  // to its limit.
  SetArmyStrength(0, {.size = 1, .limit = 10});
  SendGameMessage(request, kToHost);
  EXPECT_EQ(UnitCount(0), before + 1);  // Illusions stay dead.
  for (LogicObjectBase& object : ObjectsOf(0)) {
    const UnitLogicObject* unit = AsUnit(&object);
    if (unit != caster) {
      // A raised unit brings along the experience of the body it came from.
      EXPECT_EQ(GetUnitExperience(*unit), 40);
    }
  }
  EXPECT_TRUE(fallen->IsObjectStowed());  // The body is taken off the map.

  UnitLogicObject* another = Create({kCentre.x, kCentre.y + 2}, 1);
  ASSERT_NE(another, nullptr);
  another->record.hitPoints = 0;
  SetArmyStrength(0, {.size = 10, .limit = 10});
  // The first body is already off the map and the new one is in range, so only the full army can
  // keep the count as it was.
  SendGameMessage(request, kToHost);
  EXPECT_EQ(UnitCount(0), before + 1);  // No room in the army.
}

TEST_F(SpellEffects, APlacedObjectStandsAtItsListedCellOrElseAtThePoint) {
  types.AddBuilding(MakeBuildingType("BMEG"_cc));
  for (const Cell cell : {Cell{44, 20}, Cell{20, 44}}) {
    SpellCastRequest request = Request(Kind::kPlaceObject);
    request.objectCode = "BMEG"_cc;
    // The first round lists its cell as a target; the second lists none and gives only the point.
    if (cell.x == 44) {
      request.targetCount = 1;
      request.targets[0].cell = cell;
    } else {
      request.point = cell;  // As a grave is asked for.
    }
    SendGameMessage(request, kToHost);
    const BuildingLogicObject* placed = nullptr;
    for (LogicObjectBase& object : ObjectsOf(0)) {
      // The building of the first round still stands during the second, so the code alone would
      // not tell the two apart; the cell must match too.
      if (object.GetObjectCode() == "BMEG"_cc && object.GetObjectCell() == cell)
        placed = AsBuilding(&object);
    }
    EXPECT_NE(placed, nullptr) << cell.x << "," << cell.y;
  }
}

TEST_F(SpellEffects, AMissileFromTheCasterDealsItsDamageOnArrival) {
  UnitLogicObject* target = Create({kCentre.x + 4, kCentre.y}, 1);
  ASSERT_NE(target, nullptr);
  SpellCastRequest request = Request(Kind::kMissile);
  request.values = {30, static_cast<std::int16_t>(DamageType::kMagic), 15};
  List(request, {target});
  SendGameMessage(request, kToHost);
  // Sending only launches the missile. The loop gives it up to 10,000 on the game clock to arrive
  // and stops at the first loss of hit points.
  for (int frame = 0; frame < 400 && target->GetHitPoints() == 100; ++frame) {
    SetGameClock(GetGameClock() + 25);
    TheObjectGrid().UpdateObjectGrid();
  }
  EXPECT_LT(target->GetHitPoints(), 100);
}

TEST_F(SpellEffects, MeteorsFallOnTheirPlacesAroundTheCasterAndBurnWhoStandsThere) {
  UnitLogicObject* first = Create({kCentre.x - 5, kCentre.y + 5}, 1);   // Under the first.
  UnitLogicObject* fourth = Create({kCentre.x + 1, kCentre.y - 4}, 1);  // Under the fourth.
  ASSERT_TRUE(first && fourth);
  SpellCastRequest request = Request(Kind::kMeteors);
  // The number of meteors. Their places are fixed offsets from the caster and are taken in order,
  // the first being (-5, 5) and the fourth (1, -4).
  request.values[0] = 3;
  SendGameMessage(request, kToHost);
  // There is no early end here: a fourth meteor must have had time to fall before its absence
  // means anything.
  for (int frame = 0; frame < 400; ++frame) {
    SetGameClock(GetGameClock() + 25);
    TheObjectGrid().UpdateObjectGrid();
  }
  EXPECT_LT(first->GetHitPoints(), 100);
  EXPECT_EQ(fourth->GetHitPoints(), 100);  // Only three fell.
}

TEST_F(SpellEffects, WeatherChangesTheSkyButNotWhileDuskOrDawnIsUnderWay) {
  // The fixture does not create the overlays that hold the weather, so this test makes them and
  // destroys them at the end.
  Component<GameViewOverlays>::Create();
  Weather& weather = TheGameViewOverlays();
  ASSERT_TRUE(weather.IsDaytime());
  SpellCastRequest rain = Request(Kind::kWeather);
  rain.values[0] = 1;  // Day with light rain.
  SendGameMessage(rain, kToHost);
  EXPECT_TRUE(weather.IsRaining());
  // Rain by day changes the sky without a passage between day and night, so the next request is
  // not held back.
  EXPECT_FALSE(weather.IsDayNightChangeRunning());

  SpellCastRequest night = Request(Kind::kWeather);
  night.values[0] = 2;
  SendGameMessage(night, kToHost);
  // The clock is not moved from here on, so the change is still running when the next request
  // arrives.
  EXPECT_TRUE(weather.IsDayNightChangeRunning());

  night.effectNumber = 8;
  // The record makes the refusal visible: the request is dropped whole, so the listed caster goes
  // unmarked as well.
  Mark(night);
  List(night, {caster});
  SendGameMessage(night, kToHost);
  EXPECT_FALSE(IsMarked(*caster));  // Dropped on the host.
  Component<GameViewOverlays>::Destroy();
}

}  // namespace
}  // namespace kv
