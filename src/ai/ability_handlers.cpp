/*
 * Decides whether a unit or building uses one of its special abilities now, and sets it off. An
 * object's code picks a chain of up to three handler names, and each name leads to a row of
 * conditions in a table. The row is tested in a fixed order: dice, side and time, mana, then a
 * count of objects nearby; the first row that passes is paid for and released, and the chain ends
 * there. Rows with a function of their own leave this path after the mana test and do the rest
 * themselves. The search radius and the observer are shared by all calls.
 */
#include "ai/ability_handlers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include "ai/object_count.h"
#include "battle/battle_state.h"
#include "battle/panel/order_requests.h"
#include "battleview/game_view_overlays.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "data/research/research.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/building_casts.h"
#include "heroes/spells/casting.h"
#include "net/send.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Stands in wherever a count asks for kWordRadius, so a change through SetAbilitySearchRadius
// reaches all those rows at once and leaves rows with a radius of their own alone.
int searchRadius = 7;
// Empty when nobody watches. Release tells it of each use just before the effect is set off.
std::function<void(const AbilityUse&)> observer;

constexpr int kWordRadius = -1;  // The dispatcher's radius.
constexpr int kScoutingEyeUntil = 600'000;

// What to count around an object. The threshold is only handed on to the counter; whether the
// ability fires is decided against the row's bound, or against the numbers in a special function.
struct CountSpec {
  int radius = kWordRadius;
  CountSide side = CountSide::kAll;
  CountKind kind = CountKind::kAny;
  CountHealth health = CountHealth::kAlive;
  CountFilter filter = CountFilter::kNone;
  int threshold = 1;
};

constexpr CountSpec Enemies(CountKind kind, int threshold, int radius = kWordRadius,
                            CountFilter filter = CountFilter::kNone) {
  return {radius, CountSide::kEnemies, kind, CountHealth::kAlive, filter, threshold};
}
// Counts units only. A row that looks for friendly buildings, such as AutoEarthpower, has to spell
// out its CountSpec.
constexpr CountSpec Friends(CountHealth health, int threshold, int radius = kWordRadius,
                            CountFilter filter = CountFilter::kNone) {
  return {radius, CountSide::kFriends, CountKind::kUnits, health, filter, threshold};
}

// Besides the first bound, a handler may fire for a count of exactly one, or of at least one,
// when the object itself is hurt.
enum class FewWhenHurt : std::uint8_t { kNever, kExactlyOne, kAtLeastOne, kAtLeastTwo };
enum class TimeOfDay : std::uint8_t { kAny, kDay, kNight };
enum class Form : std::uint8_t {
  kSelf,      // (caster, rank)
  kOwnTile,   // (caster, rank, x, y, -1)
  kNoTarget,  // (caster, rank, -1)
  kFunction,  // Not a spell: the row's function.
};

struct Handler;
using Special = bool (*)(LogicObjectBase& object, const Handler& row);
using Use = void (*)(LogicObjectBase& object, int rank, Cell cell);

// One row of the table. A field left at its default sets no condition, so a row names only what it
// demands. The rows use designated initialisers, which C++ accepts only in the order of
// declaration: moving a field here means reordering the rows too.
struct Handler {
  std::string_view name;
  int chance = 0;  // 1dN must give 1.
  FourCc research;
  Resource resource = Resource::kGold;
  // The least the side must own of the resource; 0 skips the test. This is a condition only:
  // RunHandler takes nothing from the stock, so any payment is up to the row's function.
  int stock = 0;
  // With a margin of 4 and a limit of 50, an army of 45 passes (49 < 50) and one of 46 does not.
  int armyMargin = 0;  // Army size plus this must stay below the limit.
  TimeOfDay time = TimeOfDay::kAny;
  int clockUntil = 0;  // Game time after which it no longer fires; 0 is always.
  // Above 0 it also shuts out buildings, since only units are asked for mana. RunHandler spends it
  // for common rows; a special function has to spend it itself.
  int mana = 0;
  // Without a count the row fires as soon as the other conditions hold.
  std::optional<CountSpec> count;
  int bound = 0;  // Fires at n >= bound.
  FewWhenHurt few = FewWhenHurt::kNever;
  int hurtBelow = 0;  // The object's own hit points.
  SpellId spell{-1};
  Form form = Form::kSelf;
  // Must be set when the form is kFunction, because Release calls it without a check; the other
  // forms ignore it.
  Use use = nullptr;
  // It takes over the payment and the release as well, and its result becomes that of the handler.
  Special special = nullptr;  // Replaces the count and its test.
};

