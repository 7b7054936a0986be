/*
 * Decides how a unit takes fear, terror, awe, chaos, poison and disease, and keeps the passing
 * states that result. GetUnitAbilityFlags reads the susceptibility from tables of kin, and
 * ApplyUnitCondition uses it to refuse a condition or to lengthen it. ReportUnitConditions packs
 * conditions and ailments into a stamped record, which ApplyEffectRecordToUnit takes over on the
 * receiving side. Spell modifiers, concealment, transformation and silence are written straight
 * into the unit, and their setters send nothing.
 */
#include "world/units/conditions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "data/effects/effect_spawning.h"
#include "data/object_removal.h"
#include "data/sides/side_resources.h"
#include "net/authority.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/objects/map_object.h"
#include "world/orders/order_intake.h"
#include "world/orders/reactions.h"
#include "world/units/ailments.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum Susceptibility;
using Answer = Flags<Susceptibility>;

// The order of the entries matters for a unit of two kins: one that is both orc and undead suffers
// fear three times as long, since the orc entry comes before the undead one that would make it
// immune.
struct KinTest {
  ArmyFlag kin;
  Answer answer;
};

// By the kind of affliction; the first kin that the unit belongs to answers.
constexpr std::array kFearTests{
    KinTest{ArmyFlag::kOrc, kLastsThrice}, KinTest{ArmyFlag::kHighElf, kImmune},
    KinTest{ArmyFlag::kWoodElf, kHardy},   KinTest{ArmyFlag::kDarkElf, kImmune},
    KinTest{ArmyFlag::kUndead, kImmune},   KinTest{ArmyFlag::kDaemon, kHardy},
};
// Dark elves and daemons have entries against fear but none here, so terror takes them like any
// unlisted kin.
constexpr std::array kTerrorTests{
    KinTest{ArmyFlag::kOrc, kLastsThrice},
    KinTest{ArmyFlag::kHighElf, kImmune},
    KinTest{ArmyFlag::kWoodElf, kHardy},
    KinTest{ArmyFlag::kUndead, kImmune},
};
constexpr std::array kAweTests{
    KinTest{ArmyFlag::kOrc, kLastsThrice},
    KinTest{ArmyFlag::kUndead, kImmune},
    KinTest{ArmyFlag::kDarkElf, kLastsTwice},
    KinTest{ArmyFlag::kDaemon, kImmune},
};
// An answer may combine flags: chaos lasts twice as long on a minotaur, which also counts as
// hardy.
constexpr std::array kChaosTests{
    KinTest{ArmyFlag::kOrc, kLastsThrice},
    KinTest{ArmyFlag::kUndead, kImmune},
    KinTest{ArmyFlag::kMinotaur, Answer{kLastsTwice, kHardy}},
    KinTest{ArmyFlag::kDaemon, kImmune},
    KinTest{ArmyFlag::kSwarm, kHardy},
};
constexpr std::array kPoisonTests{
    KinTest{ArmyFlag::kOrc, kImmune},    KinTest{ArmyFlag::kUndead, kImmune},
    KinTest{ArmyFlag::kDwarf, kHardy},   KinTest{ArmyFlag::kHighElf, kDefenceless},
    KinTest{ArmyFlag::kWoodElf, kFrail}, KinTest{ArmyFlag::kSaurian, kHardy},
    KinTest{ArmyFlag::kSwarm, kHardy},
};
// Saurians and swarms, hardy against poison, have no entry against disease.
constexpr std::array kDiseaseTests{
    KinTest{ArmyFlag::kOrc, kImmune},    KinTest{ArmyFlag::kUndead, kImmune},
    KinTest{ArmyFlag::kDwarf, kHardy},   KinTest{ArmyFlag::kHighElf, kDefenceless},
    KinTest{ArmyFlag::kWoodElf, kFrail},
};
// Golems of stone and the like, which no plague touches.
constexpr std::array kDiseaseProofCodes{"AGGX"_cc, "AGPC"_cc, "AGGZ"_cc,
                                        "AGFL"_cc, "AGSP"_cc, "AGSL"_cc};

// A kind without a table gives an empty span, so the caller's loop finds no kin and grants nothing
// special.
std::span<const KinTest> TestsFor(SpecialAttackKind kind) {
  switch (kind) {
    case SpecialAttackKind::kFear: return kFearTests;
    case SpecialAttackKind::kTerror: return kTerrorTests;
    case SpecialAttackKind::kAwe: return kAweTests;
    case SpecialAttackKind::kChaos: return kChaosTests;
    case SpecialAttackKind::kPoison: return kPoisonTests;
    case SpecialAttackKind::kDisease: return kDiseaseTests;
    case SpecialAttackKind::kNone: break;
  }
  return {};
}

