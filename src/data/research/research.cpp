/*
 * Keeps the codes granted to each player in this battle, and the army, sight and spell school
 * bonuses that add up beside them. GrantResearch is the way in: it refuses a repeated code or a
 * full list, notes the code, and then either hands over a one-off purchase or applies lasting
 * bonuses and improves what already stands. Bonuses are stored next to the codes and restored
 * directly, not worked out again from the list. Research that can be bought repeatedly is never
 * noted, which is what keeps HasResearch from blocking it.
 */
#include "data/research/research.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "battle/panel/command_panel.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/content_ids.h"
#include "core/dice.h"
#include "core/text/game_text.h"
#include "data/codes.h"
#include "data/fresh_records.h"
#include "data/research/research_codes.h"
#include "data/research/special_units.h"
#include "data/research/unit_bonuses.h"
#include "data/sides/availability_table.h"
#include "heroes/hero_rows.h"
#include "heroes/living_hero.h"
#include "sprites/object_grid.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/events/announcements.h"
#include "world/objects/feedback.h"
#include "world/objects/object_manager.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr TextId kSpellLearnt{129};
constexpr TextId kNoHeroToLearn{131};
constexpr int kBannerDuration = 7;

constexpr int kHighestFamilyLevel = 9;
constexpr int kResearchedMana = 15;
constexpr FourCc kSorcerer = "AKNX"_cc;

// Weaker than that of the wolves that are trained afterwards.
constexpr SpecialAttack kCaughtRabies{5, SpecialAttackKind::kDisease, 1};

// Indexed by SpellSchool, so the order has to follow that enumeration.
constexpr PerSpellSchool<std::string_view> kSchoolSpellNames{
    {"Healing Spell", "Summoning Spell", "Nature Spell", "Illusion Spell", "Necromancy Spell",
     "Pyromancy Spell", "Alchemy Spell", "Rune Spell", "Ice Spell", "Chaos Spell", "Poison Spell",
     "Divination Spell", "Arcane Spell", "Time Spell"}};

// Only the first counts[player] codes belong to a player. A count must stay between 0 and
// kMaxResearchPerPlayer, or the span taken from it would run outside the array.
struct PlayerResearchList {
  PerPlayer<std::int16_t> counts{};
  PerPlayer<std::array<FourCc, kMaxResearchPerPlayer>> codes{};  // In the order granted.

  std::span<const FourCc> Of(PlayerId player) const {
    if (!IsPlayer(player)) return {};
    return std::span(codes[player]).first(counts[player]);
  }
  // The two bytes are part of the stored layout. Without them every code would be read from the
  // wrong place.
  constexpr void Fields(auto& io) { io(counts, Padding<2>(), codes); }
};

struct ResearchBonuses {
  PerPlayer<ArmyUpgradeTable> armies{};
  PerPlayer<std::int16_t> sight{};
  PerPlayer<PerSpellSchool<std::int16_t>> schools{};

  constexpr void Fields(auto& io) { io(armies, sight, schools); }
};

PlayerResearchList lists;
ResearchBonuses bonuses;

// A purchase that is not remembered can be made again.
bool IsRemembered(PlayerId player, FourCc code) {
  using namespace research;
  // With two or more empty codes in the player's list the purchase stays repeatable. With one or
  // none it is noted, and HasResearch refuses the next.
  if (code == kSpecialUnit) return std::ranges::count(GetSpecialUnits(player), FourCc{}) <= 1;
  return !code.IsAnyOf(kSpellResearch, kArcaneResearch, kLesserMercenary, kMiddleMercenary,
                       kGreaterMercenary);
}

void Remember(PlayerId player, FourCc code) {
  // Needs a free slot, which GrantResearch checks beforehand. The first code goes to slot 0.
  lists.codes[player][lists.counts[player]++] = code;
  IncrementObjectCountOne(player, code);
}

