/*
 * Carries a building from a hit to its fall and, for a tower or a mine with something left in it,
 * back up out of ruin. AttackBuildingWithUnit starts from hit points that are already stored, sets
 * the fires to match and, at zero, calls CaptureBuilding. That clears up what depended on the
 * building and hands out the rewards, then either destroys it or leaves it to the neutral player
 * with a ruin timer, which AdvanceRuin checks on later updates. State changes are made locally,
 * while the messages about a fall go out only from the host.
 */
#include "world/buildings/building_damage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "data/effects/effect_spawning.h"
#include "data/items/shops.h"
#include "data/quests/quests.h"
#include "data/sides/availability_table.h"
#include "data/sides/side_resources.h"
#include "data/spawners.h"
#include "data/types/building_type.h"
#include "net/handlers/combat.h"
#include "net/messages/buildings.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "scenario/statistics.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/buildings/mines.h"
#include "world/buildings/production.h"
#include "world/events/announcements.h"
#include "world/events/pictures.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/world_counters.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Fire slot n burns below kFireQuarters[n] quarters of the most hit points.
constexpr std::array kFireQuarters{3, 2, 1};

// Attacks on buildings out of view are announced; a base lies this near the start position.
constexpr int kUnseenMargin = 10;
constexpr int kBaseDistance = 20;

constexpr int kRuinedTowerTime = 120'000;
constexpr int kRuinedMineTime = 240'000;
// AdvanceRuin takes as the stage the number of these times that the time left has dropped below. A
// tower's ruin of 120'000 therefore shows stage 0 for the first 40'000, stage 1 until 80'000 have
// gone, and stage 2 from then on.
constexpr int kRuinStageTimes[]{80'000, 40'000};  // Time left when stages 1 and 2 show.

// A mine that falls loses what ten income steps would give, and twice that is spoilt.
constexpr int kPlunderSteps = 10;

// Units inside a falling building are hurt on their way out.
constexpr int kEjectDamage = 30;

// Paid in full to the unit that brought the building down and once more to its side's hero, so a
// building that can attack yields 4 to each.
constexpr int kDestroyExperience = 3;
constexpr int kDestroyDefenceExperience = 4;
constexpr int kRaceBonus = 100;

// The look of a building in its states.
constexpr SpriteAction kRuinedMineLook = SpriteAction::kWalk;
// For a ruined tower the frame of this action is the ruin stage, 0 to 2, which AdvanceRuin sets.
constexpr SpriteAction kRuinedTowerLook = SpriteAction::kAlternate;

constexpr FourCc kPlagueBuilding = "BPSP"_cc;

// Walls, gates and conjured buildings are worth nothing to a destroyer's race.
bool GivesNoRaceBonus(FourCc code) {
  return code.IsAnyOf("BWG0"_cc, "BWG1"_cc, "BWG2"_cc, "BWN0"_cc, "BWN1"_cc, "BWN2"_cc, "BWE0"_cc,
                      "BWE1"_cc, "BWE2"_cc, "BWRA"_cc, "BWBR"_cc, "BWIC"_cc, "BMEG"_cc, "BMBP"_cc,
                      "BMCP"_cc);
}

// The side is checked before its race is looked up. An empty answer means no bonus, and RecordFall
// tests for that before it adds anything.
ResourceAmounts RaceBonusOf(PlayerId player) {
  if (!IsSide(player)) return {};
  switch (GetSideRace(player)) {
    case Race::kBarbarian: return {.gold = kRaceBonus};
    case Race::kMinotaur: return {.metal = kRaceBonus};
    case Race::kOrc: return {.stone = kRaceBonus};
    default: return {};
  }
}

void TellPanel(const BuildingLogicObject& building) {
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, building.GetObjectOwner(),
                                building.GetObjectId());
}

// Without a map view nothing counts as out of view, so no attack is announced.
bool IsOutOfView(Cell cell) {
  return HasMapView() && !TheMapView().IsInMapViewport(cell, kUnseenMargin);
}

