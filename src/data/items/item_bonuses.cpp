/*
 * Works out how much of one kind of power a player has, from the hero's worn slots, from whole
 * sets and from the campaign. Both public sums first ask whether items count at all, then give
 * SumWornPowers a function that says what a single power is worth. Spells on heroes can wipe out
 * or double that sum, while the campaign's share is added afterwards and escapes both. Nothing is
 * cached, so a change of slots or spells shows at the next call.
 */
#include "data/items/item_bonuses.h"

#include <algorithm>
#include <span>

#include "battle/battle_state.h"
#include "campaign/campaign_battle.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "data/items/item_table.h"
#include "heroes/hero_rows.h"
#include "heroes/living_hero.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Whose spell can make a hero's items useless.
enum class Cancellers { kEnemies, kEveryoneElse };

std::span<const ItemSlot> WornSlots(PlayerId player) {
  return std::span(GetPlayerHeroRow(player).items).first(kWornItemSlots);
}

// Unlike whole sets, single items still count at exactly no hit points.
bool DoItemsCount(PlayerId player) {
  const UnitLogicObject* hero = GetHeroUnit(player);
  return !TheAdvancedOptions().noItems && hero != nullptr && hero->GetHitPoints() >= 0;
}

bool IsHeroUnder(PlayerId player, EffectKind effect) {
  const UnitLogicObject* hero = GetHeroUnit(player);
  return hero != nullptr && hero->spellEffects.Has(effect);
}

// Sides without a hero unit cannot cancel, since IsHeroUnder answers false for them. Allies count
// only under kEveryoneElse.
bool AreItemsCancelled(PlayerId player, Cancellers cancellers) {
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (other == player || (cancellers == Cancellers::kEnemies && AreAllied(other, player)))
      continue;
    if (IsHeroUnder(other, EffectKind::kCancelEnemyItems)) return true;
  }
  return false;
}

int SumWornPowers(PlayerId player, Cancellers cancellers, const auto& worthOf) {
  int sum = 0;
  for (const ItemSlot& slot : WornSlots(player)) {
    for (const ItemPower& power : GetItemRecord(slot.item).powers) sum += worthOf(power);
  }
  for (int set = 0; set < GetItemSetCount(); ++set) {
    // Asking the worth first spares the search through the slots for sets that would add nothing.
    const int worth = worthOf(GetItemSet(set).power);
    if (worth != 0 && IsItemSetWorn(player, set)) sum += worth;
  }
  if (sum == 0 || AreItemsCancelled(player, cancellers)) return 0;
  // Worn powers of 4 and 3 with a set's 2 make 9, or 18 when doubled. Cancelling is tested first,
  // so it beats doubling.
  return IsHeroUnder(player, EffectKind::kDoubleItems) ? 2 * sum : sum;
}

bool HasCampaignBonuses(PlayerId player) {
  return GetGameMode() == GameMode::kCampaign && IsLocalPlayer(player);
}

}  // namespace

bool IsItemSetWorn(PlayerId player, int set) {
  if (GetLivingHero(player) == nullptr) return false;
  return std::ranges::all_of(GetItemSet(set).items, [&](int item) {
    return std::ranges::count(WornSlots(player), item, &ItemSlot::item) > 0;
  });
}

int SumPlayerItemBonus(PlayerId player, EffectKind kind) {
  if (!DoItemsCount(player)) return 0;
  const int worn = SumWornPowers(player, Cancellers::kEnemies, [&](const ItemPower& power) {
    return power.kind == kind ? power.value : 0;
  });
  return worn + (HasCampaignBonuses(player) ? SumActiveCampaignBonuses(kind) : 0);
}

// Here an ally's spell cancels them too, on purpose.
int SumPlayerItemBonusPair(PlayerId player, EffectKind kind, int value) {
  if (!DoItemsCount(player)) return 0;
  const int worn = SumWornPowers(player, Cancellers::kEveryoneElse, [&](const ItemPower& power) {
    return power.kind == kind && power.value == value ? power.level : 0;
  });
  return worn + (HasCampaignBonuses(player) ? SumActiveCampaignBonuses(kind, value) : 0);
}

}  // namespace kv
