/*
 * Holds the spells that can be described as data, one row each, and turns a row and a cast into a
 * request for the host. CastSpellRow decides whether the cast may go ahead, BuildRowRequest copies
 * the row's fixed parts and works out radius, targets and duration, and the row's fill function
 * then adds what depends on level, hero, weather or dice. Fill runs last, so it may overwrite
 * anything set before it, and by returning false it calls the whole cast off. The helpers above
 * the table return true so that a fill can simply return their result.
 */
#include "heroes/spells/spell_rows.h"

#include <algorithm>
#include <array>

#include "battleview/game_view_overlays.h"
#include "core/dice.h"
#include "data/research/research.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/spells/casting.h"
#include "net/authority.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/player_totals.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using enum SpellRequestKind;
using enum Reach;
using SC = const SpellCast&;
using SR = SpellCastRequest&;

// Short names for the filters, so that a row of the table stays readable. They add no meaning of
// their own.
constexpr SideFilter kOwn = SideFilter::kFriends;
constexpr SideFilter kEnemy = SideFilter::kOthers;
constexpr SideFilter kAll = SideFilter::kAny;
constexpr ClassFilter kUnits = ClassFilter::kUnits;
constexpr ClassFilter kBuildings = ClassFilter::kBuildings;
constexpr ClassFilter kEither = ClassFilter::kAny;
constexpr HealthFilter kLiving = HealthFilter::kLiving;
constexpr HealthFilter kWounded = HealthFilter::kWounded;

// The kinds of creature that the spells pass over, or insist on.
constexpr ArmyFlags kLivingKin{ArmyFlag::kHuman,    ArmyFlag::kDwarf,   ArmyFlag::kHighElf,
                               ArmyFlag::kWoodElf,  ArmyFlag::kDarkElf, ArmyFlag::kBarbarian,
                               ArmyFlag::kMinotaur, ArmyFlag::kSwarm,   ArmyFlag::kMonster,
                               ArmyFlag::kDragon,   ArmyFlag::kDaemon};
// Required by Transform, whose row also excludes kTooStrongToTransform. The two sets work as a
// pair, so a change to one should be weighed against the other.
constexpr ArmyFlags kSmallOrMedium{ArmyFlag::kSmall, ArmyFlag::kMedium};
constexpr ArmyFlags kTooStrongToTransform{ArmyFlag::kLarge, ArmyFlag::kHuge, ArmyFlag::kFlying,
                                          ArmyFlag::kMachine, ArmyFlag::kTitan};
// Shared by Mutate and Chaos Plague. A flag added here changes the victims of both.
constexpr ArmyFlags kUnmoved{ArmyFlag::kMachine, ArmyFlag::kTitan};
// Shared by Resurrection, Slow Enemies, Boost Allies and Weaken Enemies, thus by spells for
// friends as well as spells against enemies.
constexpr ArmyFlags kLifeless{ArmyFlag::kMachine, ArmyFlag::kUndead};
// The set of Slay The Weak: kLifeless with titans added. It is written out in full, so a flag
// added to kLifeless does not reach it.
constexpr ArmyFlags kLifelessOrTitan{ArmyFlag::kMachine, ArmyFlag::kTitan, ArmyFlag::kUndead};
// Passed over by Vampirism and by Reap Experience, the two spells that let friendly units feed on
// their fights.
constexpr ArmyFlags kNotFedOn{ArmyFlag::kMachine, ArmyFlag::kMissile};
// Used by Gemberry alone. The other spells that heal units in a search exclude titans and nothing
// more.
constexpr ArmyFlags kUnhealable{ArmyFlag::kMachine, ArmyFlag::kOtherworldly, ArmyFlag::kTitan,
                                ArmyFlag::kUndead};
// Excluded by Bone Curse, while kBoneCurseVictims is what the same row requires.
constexpr ArmyFlags kBoneCurseProof{ArmyFlag::kFlying, ArmyFlag::kMachine, ArmyFlag::kMonster,
                                    ArmyFlag::kTitan, ArmyFlag::kUndead};
constexpr ArmyFlags kBoneCurseVictims{ArmyFlag::kSmall, ArmyFlag::kMedium, ArmyFlag::kInfantry};

constexpr int kRainDivisor = 90;

// Leaves the radius at 0, because for most rows it is known only once there is a caster:
// SearchRadius supplies it when the request is built. The defaults look for living targets and
// neither exclude nor require a flag.
constexpr TargetSearch Search(SideFilter sides, ClassFilter classes, bool withCaster,
                              HealthFilter health = kLiving, ArmyFlags excluded = {},
                              ArmyFlags required = {}) {
  return {.sides = sides,
          .classes = classes,
          .withCaster = withCaster,
          .health = health,
          .excluded = excluded,
          .required = required};
}

// For rows with a reach of kFixed, the one reach for which SearchRadius reads the radius stored in
// the row. The search comes in by value, so the caller's copy stays as it was.
constexpr TargetSearch Within(int radius, TargetSearch search) {
  search.radius = radius;
  return search;
}

// The extras default to four zeros. Their meaning belongs to the kind of effect; here
// kAttackChange is the one kind that is given any.
SpellEffectRecord Record(EffectKind kind, int amount, std::array<int, 4> extras = {}) {
  return {.kind = kind, .amount = amount, .extras = extras};
}

// The result is true even if AddEffectRecord found no free slot and dropped a record, so a row
// must not list more records than SpellCastRequest::kMaxRecords.
bool Add(SR request, std::initializer_list<SpellEffectRecord> records) {
  for (const SpellEffectRecord& record : records) AddEffectRecord(request, record);
  return true;
}

// The position in the list decides the slot: the first number goes to index 0, the next to index
// 1. SetValue clamps each number to 16 bits but does not check the index, so the list must not be
// longer than the request's values. The longest list here, that of Call Lightning, has five.
bool Values(SR request, std::initializer_list<int> values) {
  int index = 0;
  for (const int value : values) SetValue(request, index++, value);
  return true;
}

// Without a game view there is no weather to ask about, and the answer is false here and in
// IsNightOnMap. The spells then act as on a dry day: Light Or Darkness brings a fine night, and
// Storm keeps to its daytime skies.
bool IsRainingOnMap() { return HasGameViewOverlays() && TheGameViewOverlays().IsRaining(); }
bool IsNightOnMap() { return HasGameViewOverlays() && TheGameViewOverlays().IsNighttime(); }

int RainCut(int damage) { return IsRainingOnMap() ? damage / kRainDivisor : damage; }

// Added after cast.Percent by the three spells that use it, so the hero's spell power does not
// raise it. Heal Self at level 2 gives Percent(100) plus this bonus, not Percent(100 plus the
// bonus).
int HealBonus(SC cast) { return GetPlayerHeroBonus(cast.Owner(), BonusType::kHealingPower); }

// Every creature gets the same target cell; spreading them over free cells is left to the host.
// SetSummon uses the values at 0 to 2 for count, experience and search class, so a fill that calls
// this must not put numbers of its own there.
bool Summon(SC cast, SR request, FourCc code, int count, int experience, int searchClass = 1) {
  SetSummon(request, cast.Owner(), cast.target.cell,
            {.code = code, .count = count, .experience = experience, .searchClass = searchClass});
  return true;
}

// The usual experience of one creature: the hero's bonus, and more for each level above the first.
bool SummonOne(SC cast, SR request, FourCc code, int perLevel, int searchClass = 1) {
  // With 20 per level, a creature called at level 1 gets just the hero's bonus for its type, and
  // one called at level 3 gets the bonus plus 40.
  return Summon(cast, request, code, 1, cast.TypeBonus(code) + perLevel * cast.Step(), searchClass);
}

// Takes one target slot for the cell and leaves the values untouched. Summon, in contrast, also
// sends a count, an experience and a search class.
bool Place(SC cast, SR request, FourCc code) {
  request.objectCode = code;
  AddTargetCells(request, cast.Owner(), cast.target.cell, 1);
  return true;
}

// A hero whose school has not reached the spell's level calls one creature fewer.
int CountBySchool(SC cast, SpellSchool school) {
  const UnitLogicObject* unit = AsUnit(&cast.caster);
  // The school matters for heroes alone. Creatures that have the spell as an ability, and casters
  // that are no units, have no school to measure and get one creature per level.
  if (unit == nullptr || !unit->IsHero()) return cast.level;
  const int sum = GetPlayerHeroRow(cast.Owner()).schoolLevels[school];
  // Rounds up to whole tiers: sums from 1 to kSpellsPerSchool make tier 1, and one more starts
  // tier 2. The 1 is taken off first so that a full tier does not already count as the next.
  const int tiers = (sum - 1) / kSpellsPerSchool + 1;
  // The loss is one creature however far the school lags behind. A level 3 spell with the school
  // at tier 1 or 2 calls two, and at tier 3 or above it calls three.
  return tiers < cast.level ? cast.level - 1 : cast.level;
}

// What the four-option panel chose, or none when the choice is no option.
std::optional<FourCc> Chosen(int value, const std::array<FourCc, 4>& codes) {
  // Reads the low 16 bits as a signed number and ignores the rest, so 0xFFFF becomes -1 and is
  // refused by the next test, while 0x10002 counts as option 2.
  const int choice = static_cast<std::int16_t>(value & 0xFFFF);
  // The signed size lets the comparison stay between signed numbers. Passing this test is what
  // makes the cast to std::size_t below valid.
  if (choice < 0 || choice >= std::ssize(codes)) return std::nullopt;
  return codes[static_cast<std::size_t>(choice)];
}