// A row without a chance passes and draws no dice. With a chance of 30 it passes one time in 30 on
// average.
bool Roll(int sides) { return sides <= 0 || RollDice(1, sides) == 1; }

int CountAround(const LogicObjectBase& object, const CountSpec& spec) {
  return CountObjectsAround({.centre = object.GetObjectCell(),
                             .radius = spec.radius == kWordRadius ? searchRadius : spec.radius,
                             .player = object.GetObjectOwner(),
                             .side = spec.side,
                             .kind = spec.kind,
                             .health = spec.health,
                             .filter = spec.filter,
                             .threshold = spec.threshold});
}

bool IsTimeOfDay(TimeOfDay time) {
  if (time == TimeOfDay::kAny) return true;
  // Without the overlays there is no telling day from night, so rows bound to either stay quiet.
  if (!HasGameViewOverlays()) return false;
  return time == TimeOfDay::kDay ? TheGameViewOverlays().IsDaytime()
                                 : TheGameViewOverlays().IsNighttime();
}

// The conditions on the side and the time, none of which changes anything. They come before the
// count, so that the surroundings are searched only for rows that could still fire.
bool MeetsConditions(const LogicObjectBase& object, const Handler& row) {
  const PlayerId owner = object.GetObjectOwner();
  // Level 0 means not yet researched; any higher level will do here.
  if (row.research != FourCc{} && GetPlayerResearchLevel(owner, row.research) == 0) return false;
  if (row.stock > 0) {
    ResourceAmounts stock = GetSideSlot(owner).stock;
    if (stock[row.resource] < row.stock) return false;
  }
  if (row.armyMargin > 0) {
    const ArmyStrength army = GetArmyStrength(owner);
    if (army.size + row.armyMargin >= army.limit) return false;
  }
  // The limit itself still counts as in time: AutoScoutingEye may fire at 600000 and no longer at
  // 600001.
  if (row.clockUntil > 0 && GetGameClock() > row.clockUntil) return false;
  return IsTimeOfDay(row.time);
}

// Being hurt only adds chances to fire. Take AutoEntangle, with bound 3, kExactlyOne and hurtBelow
// 40: three enemies are enough at any health, one enemy is enough at 39 hit points but not at 40,
// and two enemies are never enough.
bool CountDecides(const LogicObjectBase& object, const Handler& row) {
  if (!row.count) return true;
  const int n = CountAround(object, *row.count);
  if (n >= row.bound) return true;
  const bool hurt = object.GetHitPoints() < row.hurtBelow;
  switch (row.few) {
    case FewWhenHurt::kExactlyOne: return n == 1 && hurt;
    case FewWhenHurt::kAtLeastOne: return n >= 1 && hurt;
    case FewWhenHurt::kAtLeastTwo: return n >= 2 && hurt;
    case FewWhenHurt::kNever: return false;
  }
  return false;
}

// Anything that is not a unit, a building for instance, casts at rank 1.
int RankOf(const LogicObjectBase& object) {
  const UnitLogicObject* unit = AsUnit(&object);
  return unit != nullptr ? GetUnitRankFromLevel(*unit) : 1;
}

