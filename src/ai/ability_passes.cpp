// The periodic passes of a computer player besides its planning: repairs, and abilities.

#include <algorithm>
#include <array>

#include "ai/ability_handlers.h"
#include "ai/ai_players.h"
#include "ai/automatic_abilities.h"
#include "ai/computer_hero.h"
#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "net/messages/buildings.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kRepairInterval = 20'000;
constexpr int kAbilityInterval = 1000;
constexpr int kAbilityIntervalAfterUse = 250;
constexpr int kRepairSeconds = 45;
constexpr int kUrgentAfterPasses = 10;

// Clock values, not countdowns: a pass is due once the game clock has reached the stored time.
// They go into the battle state block along with the flag below.
PerPlayer<AiPeriodicTimes> times{};
bool heroSpellsReady = false;  // The first pass of a battle chooses the heroes' spells.

// Health is compared in whole sixteenths, rounded down. With a maximum of 200, 130 points give 10
// and qualify in a normal pass, 174 give 13 and qualify when urgent, and 175 give 14 and are left
// alone.
bool NeedsRepair(const BuildingLogicObject& building, bool urgent) {
  if (building.GetHitPoints() <= 0 || building.construction.active || building.ruin.active ||
      building.repair.active || GetBuildingTimerPercent(building) != 0) {
    return false;
  }
  const int maximum = building.GetMaxHitPoints();
  if (maximum <= 0) return false;
  const int sixteenths = building.GetHitPoints() * 16 / maximum;
  return sixteenths <= (urgent ? 13 : 10);
}

void SendRepair(const BuildingLogicObject& building, PlayerId player) {
  SendGameMessage(
      RepairBuildingMessage{.building = building.GetObjectId(),
                            .payer = player,
                            .mode = 1,
                            .hitPoints = building.GetMaxHitPoints() - building.GetHitPoints(),
                            .seconds = kRepairSeconds,
                            .cost = {}});
}

// Level 2 gets through once in sidesAtLevel2 rolls on average, level 3 once in sidesAtLevel3;
// other levels, 1 included, pass without a roll.
bool PassesLevelRoll(PlayerId player, int sidesAtLevel2, int sidesAtLevel3) {
  const int level = GetSideSlot(player).computerLevel;
  if (level == 2) return RollDice(1, sidesAtLevel2) == 1;
  if (level == 3) return RollDice(1, sidesAtLevel3) == 1;
  return true;
}

}  // namespace

void ResetAiPeriodicTimes() {
  // Staggered starts spread the players' work over different steps: player 0 begins with both
  // passes at 0, player 3 with abilities at 750 and repairs at 1500.
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    times[player] = {.nextAbilityPass = player * 250, .nextRepairPass = player * 500};
  }
}

void ResetAutomaticAbilityTimers() {
  ResetAiPeriodicTimes();
  heroSpellsReady = false;
}

const AiPeriodicTimes& GetAiPeriodicTimes(PlayerId player) { return times.at(player); }
void SetAiPeriodicTimes(PlayerId player, const AiPeriodicTimes& value) { times.at(player) = value; }

namespace {

struct AiAbilityState {
  // The 2 stands for the flag and the padding byte after it in Fields. A field added there must be
  // counted here too, or the assertion below fails.
  static constexpr std::size_t kStoredSize = kPlayerCount * AiPeriodicTimes::kStoredSize + 2 +
                                             kSideCount * ComputerHeroSpellRecord::kStoredSize;

  PerPlayer<AiPeriodicTimes> times{};
  bool heroSpellsChosen = false;
  std::array<ComputerHeroSpellRecord, kSideCount> heroes{};

  constexpr void Fields(auto& io) { io(times, heroSpellsChosen, Padding<1>(), heroes); }
};
static_assert(HasStoredSize<AiAbilityState>());

}  // namespace

void StoreAiAbilityState(BattleStateBlock& block) {
  AiAbilityState state{.times = times, .heroSpellsChosen = heroSpellsReady};
  for (PlayerId player = 0; player < kSideCount; ++player) {
    state.heroes[player] = *GetComputerHeroSpellRecord(player);
  }
  block.Put(block_place::kComputerPlayerRules, state);
}