// The order of the codes is the order of the options on the panel, so entries must not be moved on
// their own.
bool SummonChosen(SC cast, SR request, const std::array<FourCc, 4>& codes, int perLevel,
                  int searchClass) {
  const std::optional<FourCc> code = Chosen(cast.target.extra, codes);
  // Without a valid choice the result is false. BuildRowRequest then returns no request, and
  // nothing is summoned instead of some default creature.
  return code && SummonOne(cast, request, *code, perLevel, searchClass);
}

// Serves the golems of both Alchemy and Rune. Any level below 2 gives the first form and any level
// above 2 the third, so an unexpected level still yields a code that can be placed.
FourCc GolemByLevel(int level) {
  if (level <= 1) return "BWGC"_cc;
  return level == 2 ? "BWGS"_cc : "BWGI"_cc;
}

bool CasterCodeIsOneOf(SC cast, std::initializer_list<FourCc> codes) {
  // A caster that is not on display matches no list. In FireDamage it therefore counts as an
  // ordinary caster, and in Volley it is no assassin.
  if (!cast.caster.HasDisplayObject()) return false;
  return std::ranges::find(codes, cast.caster.GetObjectCode()) != codes.end();
}

// Flames and explosions: some casters have a fixed strength of their own.
int FireDamage(SC cast, int raised, int plain, std::initializer_list<FourCc> plainCasters) {
  // The fixed strength skips the hero's percentage but not the weather, since RainCut is applied
  // to whichever number was picked.
  return RainCut(CasterCodeIsOneOf(cast, plainCasters) ? plain : cast.Percent(raised));
}

// Sends damage, damage type and the reach at the first step, in this order. The third value is the
// caster's radius for step 0 at any spell level, which is also the search radius of the rows that
// call this, as they all use kFirstStep.
bool Missile(SC cast, SR request, FourCc code, int damage, int damageType) {
  request.objectCode = code;
  return Values(request, {damage, damageType, cast.Radius(0)});
}

// A change between -3 and +3 for each level, never 0.
int RollMorphChange(int level) {
  // An odd number of sides leaves one middle face, and subtracting it centres the roll on 0. At
  // level 1 there are 7 sides and 4 is taken off, giving -3 to 3; at level 2 there are 13 and 7 is
  // taken off, giving -6 to 6. The loop below rolls again on the middle face. The level must be at
  // least 1, because a one-sided die would give 0 for ever.
  const int sides = 6 * level + 1;
  int change = 0;
  while (change == 0) change = RollDice(1, sides) - (sides / 2 + 1);
  return change;
}

// The scale fits the change to the stat. Hit points use 10, so at level 1 they move by 10, 20 or
// 30 either way, while combat, speed and damage move by 1 to 3.
bool Morph(SC cast, SR request, ChangedStat stat, int scale) {
  return Values(request, {static_cast<int>(stat), RollMorphChange(cast.level) * scale, 0});
}

int RollWildFireType() {
  // Nine equal faces weight the damage types: type 3 on four of them, types 1 and 2 on two each,
  // and type 4 on one.
  const int roll = RollDice(1, 9);
  if (roll <= 4) return 3;
  if (roll <= 6) return 1;
  return roll <= 8 ? 2 : 4;
}

FourCc SpectralHordeCode(Race race) {
  // Ordered by race index, one code for each, so a new or moved race needs its entry at the
  // matching place.
  constexpr std::array<FourCc, kRaceCount> kCodes{
      "AHKX"_cc, "ADSX"_cc, "AUIX"_cc, "ABIX"_cc, "AMIX"_cc, "AOIX"_cc, "AEIX"_cc, "AWIX"_cc,
      "AKIX"_cc, "AFJX"_cc, "AAIX"_cc, "AVJX"_cc, "AHIX"_cc, "ALIX"_cc, "ARJX"_cc, "AGPC"_cc};
  // An index outside the table gets the fallback code below instead of reading past the array.
  const int index = ToIndex(race);
  return index >= 0 && index < kRaceCount ? kCodes[static_cast<std::size_t>(index)] : "AUBX"_cc;
}

FourCc DragonfearCode(Race race) {
  // The cases are race indices as ToIndex gives them, not names. If the races are renumbered,
  // these must follow, and nothing here would fail to compile as a reminder. Indices that are not
  // listed share the last code.
  switch (ToIndex(race)) {
    case 2:
    case 6:
    case 12: return "AADW"_cc;
    case 3:
    case 4:
    case 7:
    case 8: return "AADB"_cc;
    case 9:
    case 13:
    case 15: return "AADG"_cc;
    default: return "AADR"_cc;
  }
}

Race CasterRace(SC cast) {
  // The side is looked up only for an owner that is a player. For anyone else the race is kNone,
  // and the two illusion spells pick their code from that.
  return IsPlayer(cast.Owner()) ? GetSideRace(cast.Owner()) : Race::kNone;
}

constexpr std::array<FourCc, SpellCastRequest::kMorphFormCount> kTransformForms{
    "AOSX"_cc, "AKIX"_cc, "AHIX"_cc, "AEIX"_cc, "AOIX"_cc, "ABIX"_cc, "AUJX"_cc,
    "AHMX"_cc, "AMIX"_cc, "AULX"_cc, "ADJX"_cc, "AUMX"_cc, "AHGW"_cc, "AKNX"_cc,
    "ABGX"_cc, "AMMX"_cc, "AHGR"_cc, "AEGX"_cc, "AWGX"_cc, "ADGX"_cc, "AGGX"_cc};

bool Transform(SC cast, SR request) {
  // A better keep and a higher spell level both widen the dice, and each spell level counts as
  // much as two keep levels. A keep level of 3 and spell level 2 make 7 sides.
  const int sides = GetBestKeepLevel(cast.Owner()) + 2 * cast.level;
  // Two dice less 2 start the range at 0 and favour its middle. With 7 sides the form runs from 0
  // to 12, most often 6. With 11 sides the range reaches 20, the last of the 21 forms; larger dice
  // can roll beyond it, and the clamp turns those rolls into the last form.
  const int form =
      std::clamp(RollDice(2, sides) - 2, 0, static_cast<int>(kTransformForms.size()) - 1);
  // Sends the index of the form and not its code, so sender and receiver must agree on the order
  // of kTransformForms. The second value grows by 3 for each level and stops at 15, which level 5
  // reaches.
  return Values(request, {form, std::min(3 * cast.level, 15)});
}

// The weather of a spell, as the weather request numbers it.
enum Sky { kDayFine, kDayRain, kNightFine, kNightRain, kDayStorm, kNightStorm };

bool LightOrDarkness(SR request) {
  // Rain is carried over: the spell turns day into night or night into day, and a rainy sky stays
  // rainy. A storm has no case of its own here.
  const bool rain = IsRainingOnMap();
  if (IsNightOnMap()) return Values(request, {rain ? kDayRain : kDayFine});
  return Values(request, {rain ? kNightRain : kNightFine});
}

bool Storm(SC cast, SR request) {
  // Level 1 brings rain and level 2 or more a storm. The time of day stays as it is, which is why
  // each strength has a day and a night form.
  const bool storm = cast.level >= 2;
  if (IsNightOnMap()) return Values(request, {storm ? kNightStorm : kNightRain});
  return Values(request, {storm ? kDayStorm : kDayRain});
}

bool Resurrection(SC cast, SR request) {
  constexpr int kEverySideFromLevel = 3;
  // Replaces the side filter that SetTargetSearch has already copied from the row, which works
  // because fill runs after it. From level 3 on, the dead of every side are raised.
  request.sideFilter = cast.level >= kEverySideFromLevel ? kAll : kOwn;
  return true;
}

bool LifeWard(SC cast, SR request) {
  const UnitLogicObject* unit = AsUnit(&cast.caster);
  // A caster that already has the ward gets no second one. The false result makes BuildRowRequest
  // return nothing, so no request goes out and no effect is shown.
  if (unit != nullptr && unit->spellEffects.AmountOf(EffectKind::kCheatDeath) >= 1) return false;
  return Add(request, {Record(EffectKind::kCheatDeath, 1)});
}

bool CallLightning(SC cast, SR request) {
  // The hero's percentage is taken of 60 at level 1 and of 80 at level 2. The later steps work on
  // the raised number, so their order matters.
  int damage = cast.Percent(20 * cast.level + 40);
  // Taken off after the percentage, so these casters lose exactly 20 however strong their hero is.
  if (CasterCodeIsOneOf(cast, {"AONX"_cc, "AWNX"_cc})) damage -= 20;
  // Rain adds a tenth, rounded down: 66 for 60, and 71 for 65. Unlike fire, lightning gains from
  // it.
  if (IsRainingOnMap()) damage += damage / 10;
  // Rolls below 10 count as 10, then two strikes are added for each level, with 24 as the limit.
  // Level 1 thus gives 12 to 24 strikes, and level 7 reaches 24 even on the lowest roll.
  const int strikes = std::min(std::max(RollDice(1, 24), 10) + 2 * cast.level, 24);
  return Values(request, {damage, 2, 2, 0, strikes});
}

bool SelfSacrifice(SC cast, SR request) {
  // The damage comes from the hit points the caster has at the moment of casting, less one, and
  // the hero's percentage is applied on top. A caster with 201 hit points starts from 200.
  return Values(request, {cast.Percent(cast.caster.GetHitPoints() - 1), 2, 4, 0});
}

bool ChaosPlague(SC cast, SR request) {
  constexpr int kWithoutCommand = 28;
  constexpr int kWidest = 19;
  const UnitLogicObject* unit = AsUnit(&cast.caster);
  // The row's reach is kNone, so the radius was 0 until here. A unit spreads the plague as far as
  // its command, up to 19; a caster that is no unit has no command and gets the fixed 28.
  request.radius = unit ? std::min(GetUnitCommand(*unit), kWidest) : kWithoutCommand;
  // Falls by 3 for each level: 50 at level 1, 47 at level 2, and never below 5, which level 16
  // reaches.
  return Values(request, {std::max(53 - 3 * cast.level, 5)});
}