// The common end of all handlers: builds the target that the form calls for, tells the observer,
// then casts. It checks and charges nothing, so callers must have done both.
void Release(LogicObjectBase& object, const Handler& row, int rank) {
  const Cell tile = object.GetObjectCell();
  SpellTarget target;
  // For kSelf the target stays as constructed. The other spell forms need the -1, and kOwnTile the
  // caster's cell besides.
  if (row.form != Form::kSelf) target.value = -1;
  if (row.form == Form::kOwnTile) target.cell = tile;
  // What the observer is told, which is not always what the spell gets: a kFunction row reports
  // the caster's tile though it uses no SpellTarget.
  const Cell shown = row.form == Form::kSelf || row.form == Form::kNoTarget ? kNoCell : tile;
  // Called before the effect, so the watcher still finds the caster as it was when it decided.
  if (observer) {
    observer({.handler = row.name,
              .caster = object.GetObjectId(),
              .spell = row.form == Form::kFunction ? SpellId{-1} : row.spell,
              .level = rank,
              .cell = shown});
  }
  if (row.form == Form::kFunction) {
    row.use(object, rank, tile);
  } else {
    ReleaseSpell(object, row.spell, rank, target);
  }
}

// Returns true only if the ability was released; on false the chain goes on to its next link. The
// dice come first, so a row with a chance draws them on each call, even when its other conditions
// would fail. Moving the roll would change how many dice are drawn.
bool RunHandler(LogicObjectBase& object, const Handler& row) {
  if (!Roll(row.chance) || !MeetsConditions(object, row)) return false;
  UnitLogicObject* unit = AsUnit(&object);
  // Past this line a row with mana has a unit that can pay. The spending below and the special
  // functions that dereference AsUnit unchecked both rely on it.
  if (row.mana > 0 && (unit == nullptr || !UnitHasMana(*unit, row.mana))) return false;
  // Nothing has been spent yet at this point, so a special function may still decline at no cost.
  if (row.special != nullptr) return row.special(object, row);
  if (!CountDecides(object, row)) return false;
  if (row.mana > 0) {
    SpendUnitMana(*unit, row.mana);
    // Sent after the spending, so that the message follows the change it reports.
    SendUnitManaMessage(*unit);
  }
  Release(object, row, RankOf(object));
  return true;
}

// The rows that do not follow the common shape.

// Both sides must be there in strength: a rage among one's own few helps nobody.
bool UseWhereBothSidesGather(LogicObjectBase& object, const Handler& row, int radius, int bound) {
  // Enemies of any kind count, but of friends only units do. Mana is spent only once both counts
  // reach the bound, and the row must demand mana, or a building would get as far as the unchecked
  // AsUnit.
  const int enemies = CountAround(object, Enemies(CountKind::kAny, 4, radius));
  const int friends = CountAround(object, Friends(CountHealth::kAlive, 4, radius));
  if (enemies < bound || friends < bound) return false;
  UnitLogicObject& unit = *AsUnit(&object);
  SpendUnitMana(unit, row.mana);
  SendUnitManaMessage(unit);
  Release(object, row, RankOf(object));
  return true;
}

// Four on each side within the general search radius.
bool Berserker(LogicObjectBase& object, const Handler& row) {
  return UseWhereBothSidesGather(object, row, kWordRadius, 4);
}
// Needs one fewer on each side than Berserker, but always looks 4 tiles around, whatever the
// general radius is.
bool SpecialMinusOne(LogicObjectBase& object, const Handler& row) {
  return UseWhereBothSidesGather(object, row, 4, 3);
}

// Fires for eight hurt friends within 200 tiles, or for the hero alone when below half health. The
// half is rounded down: of 101 hit points it is 50, so a hero at 49 is in need and one at 50 is
// not. A side without a hero has only the count to go by.
bool MajorHealing(LogicObjectBase& object, const Handler& row) {
  const int hurt = CountAround(object, Friends(CountHealth::kHurt, 20, 200));
  const UnitLogicObject* hero = GetHeroUnit(object.GetObjectOwner());
  const bool heroInNeed = hero != nullptr && hero->GetHitPoints() < (hero->GetMaxHitPoints() >> 1);
  if (hurt < 8 && !heroInNeed) return false;
  Release(object, row, 1);
  return true;
}

// Pays nothing, and strikes with the strength of the research rather than of the building.
bool Weaken(LogicObjectBase& object, const Handler& row) {
  // The level travels on as the rank, through Release and Plain, to CastWeakenAbility.
  const int level = GetPlayerResearchLevel(object.GetObjectOwner(), row.research);
  if (level <= 0) return false;
  Release(object, row, level);
  return true;
}

