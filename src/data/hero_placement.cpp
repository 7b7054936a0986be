// Each side's hero takes the field at the start of a battle.

#include <optional>

#include "battle/battle_state.h"
#include "campaign/campaign_battle.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "data/hero_specialities.h"
#include "data/placement.h"
#include "data/sides/player_bonus_record.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/handlers/sides.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "world/events/announcements.h"

namespace kv {
namespace {

constexpr int kHeroCombat = 10;

bool HeroesTakePart() {
  return TheBattle().header.placeHeroes && !HasBattleRule(BattleRule::kStandardHeroes);
}

// A side without an entry in the campaign battle keeps its hero.
bool CampaignWithholdsHero(PlayerId player) {
  if (GetGameMode() != GameMode::kCampaign) return false;
  const CampaignBattleSide* side = GetCampaignBattleSide(player);
  return side != nullptr && side->noHero;
}

// The local player brings its own; a computer side run here gets one made for the battle.
std::optional<HeroRecord> TakeHeroRecord(PlayerId player) {
  // A player that is neither local nor the computer's gets no record, and PlaceHeroForBattle then
  // marks its hero as absent.
  if (IsLocalPlayer(player)) return GetCurrentHero();
  if (IsComputerPlayer(player)) return CreateHeroForPlayer(player);
  return std::nullopt;
}

UnitRecord BuildHeroUnitRecord(PlayerId player, const PlayerHeroRow& row) {
  // The count of army types stands in as the index when the hero's unit code is not found below.
  // Either of ownValues and isHero is enough to stop CopyArmyTypeStats from writing a type's
  // values over the hero's.
  UnitRecord unit{.typeIndex = ArmyTypeCount(),
                  .name = GetPlayerName(player),
                  .ownValues = true,
                  .combat = kHeroCombat,
                  .speed = row.speed,
                  .resistance = row.resistance,
                  .maxHitPoints = row.maxHitPoints,
                  .sightClass = row.sightClass,
                  .attack = {.damage = row.damage, .damageType = row.damageType},
                  .isHero = true,
                  .owner = player,
                  .spareFlags = {1, 0, 0}};
  if (const auto index = FindHeroTypeIndex(row.unitCode)) unit.typeIndex = *index;
  unit.defence.armour = row.armour;
  unit.defence.resistantClass = unit.defence.vulnerableClass = DamageClass::kNone;
  if (const PlayerBonusRecord* bonus = GetPlayerBonusRecord(player)) {
    unit.maxHitPoints += bonus->heroHitPoints;
  }
  // Set after the bonus, so that the hero starts with full hit points.
  unit.hitPoints = unit.maxHitPoints;
  return unit;
}

}  // namespace

void PlaceHeroForBattle(PlayerId player) {
  // Only the machine that runs a side places its hero; the messages sent below carry the outcome.
  if (!IsSide(player) || !IsPlayerRunHere(player)) return;
  PlayerHeroRow& row = EditPlayerHeroRow(player);
  // Whatever the row held from an earlier battle is not this battle's hero.
  if (!HeroesTakePart() || CampaignWithholdsHero(player)) {
    row.absent = true;
    return;
  }
  row = {};
  // Hero and spot are both fetched before either is checked, so a computer side's hero is made
  // even when there turns out to be no room for it.
  const auto hero = TakeHeroRecord(player);
  // A hero stands on open ground, as it does when it comes out of a building.
  const auto spot = FindFreeMapSpot(GetSideSlot(player).start, MovementKind::kGround, 1);
  if (!hero || !spot) {
    row.absent = true;
    return;
  }

  row.computerHero = !IsLocalPlayer(player);
  // The name must be set before the unit is built, since BuildHeroUnitRecord takes it from the
  // player.
  SetPlayerName(player, hero->name.View());
  SendGameMessage(
      PlayerNameMessage{.name = hero->name, .side = player, .computerHero = row.computerHero});

  // Has to come before BuildHeroUnitRecord, which reads the speed, hit points, damage and armour
  // from the row.
  SyncHeroToPlayerTable(&*hero, player, HeroSync::kReset);
  row.derivedValues = DeriveHeroValues(hero->attributes);
  SetHeroSpecialities(player, hero->specialities);

  const UnitRecord unit = BuildHeroUnitRecord(player, row);
  SendPlayerHeroRecord(player);
  RequestCreateUnit(row.unitCode, TileToWorldPixelCentre(*spot), unit);
  SendPlayerSummaryMessage(player);
}

std::array<int, 7> DeriveHeroValues(const HeroAttributes& attributes) {
  // Takes attributes by number from 1, and subtracts 1 to reach their place.
  const auto a = [&](int n) { return attributes[static_cast<HeroAttribute>(n - 1)]; };
  constexpr int kBase = 5;
  // Halves are rounded down before the base is added. Attributes of 6, 9, 4 and 7 give 13, 9, 10,
  // 11, 12, 10 and 12; the first is (9 + 7) / 2 + 5.
  return {(a(2) + a(4)) / 2 + kBase,
          a(3) + kBase,
          (a(3) + a(4)) / 2 + kBase,
          (a(1) + a(4)) / 2 + kBase,
          (a(2) + a(1)) / 2 + kBase,
          (a(1) + a(3)) / 2 + kBase,
          a(4) + kBase};
}

void PlayPlayerEventJingle(int value) {
  // Other values are ignored without a sound.
  if (value == kArmyFullJingle) PlaySystemAnnouncement(Announcement::kArmyFull);
}

}  // namespace kv