bool MarkEnemies(SC cast, SR request) {
  constexpr int kShortTable = 1;
  // A value is clamped to 16 bits, so a duration of 60,000 would be cut to 32,767 if it were sent
  // as it is. Divided by 1000 it goes out as 60; a remainder is dropped.
  return Values(request, {cast.DurationOfLevel(kShortTable) / 1000});
}

bool SummonSwarm(SC cast, SR request) {
  constexpr int kShorterPerLevel = 15'000;
  // Works on the duration that BuildRowRequest has already taken from the row's table. Each level
  // above the first takes 15,000 off, so level 3 loses 30,000: a larger swarm stays for a shorter
  // time.
  if (cast.level > 1) request.duration -= kShorterPerLevel * cast.Step();
  // Level 1 calls 5 creatures with 20 experience each, and level 3 calls 9 with 60. The hero's
  // bonus for the type is not part of it.
  return Summon(cast, request, "AUKX"_cc, 2 * cast.level + 3, 20 * cast.level);
}

bool SummonGuardian(SC cast, SR request) {
  constexpr std::array kGuardians{"AHGR"_cc, "AHGW"_cc, "AHGB"_cc};
  // The three codes are equally likely. The die starts at 1 and the array at 0, hence the
  // subtraction; the number of sides must match the length of the array.
  const FourCc code = kGuardians[static_cast<std::size_t>(RollDice(1, 3) - 1)];
  return SummonOne(cast, request, code, 20);
}

bool ScoutingEye(SC cast, SR request) {
  constexpr FourCc kEye = "AAEY"_cc;
  // The eyes gain experience from the side's research and not from the level of the spell, which
  // sets their number instead: two at level 1, three at level 2.
  const int research = GetPlayerResearchLevel(cast.Owner(), "PGAX"_cc);
  return Summon(cast, request, kEye, cast.level + 1, cast.TypeBonus(kEye) + 20 * research);
}

// Special ids, for items and abilities.
bool ManaLeech(SC cast, SR request) {
  constexpr int kPlainRadius = 10;
  const UnitLogicObject* unit = AsUnit(&cast.caster);
  // The row's reach of kNone leaves the radius to this function. Only a hero's reach grows with
  // the level; other units, and casters that are no units, get 10.
  request.radius = unit && unit->IsHero() ? cast.Radius(cast.Step()) : kPlainRadius;
  // Half of what level 3 takes is already taken at level 1: 50 against 100, before the hero's
  // percentage.
  return Values(request, {cast.Percent(25 * cast.level + 25)});
}

bool Volley(SC cast, SR request) {
  constexpr int kPlainRadius = 6;
  constexpr FourCc kAssassin = "ASSC"_cc;
  const UnitLogicObject* unit = AsUnit(&cast.caster);
  const bool assassin = CasterCodeIsOneOf(cast, {kAssassin});
  int radius = kPlainRadius;
  int damage = 30;
  if (unit != nullptr) {
    // The unit's own range can shorten the volley but not lengthen it: a range of 4 gives 4, and a
    // range of 9 gives 6.
    radius = std::min(kPlainRadius, unit->GetAttackValues(StatKind::kEffective).range);
    // Grows with the level of the unit, not of the spell. A level 5 unit starts from 40.
    damage = 30 + 2 * unit->record.level;
    // Multiplied before it is divided, so that the integer division loses less than 1: 40 becomes
    // 30, and 42 becomes 31. The hero's percentage comes after this.
    if (assassin) damage = damage * 3 / 4;
  }
  // Keeps a negative range from getting into the request. The radius is written directly and so
  // does not pass through the clamp in SetTargetSearch.
  request.radius = std::max(radius, 0);
  request.objectCode = assassin ? "EMA4"_cc : "EMA1"_cc;
  return Values(request, {cast.Percent(damage), 0, radius});
}

// Numbers of the duration tables, passed on to the caster's GetSpellDuration. Table 0 is a real
// table, so a row that takes no duration from a table needs a negative number, which is what
// BuildRowRequest tests for.
constexpr int kTable0 = 0, kTable2 = 2, kTable3 = 3, kTable4 = 4, kTable5 = 5, kTable6 = 6,
              kTable7 = 7;

