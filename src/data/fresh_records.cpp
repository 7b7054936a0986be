/*
 * Builds the records that new units and buildings start with, in layers: the type's values first,
 * then what the rules, the owner's hero and research add, and for units the campaign difficulty
 * last. Later layers work on the figures that earlier ones left, so their order decides the
 * result. The owner has to be in a unit's record before the hero and difficulty steps, which read
 * it from there. Illusions take the type's values and then have them cut down, with none of the
 * other layers.
 */
#include "data/fresh_records.h"

#include <algorithm>
#include <array>
#include <utility>

#include "battle/battle_state.h"
#include "core/content_ids.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "data/codes.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/sides/player_bonus_record.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "heroes/hero_bonuses.h"
#include "heroes/living_hero.h"

namespace kv {
namespace {

constexpr TextId kIllusionName{57};
constexpr std::size_t kMaxIllusionNameLength = 15;

constexpr FourCc kRedDragon = "AADR"_cc;
constexpr SpecialAttack kRabidBite{6, SpecialAttackKind::kDisease, 1};

// What a unit of a hero's type has when no hero stands behind it.
constexpr UnitRecord kPlainHero{.combat = 15,
                                .speed = 12,
                                .resistance = 10,
                                .maxHitPoints = 200,
                                .sightClass = 8,
                                .hitPoints = 200,
                                .attack = {.damage = 30, .damageType = DamageType::kSlashing},
                                .defence = {.armour = 15},
                                .size = 1};

// Serves units and buildings alike, as both name these fields the same. The hit points start full.
void CopySharedStats(const auto& type, auto& record) {
  record.combat = type.combat;
  record.resistance = type.resistance;
  record.hitPoints = record.maxHitPoints = type.hitPoints;
  record.sightClass = type.sightClass;
  record.attack = type.attack;
  record.defence = type.defence;
}

void CopyStats(const ArmyType& type, UnitRecord& record) {
  CopySharedStats(type, record);
  record.speed = type.speed;
  record.special = type.special;
  record.size = type.size;
}

void CopyStats(const BuildingType& type, BuildingRecord& record) {
  CopySharedStats(type, record);
  record.attackSpeed = type.attackSpeed;
  record.spareValue = type.spareValue;
}

UnitRecord OrdinaryRecord(FourCc code) {
  UnitRecord record{.typeIndex = FindArmyTypeIndex(code).value_or(0), .fromTypeTable = true};
  CopyStats(GetArmyTypeAt(record.typeIndex), record);
  return record;
}

UnitRecord TypeRecord(FourCc code) {
  const auto heroIndex = FindHeroTypeIndex(code);
  // A code found in both tables counts as an ordinary type; only one that is a hero's type alone
  // gets the plain hero's values.
  if (!heroIndex || FindArmyTypeIndex(code)) return OrdinaryRecord(code);
  UnitRecord record = kPlainHero;
  record.typeIndex = *heroIndex;
  return record;
}

bool IsLedByLivingHero(PlayerId player) {
  // IsSide comes first, so that an owner that is no side is not looked up among the heroes.
  return IsSide(player) && GetLivingHero(player) != nullptr;
}

void AddHitPoints(auto& record, int amount) {
  record.maxHitPoints += amount;
  record.hitPoints += amount;
}

// Each skill that suits the type builds on those before it.
void ApplyHeroHitPointSkills(FourCc code, UnitRecord& record) {
  using enum BonusType;
  const std::array skills{
      std::pair{kUnicornHitPoints, code == "AEDX"_cc},
      std::pair{kAssassinHitPoints, code == "AKJX"_cc},
      std::pair{kFlyerHitPoints, GetArmyAbilityBits(code).Has(ArmyFlag::kFlying)},
      std::pair{kTreantHitPoints, code.IsAnyOf("AWJX"_cc, "AWKX"_cc)},
      std::pair{kMageHitPoints, code.IsAnyOf("AENX"_cc, "AKNX"_cc, "AWNX"_cc)},
  };
  for (const auto& [skill, suits] : skills) {
    if (!suits) continue;
    // The bonus is a percentage of the maximum so far. With two suitable skills of 10 each, 100
    // becomes 110 and then 121; fractions are dropped.
    AddHitPoints(record, GetPlayerHeroBonus(record.owner, skill) * record.maxHitPoints / 100);
  }
}

// A value of 0 stays 0, so a bonus gives no speed to a unit without any, nor range to an attack
// that has none.
void AddUnlessZero(int& value, int bonus) {
  if (value != 0) value += bonus;
}

}  // namespace

UnitRecord InitUnitFromType(PlayerId player, FourCc code) {
  UnitRecord record = TypeRecord(code);
  record.owner = player;
  record.spareFlags = {1, 0, 1};
  ApplyStatRules(code, GetSideRace(player), record);
  if (IsLedByLivingHero(player)) ApplyHeroHitPointSkills(code, record);
  // Replaces whatever special attack the steps above left in the record.
  if (code == kWolfRider && HasResearch(player, research::kRabidWolves))
    record.special = kRabidBite;
  // Last, because it scales a maximum that includes the hero's skills, and then fills the hit
  // points up to it.
  ApplyCampaignDifficulty(record);
  return record;
}

UnitRecord InitIllusionUnitRecord(PlayerId player, FourCc code) {
  // Only the army table is searched, so a hero's type that is not in it gives the first type here,
  // not the plain hero.
  UnitRecord record = OrdinaryRecord(code);
  record.owner = player;
  record.spareFlags = {1, 0, 0};
  record.name = GetGameString(kIllusionName, kMaxIllusionNameLength);
  record.fromTypeTable = false;

  record.combat = 1;
  // The maximum is divided first and then copied, so 90 gives 22 for both.
  record.hitPoints = record.maxHitPoints /= 4;
  record.resistance = 0;
  record.attack.damage = 1;
  record.attack.range /= 2;
  record.defence.armour = 0;
  record.defence.resistantClass = record.defence.vulnerableClass = DamageClass::kNone;
  if (!IsDragon(code)) record.size = 1;
  return record;
}

BuildingRecord InitStructureFromType(PlayerId player, FourCc code) {
  BuildingRecord record{.typeIndex = FindBuildingTypeIndex(code).value_or(0), .owner = player};
  CopyStats(GetBuildingTypeAt(record.typeIndex), record);
  ApplyStatRules(code, GetSideRace(player), record);
  if (IsLedByLivingHero(player)) {
    // Only whole hundreds count.
    const int percent = GetPlayerHeroBonus(player, BonusType::kBuildingHitPoints);
    // With 250 hit points and a bonus of 10, this adds 10 * 2 = 20, not 25.
    AddHitPoints(record, percent * (record.hitPoints / 100));
  }
  // After the hero's share, so that the extra quarter is reckoned on that too: 270 becomes 337.
  if (HasResearch(player, research::kEngineering)) ReinforceBuilding(record);
  return record;
}

void CopyArmyTypeStats(FourCc code, UnitRecord& record) {
  const ArmyType* type = GetArmyType(code);
  // Heroes and units with values of their own are left alone. Others lose what their levels added
  // to these stats and get full hit points, while their level, experience and owner stay.
  if (type != nullptr && !record.ownValues && !record.isHero) CopyStats(*type, record);
}

void CopyBuildingTypeStats(FourCc code, BuildingRecord& record) {
  const BuildingType* type = GetBuildingType(code);
  if (type != nullptr && !record.ownValues) CopyStats(*type, record);
}

void ApplyPlayerBonusesToUnitRecord(PlayerId player, FourCc code, UnitRecord& record) {
  const PlayerBonusRecord* bonus = GetPlayerBonusRecord(player);
  if (bonus == nullptr) return;
  if (bonus->strongDragons && code == kRedDragon) {
    record.combat += 3;
    record.maxHitPoints += 50;
    record.speed += 2;
    record.attack.damage += 10;
  }
  AddUnlessZero(record.attack.damage, bonus->damage);
  AddUnlessZero(record.speed, bonus->speed);
  AddUnlessZero(record.combat, bonus->combat);
  // The red dragon gets no range bonus, whether strongDragons is set or not.
  if (code != kRedDragon) AddUnlessZero(record.attack.range, bonus->range);
}

void ApplyCampaignDifficulty(UnitRecord& record) {
  constexpr std::array kQuartersByDifficulty{3, 4, 5};
  const PlayerId side = record.owner;
  if (GetGameMode() != GameMode::kCampaign || !IsSide(side) || !IsComputerPlayer(side)) return;
  const int level = GetSideSlot(side).computerLevel;
  if (level != kNoComputerLevel && level != kPassiveComputerLevel) return;

  const int difficulty =
      std::clamp<int>(TheOptions().campaignDifficulty, 0, kQuartersByDifficulty.size() - 1);
  // A maximum of 90 becomes 67, 90 or 112. The floor of 1 matters for a unit with a single hit
  // point, as 1 * 3 / 4 is 0. A second call would scale the result again.
  record.maxHitPoints = std::max(1, record.maxHitPoints * kQuartersByDifficulty[difficulty] / 4);
  record.hitPoints = record.maxHitPoints;
}

void ReinforceBuilding(BuildingRecord& record) {
  // Each figure grows by a quarter of itself, rounded down. Calling this again adds a further
  // quarter, so it belongs once to each building.
  record.hitPoints = record.hitPoints * 5 / 4;
  record.maxHitPoints = record.maxHitPoints * 5 / 4;
}

}  // namespace kv