// False for ordinary research, which improves the side rather than handing it something.
bool DeliverPurchase(PlayerId player, FourCc code, Cell cell, ObjectId building) {
  using namespace research;
  if (code == kSpecialUnit) {
    // Whoever runs the side chooses, and tells every machine.
    OpenSpecialUnitChoice(player);
  } else if (code == kSpellResearch) {
    AddSpellSchoolBonus(player, 1);
  } else if (code == kArcaneResearch) {
    AddSpellSchoolBonus(player, 3);
  } else if (code == kLesserMercenary) {
    SummonRandomUnit(player, SummonTier::kLesser, cell, building);
  } else if (code == kMiddleMercenary) {
    SummonRandomUnit(player, SummonTier::kMiddle, cell, building);
  } else if (code == kGreaterMercenary) {
    SummonRandomUnit(player, SummonTier::kGreater, cell, building);
  } else {
    return false;
  }
  return true;
}

// The results add up over several grants: PRA0 and then PRA1 give 2 + 1 = 3 tiles.
int SightFrom(FourCc code) {
  if (code.IsAnyOf("PRA0"_cc, "PDS0"_cc, "PDS1"_cc)) return 2;
  return code.IsAnyOf("PRA1"_cc, "PRA2"_cc) ? 1 : 0;
}

// Without a type, to every kind of caster.
void AddManaToUnits(PlayerId player, int amount, FourCc type = {}) {
  for (UnitLogicObject& unit : UnitsOf(player)) {
    // Heroes and units without mana gain nothing. A sorcerer under both PLI0 and PSO0 gets 15
    // twice, so 30.
    if (unit.IsHero() || GetUnitMaxMana(unit) <= 0) continue;
    if (type && unit.GetObjectCode() != type) continue;
    AddUnitMana(unit, amount, /*toMaximumToo=*/true);
    NotifyPanelOfChange(unit);
  }
}

void ApplyRabResearch(PlayerId player) {
  for (UnitLogicObject& unit : UnitsOf(player)) {
    if (unit.GetObjectCode() == kWolfRider) unit.record.special = kCaughtRabies;
  }
}

void ScaleBuildingHitPoints(PlayerId player) {
  for (BuildingLogicObject& building : BuildingsOf(player)) {
    // Must happen once per player, as each call reinforces the same buildings again. GrantResearch
    // ensures it by refusing a code already held.
    if (IsBuildingDestructible(building)) ReinforceBuilding(building.record);
  }
}

// Those that are made later get the same from their fresh records.
void ImproveExistingObjects(PlayerId player, FourCc code) {
  if (code.IsAnyOf("PLI0"_cc, "PLI1"_cc)) AddManaToUnits(player, kResearchedMana);
  if (code.IsAnyOf("PSO0"_cc, "PSO1"_cc)) AddManaToUnits(player, kResearchedMana, kSorcerer);
  if (code == research::kRabidWolves) ApplyRabResearch(player);
  if (code == research::kEngineering) ScaleBuildingHitPoints(player);
}

void TellLocalPlayer(PlayerId player, std::string_view text) {
  if (!IsLocalPlayer(player) || !HasGameViewOverlays()) return;
  TheGameViewOverlays().SetOverlayMessageText(text);
  TheGameViewOverlays().ShowOverlayMessage(BannerKind::kLower, kBannerDuration, /*colour=*/-1);
}

}  // namespace

int GetPlayerResearchLevel(PlayerId player, FourCc code) {
  if (!IsResearchFamily(code)) return std::ranges::count(lists.Of(player), code) > 0 ? 1 : 0;
  int highest = 0;
  for (const FourCc held : lists.Of(player)) {
    // The fourth character is a digit counted from 0, so a code ending in 2 is level 3. The
    // highest level held decides, not how many are held. An ending above 8 passes
    // kHighestFamilyLevel and is ignored.
    const int level = held[3] - '0' + 1;
    if (held.With(3, 'X') == code && level <= kHighestFamilyLevel)
      highest = std::max(highest, level);
  }
  return highest;
}

int GetPlayerResearchCount(PlayerId player) { return static_cast<int>(lists.Of(player).size()); }

