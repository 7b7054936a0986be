/*
 * Does the rules' share of a battle tick. StepBattleServices counts ticks and, on one in ten,
 * gives a computer player its turn and runs the objects' own behaviour for the local player, and
 * on the session host for the neutral side too. EquipHeroItems stands apart and sends the local
 * hero's items out as messages.
 */
#include "battle/battle_services.h"

#include <cstdint>

#include "ai/ai_players.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "data/items/item_slot.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/authority.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "scenario/victory.h"
#include "sprites/object_grid.h"
#include "world/objects/player_passes.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The computer players and the objects' own behaviour go every tenth tick, twice a second.
constexpr int kBehaviourPeriod = 10;

// Runs from 0 to 9. After a reset the first call makes it 1, so behaviour first runs on the tenth.
std::uint8_t tickCounter = 0;

}  // namespace

void EquipHeroItems() {
  const HeroRecord& hero = GetCurrentHero();
  const PlayerId local = GetLocalPlayer();
  const UnitLogicObject* unit = GetHeroUnit(local);
  for (int slot = 0; slot < kHeroItemSlots; ++slot) {
    const ItemSlot& item = hero.items[slot];
    if (item.item == 0) continue;
    SendGameMessage(PutItemMessage{.item = item,
                                   .slot = slot,
                                   .container = unit != nullptr ? unit->GetObjectId() : ObjectId{0},
                                   .heroRow = local,
                                   .writeHeroRow = true});
  }
}

void ResetBattleServiceTicks() { tickCounter = 0; }

void StepBattleServices() {
  const bool tutorial = GetGameMode() == GameMode::kTutorial;
  if (IsBattleDecided() && GetGameMode() != GameMode::kMultiplayer) return;
  tickCounter = static_cast<std::uint8_t>((tickCounter + 1) % kBehaviourPeriod);
  // Ticks outside battle mode still count, so a turn that falls there is skipped, not postponed.
  if (tickCounter != 0 || !IsBattleMode()) return;
  if (HasObjectGrid()) ThinkNextAiPlayer();
  RunPlayerObjectAi(GetLocalPlayer());
  if (tutorial) return;
  // The neutral side's units and towers are the host's to run, as its critters are.
  if (!IsSessionHost()) return;
  RunPlayerObjectAi(kNeutralPlayer);
  WanderNeutralCritters();
}

}  // namespace kv