// clang-format off
const std::array kRows{
    // Healing.
    SpellRow{.spell = SpellId::kHealSelf, .effectNumber = 0, .sound = 11, .reach = kCaster,
             .kind = kHeal, .casterEffect = "EZ11"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.Percent(50 * c.level) + HealBonus(c)}); }},
    SpellRow{.spell = SpellId::kCure, .effectNumber = 1, .sound = 15, .reach = kFirstOrSelf,
             .search = Search(kOwn, kUnits, true, kLiving, ArmyFlag::kTitan), .kind = kHealAndCure,
             .casterEffect = "EZ20"_cc, .impactEffect = "EZ20"_cc,
             .fill = [](SC c, SR r) {
               const int heal = c.Percent(10 * c.level);
               // If nothing is left to heal after the hero's percentage, the request becomes a
               // plain cure, so the spell keeps its other half and sends no heal of 0.
               if (heal == 0) r.kind = kCure;
               return Values(r, {heal});
             }},
    SpellRow{.spell = SpellId::kBlessing, .effectNumber = 2, .sound = 8, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "EZ20"_cc, .lastingEffect = "EBLS"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kMorale, c.level + 1)}); }},
    SpellRow{.spell = SpellId::kWhiteWard, .effectNumber = 3, .sound = 7, .reach = kFirstOrSelf,
             .search = Search(kOwn, kUnits, true, kLiving, ArmyFlag::kEvil), .durationTable = kTable0,
             .casterEffect = "EZ20"_cc, .lastingEffect = "EZ22"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kResistance, 5 * c.level)}); }},
    SpellRow{.spell = SpellId::kHealGroup, .effectNumber = 4, .sound = 11, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, true, kWounded, ArmyFlag::kTitan), .kind = kHeal,
             .casterEffect = "EZ11"_cc, .impactEffect = "EZ11"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.Percent(50 * c.level) + HealBonus(c)}); }},
    SpellRow{.spell = SpellId::kInvigorate, .effectNumber = 6, .sound = 12, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, true, kLiving, ArmyFlag::kUndead), .durationTable = kTable0,
             .casterEffect = "EZ20"_cc, .lastingEffect = "EZ23"_cc,
             .fill = [](SC c, SR r) {
               // Grows from 2 at level 1 to 5 at level 4, and stays there.
               return Add(r, {Record(EffectKind::kInvigorated, std::min(c.level + 1, 5))});
             }},
    SpellRow{.spell = SpellId::kMajorHealing, .effectNumber = 7, .sound = 11, .reach = kFixed,
             .search = Within(255, Search(kOwn, kUnits, true, kWounded, ArmyFlag::kTitan)),
             .kind = kHealAndCure, .casterEffect = "EZ11"_cc, .impactEffect = "EZ11"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.Percent(100 * c.level) + HealBonus(c)}); }},
    SpellRow{.spell = SpellId::kLifeWard, .effectNumber = 8, .sound = 13, .reach = kCaster,
             .durationTable = kTable7, .casterEffect = "EZ20"_cc, .lastingEffect = "EZ24"_cc,
             .fill = LifeWard},
    SpellRow{.spell = SpellId::kResurrection, .effectNumber = 9, .sound = 14, .reach = kLevelStep,
             .search = Search(kOwn, kUnits, false, HealthFilter::kDead, kLifeless),
             .kind = kRaiseDead, .casterEffect = "EZ20"_cc, .impactEffect = "EZ13"_cc,
             .fill = Resurrection},

    // Summoning.
    SpellRow{.spell = SpellId::kSummonQuasit, .effectNumber = 53, .sound = 5, .kind = kSummon,
             .durationTable = kTable7, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) {
               // Level and school decide the number of creatures and not their experience, which
               // is the hero's bonus for the type and nothing else.
               return Summon(c, r, "AVBX"_cc, CountBySchool(c, SpellSchool::kSummoning),
                             c.TypeBonus("AVBX"_cc));
             }},
    SpellRow{.spell = SpellId::kCircleOfPower, .effectNumber = 54, .sound = 42,
             .kind = kPlaceObject, .durationTable = kTable2, .impactEffect = "EZ36"_cc,
             .fill = [](SC c, SR r) { return Place(c, r, "BMCP"_cc); }},
    SpellRow{.spell = SpellId::kPhantomSteed, .effectNumber = 55, .sound = 34, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, false, kLiving, {}, ArmyFlag::kCavalry), .kind = kTimedBoost,
             .durationTable = kTable0, .casterEffect = "EZ37"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.level + 1, 5 * c.level, 5 * c.level}); }},
    SpellRow{.spell = SpellId::kSummonImp, .effectNumber = 57, .sound = 38, .kind = kSummon,
             .durationTable = kTable5, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AAIM"_cc, 20); },
             .armyCheck = "AAIM"_cc},
    SpellRow{.spell = SpellId::kScoutingEye, .effectNumber = 58, .sound = 37, .kind = kSummon,
             .durationTable = kTable6, .durationSteps = 1, .impactEffect = "EZ34"_cc,
             .fill = ScoutingEye, .armyCheck = "AAEY"_cc},
    SpellRow{.spell = SpellId::kSoulharvest, .effectNumber = 60, .sound = 32, .kind = kSummon,
             .durationTable = kTable0, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) {
               // One creature for each level, without the check of the school that Summon Quasit
               // and Raise Zombie make.
               return Summon(c, r, "AVIX"_cc, c.level, c.TypeBonus("AVIX"_cc));
             }},
    SpellRow{.spell = SpellId::kBanish, .effectNumber = 61, .sound = 30, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false, kLiving, {}, ArmyFlag::kOtherworldly), .kind = kBanish,
             .casterEffect = "EZ37"_cc, .impactEffect = "EZ37"_cc,
             .fill = [](SC c, SR r) { return Values(r, {2 * c.level}); }},
    SpellRow{.spell = SpellId::kDaemongate, .effectNumber = 62, .sound = 21, .kind = kSummon,
             .durationTable = kTable6, .durationSteps = 1, .impactEffect = "EZ35"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AADE"_cc, 50); },
             .armyCheck = "AADE"_cc},

    // Nature.
    SpellRow{.spell = SpellId::kSummonSprite, .effectNumber = 33, .sound = 5, .kind = kSummon,
             .durationTable = kTable7, .impactEffect = "EZ14"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AASP"_cc, 20); }},
    SpellRow{.spell = SpellId::kGemberry, .effectNumber = 34, .sound = 15, .reach = kFirstOrSelf,
             .search = Search(kOwn, kUnits, true, kLiving, kUnhealable), .kind = kHeal,
             .casterEffect = "EZ15"_cc, .impactEffect = "EZ15"_cc,
             .fill = [](SC c, SR r) {
               // Level 1 keeps the row's kHeal. From level 2 the same spell cures as well, and its
               // heal grows from 25 to 50 before the hero's percentage.
               if (c.level >= 2) r.kind = kHealAndCure;
               return Values(r, {c.Percent(25 * c.level)});
             }},
    SpellRow{.spell = SpellId::kEntangle, .effectNumber = 35, .sound = 40, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false, kLiving, ArmyFlag::kFlying, ArmyFlag::kWalking),
             .durationTable = kTable6, .casterEffect = "EZ19"_cc, .lastingEffect = "EZ16"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kSlow, 2 * c.level + 2)}); }},
    SpellRow{.spell = SpellId::kShillelagh, .effectNumber = 36, .sound = 29, .reach = kCaster,
             .durationTable = kTable0, .lastingEffect = "EZ17"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kCombat, 5 * c.level)}); }},
    SpellRow{.spell = SpellId::kSummonUnicorn, .effectNumber = 37, .sound = 34, .kind = kSummon,
             .durationTable = kTable0, .impactEffect = "EZ18"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AEDX"_cc, 20); }},
    SpellRow{.spell = SpellId::kWallOfThorns, .effectNumber = 38, .sound = 28,
             .kind = kPlaceObject, .durationTable = kTable4, .impactEffect = "EZ18"_cc,
             .fill = [](SC c, SR r) { return Place(c, r, "BWBR"_cc); }},
    SpellRow{.spell = SpellId::kCallLightning, .effectNumber = 39, .sound = 9, .reach = kFirstStep,
             .search = Search(kEnemy, kEither, false), .kind = kDamage,
             .impactEffect = "EZ09"_cc, .fill = CallLightning},
    SpellRow{.spell = SpellId::kSummonTreant, .effectNumber = 40, .sound = 33, .kind = kSummon,
             .durationTable = kTable7, .impactEffect = "EZ18"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AWJX"_cc, 20); }},
    SpellRow{.spell = SpellId::kChangeWeather, .effectNumber = 41, .sound = 17, .kind = kWeather,
             .casterEffect = "EZ19"_cc,
             .fill = [](SC c, SR r) { return Values(r, {static_cast<std::int16_t>(c.target.value)}); }},
    SpellRow{.spell = SpellId::kElementalism, .effectNumber = 42, .sound = 32, .kind = kSummon,
             .durationTable = kTable6, .durationSteps = 1, .impactEffect = "EZ14"_cc,
             .fill = [](SC c, SR r) {
               // Each level above the first adds 50 experience. The final 2 is the search class,
               // handed on for the host's search for a free cell, where most summoning spells
               // leave it at 1.
               return SummonChosen(c, r, {"AAEA"_cc, "AAEE"_cc, "AAEF"_cc, "AAEW"_cc}, 50, 2);
             }},

    // Illusion.
    SpellRow{.spell = SpellId::kShadowform, .effectNumber = 63, .sound = 22, .reach = kCaster,
             .kind = kTimedBoost, .durationTable = kTable0, .casterEffect = "EILU"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.level, 5 * c.level, 5 * c.level}); }},
    SpellRow{.spell = SpellId::kScare, .effectNumber = 64, .sound = 31, .reach = kLevelStep,
             .search = Search(kEnemy, kUnits, false, kLiving, ArmyFlag::kUndead), .kind = kCondition,
             .casterEffect = "EILU"_cc, .impactEffect = "EILE"_cc,
             .fill = [](SC c, SR r) { return Values(r, {0, 2 * c.level + 4}); }},
    SpellRow{.spell = SpellId::kLightOrDarkness, .effectNumber = 65, .sound = 17, .kind = kWeather,
             .casterEffect = "EZ19"_cc, .fill = [](SC, SR r) { return LightOrDarkness(r); }},
    SpellRow{.spell = SpellId::kAwe, .effectNumber = 66, .sound = 43, .reach = kLevelStep,
             .search = Search(kEnemy, kUnits, false, kLiving, ArmyFlag::kUndead), .kind = kCondition,
             .casterEffect = "EILU"_cc, .impactEffect = "EILE"_cc,
             .fill = [](SC c, SR r) { return Values(r, {3, 2 * c.level + 4}); }},
    SpellRow{.spell = SpellId::kSpectralHorde, .effectNumber = 67, .sound = 42, .kind = kIllusions,
             .durationTable = kTable7, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) {
               // The code is looked up once and used twice, so that the hero's bonus belongs to
               // the creature that is really called. Level 2 calls eight of them.
               const FourCc code = SpectralHordeCode(CasterRace(c));
               return Summon(c, r, code, 2 * c.level + 4, c.TypeBonus(code));
             }},
    SpellRow{.spell = SpellId::kDragonfear, .effectNumber = 68, .sound = 44, .kind = kIllusions,
             .durationTable = kTable7, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) {
               // One illusion at any level. The level still counts through the duration, which
               // BuildRowRequest takes from the row's table.
               const FourCc code = DragonfearCode(CasterRace(c));
               return Summon(c, r, code, 1, c.TypeBonus(code));
             }},
    SpellRow{.spell = SpellId::kInvisibility, .effectNumber = 69, .sound = 40, .reach = kCaster,
             .kind = kConceal, .durationTable = kTable0, .casterEffect = "EILU"_cc},
    SpellRow{.spell = SpellId::kCallShadow, .effectNumber = 70, .sound = 16, .kind = kSummon,
             .impactEffect = "EZ08"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AUXX"_cc, 20); }},
    SpellRow{.spell = SpellId::kMutate, .effectNumber = 71, .sound = 29, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false, kLiving, kUnmoved), .kind = kMutate,
             .casterEffect = "EILU"_cc, .impactEffect = "EZ12"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.level + 1}); }},
    SpellRow{.spell = SpellId::kTransform, .effectNumber = 72, .sound = 42, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, false, kLiving, kTooStrongToTransform, kSmallOrMedium),
             .kind = kMorph, .casterEffect = "EILU"_cc, .impactEffect = "EILE"_cc,
             .fill = Transform},

    // Necromancy.
    SpellRow{.spell = SpellId::kRaiseSkeleton, .effectNumber = 13, .sound = 16, .kind = kSummon,
             .durationTable = kTable0, .impactEffect = "EZ08"_cc,
             .fill = [](SC c, SR r) {
               // Level 3 calls four skeletons, each with the hero's bonus plus 10. As the number
               // already grows with the level, the experience rises by 5 a step and not by the 20
               // of the single creatures.
               return Summon(c, r, "AUIX"_cc, c.level + 1, c.TypeBonus("AUIX"_cc) + 5 * c.Step());
             }},
    SpellRow{.spell = SpellId::kRaiseZombie, .effectNumber = 14, .sound = 16, .kind = kSummon,
             .durationTable = kTable7, .impactEffect = "EZ08"_cc,
             .fill = [](SC c, SR r) {
               // A hero behind in Necromancy raises one fewer. The 5 experience a step follow the
               // level of the spell, so a lagging school does not lower them.
               return Summon(c, r, "AUBX"_cc, CountBySchool(c, SpellSchool::kNecromancy),
                             c.TypeBonus("AUBX"_cc) + 5 * c.Step());
             },
             .armyCheck = "AUBX"_cc},
    SpellRow{.spell = SpellId::kBlackPortal, .effectNumber = 16, .sound = 19,
             .kind = kPlaceObject, .durationTable = kTable2, .impactEffect = "EZ05"_cc,
             .fill = [](SC c, SR r) { return Place(c, r, "BMBP"_cc); }},
    SpellRow{.spell = SpellId::kRaiseWight, .effectNumber = 17, .sound = 16, .kind = kSummon,
             .durationTable = kTable6, .durationSteps = 2, .impactEffect = "EZ08"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AUJX"_cc, 20); }},
    SpellRow{.spell = SpellId::kVampirism, .effectNumber = 18, .sound = 20, .reach = kLevelStep,
             .search = Search(kOwn, kUnits, true, kLiving, kNotFedOn), .durationTable = kTable0,
             .casterEffect = "EZ27"_cc, .lastingEffect = "EZ26"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kVampirism, c.level + 1)}); }},
    SpellRow{.spell = SpellId::kDarkstorm, .effectNumber = 19, .sound = 21, .kind = kWeather,
             .casterEffect = "EZ27"_cc, .fill = [](SC, SR r) { return Values(r, {kNightRain}); }},
    SpellRow{.spell = SpellId::kBoneCurse, .effectNumber = 71, .sound = 29, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false, kLiving, kBoneCurseProof, kBoneCurseVictims),
             .kind = kRaiseUndead, .casterEffect = "EZ27"_cc, .impactEffect = "EZ41"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.level + 1}); }},
    SpellRow{.spell = SpellId::kRingOfIce, .effectNumber = 21, .sound = 23, .reach = kFixed,
             .search = Within(7, Search(kEnemy, kEither, false)), .kind = kDamage,
             .casterEffect = "EZ07"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.Percent(25 * c.level + 25), 2, 1, 0}); }},
    SpellRow{.spell = SpellId::kRaiseChampion, .effectNumber = 22, .sound = 17, .kind = kSummon,
             .durationTable = kTable6, .durationSteps = 1, .impactEffect = "EZ08"_cc,
             .fill = [](SC c, SR r) {
               // The choice comes from the same kind of panel as that of Elementalism, but each
               // level adds 20 experience instead of 50, and the search class is the usual 1.
               return SummonChosen(c, r, {"AUXX"_cc, "AUMX"_cc, "AUGX"_cc, "AUAX"_cc}, 20, 1);
             }},

    // Pyromancy.
    SpellRow{.spell = SpellId::kHandOfFlame, .effectNumber = 23, .sound = 27, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false), .kind = kMissile,
             .fill = [](SC c, SR r) {
               // The percentage is taken first and the weather applied to the result. Level 1
               // starts from 20, level 2 from 30.
               return Missile(c, r, "EMF0"_cc, RainCut(c.Percent(10 * c.level + 10)), 3);
             }},
    SpellRow{.spell = SpellId::kSoulFlame, .effectNumber = 24, .sound = 15, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, false), .kind = kExperience,
             .casterEffect = "EZ30"_cc, .impactEffect = "EF01"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.Percent(5 * c.level + 5), 10 * c.level}); }},
    SpellRow{.spell = SpellId::kCauterize, .effectNumber = 25, .sound = 11, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, true, kWounded, ArmyFlag::kTitan), .kind = kHeal,
             .casterEffect = "EF04"_cc, .impactEffect = "EF04"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.Percent(20 * c.level)}); }},
    SpellRow{.spell = SpellId::kResistFire, .effectNumber = 26, .sound = 25, .reach = kFirstOrSelf,
             .search = Search(kOwn, kUnits, true), .durationTable = kTable0,
             .casterEffect = "EZ29"_cc, .lastingEffect = "EZ28"_cc,
             .fill = [](SC c, SR r) {
               // Level 1 gives 25 and level 4 gives 100; nothing here limits it beyond that.
               return Add(r, {Record(EffectKind::kFireResistance, 25 * c.level)});
             }},
    SpellRow{.spell = SpellId::kRingOfFire, .effectNumber = 27, .sound = 47, .reach = kFixed,
             .search = Within(6, Search(kEnemy, kEither, false)), .kind = kDamage,
             .casterEffect = "EZ06"_cc,
             .fill = [](SC c, SR r) {
               // At level 1 an ordinary caster starts from 50, which the hero then raises, while
               // the three listed casters deal 45 with no help from the hero. At level 3 the
               // numbers are 100 and 85.
               const int damage = FireDamage(c, 25 * c.level + 25, 20 * c.level + 25,
                                             {"AHGR"_cc, "ARGX"_cc, "AMMX"_cc});
               return Values(r, {damage, 2, 3});
             }},
    SpellRow{.spell = SpellId::kFirebreath, .effectNumber = 28, .sound = 26, .reach = kFirstOrSelf,
             .search = Search(kOwn, kUnits, false), .durationTable = kTable0,
             .casterEffect = "EZ31"_cc, .lastingEffect = "EZ33"_cc,
             .fill = [](SC c, SR r) {
               // The amount stays 0 and the numbers travel in the extras, the first of which is 10
               // at level 1 and 5 more for each further level. The friends found and the caster
               // itself are both targets, because the reach is kFirstOrSelf.
               return Add(r, {Record(EffectKind::kAttackChange, 0, {5 * c.level + 5, 3, 5, 0})});
             }},
    SpellRow{.spell = SpellId::kBerserker, .effectNumber = 29, .sound = 28, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, false, kLiving, ArmyFlag::kMachine), .kind = kDisable,
             .durationTable = kTable7, .casterEffect = "EZ30"_cc,
             .fill = [](SC c, SR r) {
               // Values and Add both return true, so the && merely runs one after the other and
               // gives the fill its result. At level 1 the request carries the value 2 and two
               // records, combat 5 and speed 5; at level 3 these are 7 and 9.
               return Values(r, {2}) && Add(r, {Record(EffectKind::kCombat, c.level + 4),
                                                Record(EffectKind::kSpeed, 2 * c.level + 3)});
             }},
    SpellRow{.spell = SpellId::kPillarOfFire, .effectNumber = 30, .sound = 35, .reach = kFixed,
             .search = Within(3, Search(kEnemy, kEither, false)), .kind = kDamage,
             .casterEffect = "EZ32"_cc,
             .fill = [](SC c, SR r) {
               // Ordinary casters start from 100 at level 1 and 140 at level 2. The two listed
               // ones deal 80 and 120, to which the hero adds nothing.
               const int damage =
                   FireDamage(c, 40 * c.level + 60, 40 * c.level + 40, {"AKNX"_cc, "AMMX"_cc});
               return Values(r, {damage, 2, 3});
             }},
    SpellRow{.spell = SpellId::kFireElemental, .effectNumber = 31, .sound = 32, .kind = kSummon,
             .durationTable = kTable5, .impactEffect = "EZ14"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AAEF"_cc, 50); },
             .armyCheck = "AAEF"_cc},
    SpellRow{.spell = SpellId::kArmageddon, .effectNumber = 32, .sound = 9, .reach = kFirstStep,
             .search = Search(kEnemy, kEither, false), .kind = kDamage, .impactEffect = "EZ32"_cc,
             .fill = [](SC c, SR r) {
               // Starts from 100 at level 1 and from 200 at level 3. There is no list of casters
               // with a fixed strength here, so the hero's percentage counts for everyone.
               return Values(r, {RainCut(c.Percent(50 * c.level + 50)), 2, 3});
             }},

    // Alchemy. Lesser Item, Transmute, Minor Item and Acquire do more than send.
    SpellRow{.spell = SpellId::kCharm, .effectNumber = 45, .sound = 43, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "EZ20"_cc, .lastingEffect = "EZ39"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kDiscount, 2 * c.level)}); }},
    SpellRow{.spell = SpellId::kClayGolem, .effectNumber = 46, .sound = 5, .kind = kSummon,
             .durationTable = kTable7, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AAIX"_cc, 20); }},
    SpellRow{.spell = SpellId::kMinorItem, .effectNumber = 48, .sound = 46,
             .impactEffect = "EZ20"_cc},
    SpellRow{.spell = SpellId::kAcquire, .effectNumber = 48, .sound = 46,
             .impactEffect = "EZ20"_cc},
    SpellRow{.spell = SpellId::kStoneGolem, .effectNumber = 49, .sound = 24,
             .kind = kPlaceObject, .impactEffect = "EZ35"_cc,
             .fill = [](SC c, SR r) {
               // The row names no duration table, so the duration is still unset when fill runs.
               // Level 1 gives 600,000 and level 3 gives 840,000. The golem of the Rune school
               // places the same objects but takes its duration from a table, by way of the
               // caster.
               r.duration = 120'000 * c.level + 480'000;  // No caster makes it last longer.
               return Place(c, r, GolemByLevel(c.level));
             }},
    SpellRow{.spell = SpellId::kNullifyEnemyItems, .effectNumber = 67, .sound = 26,
             .reach = kCaster, .kind = kRecordsUnderfoot, .durationTable = kTable6,
             .casterEffect = "EZ26"_cc, .lastingEffect = "EZ69"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kCancelEnemyItems, 0)}); }},
    SpellRow{.spell = SpellId::kIronGolem, .effectNumber = 46, .sound = 5, .kind = kSummon,
             .durationTable = kTable6, .durationSteps = 1, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AAGX"_cc, 20); }},
    SpellRow{.spell = SpellId::kDoubleItemPowers, .effectNumber = 67, .sound = 26,
             .reach = kCaster, .kind = kRecordsUnderfoot, .durationTable = kTable0,
             .casterEffect = "EZ26"_cc, .lastingEffect = "EZ80"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kDoubleItems, 0)}); }},

    // Rune. Rune Item only drops an item.
    SpellRow{.spell = SpellId::kStoneskin, .effectNumber = 73, .sound = 33, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "ERUC"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kArmour, 10)}); },
             .animation = 6},
    SpellRow{.spell = SpellId::kGemOfWisdom, .effectNumber = 74, .sound = 13,
             .casterEffect = "ERUC"_cc,
             .fill = [](SC c, SR) {
               // Changes the side's state while the request is being built, before anything is
               // sent. BuildRowRequest must therefore run once for each real cast of this spell,
               // and not merely to look at the result. The bonus is 20 at level 1, before the
               // hero's percentage.
               SetNextSpellBonus(c.Owner(), c.Percent(10 * c.level + 10));
               return true;
             }},
    SpellRow{.spell = SpellId::kDig, .effectNumber = 75, .sound = 42, .reach = kCaster,
             .durationTable = kTable7, .casterEffect = "ERUC"_cc, .lastingEffect = "EZ39"_cc,
             .fill = [](SC c, SR r) {
               // Rises by 10 a level, from 20 at level 1 to 70 at level 6, and is then held at 75,
               // so the cut stays below the whole building time.
               return Add(r, {Record(EffectKind::kBuildingTimeCut, std::min(10 * c.level + 10, 75))});
             }},
    SpellRow{.spell = SpellId::kEarthpower, .effectNumber = 76, .sound = 24, .reach = kLevelStep,
             .search = Search(kOwn, kBuildings, false, kWounded), .kind = kHeal,
             .casterEffect = "ERUC"_cc, .impactEffect = "EZ00"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.Percent(200 * c.level)}); }},
    SpellRow{.spell = SpellId::kResistMagic, .effectNumber = 77, .sound = 36, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "ERUC"_cc,
             .fill = [](SC c, SR r) {
               // Like Resist Fire, 25 for each level. This ward goes to the caster alone, as the
               // row's reach is kCaster.
               return Add(r, {Record(EffectKind::kMagicResistance, 25 * c.level)});
             },
             .animation = 7},
    SpellRow{.spell = SpellId::kDoomstones, .effectNumber = 78, .sound = 27, .reach = kFirstStep,
             .search = Search(kEnemy, kEither, false), .kind = kMissile, .casterEffect = "ERUC"_cc,
             .fill = [](SC c, SR r) {
               // Starts from 30 at level 1 and 50 at level 2. Unlike Hand Of Flame, it is not
               // affected by rain.
               return Missile(c, r, "EMC0"_cc, c.Percent(20 * c.level + 10), 5);
             }},
    SpellRow{.spell = SpellId::kRuneStoneGolem, .effectNumber = 79, .sound = 24,
             .kind = kPlaceObject, .durationTable = kTable3, .casterEffect = "ERUC"_cc,
             .impactEffect = "EZ35"_cc,
             .fill = [](SC c, SR r) { return Place(c, r, GolemByLevel(c.level)); }},
    SpellRow{.spell = SpellId::kResistMissile, .effectNumber = 75, .sound = 39, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "ERUC"_cc, .lastingEffect = "EZ40"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kMissileResistance, 1)}); }},
    SpellRow{.spell = SpellId::kStonecall, .effectNumber = 82, .sound = 32, .kind = kSummon,
             .durationTable = kTable5, .casterEffect = "ERUC"_cc, .impactEffect = "EZ34"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "AAEE"_cc, 50, 2); },
             .armyCheck = "AAEE"_cc},

    // Ice. Ring Of Ice is the Necromancy spell.
    SpellRow{.spell = SpellId::kHandOfIce, .effectNumber = 83, .sound = 27, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false), .kind = kMissile, .casterEffect = "EISP"_cc,
             .fill = [](SC c, SR r) {
               // Starts from 25 at level 1, and 10 more for each further level. Rain does not
               // weaken it, as it does the flame of the same shape.
               return Missile(c, r, "EMIS"_cc, c.Percent(10 * c.level + 15), 1);
             }},
    SpellRow{.spell = SpellId::kStorm, .effectNumber = 84, .sound = 21, .kind = kWeather,
             .casterEffect = "EZ27"_cc, .fill = Storm},
    SpellRow{.spell = SpellId::kIceArmour, .effectNumber = 85, .sound = 2, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "EISP"_cc, .lastingEffect = "EIAR"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kArmour, 5 * c.level)}); }},
    SpellRow{.spell = SpellId::kCalm, .effectNumber = 86, .sound = 40, .reach = kLevelStep,
             .search = Search(kAll, kUnits, true), .kind = kDispel, .casterEffect = "EISP"_cc,
             .impactEffect = "EISP"_cc},
    SpellRow{.spell = SpellId::kFreeze, .effectNumber = 88, .sound = 40, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false), .durationTable = kTable6,
             .casterEffect = "EISP"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kFrozen, c.level + 1)}); },
             .animation = 7},
    SpellRow{.spell = SpellId::kWallOfIce, .effectNumber = 89, .sound = 28,
             .kind = kPlaceObject, .durationTable = kTable4, .impactEffect = "EISP"_cc,
             .fill = [](SC c, SR r) { return Place(c, r, "BWIC"_cc); }},
    SpellRow{.spell = SpellId::kIceFlow, .effectNumber = 90, .sound = 3, .reach = kCaster,
             .durationTable = kTable6, .casterEffect = "EISP"_cc, .lastingEffect = "EMIF"_cc,
             .fill = [](SC c, SR r) {
               // The extras are plain integers, so the code of the missile is sent as its numeric
               // value. The same code also serves as the row's lasting effect.
               const int missile = static_cast<int>("EMIF"_cc.Value());
               // The first extra is the damage, already raised by the hero's percentage, as it
               // stood at the time of casting: it starts from 20 at level 1 and 35 at level 2.
               return Add(r, {Record(EffectKind::kAttackChange, 0,
                                     {c.Percent(15 * c.level + 5), 1, 12, missile})});
             }},
    SpellRow{.spell = SpellId::kFreezeMagic, .effectNumber = 91, .sound = 36, .reach = kCaster,
             .kind = kManaRegeneration, .durationTable = kTable0, .casterEffect = "EISP"_cc,
             .lastingEffect = "EIFM"_cc,
             .fill = [](SC, SR r) { return Values(r, {0}) && Add(r, {Record(EffectKind::kEmpty, 0)}); }},
    SpellRow{.spell = SpellId::kIceStorm, .effectNumber = 92, .sound = 9, .reach = kFirstStep,
             .search = Search(kEnemy, kEither, false), .kind = kMissile, .casterEffect = "EIST"_cc,
             .impactEffect = "EIST"_cc,
             .fill = [](SC c, SR r) {
               // Starts from 100 at level 1, with 50 more for each further level.
               return Missile(c, r, "EMM2"_cc, c.Percent(50 * c.level + 50), 1);
             }},

    // Chaos. Drain Mana is the mana leech of the items, and Morph Resources a trade.
    SpellRow{.spell = SpellId::kMorphCombat, .effectNumber = 93, .sound = 20, .reach = kFirstStep,
             .search = Search(kAll, kUnits, false), .kind = kChangeStat, .casterEffect = "ECHC"_cc,
             .impactEffect = "ECHC"_cc, .fill = [](SC c, SR r) { return Morph(c, r, ChangedStat::kCombat, 1); }},
    SpellRow{.spell = SpellId::kMorphSpeed, .effectNumber = 94, .sound = 20, .reach = kFirstStep,
             .search = Search(kAll, kUnits, false), .kind = kChangeStat, .casterEffect = "ECHC"_cc,
             .impactEffect = "ECHC"_cc, .fill = [](SC c, SR r) { return Morph(c, r, ChangedStat::kSpeed, 1); }},
    SpellRow{.spell = SpellId::kMorphHealth, .effectNumber = 93, .sound = 20, .reach = kFirstStep,
             .search = Search(kAll, kUnits, false), .kind = kChangeStat, .casterEffect = "ECHC"_cc,
             .impactEffect = "ECHC"_cc, .fill = [](SC c, SR r) { return Morph(c, r, ChangedStat::kHitPoints, 10); }},
    SpellRow{.spell = SpellId::kMorphDamage, .effectNumber = 96, .sound = 20, .reach = kFirstStep,
             .search = Search(kAll, kUnits, false), .kind = kChangeStat, .casterEffect = "ECHC"_cc,
             .impactEffect = "ECHC"_cc, .fill = [](SC c, SR r) { return Morph(c, r, ChangedStat::kDamage, 1); }},
    SpellRow{.spell = SpellId::kMorphTower, .effectNumber = 97, .sound = 20, .reach = kFirstStep,
             .search = Search(kAll, kBuildings, false), .kind = kChangeStat,
             .casterEffect = "ECHC"_cc, .impactEffect = "ECHC"_cc,
             .fill = [](SC c, SR r) {
               // The roll of 1 to 4 is shifted to 0 to 3 and cast straight to ChangedStat, so the
               // draw depends on how that enumeration is numbered. The unit spells have a fixed
               // stat; for a tower chance picks it.
               const auto stat = static_cast<ChangedStat>(RollDice(1, 4) - 1);
               // Hit points are scaled by 10, as in Morph Health. The change is rolled after the
               // stat, and can be a loss as well as a gain.
               const int change =
                   RollMorphChange(c.level) * (stat == ChangedStat::kHitPoints ? 10 : 1);
               // The third value is 1, where Morph sends 0 for units.
               return Values(r, {static_cast<int>(stat), change, 1});
             }},
    SpellRow{.spell = SpellId::kLearnSpell, .effectNumber = 100, .sound = 36, .kind = kResearch,
             .casterEffect = "ECHC"_cc, .fill = [](SC c, SR r) { return Values(r, {c.level}); }},
    SpellRow{.spell = SpellId::kWildFire, .effectNumber = 101, .sound = 9, .reach = kFirstStep,
             .search = Search(kEnemy, kEither, false), .kind = kMissile, .casterEffect = "ECHW"_cc,
             .impactEffect = "ECHW"_cc,
             .fill = [](SC c, SR r) {
               // The damage is fixed by level and hero, 50 at level 1 before the percentage, while
               // its type is rolled anew for each cast.
               return Missile(c, r, "EMM4"_cc, c.Percent(30 * c.level + 20), RollWildFireType());
             }},
    SpellRow{.spell = SpellId::kChaosPlague, .effectNumber = 102, .sound = 18, .reach = kNone,
             .search = Search(kEnemy, kUnits, false, kLiving, kUnmoved), .kind = kPlague,
             .casterEffect = "EZ19"_cc, .impactEffect = "EZ25"_cc, .fill = ChaosPlague},

    // Poison. The twin summoning sends two requests.
    SpellRow{.spell = SpellId::kImmunity, .effectNumber = 100, .sound = 8, .reach = kCaster,
             .durationTable = kTable7, .casterEffect = "EZ20"_cc, .lastingEffect = "EIMM"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kPoisonWard, 1)}); }},
    SpellRow{.spell = SpellId::kPoisonCloud, .effectNumber = 101, .sound = 18, .reach = kLevelStep,
             .search = Search(kEnemy, kUnits, false, kLiving, {}, kLivingKin), .kind = kCondition,
             .casterEffect = "EZ19"_cc, .impactEffect = "EZ25"_cc,
             .fill = [](SC, SR r) { return Values(r, {4, 0}); }},
    SpellRow{.spell = SpellId::kSummonWasp, .effectNumber = 102, .sound = 34, .kind = kSummon,
             .durationTable = kTable7, .impactEffect = "EZ18"_cc,
             .fill = [](SC c, SR r) {
               // Level 3 calls three, each with the hero's bonus for the type. Their experience
               // does not grow with the level.
               return Summon(c, r, "AAWA"_cc, c.level, c.TypeBonus("AAWA"_cc));
             }},
    SpellRow{.spell = SpellId::kAntidote, .effectNumber = 103, .sound = 15, .reach = kLevelStep,
             .search = Search(kOwn, kUnits, true), .kind = kCure, .casterEffect = "EZ20"_cc,
             .impactEffect = "EZ20"_cc},
    SpellRow{.spell = SpellId::kVenomTouch, .effectNumber = 104, .sound = 26, .reach = kFirstOrSelf,
             .search = Search(kOwn, kUnits, false), .durationTable = kTable0,
             .casterEffect = "EPOC"_cc, .lastingEffect = "ESVT"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kVenomTouch, 0)}); }},
    SpellRow{.spell = SpellId::kPoisonGate, .effectNumber = 105, .sound = 26, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "EZ19"_cc, .lastingEffect = "EPGA"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kPoisonSummons, 0)}); }},
    SpellRow{.spell = SpellId::kSprayPoison, .effectNumber = 78, .sound = 27, .reach = kFirstStep,
             .search = Search(kEnemy, kEither, false), .kind = kMissile, .casterEffect = "EPOC"_cc,
             .fill = [](SC c, SR r) {
               // Starts from 40 at level 1 and gains 10 a level, so it begins stronger than Hand
               // Of Ice, which starts from 25 and gains the same.
               return Missile(c, r, "EMAP"_cc, c.Percent(10 * c.level + 30), 0);
             }},
    SpellRow{.spell = SpellId::kGuardianNaga, .effectNumber = 107, .sound = 34, .kind = kSummon,
             .durationTable = kTable0, .impactEffect = "EZ18"_cc,
             .fill = [](SC c, SR r) { return SummonOne(c, r, "ALGX"_cc, 20); }},
    SpellRow{.spell = SpellId::kRot, .effectNumber = 108, .sound = 15, .reach = kLevelOrSelf,
             .search = Search(kEnemy, kUnits, true), .kind = kWorsenAfflictions,
             .casterEffect = "EPOC"_cc, .impactEffect = "EPOC"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.level + 1}); }},

    // Divination. Its Banish is the Summoning spell.
    SpellRow{.spell = SpellId::kResistanceWard, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable0, .casterEffect = "EARC"_cc,
             .lastingEffect = "EZ65"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kResistance, 10)}); }},
    SpellRow{.spell = SpellId::kArmourWard, .effectNumber = 111, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable0, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ66"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kArmour, 10)}); }},
    SpellRow{.spell = SpellId::kSeeInvisible, .effectNumber = 112, .sound = 42, .reach = kCaster,
             .durationTable = kTable7, .casterEffect = "EDVC"_cc, .lastingEffect = "ESIV"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kSeeConcealed, 1)}); }},
    SpellRow{.spell = SpellId::kAttributeBoon, .effectNumber = 113, .sound = 42, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "EDVC"_cc, .lastingEffect = "EZ67"_cc,
             .fill = [](SC c, SR r) {
               // One of the few records whose amount the hero's spell power raises: 10 for each
               // level, then the percentage.
               return Add(r, {Record(EffectKind::kSummonExperience, c.Percent(10 * c.level))});
             }},
    SpellRow{.spell = SpellId::kBuildDiscount, .effectNumber = 115, .sound = 42, .reach = kCaster,
             .durationTable = kTable0, .casterEffect = "EDVC"_cc, .lastingEffect = "ECOM"_cc,
             .fill = [](SC c, SR r) {
               // Starts at 25 for level 1 and reaches its limit of 50 at level 6.
               return Add(r, {Record(EffectKind::kResearchDiscount, std::min(5 * c.level + 20, 50))});
             }},
    SpellRow{.spell = SpellId::kSummonGuardian, .effectNumber = 116, .sound = 32, .kind = kSummon,
             .durationTable = kTable0, .impactEffect = "EZ34"_cc, .fill = SummonGuardian},
    SpellRow{.spell = SpellId::kReapExperience, .effectNumber = 117, .sound = 20,
             .reach = kFirstStep, .search = Search(kOwn, kUnits, false, kLiving, kNotFedOn),
             .durationTable = kTable0, .casterEffect = "EDVC"_cc, .lastingEffect = "EZ68"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kExperienceDrain, 1)}); }},
    SpellRow{.spell = SpellId::kMarkEnemies, .effectNumber = 119, .sound = 30, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false, kLiving, ArmyFlag::kMachine), .kind = kCrush,
             .casterEffect = "EDVC"_cc, .impactEffect = "EDVC"_cc, .fill = MarkEnemies},

    // Arcane. Eight of them share one effect number, and so stand side by side on the caster.
    SpellRow{.spell = SpellId::kCastingFocus, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ70"_cc,
             .fill = [](SC c, SR r) {
               // 20 at level 1 and 5 more for each further level.
               return Add(r, {Record(EffectKind::kSpellCasting, 5 * c.level + 15)});
             }},
    SpellRow{.spell = SpellId::kFarCasting, .effectNumber = 110, .sound = 34, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ71"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kSpellRange, 25 * c.level)}); }},
    SpellRow{.spell = SpellId::kManaFlow, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ72"_cc,
             .fill = [](SC c, SR r) {
               // 100 at level 1 and 25 more for each further level. Regeneration adds a record of
               // the same kind, starting from 80.
               return Add(r, {Record(EffectKind::kManaRegeneration, 25 * c.level + 75)});
             }},
    SpellRow{.spell = SpellId::kLastingMagic, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ73"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kSpellDuration, 100)}); }},
    SpellRow{.spell = SpellId::kManaThrift, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ74"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kManaDiscount, 25)}); }},
    SpellRow{.spell = SpellId::kStealSummons, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ75"_cc,
             .fill = [](SC c, SR r) {
               // 30 at level 1 and 10 more for each further level, with no limit set here.
               return Add(r, {Record(EffectKind::kStealSummons, 10 * c.level + 20)});
             }},
    SpellRow{.spell = SpellId::kDispelMagic, .effectNumber = 86, .sound = 40, .reach = kNextStep,
             .search = Search(kAll, kUnits, true), .kind = kDispel, .casterEffect = "EARC"_cc,
             .impactEffect = "EARC"_cc},
    SpellRow{.spell = SpellId::kManaHarvest, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ76"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kManaOnKill, c.level + 4)}); }},
    SpellRow{.spell = SpellId::kSpellPower, .effectNumber = 110, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable5, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EZ77"_cc,
             .fill = [](SC c, SR r) {
               // 50 at level 1. The amount is not passed through cast.Percent, so a hero's present
               // spell power does not raise the new bonus.
               return Add(r, {Record(EffectKind::kSpellPower, 25 * c.level + 25)});
             }},
    SpellRow{.spell = SpellId::kSelfSacrifice, .effectNumber = 129, .sound = 9, .reach = kLevelStep,
             .search = Search(kAll, kEither, true), .kind = kDamage, .casterEffect = "EARC"_cc,
             .impactEffect = "EX01"_cc, .fill = SelfSacrifice},

    // Time.
    SpellRow{.spell = SpellId::kHasteSelf, .effectNumber = 130, .sound = 33, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable6, .casterEffect = "EARC"_cc,
             .lastingEffect = "EJ05"_cc,
             .fill = [](SC c, SR r) {
               // At level 1 the attack speed record has an amount of 0 and is sent all the same;
               // the gain begins at level 2, with speed 5 and attack speed 1.
               return Add(r, {Record(EffectKind::kSpeed, 2 * c.level + 1),
                              Record(EffectKind::kAttackSpeed, c.level - 1)});
             }},
    SpellRow{.spell = SpellId::kSlowEnemies, .effectNumber = 131, .sound = 33,
             .reach = kFirstOrSelf, .search = Search(kEnemy, kUnits, false, kLiving, kLifeless),
             .kind = kRecordsUnderfoot, .durationTable = kTable6, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EJ01"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kSpeed, -(c.level + 3))}); }},
    SpellRow{.spell = SpellId::kRegeneration, .effectNumber = 132, .sound = 42, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable6, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EJ08"_cc,
             .fill = [](SC c, SR r) {
               // Two records in one cast: life 60 and mana 80 at level 1, both 20 higher for each
               // further level.
               return Add(r, {Record(EffectKind::kLifeRegeneration, 20 * c.level + 40),
                              Record(EffectKind::kManaRegeneration, 20 * c.level + 60)});
             }},
    SpellRow{.spell = SpellId::kCombatBoost, .effectNumber = 133, .sound = 42, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, false, kLiving, ArmyFlag::kMachine), .kind = kRecordsUnderfoot,
             .durationTable = kTable6, .casterEffect = "EDVC"_cc, .impactEffect = "EDVC"_cc,
             .lastingEffect = "EJ04"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kCombat, 2 * c.level + 2)}); }},
    SpellRow{.spell = SpellId::kBoostAllies, .effectNumber = 134, .sound = 42, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, false, kLiving, kLifeless), .kind = kRecordsUnderfoot,
             .durationTable = kTable6, .casterEffect = "EDVC"_cc, .impactEffect = "EDVC"_cc,
             .lastingEffect = "EJ07"_cc,
             .fill = [](SC c, SR r) {
               // Three records, so the request must have at least three slots; AddEffectRecord
               // would drop the last one silently. Level 2 gives combat 5, speed 4 and 9 as the
               // first extra of the attack change.
               return Add(r, {Record(EffectKind::kCombat, c.level + 3),
                              Record(EffectKind::kSpeed, c.level + 2),
                              Record(EffectKind::kAttackChange, 1, {3 * c.level + 3, 0, -1, 0})});
             }},
    SpellRow{.spell = SpellId::kWeakenEnemies, .effectNumber = 135, .sound = 42, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false, kLiving, kLifeless), .kind = kRecordsUnderfoot,
             .durationTable = kTable6, .casterEffect = "EDVC"_cc, .impactEffect = "EDVC"_cc,
             .lastingEffect = "EJ03"_cc,
             .fill = [](SC c, SR r) {
               // The mirror of Boost Allies, with negative amounts. The half is rounded down
               // before the sign is set: level 1 gives -4, level 2 gives -9 and level 3 gives -13.
               // Combat and speed fall by 4 and 2 at level 1.
               return Add(r, {Record(EffectKind::kCombat, -(2 * c.level + 2)),
                              Record(EffectKind::kSpeed, -(c.level + 1)),
                              Record(EffectKind::kAttackChange, 1, {-(9 * c.level / 2), 0, -1, 0})});
             }},
    SpellRow{.spell = SpellId::kHastenTraining, .effectNumber = 136, .sound = 20, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable6, .casterEffect = "EDVC"_cc,
             .lastingEffect = "EJ06"_cc,
             .fill = [](SC c, SR r) {
               // The same number goes out twice, as the first value and as the amount of the
               // record: 20 at level 1, 30 at level 2. Both must be changed together to stay
               // equal.
               return Values(r, {10 * c.level + 10}) &&
                      Add(r, {Record(EffectKind::kTrainingTimeCut, 10 * c.level + 10)});
             }},
    SpellRow{.spell = SpellId::kSummonSwarm, .effectNumber = 137, .sound = 16, .kind = kSummon,
             .durationTable = kTable6, .impactEffect = "EZ08"_cc, .fill = SummonSwarm},
    SpellRow{.spell = SpellId::kHastenMining, .effectNumber = 138, .sound = 30, .reach = kCaster,
             .kind = kRecordsUnderfoot, .durationTable = kTable6, .casterEffect = "EDVC"_cc,
             .impactEffect = "EDVC"_cc, .lastingEffect = "EJ09"_cc,
             .fill = [](SC c, SR r) {
               // The level is sent both as the first value and in the record, in the same way as
               // for Hasten Training.
               return Values(r, {c.level}) && Add(r, {Record(EffectKind::kMineYield, c.level)});
             }},
    SpellRow{.spell = SpellId::kSlayTheWeak, .effectNumber = 139, .sound = 29, .reach = kFirstStep,
             .search = Search(kEnemy, kUnits, false, kLiving, kLifelessOrTitan), .kind = kSlay,
             .casterEffect = "EPOC"_cc, .impactEffect = "EJ02"_cc, .lastingEffect = "EPOC"_cc,
             .fill = [](SC c, SR r) { return Values(r, {c.level + 3}); }},

    // What items and abilities cast.
    SpellRow{.spell = SpellId::kCommandBoost, .effectNumber = 2, .sound = 1, .reach = kCaster,
             .durationTable = kTable6, .casterEffect = "EZ00"_cc, .lastingEffect = "EZ10"_cc,
             .fill = [](SC c, SR r) { return Add(r, {Record(EffectKind::kCommand, 2 * c.level + 2)}); }},
    SpellRow{.spell = SpellId::kWeaponCharm, .effectNumber = 0, .sound = 3, .reach = kCaster,
             .casterEffect = "EZ00"_cc, .lastingEffect = "EZ04"_cc,
             .fill = [](SC c, SR r) {
               // Depends on the level alone, 60,000 at level 1 and 90,000 at level 2. The row
               // names no duration table, so the caster has no say in it.
               r.duration = 30'000 * c.level + 30'000;
               // Level 1 sends 40 and 8 in the first and third extras, level 2 sends 50 and 10.
               // The hero's percentage is not applied.
               return Add(r, {Record(EffectKind::kAttackChange, 0,
                                     {10 * c.level + 30, 0, 2 * c.level + 6, 0})});
             }},
    SpellRow{.spell = SpellId::kGroupArmour, .effectNumber = 255, .sound = 2, .reach = kFirstStep,
             .search = Search(kOwn, kUnits, true), .kind = kRecordsUnderfoot,
             .durationTable = kTable6, .casterEffect = "EZ00"_cc, .lastingEffect = "EZ54"_cc,
             .fill = [](SC, SR r) { return Add(r, {Record(EffectKind::kArmour, 10)}); }},
    SpellRow{.spell = SpellId::kManaLeech, .effectNumber = 255, .sound = 4, .reach = kNone,
             .search = Search(kEnemy, kUnits, false), .kind = kDrainMana,
             .casterEffect = "EZ15"_cc, .impactEffect = "EZ15"_cc, .fill = ManaLeech},
    SpellRow{.spell = SpellId::kVolley, .effectNumber = 255, .sound = 5, .reach = kNone,
             .search = Search(kEnemy, kEither, false), .kind = kMissile, .fill = Volley},
};
// clang-format on