struct ConditionRule {
  UnitCondition condition;
  SpecialAttackKind kind;
  int evaluations;  // Before susceptibility lengthens it.
};

// Conditions without a rule here are refused by ApplyUnitCondition. Poison and disease are not
// among the rules, as they go through PoisonUnit and DiseaseUnit.
constexpr std::array kConditionRules{
    ConditionRule{UnitCondition::kFear, SpecialAttackKind::kFear, 45},
    ConditionRule{UnitCondition::kTerror, SpecialAttackKind::kTerror, 15},
    ConditionRule{UnitCondition::kAwe, SpecialAttackKind::kAwe, 30},
    ConditionRule{UnitCondition::kChaos, SpecialAttackKind::kChaos, 30},
};

const ConditionRule* FindConditionRule(UnitCondition condition) {
  const auto* rule = std::ranges::find(kConditionRules, condition, &ConditionRule::condition);
  return rule == kConditionRules.end() ? nullptr : rule;
}

void Redraw(UnitLogicObject& unit) {
  if (unit.HasDisplayObject()) unit.GetDisplayObject().InvalidateRect();
}

// A terrified unit forgets what it was doing and what it had chosen to fight.
void Panic(UnitLogicObject& unit) {
  DropUnitOrders(unit);
  unit.SetObjectState(ObjectState::kReady);
  ClearAutoTarget(unit);
}

constexpr int kMorphCost = 10;           // Gold.
constexpr int kMorphDuration = 120'000;  // Game milliseconds.
constexpr FourCc kMorphMarker = "EZ38"_cc;

}  // namespace

Flags<Susceptibility> GetUnitAbilityFlags(const UnitLogicObject& unit, SpecialAttackKind kind) {
  // These units are immune to every kind, so they are settled before any table is read.
  if (unit.transformation.active || unit.statusFlags.Has(ArmyFlag::kMachine) || unit.tClass ||
      IsCritterUnit(unit)) {
    return kImmune;
  }
  for (const KinTest& test : TestsFor(kind)) {
    if (unit.statusFlags.Has(test.kin)) return test.answer;
  }
  // Comes after the kin table, so a listed kin outranks the code: the immunity by code is reached
  // only when no kin has answered.
  if (kind == SpecialAttackKind::kDisease &&
      std::ranges::find(kDiseaseProofCodes, GetUnitCode(unit)) != kDiseaseProofCodes.end()) {
    return kImmune;
  }
  return {};
}

// Changes this machine's unit only; sending the result is left to ReportUnitConditions. An immune
// unit is left untouched.
bool ApplyUnitCondition(UnitLogicObject& unit, UnitCondition condition) {
  const ConditionRule* rule = FindConditionRule(condition);
  if (rule == nullptr) return false;
  const Answer answer = GetUnitAbilityFlags(unit, rule->kind);
  if (answer.Has(kImmune)) return false;

  unit.record.conditions.Set(condition);
  unit.command.active = false;
  unit.command.hold = 0;
  Redraw(unit);

  int evaluations = rule->evaluations;
  // Awe, with 30 evaluations, lasts 30 + 2 * 30 = 90 on an orc and 30 + 30 = 60 on a dark elf.
  // Thrice is tested first, so the two never add up.
  if (answer.Has(kLastsThrice)) {
    evaluations += 2 * rule->evaluations;
  } else if (answer.Has(kLastsTwice)) {
    evaluations += rule->evaluations;
  }
  // The unit has one time for all its conditions, so a new one replaces what was left: terror at
  // 15 cuts short a fear that had 40 to go.
  unit.conditionTime = evaluations;
  if (condition == UnitCondition::kTerror) Panic(unit);
  return true;
}

// The time travels as one byte. The longest that the rules yield is fear on an orc, 3 * 45 = 135,
// which fits; anything beyond 255 would be cut to it.
UnitConditionRecord FillUnitEffectRecord(const UnitLogicObject& unit) {
  return {.ailments = unit.ailments,
          .conditionTime = static_cast<std::uint8_t>(std::clamp(unit.conditionTime, 0, 255)),
          .conditions = unit.record.conditions};
}

void ReportUnitConditions(const UnitLogicObject& unit) {
  SendGameMessage(ConditionMessage{.unit = unit.GetObjectId(),
                                   .owner = unit.GetObjectOwner(),
                                   .conditions = FillUnitEffectRecord(unit),
                                   .stamp = NextMessageStamp()});
}

