/*
 * Carries out what a critical blow does to a unit beyond its damage: disabling, freezing or
 * crushing it, burning its mana, wearing down armour or experience, or killing it outright. Timed
 * results are only recorded here, in attachedEffect or among the unit's spell effects, with their
 * end given on the game clock in milliseconds. The slash changes nothing directly; it goes to the
 * host as a request for damage. Text, pictures and sound accompany the changes, and what needs a
 * place on the map is left out for a unit without a display object.
 */
#include "world/combat/critical_effects.h"

#include <algorithm>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "data/damage.h"
#include "data/effects/effect_spawning.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/spell_cast.h"
#include "net/authority.h"
#include "net/send.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/combat/unit_death.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/rate_limiter.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

constexpr TextId kStunnedText{1117};
constexpr TextId kCrushedText{1115};
constexpr TextId kFrozenText{1116};
constexpr TextId kShockedText{1118};
constexpr TextId kSlashedText{1114};
constexpr TextId kExperienceLostText{864};
constexpr TextId kArmourLostText{863};

// How long each kind of disabling lasts, and how much it hurts at every tick.
struct Disabling {
  int strength;
  int milliseconds;
};
// Indexed by the number of the DisablingKind, so the rows must stay in the order of its
// enumerators.
constexpr Disabling kDisablings[]{{2, 15'000}, {5, 60'000}, {1, 180'000}};
constexpr int kDisablingTick = 1000;
constexpr int kRunningWild = 4;  // The behaviour of a unit that cannot help itself.

constexpr int kFreezeTime = 8000;
constexpr int kFrozenAmount = 6;
constexpr int kCrushedAmount = 10;

// The critical effects stand in the unit's list as spells of their own.
constexpr int kIceCriticalNumber = 240;
constexpr int kCrushCriticalNumber = 241;

// Lights by their tint, as the lighting knows them.
constexpr int kFireLight = 6;
constexpr int kIceLight = 4;

// The slash is a normal blow of edged steel, and no spell cast that the statistics count.
constexpr HitTier kSlashTier = HitTier::kNormal;
constexpr DamageType kSlashDamageType = DamageType::kSlashing;
constexpr int kSlashUncounted = 1;

// Shared by all units, and one for each sound, so that a run of petrified units does not silence a
// crystallized one.
RateLimiter petrifySound;
RateLimiter crystallizeSound;

void ShowCritical(UnitLogicObject& unit, FourCc effect, TextId text, std::string_view sound) {
  SpawnEffectAtUnit(unit, effect, {.rowOffset = 2});
  ShowTextOverUnit(unit, GetGameString(text), FloatingTextKind::kPlain);
  if (unit.HasDisplayObject()) PlaySoundAtTile(sound, unit.GetObjectCell());
}

// How much longer the unit is held than an effect of this kind already holds it. 0: not at all.
int HoldBeyond(const UnitLogicObject& unit, EffectKind kind, int until) {
  // The result is a time on the game clock, not a span. With until at 20000, an effect that ends
  // at 21000 gives 0, while one that ends at 20000 or earlier gives 20000.
  const SpellEffectNode* node = unit.spellEffects.FindStrongestSpellEffectNode(kind);
  return node && node->expiry > until ? 0 : until;
}

void AddHold(UnitLogicObject& unit, EffectKind kind, int amount, int number, int expiry,
             EffectMapObject* visual = nullptr) {
  unit.spellEffects.AddSpellEffect({.record = {.kind = kind, .amount = amount},
                                    .expiry = expiry,
                                    .unit = &unit,
                                    .visual = visual,
                                    .effectNumber = number});
}

LogicObjectBase* FindKiller(ObjectId killer) {
  return HasObjectManager() ? FindObjectById(killer) : nullptr;
}

void TurnToStone(UnitLogicObject& unit, PlayerId killerOwner, ObjectId killer, bool crystal) {
  if (!unit.HasDisplayObject()) return;
  // Picture and sound take their place from the unit's display object, so they come before the
  // unit is removed and killed.
  if (crystal) {
    AllocParticleBurstObject(unit.GetDisplayObject().GetUnitDrawPoint(),
                             {.count = 10, .sizeClass = 1});
  } else {
    SpawnEffectAtUnit(unit, "EZ42"_cc, {.rowOffset = -1});
  }
  // Only the machines of the victim's and the killer's owners play the sound. The limiter is asked
  // after that test, so deaths that concern others do not use up its allowance.
  if (IsLocalPlayer(unit.GetObjectOwner()) || IsLocalPlayer(killerOwner)) {
    RateLimiter& limiter = crystal ? crystallizeSound : petrifySound;
    if (limiter.Allow()) {
      PlaySoundAtTile(crystal ? "Crystallize.wav" : "Petrify.wav", unit.GetObjectCell());
    }
  }
  RemoveUnitFromBattle(unit, RetinueLoss::kNone);
  // The killer may be gone by now. The unit dies all the same, but then no player is named as the
  // killer's owner.
  LogicObjectBase* slayer = FindKiller(killer);
  KillUnit(unit, slayer, slayer ? killerOwner : kNoPlayer);
}

}  // namespace

void ApplyStunOrFreeze(UnitLogicObject& unit, DisablingKind kind) {
  AttachedEffect& effect = unit.attachedEffect;
  // While an effect runs, only a kind with a lower number can replace it. The same kind coming
  // again is ignored, so it does not start the time afresh.
  if (!unit.IsObjectAlive() || (effect.active && kind >= effect.kind)) return;
  if (kind == DisablingKind::kBurning) {
    ShowTextOverUnit(unit, GetGameString(kStunnedText), FloatingTextKind::kPlain);
  }
  // Read before active is set below; the saved profile and the picture both depend on whether an
  // effect was already running.
  const bool wasActive = effect.active;
  const Disabling& disabling = kDisablings[ToIndex(kind)];
  const int now = GetGameClock();
  effect.active = true;
  effect.kind = kind;
  effect.strength = disabling.strength;
  effect.interval = kDisablingTick;
  // The first tick falls a full second after the blow, not at once.
  effect.nextTick = now + kDisablingTick;
  effect.end = now + disabling.milliseconds;
  // The profile that runs comes back at the end, with the target of a unit that serves another;
  // running wild never takes its place when a second effect comes over the first.
  if (!wasActive) effect.savedProfile = unit.aiState.profile;
  // Kept aside and written back, so the change of profile cannot leave the unit with another
  // designated target.
  const ObjectId served = unit.aiState.designatedTarget;
  GetUnitAiProfileStore().AssignUnitAiProfile(unit.GetObjectId(), kRunningWild);
  unit.aiState.designatedTarget = served;
  // An effect that replaces another keeps the picture already attached, so no second one is
  // spawned over it.
  if (wasActive || !unit.HasDisplayObject()) return;
  effect.picture = SpawnEffectAtUnit(unit, "EF04"_cc, {.playOnce = false});
  if (effect.picture) unit.GetDisplayObject().AttachEffectToObject(*effect.picture);
  SpawnEffectAtUnit(unit, "EZ50"_cc);
  SpawnLightIfVisible(unit.GetObjectCell(), kFireLight, 1, 1);
}

void ApplyIceCritical(UnitLogicObject& unit) {
  if (!unit.IsObjectAlive()) return;
  const int until = GetGameClock() + kFreezeTime;
  // Decides only whether the animation plays. The hold itself is added in either case, so a unit
  // that is already frozen for longer gets a second entry but does not start its animation again.
  const int hold = HoldBeyond(unit, EffectKind::kFrozen, until);
  AddHold(unit, EffectKind::kFrozen, kFrozenAmount, kIceCriticalNumber, until);
  if (hold != 0 && unit.HasDisplayObject()) unit.GetUnitMapObject().PlayUnitSpecialAnimation();
  ShowCritical(unit, "EZ64"_cc, kFrozenText, "IceCrit.wav");
  if (unit.HasDisplayObject()) SpawnLightIfVisible(unit.GetObjectCell(), kIceLight, 1, 1);
}

void ApplyElectricCritical(UnitLogicObject& unit, int manaBurned) {
  if (unit.IsHero()) {
    // A hero's mana lives in its player's row, not in the unit. Both branches stop at zero:
    // burning 50 from 30 leaves 0.
    PlayerHeroRow& row = EditPlayerHeroRow(unit.GetObjectOwner());
    row.mana = std::max(0, row.mana - manaBurned);
  } else if (unit.mana.current > 0) {
    SpendUnitMana(unit, std::min(unit.mana.current, manaBurned));
  }
  ShowCritical(unit, "EZ61"_cc, kShockedText, "ElectricCrit.wav");
}

void ApplyCrushCritical(UnitLogicObject& unit, int seconds) {
  if (!unit.IsObjectAlive()) return;
  const int until = GetGameClock() + seconds * 1000;
  const int hold = HoldBeyond(unit, EffectKind::kCrushed, until);
  // The picture is made before the hold because the spell effect's record carries the pointer to
  // it. It stays null for a unit without a display object, or when no effect could be spawned.
  EffectMapObject* picture = nullptr;
  if (unit.HasDisplayObject()) {
    picture = SpawnEffectAtUnit(unit, "EZ10"_cc, {.playOnce = false});
    if (picture) unit.GetDisplayObject().AttachEffectToObject(*picture);
  }
  // When a longer crush is already running, the new entry ends at the present moment. With 5
  // seconds left on the old one, a new crush of 3 seconds adds no time.
  AddHold(unit, EffectKind::kCrushed, kCrushedAmount, kCrushCriticalNumber,
          hold != 0 ? until : GetGameClock(), picture);
  ShowCritical(unit, "EZ63"_cc, kCrushedText, "CrushCrit.wav");
}

void ApplyCriticalEffect1(UnitLogicObject& unit, int damage, ObjectId attacker) {
  // A negative id stands for no attacker and is not looked up. Without a striker there is neither
  // text nor damage, since the request needs a caster and an owner.
  LogicObjectBase* striker = ToIndex(attacker) < 0 ? nullptr : FindKiller(attacker);
  if (!striker) return;
  ShowTextOverUnit(unit, GetGameString(kSlashedText), FloatingTextKind::kPlain);
  // Every machine shows the blow, but only the striker's own asks the host for its damage, once.
  if (!IsUnitRunHere(*striker)) return;
  SpellCastRequest request;
  request.caster = striker->GetObjectId();
  request.casterOwner = striker->GetObjectOwner();
  request.unresolved = true;
  request.kind = SpellRequestKind::kDamage;
  request.impactEffect = "EZ62"_cc;
  // The values travel as 16-bit numbers. Without the clamp a damage of 40000 would turn negative
  // in the cast; with it, 32767 is sent.
  request.values[0] = static_cast<std::int16_t>(std::clamp(damage, 0, 0x7FFF));
  request.values[1] = static_cast<std::int16_t>(ToIndex(kSlashTier));
  request.values[2] = static_cast<std::int16_t>(ToIndex(kSlashDamageType));
  request.values[3] = kSlashUncounted;
  // Without a display object the point keeps its default, and the target's cell below repeats it.
  if (unit.HasDisplayObject()) request.point = unit.GetObjectCell();
  request.targetCount = 1;
  request.targets[0] = {
      .owner = unit.GetObjectOwner(), .id = unit.GetObjectId(), .cell = request.point};
  SendGameMessage(request, kToHost);
}

void ApplyCriticalEffect2(UnitLogicObject& unit, int armourLost) {
  if (!unit.IsObjectAlive()) return;
  ShowTextOverUnit(unit, GetGameString(kArmourLostText), FloatingTextKind::kHostile);
  // Losses add up over repeated blows: two of 3 make a reduction of 6. No limit is applied here.
  unit.armourReduction += armourLost;
  SpawnEffectAtUnit(unit, "EZ15"_cc, {.rowOffset = 2});
}

void ApplyCriticalEffect3(UnitLogicObject& unit, int experienceLost) {
  if (!unit.IsObjectAlive()) return;
  ShowTextOverUnit(unit, FormatGameString(kExperienceLostText, experienceLost),
                   FloatingTextKind::kHostile);
  if (unit.IsHero()) {
    // EditCurrentHero reaches the hero of this machine's player, so only the owner's machine may
    // take the experience away. The others show just the text and the picture.
    if (IsLocalPlayer(unit.GetObjectOwner())) {
      HeroRecord& hero = EditCurrentHero();
      hero.experience = std::max(0, hero.experience - experienceLost);
    }
  } else {
    unit.record.experience = std::max(0, unit.record.experience - experienceLost);
  }
  SpawnEffectAtUnit(unit, "EZ15"_cc, {.rowOffset = 2});
}

void ApplyPetrify(UnitLogicObject& unit, PlayerId killerOwner, ObjectId killer) {
  TurnToStone(unit, killerOwner, killer, false);
}

void ApplyCrystallize(UnitLogicObject& unit, PlayerId killerOwner, ObjectId killer) {
  TurnToStone(unit, killerOwner, killer, true);
}

}  // namespace kv