int SearchRadius(const SpellRow& row, const SpellCast& cast) {
  // Turns the row's kind of reach into a number for this caster. The names with OrSelf differ from
  // their plain forms only in BuildRowRequest, which also lists the caster as a target for them;
  // the radius is the same.
  switch (row.reach) {
    case kFirstStep:
    case kFirstOrSelf: return cast.Radius(0);
    case kLevelStep:
    case kLevelOrSelf: return cast.Radius(cast.Step());
    // One step further than kLevelStep. Steps count from 0, so the level itself is the next step:
    // a level 2 spell asks for step 2, where kLevelStep asks for step 1.
    case kNextStep: return cast.Radius(cast.level);
    case kFixed: return row.search.radius;
    // The radius given to Within, whatever the caster and the level.
    case kNone:
    // For kNone the search itself is still set up, with a radius of 0 that the spell's fill may
    // replace, as Mana Leech, Volley and Chaos Plague do.
    case kCaster: return 0;
  }
  return 0;
}

}  // namespace

// Looks through the rows in order and returns the first match. The pointer leads into a constant
// table that lasts as long as the program, so it may be kept and must not be freed. A spell
// without a row gives null, which callers must test before they use it.
const SpellRow* FindSpellRow(SpellId spell) {
  const auto found = std::ranges::find(kRows, spell, &SpellRow::spell);
  return found != kRows.end() ? &*found : nullptr;
}