bool ResistFire(LogicObjectBase& object, const Handler& row) {
  // One enemy unit with a fire attack within 9 tiles is reason enough, and then no dice are drawn.
  const int burners =
      CountAround(object, Enemies(CountKind::kUnits, 1, 9, CountFilter::kFireAttack));
  if (burners < 1) {
    // Now and then a large band wards itself on no evidence at all.
    if (RollDice(1, 10000) != 1) return false;
    // Counted only after the rare roll has succeeded, which spares nearly every quiet call a
    // second search.
    if (CountAround(object, Friends(CountHealth::kAlive, 8, 9)) < 8) return false;
  }
  UnitLogicObject& unit = *AsUnit(&object);
  SpendUnitMana(unit, row.mana);
  SendUnitManaMessage(unit);
  Release(object, row, RankOf(object));
  return true;
}

// The dead answer whether or not the caster has the mana; it only runs dry.
bool CallTheDead(LogicObjectBase& object, const Handler& row) {
  // Corpses are looked for among the effects, not the units, within 5 tiles.
  const int corpses = CountAround(object, {5, CountSide::kAll, CountKind::kEffectsOnly,
                                           CountHealth::kAny, CountFilter::kCorpses, 3});
  const bool hurt = object.GetHitPoints() < 30;
  // Three corpses are enough at any health; one or two only if the caster has fewer than 30 hit
  // points.
  if (corpses < 3 && !(corpses >= 1 && hurt)) return false;
  if (UnitLogicObject* unit = AsUnit(&object)) {
    // The price stands here because the row names no mana. Putting it in the row would make
    // RunHandler turn away casters who are short of it, and this line would still charge.
    SpendUnitMana(*unit, 45);
    SendUnitManaMessage(*unit);
  }
  Release(object, row, RankOf(object));
  return true;
}

// Changes nothing on this machine by itself: it sends the host a request for the weather. Rank and
// cell are taken only to fit the Use signature.
void SendDaylight(LogicObjectBase& object, int /*rank*/, Cell /*cell*/) {
  SpellCastRequest request;
  request.caster = object.GetObjectId();
  request.casterOwner = object.GetObjectOwner();
  request.unresolved = true;
  request.effectNumber = 255;
  request.casterEffect = "EZ19"_cc;
  request.kind = SpellRequestKind::kWeather;
  request.values[0] = 0;  // Day, and fine.
  request.targetAnimation = -1;
  SendGameMessage(request, kToHost);
}

// Plain, AtTile and PayAndCast fit cast functions of different shapes to the one Use signature.
// The function is a template argument, so each use in the table is an ordinary function pointer.
template <void (*Cast)(LogicObjectBase&, int)>
void Plain(LogicObjectBase& object, int rank, Cell) {
  Cast(object, rank);
}
template <void (*Cast)(LogicObjectBase&, int, Cell)>
void AtTile(LogicObjectBase& object, int rank, Cell cell) {
  Cast(object, rank, cell);
}
// Drops the rank and the cell, and does nothing for an object that is not a building.
template <void (*Pay)(BuildingLogicObject&)>
void PayAndCast(LogicObjectBase& object, int, Cell) {
  if (BuildingLogicObject* building = AsBuilding(&object)) Pay(*building);
}

using enum CountKind;
using enum FewWhenHurt;
using enum Form;
// Named one by one, because a using enum for CountHealth would bring in a second kAny beside that
// of CountKind.
constexpr auto kHurt = CountHealth::kHurt;
constexpr auto kAlive = CountHealth::kAlive;