bool RestoreAiAbilityState(const BattleStateBlock& block) {
  AiAbilityState state;
  block.Get(block_place::kComputerPlayerRules, state);
  // The block is read into a local copy and checked before anything live is touched, so a refused
  // block leaves the times, the flag and the hero records as they were.
  if (!std::ranges::all_of(state.heroes, &ComputerHeroSpellRecord::IsValid)) return false;
  times = state.times;
  heroSpellsReady = state.heroSpellsChosen;
  for (PlayerId player = 0; player < kSideCount; ++player) {
    *EditComputerHeroSpellRecord(player) = state.heroes[player];
  }
  return true;
}

void RunAiRepairPass(PlayerId player) {
  AiPeriodicTimes& due = times.at(player);
  if (GetGameClock() < due.nextRepairPass) return;
  // Added to the old due time, not to the clock, so a late pass catches up: due at 500 with the
  // clock at 45'000, it runs on three calls and then waits for 60'500. Moving it before the roll
  // makes a failed roll cost the whole interval.
  due.nextRepairPass += kRepairInterval;
  if (GetSideRace(player) == Race::kOrc) return;
  if (!PassesLevelRoll(player, 10, 4)) return;

  // Fixed before the loop: the first repair sets the count to 0, yet an urgent pass still goes on
  // to every damaged building and ends with the count at 1. A normal pass stops after one repair.
  const bool urgent = due.passesWithoutRepair > kUrgentAfterPasses;
  for (BuildingLogicObject& building : BuildingsOf(player)) {
    if (!NeedsRepair(building, urgent)) continue;
    SendRepair(building, player);
    due.passesWithoutRepair = 0;
    if (!urgent) return;
  }
  ++due.passesWithoutRepair;
}

void RunAiAbilityPass(PlayerId player) {
  AiPeriodicTimes& due = times.at(player);
  if (GetGameClock() < due.nextAbilityPass) return;
  const int level = GetSideSlot(player).computerLevel;
  // The weakest levels seldom think of their abilities, and ask again at the next step.
  if ((level == 1 || level == 2) && RollDice(1, 20) != 1) return;
  // One flag serves all players, so whichever computer player gets here first in a battle sets up
  // the hero spells.
  if (!heroSpellsReady) {
    InitComputerHeroSpells();
    heroSpellsReady = true;
  }

  bool used = false;
  for (LogicObjectBase& object : ObjectsOf(player)) {
    if (!object.autoAbility || object.IsObjectStowed() || object.GetHitPoints() <= 0) continue;
    if (UseAutomaticAbility(object)) {
      used = true;
      break;
    }
  }
  due.nextAbilityPass += used ? kAbilityIntervalAfterUse : kAbilityInterval;
}

bool UseAutomaticAbility(LogicObjectBase& object) {
  const bool local = IsLocalPlayer(object.GetObjectOwner());
  // The radius is shared by the handlers, so it is set anew for each object before one can run.
  SetAbilitySearchRadius(local ? 6 : 7);
  UnitLogicObject* unit = AsUnit(&object);
  if (unit != nullptr && unit->IsHero()) return RunComputerHeroTurn(*unit);
  if (!object.HasDisplayObject()) return false;
  if (unit != nullptr && !local && unit->transformation.requested) {
    // Both flags are cleared before the message goes out, so the request is sent once, and the
    // ability pass skips the unit until its autoAbility is set again.
    unit->transformation.requested = false;
    unit->autoAbility = false;
    MorphEffectListMessage message;
    message.units.Add(unit->GetObjectId(), unit->GetObjectOwner());
    SendGameMessage(message);
    return true;
  }
  if (const BuildingLogicObject* building = AsBuilding(&object);
      building != nullptr && building->construction.active) {
    return false;
  }
  return RunAbilityChain(object, local);
}

void SetUnitAutoAbilityFlag(LogicObjectBase& object, bool value) { object.autoAbility = value; }
bool GetUnitAutoAbilityFlag(const LogicObjectBase& object) { return object.autoAbility; }
void SetUnitMorphRequestFlag(UnitLogicObject& unit, bool value) {
  unit.transformation.requested = value;
}
bool GetUnitMorphRequestFlag(const UnitLogicObject& unit) { return unit.transformation.requested; }

}  // namespace kv