// Speaks only to the local owner, and only for a hit of at least 2 from another player's object.
// It runs after the fall has been dealt with, so a tower or mine that has just passed to the
// neutral player no longer has the local player as owner and stays silent.
void AnnounceUnseenAttack(const BuildingLogicObject& building, const LogicObjectBase* attacker,
                          int damage) {
  const PlayerId owner = building.GetObjectOwner();
  if (!IsLocalPlayer(owner) || !attacker || attacker->GetObjectOwner() == owner || damage < 2 ||
      !building.HasDisplayObject() || !IsOutOfView(building.GetObjectCell())) {
    return;
  }
  const Cell cell = building.GetObjectCell();
  const Cell start = GetSideSlot(owner).start;
  // Each axis is tested by itself, so the base is a square. With the start at 50, 50, a building
  // at 65, 60 is in the base, while one at 65, 72 is an outpost because 22 rows is too far.
  const bool nearBase =
      std::abs(cell.x - start.x) < kBaseDistance && std::abs(cell.y - start.y) < kBaseDistance;
  if (PlaySystemAnnouncement(nearBase ? Announcement::kBaseUnderAttack
                                      : Announcement::kOutpostUnderAttack)) {
    // The minimap box moves only when the announcement was really played, so the two stay
    // together.
    SetMinimapViewBox(cell);
  }
}

// Frees the unit that was putting up an unfinished building, which would otherwise stay stowed
// inside it. Its picture is first moved half the footprint's height down, 3 rows for a height of
// 6. The construct order is dropped only if it is the first one, so other orders survive.
void ReleaseBuilder(BuildingLogicObject& building) {
  UnitLogicObject* builder = FindUnitById(building.construction.builder);
  if (!building.construction.active || !builder) return;
  if (builder->HasDisplayObject()) {
    const Cell tile = builder->GetObjectCell();
    builder->GetDisplayObject().MoveDisplayToTile(
        {tile.x, tile.y + building.GetType().footprint.height / 2});
  }
  builder->Unstow(kNoCell);
  if (builder->orders.StartsWith(OrderKind::kConstruct)) builder->orders.PopOrder();
}

// Hands out what a fall earns: statistics, experience, the race bonus and quest progress. It must
// run while the old owner is still known and before FallToNeutral changes the building. With
// `repeat` set, an attacking unit or building earns nothing here. Mines give no race bonus, and
// count as destroyed by an object only in the tutorial.
void RecordFall(BuildingLogicObject& building, LogicObjectBase* attacker, bool repeat,
                PlayerId attackerSide, PlayerId oldOwner, bool mine) {
  const int type = building.typeIndex;
  const bool byObject = AsUnit(attacker) || AsBuilding(attacker);
  if (byObject && !repeat && (!mine || GetGameMode() == GameMode::kTutorial)) {
    RecordBuildingEvent(type, BuildingEvent::kDestroyed, attacker->GetObjectOwner(), oldOwner,
                        mine);
  }
  if (UnitLogicObject* unit = AsUnit(attacker); unit && !repeat) {
    const int experience =
        BuildingCanAttack(building) ? kDestroyDefenceExperience : kDestroyExperience;
    AddUnitExperience(*unit, experience);
    // The hero gets the same amount again, unless it is dead or is itself the unit that was just
    // paid.
    UnitLogicObject* hero = GetHeroUnit(unit->GetObjectOwner());
    if (hero && hero != unit && hero->IsObjectAlive()) AddUnitExperience(*hero, experience);
  }
  // A fall with no attacking object can still be credited to a side, but never to the one that
  // owned the building.
  if (!attacker && IsSide(attackerSide) && attackerSide != oldOwner) {
    RecordBuildingEvent(type, BuildingEvent::kDestroyed, attackerSide, oldOwner, mine);
  }
  if (byObject && !repeat && !mine && !GivesNoRaceBonus(building.GetObjectCode())) {
    const ResourceAmounts bonus = RaceBonusOf(attacker->GetObjectOwner());
    if (bonus != ResourceAmounts{}) AddSideResources(attacker->GetObjectOwner(), bonus);
  }
  if (byObject && IsSide(oldOwner) && !repeat) {
    CountQuestProgress(QuestEvent::kBuildingRazed, attacker->GetObjectOwner(), building);
  }
}