void ApplyEffectRecordToUnit(UnitLogicObject& unit, const UnitConditionRecord& record,
                             MessageStamp stamp) {
  // Tested before anything is written, so a report whose stamp is refused changes nothing.
  if (!unit.effectStamps.Accept(stamp)) return;
  // Must be read before the conditions are overwritten, or the onset of terror could not be told
  // from its continuation.
  const bool wasTerrified = unit.record.conditions.Has(UnitCondition::kTerror);
  unit.conditionTime = record.conditionTime;
  unit.record.conditions = record.conditions;
  PoisonUnit(unit, record.ailments.poisoned);
  DiseaseUnit(unit, record.ailments.diseased);
  // The two calls above get only an on or off each; this copies the rest of the ailments, such as
  // the disease level, over whatever they set.
  unit.ailments = record.ailments;
  unit.conditionTime = record.conditionTime;  // Starting an ailment may have touched it.
  // Panic strikes only when terror begins, so repeated reports don't wipe newer orders, and only
  // on the machine that runs the owner.
  if (!wasTerrified && record.conditions.Has(UnitCondition::kTerror) &&
      IsPlayerRunHere(unit.GetObjectOwner())) {
    Panic(unit);
  }
  Redraw(unit);
}

void SetUnitConditionByte(UnitLogicObject& unit, int diseaseLevel) {
  // Held to a byte: 300 is stored as 255 and -5 as 0.
  unit.ailments.diseaseLevel = static_cast<std::uint8_t>(std::clamp(diseaseLevel, 0, 255));
  ReportUnitConditions(unit);
}

void SetUnitSpellModifier(UnitLogicObject& unit, const SpellModifier& modifier) {
  unit.spellModifier = modifier;
  unit.spellModifier.active = true;
  Redraw(unit);
}

void SetUnitConcealed(UnitLogicObject& unit, bool concealed, int endTime) {
  unit.concealment = {.active = concealed, .end = endTime};
  Redraw(unit);
}

// Does nothing for a unit that is not capable of it. Switching off twice is harmless, as the
// second call finds the state already cleared.
void ApplyUnitMorphEffect(UnitLogicObject& unit, bool on) {
  Transformation& morph = unit.transformation;
  if (!morph.capable) return;
  const PlayerId owner = unit.GetObjectOwner();
  if (!on) {
    if (!std::exchange(morph.active, false)) return;
    // The unit lets go of its pointer first, and the picture is detached before it is removed, so
    // that nothing still refers to the removed marker.
    if (EffectMapObject* marker = std::exchange(morph.marker, nullptr)) {
      if (unit.HasDisplayObject()) unit.GetDisplayObject().DetachEffectFromObject(*marker);
      RemoveMapObjectFromWorld(marker);
    }
    return;
  }
  // A second call while active neither charges again nor extends the time. The owner is checked
  // before the stock, because only a player has a side slot to look in.
  if (morph.active || !IsPlayer(owner) || GetSideSlot(owner).stock.gold < kMorphCost) return;
  // A computer player must own the gold but doesn't pay it.
  if (!IsComputerPlayer(owner)) SpendSideGold(owner, kMorphCost);
  morph.active = true;
  // Begun at 50,000 on the game clock, it is due to end at 170,000.
  morph.end = GetGameClock() + kMorphDuration;
  // The marker plays on until it is removed. If none could be spawned, the unit is transformed all
  // the same.
  if (EffectMapObject* marker =
          SpawnEffectAtUnit(unit, kMorphMarker, {.playOnce = false, .onlyInView = false})) {
    if (unit.HasDisplayObject()) unit.GetDisplayObject().AttachEffectToObject(*marker);
    morph.marker = marker;
  }
}

void SetUnitExpiry(UnitLogicObject& unit, int duration) {
  unit.silence.start = GetGameClock();
  // A negative duration counts as 0.
  unit.silence.end = unit.silence.start + std::max(duration, 0);
}

// An end of 0 stands for no silence. The clock isn't consulted, so a silence that has run out
// still counts until ExpireUnitSilence clears it.
bool IsUnitSilenced(const UnitLogicObject& unit) { return unit.silence.end != 0; }

bool ExpireUnitSilence(UnitLogicObject& unit, int now) {
  // The silence is over at the very moment of its end, not one tick later. Clearing it makes the
  // next call return false.
  if (unit.silence.end == 0 || now < unit.silence.end) return false;
  unit.silence = {};
  return true;
}

}  // namespace kv