// An ability that asks more of the side than mana pays in gold or in crystal.
const std::array kHandlers = std::to_array<Handler>({
    {.name = "AutoEarthpower",
     .chance = 30,
     .mana = 40,
     .count = CountSpec{kWordRadius, CountSide::kFriends, kBuildings, kHurt, CountFilter::kNone, 1},
     .bound = 1,
     .spell = SpellId::kEarthpower},
    {.name = "AutoBerserker",
     .chance = 12,
     .mana = 25,
     .spell = SpellId::kBerserker,
     .special = Berserker},
    {.name = "AutoSpecialSpellMinusOne",
     .chance = 8,
     .mana = 40,
     .spell = SpellId::kGroupArmour,
     .special = SpecialMinusOne},
    {.name = "AutoCure",
     .chance = 8,
     .mana = 30,
     .count = Friends(kAlive, 1, kWordRadius, CountFilter::kAfflicted),
     .bound = 1,
     .spell = SpellId::kCure},
    {.name = "AutoDarkstorm",
     .chance = 500,
     .time = TimeOfDay::kDay,
     .mana = 40,
     .spell = SpellId::kDarkstorm},
    {.name = "AutoSpecialSpell150",
     .mana = 20,
     .count = Enemies(kUnits, 1, kWordRadius, CountFilter::kCasters),
     .bound = 1,
     .spell = SpellId::kManaLeech},
    {.name = "AutoMajorHealing",
     .research = "PELC"_cc,
     .resource = Resource::kCrystal,
     .stock = 400,
     .form = kFunction,
     .use = PayAndCast<PayAndCastMajorHealing>,
     .special = MajorHealing},
    {.name = "AutoEntangle",
     .mana = 20,
     .count = Enemies(kUnits, 3),
     .bound = 3,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .spell = SpellId::kEntangle},
    {.name = "AutoFreeze",
     .mana = 45,
     .count = Enemies(kUnits, 3),
     .bound = 3,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .spell = SpellId::kFreeze},
    {.name = "AutoPoisonCloud",
     .chance = 10,
     .mana = 25,
     .count = Enemies(kUnits, 8),
     .bound = 8,
     .few = kAtLeastTwo,
     .hurtBelow = 40,
     .spell = SpellId::kPoisonCloud},
    {.name = "AutoHealGroup",
     .mana = 40,
     .count = Friends(kHurt, 2),
     .bound = 2,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .spell = SpellId::kHealGroup},
    {.name = "AutoCauterize",
     .mana = 30,
     .count = Friends(kHurt, 2),
     .bound = 2,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .spell = SpellId::kCauterize},
    {.name = "AutoEmm2Effect",
     .research = "PHOL"_cc,
     .resource = Resource::kCrystal,
     .stock = 200,
     .count = Enemies(kUnits, 3, 12, CountFilter::kEvil),
     .bound = 3,
     .few = kAtLeastOne,
     .hurtBelow = 100,
     .form = kFunction,
     .use = PayAndCast<PayAndCastEmm2Effect>},
    {.name = "AutoLevelledAbility",
     .research = "PCWR"_cc,
     .resource = Resource::kGold,
     .stock = 500,
     .count = Enemies(kUnits, 3, 12),
     .bound = 5,
     .few = kAtLeastOne,
     .hurtBelow = 100,
     .form = kFunction,
     .use = PayAndCast<PayAndCastLevelledAbility>},
    {.name = "AutoChaosPlague",
     .research = "PCNX"_cc,
     .resource = Resource::kCrystal,
     .stock = 500,
     .count = Enemies(kUnits, 5, 12),
     .bound = 5,
     .few = kAtLeastOne,
     .hurtBelow = 100,
     .form = kFunction,
     .use = PayAndCast<PayAndCastChaosPlague>},
    {.name = "AutoWeaken",
     .chance = 150,
     .research = "PFAX"_cc,
     .resource = Resource::kCrystal,
     .stock = 700,
     .form = kFunction,
     .use = Plain<CastWeakenAbility>,
     .special = Weaken},
    {.name = "AutoInvisibility", .mana = 35, .spell = SpellId::kInvisibility},
    {.name = "AutoLightDarkness",
     .chance = 500,
     .time = TimeOfDay::kDay,
     .mana = 50,
     .spell = SpellId::kLightOrDarkness},
    {.name = "AutoCallLightning",
     .mana = 40,
     .count = Enemies(kAny, 3),
     .bound = 3,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .spell = SpellId::kCallLightning},
    {.name = "AutoSpecialSpell151",
     .mana = 25,
     .count = Enemies(kAny, 3),
     .bound = 3,
     .few = kAtLeastOne,
     .hurtBelow = 40,
     .spell = SpellId::kVolley},
    {.name = "AutoScare",
     .mana = 40,
     .count = Enemies(kAny, 3, kWordRadius, CountFilter::kUnstanced),
     .bound = 3,
     .few = kAtLeastOne,
     .hurtBelow = 40,
     .spell = SpellId::kScare},
    {.name = "AutoDoomstones",
     .mana = 40,
     .count = Enemies(kAny, 3),
     .bound = 3,
     .few = kAtLeastOne,
     .hurtBelow = 40,
     .spell = SpellId::kDoomstones},
    {.name = "AutoPillarOfFire",
     .mana = 40,
     .count = Enemies(kAny, 2, 2),
     .bound = 2,
     .few = kAtLeastOne,
     .hurtBelow = 50,
     .spell = SpellId::kPillarOfFire},
    {.name = "AutoHandOfIce",
     .chance = 3,
     .mana = 20,
     .count = Enemies(kUnits, 3),
     .bound = 3,
     .few = kAtLeastOne,
     .hurtBelow = 40,
     .spell = SpellId::kHandOfIce},
    {.name = "AutoRaiseZombie",
     .chance = 5,
     .armyMargin = 4,
     .mana = 45,
     .spell = SpellId::kRaiseZombie,
     .form = kOwnTile},
    {.name = "AutoFireElemental",
     .chance = 4,
     .armyMargin = 4,
     .mana = 100,
     .spell = SpellId::kFireElemental,
     .form = kOwnTile},
    {.name = "AutoScoutingEye",
     .chance = 20,
     .armyMargin = 4,
     .clockUntil = kScoutingEyeUntil,
     .mana = 30,
     .spell = SpellId::kScoutingEye,
     .form = kOwnTile},
    {.name = "AutoAbilityAaba",
     .chance = 5,
     .armyMargin = 4,
     .mana = 40,
     .form = kFunction,
     .use = AtTile<CastAbilityAaba>},
    {.name = "AutoAbilityAosx",
     .chance = 4,
     .armyMargin = 6,
     .mana = 75,
     .form = kFunction,
     .use = AtTile<CastAbilityAosx>},
    {.name = "AutoAbilityAhlx",
     .chance = 8,
     .armyMargin = 3,
     .mana = 45,
     .form = kFunction,
     .use = AtTile<CastAbilityAhlx>},
    {.name = "AutoAbilityAklx",
     .chance = 5,
     .armyMargin = 3,
     .mana = 45,
     .form = kFunction,
     .use = AtTile<CastAbilityAklx>},
    {.name = "AutoAbilityAasx",
     .chance = 3,
     .armyMargin = 2,
     .mana = 35,
     .form = kFunction,
     .use = AtTile<CastAbilityAasx>},
    {.name = "AutoSummonImp",
     .chance = 5,
     .armyMargin = 4,
     .mana = 40,
     .spell = SpellId::kSummonImp,
     .form = kOwnTile},
    {.name = "AutoDaemongate",
     .chance = 5,
     .armyMargin = 4,
     .mana = 100,
     .spell = SpellId::kDaemongate,
     .form = kOwnTile},
    {.name = "AutoStonecall",
     .chance = 5,
     .armyMargin = 4,
     .mana = 100,
     .spell = SpellId::kStonecall,
     .form = kOwnTile},
    {.name = "AutoResistFire", .mana = 30, .spell = SpellId::kResistFire, .special = ResistFire},
    {.name = "AutoDaylight",
     .chance = 100,
     .research = "PROD"_cc,
     .time = TimeOfDay::kNight,
     .form = kFunction,
     .use = SendDaylight},
    {.name = "AutoRingOfFire",
     .mana = 40,
     .count = Enemies(kAny, 3, 4),
     .bound = 3,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .spell = SpellId::kRingOfFire},
    {.name = "AutoDisease",
     .mana = 55,
     .count = Enemies(kAny, 3, 4),
     .bound = 4,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .form = kFunction,
     .use = Plain<CastDiseaseAbility>},
    {.name = "AutoRingOfIce",
     .mana = 50,
     .count = Enemies(kAny, 3, 4),
     .bound = 3,
     .few = kExactlyOne,
     .hurtBelow = 40,
     .spell = SpellId::kRingOfIce},
    {.name = "AutoWhiteWard",
     .chance = 200,
     .mana = 25,
     .count = Friends(kAlive, 8),
     .bound = 8,
     .spell = SpellId::kWhiteWard},
    {.name = "AutoHarvestCorpses",
     .chance = 2,
     .research = "PZOM"_cc,
     .count = CountSpec{4, CountSide::kAll, kUnits, CountHealth::kDead, CountFilter::kCorpses, 1},
     .bound = 1,
     .form = kFunction,
     .use = Plain<CastHarvestCorpsesAbility>},
    {.name = "AutoCallTheDead",
     .chance = 2,
     .armyMargin = 2,
     .spell = SpellId::kCallTheDead,
     .form = kNoTarget,
     .special = CallTheDead},
    {.name = "AutoSalvageRuins",
     .chance = 2,
     .count =
         CountSpec{4, CountSide::kAll, kEffectsOnly, CountHealth::kAny, CountFilter::kWrecks, 1},
     .bound = 1,
     .form = kFunction,
     .use = Plain<CastSalvageRuinsAbility>},
    {.name = "AutoBanish",
     .mana = 30,
     .count = Enemies(kAny, 3, 4, CountFilter::kOtherworldly),
     .bound = 2,
     .few = kAtLeastOne,
     .hurtBelow = 40,
     .spell = SpellId::kBanish},
    {.name = "AutoSunshine",
     .mana = 50,
     .count = Enemies(kAny, 3, 4, CountFilter::kEvil),
     .bound = 2,
     .few = kAtLeastOne,
     .hurtBelow = 40,
     .spell = SpellId::kSunshine},
});