void SpreadRubble(const BuildingLogicObject& building) {
  const TypeFootprint& footprint = building.GetType().footprint;
  // One less than the shorter side, so a 4 by 3 building gives 2. It bounds where the pieces land,
  // and also caps their number when it is below the first roll.
  const int spread = std::min(footprint.width, footprint.height) - 1;
  const int first = RollDice(1, 3, 2);
  const int pieces = spread < first ? spread : RollDice(1, 3, 2);
  const Cell tile = building.GetObjectCell();
  for (int i = 0; i < pieces; ++i) {
    const int x = tile.x + RollDice(1, spread, -spread / 2);
    const int y = tile.y + RollDice(1, spread, -1);
    SpawnEffectAtCell({x, y}, "ESMR"_cc);
  }
}

void Destroy(BuildingLogicObject& building, LogicObjectBase* attacker, bool repeat) {
  if (GetGarrisonCapacity(building, false) > 0 && building.garrison.count > 0 && !repeat) {
    // The list is taken before the request to leave, so the loop below has its units whatever the
    // request does to the garrison. Only the host makes the request, but the damage is applied
    // wherever this runs.
    const std::vector<UnitLogicObject*> inside = GetGarrisonedUnits(building);
    if (TheNetSession().IsHost()) RequestUngarrison(building, std::nullopt, true);
    for (UnitLogicObject* unit : inside) {
      // Stops at zero, so a unit with 20 hit points ends at 0 and not at -10.
      unit->SetHitPoints(std::max(unit->GetHitPoints() - kEjectDamage, 0), attacker);
    }
  }
  building.SetObjectState(ObjectState::kDying);
  AbandonBuildingProduction(building);
  const ObjectId id = building.GetObjectId();
  TheObjectManager().ClearRegisteredObject(id);
  if (building.HasDisplayObject()) SpreadRubble(building);
  if (TheNetSession().IsHost()) {
    const int now = GetGameClock();
    // The same clock value goes into the local record and the message, so both give one time for
    // the end of this id.
    TheObjectManager().MarkIdRemoved(id, now);
    SendGameMessage(ObjectGoneMessage{
        .id = id, .endedAt = now, .cause = attacker ? attacker->GetObjectId() : kNoObject});
  }
}

// What a fallen mine loses: some goes to whoever took it, and twice as much is spoilt.
ResourceAmounts Plunder(BuildingLogicObject& mine) {
  // The loss is ten income steps, or the whole deposit if that is less; the loot equals the loss
  // and the deposit shrinks by twice as much. With a rate of 20, a deposit of 500 gives 200 and
  // keeps 100, while one of 300 gives 200 and is left at 0. A resource with a rate of 0 loses
  // nothing.
  ResourceAmounts loot;
  for (const Resource resource : kAllResources) {
    std::int16_t& deposit = mine.record.deposits[resource];
    if (deposit == 0) continue;
    const int loss = std::min<int>(deposit, kPlunderSteps * mine.record.rates[resource]);
    deposit = ToResourceAmount(std::max(deposit - 2 * loss, 0));
    loot[resource] = ToResourceAmount(loss);
  }
  return loot;
}