void GrantResearch(PlayerId player, FourCc code, Cell cell, ObjectId building) {
  // A full list turns away repeatable purchases too, although they would take no slot.
  if (!IsPlayer(player) || GetPlayerResearchCount(player) == kMaxResearchPerPlayer) return;
  if (HasResearch(player, code)) return;
  if (IsRemembered(player, code)) Remember(player, code);
  // A purchase ends here, without the bonuses or the announcement of finished research below.
  if (DeliverPurchase(player, code, cell, building)) return;

  AddResearchBonuses(code, bonuses.armies[player]);
  AddPlayerSightBonus(player, SightFrom(code));
  // Without an object manager there is nothing standing to improve, and the bonuses above still
  // hold.
  if (HasObjectManager()) ImproveExistingObjects(player, code);

  // Everything above applies to whichever player was granted the code. What follows is display and
  // sound for the local one.
  if (!IsLocalPlayer(player)) return;
  if (code == research::kFarSight) LiftFogOfWar();
  PlaySystemAnnouncement(Announcement::kResearchFinished);
  InvalidatePanelSection(PanelSection::kInfo);
  InvalidatePanelSection(PanelSection::kHero);
}

void LiftFogOfWar() {
  if (!HasFogOfWar()) return;
  TheObjectGrid().MarkAllGridObjectsVisible();
  TheFogOfWar().SetShroudEnabled(false);
  TheFogOfWar().SetFogLayerEnabled(false);
  TheMapView().InvalidateMapView();
}

void ResetResearch() {
  lists = {};
  bonuses = {};
  ResetSpecialUnits();
}

ArmyUpgrade GetArmyUpgrade(PlayerId player, int armyTypeIndex) {
  using enum UpgradeStat;
  if (!IsPlayer(player) || armyTypeIndex < 0 || armyTypeIndex >= kMaxArmyTypes) return {};
  const auto& row = bonuses.armies[player][armyTypeIndex];
  // The order must match the fields of ArmyUpgrade, since they are filled by position.
  return {row[kCombat], row[kSpeed], row[kDamage], row[kRange], row[kResistance]};
}

int GetPlayerSightBonus(PlayerId player) { return IsPlayer(player) ? bonuses.sight[player] : 0; }

void AddPlayerSightBonus(PlayerId player, int tiles) {
  if (!IsPlayer(player)) return;
  bonuses.sight[player] = static_cast<std::int16_t>(bonuses.sight[player] + tiles);
}

void AddSpellSchoolBonus(PlayerId player, int amount) {
  if (IsLocalPlayer(player)) PlaySystemAnnouncement(Announcement::kSpellLearnt);
  // Without a living hero no school is raised, and the player is told so instead.
  if (GetLivingHero(player) == nullptr)
    return TellLocalPlayer(player, GetGameString(kNoHeroToLearn));

  // The -1 turns a die that starts at 1 into an index that starts at 0.
  const SpellSchool school{RollDice(1, kSpellSchoolCount, -1)};
  // An amount of 1 gives 1 and an amount of 3 gives (3 + 1) / 2 = 2. Even 0 would give 1.
  const int gain = std::max(1, (amount + 1) / 2);
  bonuses.schools[player][school] =
      static_cast<std::int16_t>(bonuses.schools[player][school] + gain);
  TellLocalPlayer(player, FormatGameString(kSpellLearnt, gain, kSchoolSpellNames[school]));
  SyncHeroToPlayerTable(nullptr, player);
}

int GetSpellSchoolBonus(PlayerId player, SpellSchool school) {
  return IsPlayer(player) ? bonuses.schools[player][school] : 0;
}

void StoreResearch(BattleStateBlock& block) {
  block.Put(block_place::kResearchLists, lists);
  block.Put(block_place::kArmyUpgrades, bonuses);
  StoreSpecialUnits(block);
}

bool RestoreResearch(const BattleStateBlock& block) {
  PlayerResearchList saved;
  block.Get(block_place::kResearchLists, saved);
  const auto fits = [](int count) { return count >= 0 && count <= kMaxResearchPerPlayer; };
  // The special units are restored only once the counts have passed, and the live lists are
  // replaced only after both succeed.
  if (!std::ranges::all_of(saved.counts, fits) || !RestoreSpecialUnits(block)) return false;

  lists = saved;
  block.Get(block_place::kArmyUpgrades, bonuses);
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    // Repeats the counting that Remember did when each code was granted. It adds to the present
    // counts, so a second run would count the codes twice.
    for (const FourCc code : lists.Of(player)) IncrementObjectCountOne(player, code);
  }
  return true;
}

}  // namespace kv
