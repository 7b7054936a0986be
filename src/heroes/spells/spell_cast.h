// A spell travels twice: as an order to its caster, and then as the effect that the caster
// releases.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/types/army_flags.h"
#include "heroes/spells/spell_effect_record.h"
#include "heroes/spells/spell_id.h"
#include "net/message_id.h"
#include "net/message_stamp.h"
#include "world/object_id.h"

namespace kv {

enum class SpellTargeting : std::int16_t {
  kDirect = -1,
  kPlaceObject = 7,
  kCreateCreature,
  kFirstChoice,  // One of four options.
  kSecondChoice,
  kPortalChoice,
  kItemOfLevel = 13,
};

// What the caster keeps from the order until it releases the spell.
struct SpellTarget {
  SpellTargeting kind = SpellTargeting::kDirect;
  PlayerId player = 0;  // For whom an id was reserved.
  int value = 0;        // By kind: an object's id, a reserved id, a building's code or an option.
  Cell cell;
  int extra = 0;  // The id reserved for a placed building, or the second choice's option.

  constexpr void Fields(auto& io) { io(kind, As<std::int16_t>(player), value, cell, extra); }
};

struct SpellCastOrder {
  static constexpr MessageId kId = MessageId::kSpellCastOrder;
  static constexpr std::size_t kStoredSize = 28;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  SpellId spell{};
  PlayerId player = 0;
  ObjectId caster = kNoObject;
  int level = 1;  // Negative when the cast fizzles.
  SpellTarget target;

  bool IsValid() const;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(spell, As<int16_t>(player), caster, As<int16_t>(level), target.kind);
    io(As<int16_t>(target.player), Padding<2>(), At<16>(), target.value, target.cell, target.extra);
  }
};
static_assert(HasStoredSize<SpellCastOrder>());

// What a request does besides adding its records and showing its effects.
enum class SpellRequestKind : std::int16_t {
  kRecordsOnly,
  kDrainMana,
  kHeal,
  kCure,
  kWeather,
  kRaiseDead,
  kSummon,
  kPlaceObject,
  kTimedBoost = 12,
  kCondition,
  kConceal,
  kMissile = 16,
  kExperience,
  kTeleport,
  kDamage,
  kHealAndCure,
  kSummonFromCorpses,
  kDisable,
  kBanish,
  kIllusions,
  kMutate,
  kMorph,
  kSacrifice,
  kHarvestCorpses,
  kDispel,
  kManaRegeneration,
  kChangeStat,
  kResearch,
  kSalvageWrecks,
  kPlague,
  kMeteors,
  kSabotage,
  kRaiseUndead,
  kWorsenAfflictions,
  kSummonFromRemains,
  kCrush,
  kSlay,
  kRecordsUnderfoot = 100,  // As kRecordsOnly, with the lasting effect drawn behind its target.
};

enum class SideFilter : std::uint8_t { kAny, kFriends, kOthers };
enum class ClassFilter : std::uint8_t { kAny, kUnits, kBuildings };
enum class HealthFilter : std::uint8_t { kAny, kDead, kWounded, kUnhurt, kLiving };

// What a change of stat raises or lowers, by the request's first value.
enum class ChangedStat { kCombat, kSpeed, kHitPoints, kDamage };
inline constexpr int kChangedStatCount = 4;

// Sent to the host, which finds the targets, rolls the dice and sends it on to every machine.
struct SpellCastRequest {
  static constexpr MessageId kId = MessageId::kSpellEffect;
  static constexpr std::size_t kStoredSize = 349;
  static constexpr int kMaxTargets = 24;
  static constexpr int kMaxRecords = 3;
  static constexpr int kMaxMeteors = 10;
  static constexpr int kMorphFormCount = 21;

  struct Target {
    PlayerId owner = 0;
    ObjectId id{};
    Cell cell;  // By kind: where it stands, goes or appears. It may lie off the map.
  };

  ObjectId caster = kNoObject;  // None: only the caster's effect and the sound, at `point`.
  PlayerId casterOwner = 0;
  bool unresolved = true;
  SpellRequestKind kind = SpellRequestKind::kRecordsOnly;
  int effectNumber = 0;  // A record replaces an older one of the same number and kind.
  int sound = 0;
  int duration = 0;  // In game milliseconds.

  // The host's search for targets. Without a radius the sender has listed them itself.
  int radius = 0;
  SideFilter sideFilter = SideFilter::kAny;
  ClassFilter classFilter = ClassFilter::kAny;
  HealthFilter healthFilter = HealthFilter::kAny;
  bool includeCaster = false;
  ArmyFlags excludedStatus;
  ArmyFlags requiredStatus;

  int targetCount = 0;
  std::array<Target, kMaxTargets> targets{};
  int recordCount = 0;
  std::array<SpellEffectRecord, kMaxRecords> records{};
  // The kind's parameters. For some kinds the host writes a value for each target over them.
  std::array<std::int16_t, kMaxTargets + 2> values{};
  FourCc objectCode;  // Of what is created, or of the missile.
  MessageStamp stamp{};

  FourCc casterEffect;
  FourCc impactEffect;
  FourCc lastingEffect;  // Stays on each target for the duration, as does the animation.
  int targetAnimation = -1;
  Cell point;

  bool IsValid() const;
  constexpr void Fields(auto& io) {
    using std::int16_t, std::uint8_t;
    io(As<int16_t>(caster), As<uint8_t>(casterOwner), unresolved, As<uint8_t>(recordCount));
    io(As<uint8_t>(targetCount), As<uint8_t>(effectNumber), As<uint8_t>(sound));
    io(As<uint8_t>(radius), sideFilter, classFilter, includeCaster, healthFilter);
    for (Target& target : targets) io(As<uint8_t>(target.owner));
    for (Target& target : targets) io(As<int16_t>(target.id));
    io(At<85>(), records, lastingEffect, duration, casterEffect, impactEffect);
    io(At<173>(), kind, As<int16_t>(targetAnimation), values);
    for (Target& target : targets) io(As<int16_t>(target.cell.x));
    for (Target& target : targets) io(As<int16_t>(target.cell.y));
    io(At<325>(), objectCode, stamp, excludedStatus, requiredStatus, point.x, point.y);
  }
};
static_assert(HasStoredSize<SpellCastRequest>());

// Gives the caster its order, on every machine.
void ApplySpellCastOrder(const SpellCastOrder& order);

}  // namespace kv