// Takes the old owner as an argument because the building's own owner is overwritten first. Owner,
// record, registry and object counts are changed together here, and a new place that stores the
// owner has to be added to them.
void FallToNeutral(BuildingLogicObject& building, LogicObjectBase* attacker, PlayerId oldOwner,
                   bool mine) {
  const ObjectId id = building.GetObjectId();
  building.SetObjectOwner(kNeutralPlayer);
  if (building.HasDisplayObject() && building.GetDisplayObject().visible) {
    building.SetObjectColourOwner(kNeutralPlayer);
  }
  building.record.owner = kNeutralPlayer;
  TheObjectManager().SetRegisteredOwner(id, kNeutralPlayer);
  // What the side held stops meeting its requirements; whoever takes the ruin later counts it.
  if (building.counted) {
    DecrementObjectCount(oldOwner, building.GetObjectCode());
    IncrementObjectCount(kNeutralPlayer, building.GetObjectCode());
  }

  if (mine) {
    const ResourceAmounts loot = Plunder(building);
    building.garrison.count = 0;
    // Plunder has already lowered the deposits. The mine becomes a ruin only if something was
    // taken and something is left; otherwise it dies, and the loot is not paid out.
    if (loot != ResourceAmounts{} && building.record.deposits != ResourceAmounts{}) {
      if (building.HasDisplayObject()) building.GetDisplayObject().action = kRuinedMineLook;
      building.ruin = {.active = true, .end = GetGameClock() + kRuinedMineTime};
      building.record.hitPoints = 0;
      // A mine that falls with no attacker, or by its own doing, pays the loot back to the side
      // that held it.
      const bool byOther = attacker && attacker != &building;
      const PlayerId taker = byOther ? attacker->GetObjectOwner() : oldOwner;
      if (IsSide(taker)) AddSideResources(taker, loot);
      if (TheNetSession().IsHost() && GetGameMode() == GameMode::kMultiplayer) {
        MineDepositsMessage message;
        message.sender = GetLocalPlayer();
        message.mines[0] = id;
        message.deposits[0] = GetMineDeposit(building);
        SendGameMessage(message);
      }
    } else {
      building.SetObjectState(ObjectState::kDying);
      AbandonBuildingProduction(building);
    }
  } else {
    if (building.HasDisplayObject()) {
      RedrawObject(building);
      building.GetDisplayObject().action = kRuinedTowerLook;
      building.GetDisplayObject().frame = 0;
    }
    building.ruin = {.active = true, .end = GetGameClock() + kRuinedTowerTime};
    CancelBuildingProduction(building);
  }
  if (TheNetSession().IsHost()) SendMessage600(id, attacker ? attacker->GetObjectId() : kNoObject);
}

}  // namespace

// Compares the hit points on both sides of a change, so one big hit can light several fires. With
// a maximum of 1000 the thresholds are 750, 500 and 250: falling from 800 to 400 lights slots 0
// and 1, and climbing from 400 to 600 puts slot 1 out.
void UpdateBuildingFires(BuildingLogicObject& building, int before, int after) {
  if (!building.HasDisplayObject() || building.construction.active) return;
  BuildingMapObject& display = building.GetBuildingMapObject();
  const int maximum = building.GetMaxHitPoints();
  for (int slot = 0; slot < std::ssize(kFireQuarters); ++slot) {
    const int threshold = maximum * kFireQuarters[slot] / 4;
    if (before > threshold && after <= threshold) display.AddBuildingFireEffect(slot);
    if (before < threshold && after >= threshold) display.RemoveBuildingFireEffect(slot);
  }
}

void AttackBuildingWithUnit(BuildingLogicObject& building, LogicObjectBase* attacker, int damage,
                            bool repeat) {
  if (damage > 0) {
    CancelKeepConversion(building);
    TellPanel(building);
    if (building.IsObjectSelected()) RedrawObject(building);
  }
  const int after = building.record.hitPoints;
  // The hit points from before the hit are gone, so they are worked out by adding the damage back:
  // 400 stored after a hit of 200 means 600. Negative damage counts as 0 and changes no fire.
  UpdateBuildingFires(building, after + std::max(damage, 0), after);
  if (after <= 0) {
    building.record.hitPoints = 0;
    CaptureBuilding(building, attacker, repeat, attacker ? attacker->GetObjectOwner() : kNoPlayer);
  }
  AnnounceUnseenAttack(building, attacker, damage);
}

