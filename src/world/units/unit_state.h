// The parts of a unit's state, one for each thing that can be going on with it. Times are game
// time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "data/players.h"
#include "heroes/spells/spell_cast.h"
#include "heroes/spells/spell_id.h"
#include "world/object_id.h"
#include "world/units/pending_action.h"

namespace kv {

class EffectMapObject;
class LogicObjectBase;

// In the object manager's waiting list.
struct UnitWait {
  bool waiting = false;
  int counter = -1;    // The passes that are left.
  int listPlace = -1;  // Where it stands in the list, or -1 when it is not in it.
};

// What is being played, and what has arrived meanwhile. A newer action replaces the one that waits.
struct ActionSlots {
  PendingAction current;
  PendingAction next;
  bool playing = false;  // So the next to arrive has to wait.
};

// A blow that has been worked out and is not yet delivered.
struct PendingHit {
  LogicObjectBase* target = nullptr;
  int hitPoints = 0;  // What it leaves the target with.
};

// The target that the unit chose by itself.
struct AutoTarget {
  ObjectId id = kNoObject;
  PlayerId owner = kNoPlayer;
  int priority = 0;
  bool wasHit = false;  // Since it last looked round.
};

// How the unit's blows sound depends on what they strike.
struct ImpactSound {
  int soundClass = 0;
  ObjectId target = kNoObject;  // As the attack message named it, until the class is looked up.
  PlayerId targetOwner = kNoPlayer;
};

// Leading frames of the attack animation that last longer.
struct AttackDelay {
  int frames = 0;
  int time = 0;  // For each of them.
};

struct UnitCast {
  bool casting = false;
  bool notStarted = false;  // The animation has yet to begin.
  SpellId spell{-1};        // Negative: none, and the cast animation is an attack.
  int level = 0;            // Negative when the cast fizzles.
  SpellTarget target;
};

// After a spell, until the next may be cast.
struct Silence {
  int start = 0;
  int end = 0;  // 0: it is not silenced.
};

// A hero's mana is in its side's hero row instead.
struct UnitMana {
  int current = 0;
  int maximum = 0;
  int nextGainTime = 0;
  int lastKillTime = 0;  // When it last drew mana from a kill.
};

// The bonus from a friendly hero nearby.
struct CommandBonus {
  bool active = false;
  int strength = 0;
  int hold = 0;  // The evaluations for which it lasts out of the hero's reach.
};

struct SpellModifier {
  bool active = false;
  int speed = 0;
  int armour = 0;
  int resistance = 0;
  int end = 0;
};

// A lower kind replaces a higher one.
enum class DisablingKind : std::uint8_t { kBurning, kBlazing, kFireFrenzy };

// Hurts the unit at intervals, and has it run wild meanwhile.
struct AttachedEffect {
  bool active = false;
  DisablingKind kind{};
  int strength = 0;      // The damage of each tick.
  int savedProfile = 0;  // The behaviour that comes back at the end.
  int nextTick = 0;
  int interval = 0;
  int end = 0;
  EffectMapObject* picture = nullptr;
};

struct Concealment {
  bool active = false;
  int end = 0;
};

struct Transformation {
  bool capable = false;
  bool active = false;
  bool requested = false;  // Of its computer player's next pass over abilities.
  int end = 0;
  EffectMapObject* marker = nullptr;
};

inline constexpr int kCarrierCapacity = 8;  // In size units.

struct Cargo {
  std::vector<ObjectId> passengers;  // In the order of boarding; some may be gone.
  int livestock = 0;                 // Gathered, to be thrown at the enemy.
  int livestockTime = 0;             // Of the last pick-up.
};

// Kept by the leader of four units that become one.
struct UnitMerge {
  std::array<ObjectId, 4> members{kNoObject, kNoObject, kNoObject, kNoObject};
  bool sent = false;
};

// What the unit's behaviour profile remembers.
struct UnitAiState {
  int profile = -1;  // None: it does nothing by itself.
  int lastAction = -1;
  int patrolCorner = 0;
  bool awaitingTarget = false;
  ObjectId designatedTarget = kNoObject;
  ObjectId rememberedEnemy = kNoObject;
};

}  // namespace kv