// Compares names one after another, and gives null for an unknown one. The pointer leads into the
// constant table, so it stays valid.
const Handler* FindHandler(std::string_view name) {
  const auto row = std::ranges::find(kHandlers, name, &Handler::name);
  return row != kHandlers.end() ? &*row : nullptr;
}

// Refers to its handler by name only. A misspelt name still compiles; at run time it finds no row
// and the chain passes on to the next link.
struct Link {
  std::string_view handler;
  bool computerOnly = false;
};
// Several codes may share a chain, parted by exactly one space. Unused links stay empty and must
// come last, since the first empty one ends the chain.
struct Chain {
  std::string_view codes;  // Four letters each; a trailing '#' is any level 0 to 4.
  std::array<Link, 3> links;
};

constexpr Link Computer(std::string_view handler) { return {handler, true}; }

// The order of the links is their priority: a later one gets its turn only when those before it
// did not fire. A code belongs in one chain only, because the search stops at the first match.
const auto kChains = std::to_array<Chain>({
    {"AABX", {{{"AutoEarthpower"}}}},
    {"AADE", {{Computer("AutoSummonImp")}}},
    {"AAAR", {{{"AutoCure"}}}},
    {"AAGX", {{{"AutoSalvageRuins"}}}},
    {"AAHA", {{{"AutoSpecialSpell150"}}}},
    {"AAJX", {{Computer("AutoAbilityAasx")}}},
    {"ADOX", {{{"AutoDoomstones"}, Computer("AutoStonecall")}}},
    {"AEDX AHGW", {{{"AutoHealGroup"}, {"AutoCure"}}}},
    {"AEGX ASSC", {{{"AutoSpecialSpell151"}}}},
    {"AENX", {{{"AutoRingOfIce"}, Computer("AutoWhiteWard")}}},
    {"AEOX", {{{"AutoFreeze"}, {"AutoHandOfIce"}}}},
    {"AFGX", {{{"AutoScare"}}}},
    {"AGGX", {{{"AutoDisease"}, Computer("AutoScoutingEye")}}},
    {"AHGB", {{{"AutoSpecialSpell150"}, {"AutoHandOfIce"}}}},
    {"AHGR", {{{"AutoRingOfFire"}, {"AutoResistFire"}}}},
    {"AHGX", {{{"AutoSunshine"}, Computer("AutoAbilityAhlx")}}},
    {"AKGX ASWM", {{{"AutoInvisibility"}}}},
    {"AKNX", {{{"AutoPillarOfFire"}, Computer("AutoRaiseZombie"), Computer("AutoDarkstorm")}}},
    {"AKOX", {{Computer("AutoAbilityAklx")}}},
    {"ALGX", {{{"AutoSpecialSpellMinusOne"}}}},
    {"ALMX", {{{"AutoCauterize"}, {"AutoPoisonCloud"}}}},
    {"AMMX", {{{"AutoRingOfFire"}, {"AutoPillarOfFire"}, Computer("AutoBerserker")}}},
    {"AOKX", {{Computer("AutoAbilityAosx")}}},
    {"AONX", {{{"AutoCallLightning"}, Computer("AutoLightDarkness"), Computer("AutoBerserker")}}},
    {"ARGX", {{{"AutoRingOfFire"}, Computer("AutoFireElemental")}}},
    {"AUBX", {{{"AutoHarvestCorpses"}}}},
    {"AUGX", {{Computer("AutoAbilityAaba")}}},
    {"AUMX", {{{"AutoCallTheDead"}}}},
    {"AVGX", {{Computer("AutoDaemongate"), {"AutoBanish"}}}},
    {"AWJX AWKX", {{{"AutoEntangle"}}}},
    {"AWNX", {{{"AutoCallLightning"}, Computer("AutoLightDarkness")}}},
    {"BKG#", {{Computer("AutoChaosPlague")}}},
    {"BKL#", {{Computer("AutoLevelledAbility"), Computer("AutoDaylight")}}},
    {"BKR#", {{Computer("AutoWeaken")}}},
    {"BPCA BPMT", {{Computer("AutoEmm2Effect"), Computer("AutoDaylight")}}},
    {"BPHE", {{Computer("AutoMajorHealing")}}},
});