// The result is capped at the maximum, so 950 plus 100 becomes 1000 when the maximum is 1000. A
// negative change only lowers the number: it lights no fire and does not lead to CaptureBuilding.
void AdjustBuildingHitPoints(BuildingLogicObject& building, int change) {
  const int before = building.record.hitPoints;
  const int after = std::min(before + change, building.GetMaxHitPoints());
  if (change > 0) UpdateBuildingFires(building, before, after);
  building.record.hitPoints = after;
  RedrawObject(building);
  if (change != 0) TellPanel(building);
}

void CaptureBuilding(BuildingLogicObject& building, LogicObjectBase* attacker, bool repeat,
                     PlayerId attackerSide) {
  if (building.GetObjectCode() == kPlagueBuilding) AddDiseaseBuildings(-1);
  OnSpawnerRemoved(building.GetObjectId());
  RaiseShopPriceLarge(building.GetObjectId(),
                      attacker ? attacker->GetObjectOwner() : kNeutralPlayer);
  building.repair.active = false;
  // Owner and kind are read now, because the steps at the end may change the owner and the
  // deposits.
  const PlayerId oldOwner = building.GetObjectOwner();
  const bool mine = IsResourceBuilding(building);
  if (!mine && !repeat) RecordBuildingEvent(building.typeIndex, BuildingEvent::kLost, oldOwner);

  ReleaseBuilder(building);
  if (building.HasDisplayObject()) {
    building.Deselect();
    if (!repeat) building.GetDisplayObject().Die();
  }
  RecordFall(building, attacker, repeat, attackerSide, oldOwner, mine);

  // A repeated fall of a tower or mine stops here. Running FallToNeutral again would plunder the
  // deposits a second time and restart the ruin's timer.
  if (IsBuildingDestructible(building)) {
    Destroy(building, attacker, repeat);
  } else if (!repeat) {
    FallToNeutral(building, attacker, oldOwner, mine);
  }
}

bool AdvanceRuin(BuildingLogicObject& building, int now) {
  if (!building.ruin.active) return false;
  const bool tower = IsTowerBuilding(building);
  // The ruin lasts through its end time and rises on the first update after it, with full hit
  // points. The owner is left as it is, so the building stays with whoever holds it by then.
  if (now > building.ruin.end) {
    building.record.hitPoints = building.GetMaxHitPoints();
    building.ruin = {};
    if (building.HasDisplayObject()) {
      BuildingMapObject& display = building.GetBuildingMapObject();
      display.action = SpriteAction::kStand;
      display.frame = 0;
      if (tower) display.ChangeBuildingDisplayType(display.code);
    }
    RedrawObject(building);
    return true;
  }
  if (tower && building.HasDisplayObject()) {
    const int left = building.ruin.end - now;
    int stage = 0;
    for (const int time : kRuinStageTimes) stage += left < time ? 1 : 0;
    MapObjectBase& display = building.GetDisplayObject();
    // The frame can only go up while the ruin lasts.
    display.frame = std::max(display.frame, stage);
  }
  return false;
}

void SpawnBuildingDamageParticles(const BuildingLogicObject& building, int damage) {
  // A quarter of the damage on top of 10, so a hit of 40 throws 20 particles and a hit below 4
  // still throws 10.
  SpawnBuildingParticles(building, damage / 4 + 10);
}

void SpawnBuildingParticles(const BuildingLogicObject& building, int count) {
  if (!building.HasDisplayObject()) return;
  const MapObjectBase& display = building.GetDisplayObject();
  BurstSettings burst = BloodSpray(count);
  switch (display.bloodKind) {
    case 1: burst.colours = BurstColour::kPale; break;
    case 2: burst.colours = BurstColour::kGreen; break;
    default: burst.colours = BurstColour::kBrown; break;
  }
  // The burst starts one tile's height below the display's position.
  AllocParticleBurstObject(display.position + Point{0, kTileSize.height}, burst);
}

}  // namespace kv