// The steps follow a fixed order: the row's constants, the search, the caster as a target, the
// duration, then fill. Several fills rely on it, since they replace the kind, radius, side filter
// or duration set before them. Some roll dice and one changes the hero's state, so two calls with
// the same arguments can differ.
std::optional<SpellCastRequest> BuildRowRequest(const SpellRow& row, const SpellCast& cast) {
  SpellCastRequest request = MakeSpellRequest(cast.caster, row.effectNumber, row.sound);
  request.kind = row.kind;
  request.casterEffect = row.casterEffect;
  request.impactEffect = row.impactEffect;
  request.lastingEffect = row.lastingEffect;
  request.targetAnimation = row.animation;
  // With a reach of kCaster no search is set up. The request keeps the radius of 0 and the health
  // filter kAny from MakeSpellRequest, and the caster is its one target.
  if (row.reach != kCaster) {
    // A copy, because the row is shared by all casts and its radius must not take on the reach of
    // one caster.
    TargetSearch search = row.search;
    search.radius = SearchRadius(row, cast);
    SetTargetSearch(request, search);
  }
  // Here the caster is named as a target outright. That is separate from withCaster in the search:
  // Firebreath and Venom Touch leave the caster out of the search and list it here.
  if (row.reach == kCaster || row.reach == kFirstOrSelf || row.reach == kLevelOrSelf) {
    AddTargetObject(request, cast.caster);
  }
  if (row.durationTable >= 0) {
    // Some rows read further along the table than their level: with durationSteps at 2, Raise
    // Wight at level 1 asks for step 2 instead of step 0.
    request.duration = cast.Duration(row.durationTable, cast.Step() + row.durationSteps);
  }
  // A row without a fill, such as Calm or Invisibility, is complete at this point. A fill that
  // returns false discards all that was built.
  if (row.fill != nullptr && !row.fill(cast, request)) return std::nullopt;
  return request;
}

// Gives no sign of whether anything was sent: each refusal below simply returns.
void CastSpellRow(const SpellRow& row, const SpellCast& cast) {
  // Comes before anything is built, because fills roll dice and may change the hero's state. If
  // several machines got past this point for one cast, each would roll for itself and send its own
  // request.
  if (!IsUnitRunHere(cast.caster)) return;
  const UnitLogicObject* unit = AsUnit(&cast.caster);
  // The army's limit binds units that are no heroes. A hero, or a caster that is no unit, may
  // summon regardless, and rows that name no armyCheck skip the question. The test comes before
  // BuildRowRequest, so a refused cast has no side effects.
  if (row.armyCheck != FourCc{} && unit != nullptr && !unit->IsHero() &&
      !CanPlayerAddToArmy(cast.Owner(), row.armyCheck)) {
    return;
  }
  // Empty when the fill refused the cast, for example when the choice on the panel was not valid
  // or the caster already has a Life Ward.
  if (const std::optional<SpellCastRequest> request = BuildRowRequest(row, cast)) {
    SendSpellRequest(*request);
  }
}

}  // namespace kv