// The pattern must hold at least four characters. "BKG#" matches BKG0 to BKG4, but not BKG5 or
// BKGX.
bool CodeMatches(std::string_view pattern, FourCc code) {
  for (std::size_t i = 0; i < 4; ++i) {
    const char wanted = pattern[i];
    // The conditional binds more loosely than ||, so both digit bounds belong to the '#' case and
    // the plain comparison to the other.
    if (wanted == '#' ? code[i] < '0' || code[i] > '4' : wanted != code[i]) return false;
  }
  return true;
}

const Chain* FindChain(FourCc code) {
  for (const Chain& chain : kChains) {
    // Steps over four letters and a space. In "AEDX AHGW", 9 characters long, it reads at 0 and 5,
    // and stops at 10.
    for (std::size_t at = 0; at + 4 <= chain.codes.size(); at += 5) {
      if (CodeMatches(chain.codes.substr(at, 4), code)) return &chain;
    }
  }
  return nullptr;
}

}  // namespace

// Holds for all objects and players until it is set again.
void SetAbilitySearchRadius(int tiles) { searchRadius = tiles; }

// Replaces the watcher before it; an empty function ends the watching.
void SetAbilityUseObserver(std::function<void(const AbilityUse&)> watcher) {
  observer = std::move(watcher);
}

// Runs one row directly, without regard to the object's code or to whether its link is for
// computer players only. An unknown name gives false, just as a row that does not fire.
bool RunAbilityHandler(std::string_view handler, LogicObjectBase& object) {
  const Handler* row = FindHandler(handler);
  return row != nullptr && RunHandler(object, *row);
}

// Releases one ability at most per call. False means that the code has no chain or that no link
// fired; either way the caller may simply try again later.
bool RunAbilityChain(LogicObjectBase& object, bool local) {
  const Chain* chain = FindChain(object.GetDisplayObject().code);
  if (chain == nullptr) return false;
  for (const Link& link : chain->links) {
    if (link.handler.empty()) break;
    // For a local object coded AKNX only AutoPillarOfFire is tried; otherwise AutoRaiseZombie and
    // AutoDarkstorm follow if it does not fire.
    if (link.computerOnly && local) continue;
    if (RunAbilityHandler(link.handler, object)) return true;
  }
  return false;
}

}  // namespace kv
