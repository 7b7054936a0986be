// Potions, and the items that wait for a bag on the ground.

#include "panels/hero_items.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/order_requests.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/spell_cast.h"
#include "net/handlers/items.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "sprites/objects/unit_map_object.h"
#include "world/objects/floating_text.h"
#include "world/objects/player_totals.h"
#include "world/placed_item_data.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kManaPerKeepLevel = 5;
constexpr int kManaBase = 10;
constexpr int kHealingPerKeepLevel = 10;
constexpr int kHealingBase = 50;
constexpr FourCc kManaEffect = "EZ00"_cc;
constexpr FourCc kHealingEffect = "EZ53"_cc;
constexpr std::string_view kManaSound = "Sparkles.wav";
constexpr TextId kManaGainedText{1119};
constexpr int kManaTextTime = 1000;
constexpr int kHealingEffectNumber = 3;
constexpr int kHealingSound = 11;

// One per machine, for the whole program. Each request that waits for its bag is kept under its
// number, so a later request does not replace it; one that is never answered is dropped when the
// battle ends.
struct PendingItemGifts {
  std::map<std::uint16_t, PlacedItemData> byRequest;
  std::optional<PlacedItemData> next;
  // Runs from 0 and wraps to 0 after 65535.
  std::uint16_t itemBagRequestCounter = 0;  // The number of this machine's next request.
};
PendingItemGifts pendingGifts;

// Null for a missing hero and for a dead one alike, so callers need one test; they then refuse
// without the error sound and keep the potion.
UnitLogicObject* LivingHero(PlayerId player) {
  UnitLogicObject* hero = GetHeroUnit(player);
  return hero != nullptr && hero->IsObjectAlive() ? hero : nullptr;
}

}  // namespace

bool UseHeroManaPotion(PlayerId player) {
  UnitLogicObject* hero = LivingHero(player);
  if (hero == nullptr) return false;
  PlayerHeroRow& row = EditPlayerHeroRow(player);
  if (row.manaPotions <= 0) {
    PlayInterfaceSound(ErrorChannel());
    return false;
  }
  // Keep level 2 gives 2 * 5 + 10 = 20 mana, and a bonus of 25 percent makes that 20 * 125 / 100 =
  // 25. The division drops fractions: 15 with the same bonus becomes 18.
  int amount = GetBestKeepLevel(player) * kManaPerKeepLevel + kManaBase;
  if (const int level = GetPlayerHeroBonusLevel(player, BonusType::kManaPotions); level != 0) {
    amount = amount * (ComputeBonusTypeValue(BonusType::kManaPotions, level) + 100) / 100;
  }
  const int before = row.mana;
  // The limit is the larger of the maximum and the present mana, so a hero already above the
  // maximum loses nothing. With 30 of 40 and a potion of 20 the result is 40 and the gain 10; with
  // 50 of 40 it stays 50, and the potion is still spent.
  row.mana = std::min(row.mana + amount, std::max(row.maxMana, row.mana));
  const int gain = row.mana - before;
  SendUnitManaMessage(*hero);
  SpawnEffectAtUnit(*hero, kManaEffect, {.sound = kManaSound});
  if (HasCommandPanel()) {
    NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, player, hero->GetObjectId());
  }
  --row.manaPotions;
  if (hero->HasDisplayObject()) {
    // Shows the mana really gained, which can be less than the potion's strength.
    hero->GetUnitMapObject().ShowObjectFloatingText(FormatGameString(kManaGainedText, gain),
                                                    FloatingTextKind::kSpell, kManaTextTime);
  }
  return true;
}

// The healing is not applied here: it goes to the host as a spell that the hero casts on itself,
// while the potion is taken from the row at once.
bool UseHeroStockedConsumable(PlayerId player) {
  UnitLogicObject* hero = LivingHero(player);
  if (hero == nullptr) return false;
  PlayerHeroRow& row = EditPlayerHeroRow(player);
  if (row.healingPotions <= 0) {
    PlayInterfaceSound(ErrorChannel());
    return false;
  }
  // Keep level 3 gives 3 * 10 + 50 = 80.
  const int strength = GetBestKeepLevel(player) * kHealingPerKeepLevel + kHealingBase;
  SpellCastRequest request{.caster = hero->GetObjectId(),
                           .casterOwner = hero->GetObjectOwner(),
                           .unresolved = true,
                           .kind = SpellRequestKind::kHealAndCure,
                           .effectNumber = kHealingEffectNumber,
                           .sound = kHealingSound,
                           .targetCount = 1,
                           .casterEffect = kHealingEffect};
  // The hero is the only target, in keeping with the targetCount of 1.
  request.targets[0] = {.owner = hero->GetObjectOwner(), .id = hero->GetObjectId()};
  request.values[0] = static_cast<std::int16_t>(strength);
  request.values[1] = 1;
  SendGameMessage(request, kToHost);
  --row.healingPotions;
  return true;
}

void SetPendingItemGifts(const PlacedItemData& items) { pendingGifts.next = items; }

bool RequestItemBag(Cell cell, const PlacedItemData& items) {
  // Tested before anything is stored, so a refusal leaves no pending entry and the caller still
  // has the items.
  if (!CanCreateChest()) return false;
  RequestItemBagBeyondTheLimit(cell, items);
  return true;
}

void RequestItemBagBeyondTheLimit(Cell cell, const PlacedItemData& items) {
  SetPendingItemGifts(items);
  const std::uint16_t number = pendingGifts.itemBagRequestCounter++;
  // Stored before the request is sent, so the answer finds the items however soon it comes.
  pendingGifts.byRequest[number] = *pendingGifts.next;
  pendingGifts.next.reset();
  // Each machine counts its own requests, so two may use the same number; the requester tells them
  // apart.
  SendGameMessage(
      CreateChestMessage{.cell = cell, .requestNumber = number, .requester = GetLocalPlayer()});
}

void SendPendingItemGifts(ObjectId bag, int requestNumber) {
  // Cut to the 16 bits of the key. An unknown number, such as one already answered, sends nothing.
  const auto found = pendingGifts.byRequest.find(static_cast<std::uint16_t>(requestNumber));
  if (found == pendingGifts.byRequest.end()) return;
  // Copied because erasing destroys the entry. Erasing before the sends means a second echo of the
  // same number cannot fill a bag twice.
  const PlacedItemData items = found->second;
  pendingGifts.byRequest.erase(found);
  for (int slot = 0; slot < kChestSlots; ++slot) {
    const ItemSlot& item = items.slots[static_cast<std::size_t>(slot)];
    // Empty slots are passed over without closing the gap: items in slots 0 and 2 go to slots 0
    // and 2 of the bag.
    if (item.IsEmpty()) continue;
    SendGameMessage(PutItemMessage{.item = item,
                                   .slot = slot,
                                   .container = bag,
                                   .intoChest = true,
                                   .keepNumber = false,
                                   .chestCount = items.count});
  }
}

// Counts only requests already numbered, not items set aside in next.
bool HasPendingItemGifts() { return !pendingGifts.byRequest.empty(); }

// Clears the waiting items and also starts the numbering again from 0.
void ResetPendingItemGifts() { pendingGifts = {}; }

}  // namespace kv
