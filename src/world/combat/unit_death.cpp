/*
 * Carries a unit from its last hit point to its removal from the world, and shares out what its
 * death brings. KillUnit runs the sequence: it notes what later steps will erase, lets the unit
 * act on its own death, marks it as dying, credits the killer, ends lasting effects and clears the
 * registry. Steps that create units or objects are sent to the host from one machine only, while
 * blast damage, a minotaur's meal and the notice of removal belong to the host. DealDeathBlast
 * feeds back into SetHitPoints, so one death can cause others.
 */
#include "world/combat/unit_death.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "core/dice.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "data/effects/effect_looks.h"
#include "data/effects/effect_spawning.h"
#include "data/object_removal.h"
#include "data/quests/quests.h"
#include "data/research/research.h"
#include "data/research/special_units.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/living_hero.h"
#include "heroes/spells/spell_cast.h"
#include "net/authority.h"
#include "net/handlers/sides.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "platform/files.h"
#include "scenario/statistics.h"
#include "sprites/effects/effect_emitter_block.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/cell_geometry.h"
#include "world/combat/attack_resolution.h"
#include "world/combat/unit_statistics.h"
#include "world/events/announcements.h"
#include "world/events/sounds.h"
#include "world/objects/display_pools.h"
#include "world/objects/feedback.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/objects/world_counters.h"
#include "world/paths/path_grid.h"
#include "world/rate_limiter.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Where the ten shards of a dying titan land, and at which moment of their flight they start.
struct BurstShard {
  // Added to the tile of the dying titan to give the shard's target.
  Cell offset;
  int phase;
};
constexpr std::array<BurstShard, 10> kTitanShards{{{{-5, 5}, 0},
                                                   {{-3, -11}, 1},
                                                   {{7, 4}, 0},
                                                   {{1, -4}, 1},
                                                   {{-6, 12}, 2},
                                                   {{11, -8}, 1},
                                                   {{1, -12}, 0},
                                                   {{-11, -4}, 0},
                                                   {{2, 8}, 1},
                                                   {{4, -3}, 2}}};

// The blast of a bursting unit hits the neighbours in full, and the ring beyond them, corners
// aside, by half.
constexpr std::array<Cell, 8> kInnerRing{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

constexpr int kHeroKillStreak = 50;
constexpr int kMinimumHeroExperience = 5;
constexpr int kFavouredFoeBonus = 25;
constexpr int kFavouredFoeBonusWithPogl = 50;
constexpr int kCritterDropChance = 20;  // In per cent, for a soul from a slain animal.
constexpr int kSoulLifetime = 120'000;  // Game milliseconds.
constexpr int kMaxKillMana = 25;
constexpr int kSoulExperience = 20;
constexpr int kKillManaGap = 1000;  // Game milliseconds between two draws of mana.
constexpr int kMealHitPoints = 20;
constexpr int kCowReach = 20;  // Tiles, in each direction.
constexpr int kGraveDuration = 40'000;
constexpr int kGraveSound = 26;

// Each of these frequent sounds is heard at most once a second, whoever causes it.
RateLimiter sheepSound;
RateLimiter cowSound;

// Gives kNoCell for an object without a picture, so callers test for it before they play a sound
// or move the minimap.
Cell TileOf(const LogicObjectBase& object) {
  return object.HasDisplayObject() ? object.GetObjectCell() : kNoCell;
}

// Without a path grid no cell counts as on the map, and then no titan shards fly.
bool IsOnMap(Cell cell) { return HasPathGrid() && ThePathGrid().Contains(cell); }

// Both sides must be players; otherwise the answer is no, even if they are not allied.
bool IsHostileTo(PlayerId from, PlayerId to) {
  return IsPlayer(from) && IsPlayer(to) && !AreAllied(from, to);
}

void AnnounceAt(Announcement announcement, Cell cell) {
  if (PlaySystemAnnouncement(announcement) && cell != kNoCell) SetMinimapViewBox(cell);
}

// The unit is requested without an id. A lifetime of 0 is passed on when the caller gives none;
// only the wandering soul sets one here.
void SendUnitToHost(FourCc code, PlayerId owner, Cell cell, FourCc effect, int lifetime = 0) {
  SendGameMessage(CreateUnitMessage{.id = kNoObject,
                                    .owner = owner,
                                    .code = code,
                                    .cell = cell,
                                    .effectAtCell = effect != FourCc{},
                                    .arrivalEffect = effect,
                                    .lifetime = lifetime},
                  kToHost);
}

// Some creatures leave others behind, or blow up.
void ActOnOwnDeath(UnitLogicObject& unit, FourCc code) {
  // Morale and the look of the blast are handled wherever the death is played out, so they stand
  // before the test of who runs the unit. DealDeathBlast itself keeps the damage to the host.
  const PlayerId side = unit.GetObjectOwner();
  if (code == "AHEX"_cc) AddUnitMorale(side, -2);
  if (code == "ABEX"_cc) AddUnitMorale(side, -1);
  if (code.IsAnyOf("AASX"_cc, "AGSP"_cc)) {
    DealDeathBlast(unit, unit.GetAttackValues(StatKind::kEffective).damage);
  }
  // From here on units are created, and only the machine running the dead unit may ask for them.
  // Otherwise each machine would send its own request and the two or six successors would be
  // multiplied.
  if (!IsUnitRunHere(unit)) return;
  if (code == "AWKX"_cc) {
    for (int i = 0; i < 2; ++i) SendUnitToHost("AWJX"_cc, side, unit.GetObjectCell(), {});
  }
  if (code == "AKOX"_cc) {
    for (int i = 0; i < 6; ++i) SendUnitToHost("AKKX"_cc, side, unit.GetObjectCell(), "EZ08"_cc);
  }
}

// A soul-eater's victims may leave a wandering soul behind.
void LeaveSoul(const UnitLogicObject& unit, const UnitLogicObject* killer, bool critter) {
  // The victim's machine sends the request, whereas LeaveGrave leaves that to the killer's
  // machine.
  if (killer == nullptr || !IsUnitRunHere(unit)) return;
  if (!IsHostileTo(killer->GetObjectOwner(), unit.GetObjectOwner())) return;
  if (GetUnitCode(*killer) != "AVIX"_cc) return;
  // Only animals depend on the dice, and a roll of 20 or more leaves nothing. Other victims always
  // leave a soul, which belongs to the neutral player for two minutes of game time.
  if (critter && RollDice(1, 100) >= kCritterDropChance) return;
  SendUnitToHost("ACSO"_cc, kNeutralPlayer, unit.GetObjectCell(), "ESSP"_cc, kSoulLifetime);
}

// The butcher's victims leave a grave that its side can use.
void LeaveGrave(UnitLogicObject& unit, const UnitLogicObject* killer) {
  if (killer == nullptr || !IsUnitRunHere(*killer)) return;
  if (!IsHostileTo(unit.GetObjectOwner(), killer->GetObjectOwner())) return;
  if (GetUnitCode(*killer) != "AKLX"_cc) return;
  // The footprint goes now, without waiting for LeaveRegistry, because the grave is meant for the
  // very cell where the unit stood.
  ClearUnitFootprint(unit);
  SpellCastRequest grave{.caster = killer->GetObjectId(),
                         .casterOwner = killer->GetObjectOwner(),
                         .kind = SpellRequestKind::kPlaceObject,
                         .sound = kGraveSound,
                         .duration = kGraveDuration,
                         .objectCode = "BMEG"_cc,
                         .impactEffect = "ECHE"_cc,
                         .point = unit.GetObjectCell()};
  SendGameMessage(grave, kToHost);
}

// Reached by one branch of KillUnit at most, so a fallen hero is announced once. It does more than
// announce: if the local player's hero is in the mode that loses it on death, its files are
// deleted here.
void HeroAnnouncements(const UnitLogicObject& hero) {
  const PlayerId side = hero.GetObjectOwner();
  const Cell cell = TileOf(hero);
  if (!IsLocalPlayer(side)) {
    AnnounceAt(AreAllied(side, GetLocalPlayer()) ? Announcement::kAlliedHeroFallen
                                                 : Announcement::kEnemyHeroFallen,
               cell);
    return;
  }
  if (GetCurrentHero().mode == HeroMode::kLostOnDeath) DeleteFallenHeroFiles();
  AnnounceAt(Announcement::kHeroFallen, cell);
}

void MarkHeroFallen(UnitLogicObject& hero) {
  hero.conversion.running = false;
  // Only players have a hero row to mark; for other owners just the conversion is stopped.
  if (IsPlayer(hero.GetObjectOwner())) EditPlayerHeroRow(hero.GetObjectOwner()).fallen = true;
}

bool BothComputerSides(PlayerId one, PlayerId other) {
  return IsComputerPlayer(one) && IsComputerPlayer(other);
}

// The exception is the killer, which has already been paid as a unit. Without it, a hero that
// strikes the blow itself would be paid twice.
void GiveHeroExperience(PlayerId side, const LogicObjectBase* except, int amount) {
  UnitLogicObject* hero = GetLivingHero(side);
  if (hero != nullptr && hero != except) AddUnitExperience(*hero, amount);
}

int HeroVictimExperience(const UnitLogicObject& hero) {
  // One more than the victim's level, but at least 5: level 3 gives 5, level 9 gives 10.
  return std::max(kMinimumHeroExperience, GetUnitLevel(hero) + 1);
}

// A knight's favoured foes are the special units that its side has chosen to face.
int FavouredFoeBonus(const UnitLogicObject& killer, FourCc victim) {
  // Any other kind of killer earns no bonus, whatever its side has chosen.
  if (!GetUnitCode(killer).IsAnyOf("AHFX"_cc, "AHDX"_cc, "AHEX"_cc)) return 0;
  const PlayerId side = killer.GetObjectOwner();
  const SpecialUnitSlots foes = GetSpecialUnits(side);
  if (std::ranges::find(foes, victim) == foes.end()) return 0;
  return HasResearch(side, "POGL"_cc) ? kFavouredFoeBonusWithPogl : kFavouredFoeBonus;
}

void DrawManaFromKill(UnitLogicObject& killer) {
  const int value = GetManaOnKill(killer);
  if (value == 0) return;
  const int now = GetGameClock();
  // A time of 0 means that no draw has been made yet. After a draw at 5000, a kill at 6000 still
  // gives nothing, and one at 6001 counts.
  if (killer.mana.lastKillTime != 0 && now - killer.mana.lastKillTime <= kKillManaGap) return;
  // The time is set even if the killer has no room for mana, so a full unit starts the wait as
  // well.
  killer.mana.lastKillTime = now;
  const int gain = std::min(value, GetUnitMaxMana(killer) - GetUnitMana(killer));
  if (gain > 0) {
    AddUnitMana(killer, gain);
    SpawnEffectAtUnit(killer, "EMLE"_cc);
  }
  NotifyPanelOfChange(killer);
}

// Pays the killer, then its side's hero, and keeps the statistics; KillUnit has already ruled out
// animals and victims of the killer's own side. The research level goes to the killer alone: for a
// hero of level 9 and a research level of 2 the killer gets 12 and its side's hero 10.
void CreditUnitKiller(UnitLogicObject& unit, UnitLogicObject& killer) {
  const PlayerId side = unit.GetObjectOwner();
  const PlayerId killerSide = killer.GetObjectOwner();
  RecordUnitEvent(unit.record.typeIndex, UnitEvent::kKilled, killerSide, side, unit.IsHero());
  if (killer.IsHero()) {
    RecordPlayerEvent(killerSide, PlayerEvent::kKillByHero);
    // Read after the kill has been recorded. The call comes at 50, 100, 150 and so on, and only
    // for the local player's hero.
    const int kills = GetPlayerHeroRow(killerSide).kills;
    if (IsLocalPlayer(killerSide) && kills > 0 && kills % kHeroKillStreak == 0) {
      PlaySystemAnnouncement(Announcement::kHeroKillStreak);
    }
  }
  const int research = GetPlayerResearchLevel(killerSide, "PCRX"_cc);
  if (unit.IsHero()) {
    RecordPlayerEvent(killerSide, PlayerEvent::kEnemyHeroKilled);
    const int experience = HeroVictimExperience(unit);
    AddUnitExperience(killer, experience + research);
    GiveHeroExperience(killerSide, &killer, experience);
    MarkHeroFallen(unit);
    // A hero's fall between two computer sides is not reported, unless the killer's side is the
    // neutral one.
    if (!BothComputerSides(side, killerSide) || killerSide == kNeutralPlayer) {
      SendUnitFallMessage(unit);
    }
    HeroAnnouncements(unit);
  } else {
    // An ordinary victim is worth 1, plus research and any favoured-foe bonus: with a research
    // level of 2 and a bonus of 25 that makes 28.
    AddUnitExperience(killer, 1 + research + FavouredFoeBonus(killer, GetUnitCode(unit)));
    GiveHeroExperience(killerSide, &killer, 1);
  }
  DrawManaFromKill(killer);
}

// A building gains no experience itself, so its side's hero gets the whole reward with nobody left
// out.
void CreditBuildingKiller(UnitLogicObject& unit, const BuildingLogicObject& building) {
  const PlayerId side = unit.GetObjectOwner();
  const PlayerId killerSide = building.GetObjectOwner();
  GiveHeroExperience(killerSide, nullptr, unit.IsHero() ? HeroVictimExperience(unit) : 1);
  RecordUnitEvent(unit.record.typeIndex, UnitEvent::kKilled, killerSide, side, false);
  if (!unit.IsHero()) return;
  MarkHeroFallen(unit);
  if (!BothComputerSides(side, killerSide)) SendUnitFallMessage(unit);
  RecordPlayerEvent(killerSide, PlayerEvent::kEnemyHeroKilled);
  HeroAnnouncements(unit);
}

void EndLastingEffects(UnitLogicObject& unit) {
  if (unit.attachedEffect.active) {
    // The unit's pointer is emptied before the picture is removed, so that nothing reached through
    // the unit can meet a removed object. The picture is also detached from the unit's own display
    // object first.
    if (EffectMapObject* picture = std::exchange(unit.attachedEffect.picture, nullptr)) {
      if (unit.HasDisplayObject()) unit.GetDisplayObject().DetachEffectFromObject(*picture);
      RemoveMapObjectFromWorld(picture);
    }
    unit.attachedEffect.active = false;
  }
  if (unit.transformation.active) ApplyUnitMorphEffect(unit, false);
  // Wipes all spell effects, so whatever KillUnit needs to know about them must be read earlier.
  unit.spellEffects.ClearSpellEffects();
}

void HurryCorpse(UnitLogicObject& unit) {
  if (unit.HasDisplayObject()) unit.GetUnitMapObject().RestartDeathAnimationSteps();
}

// What becomes of an animal that another unit has killed: eaten, its soul taken, or herded.
void TakeCritter(UnitLogicObject& critter, UnitLogicObject& killer) {
  const FourCc code = GetUnitCode(critter);
  const FourCc killerCode = GetUnitCode(killer);
  const Cell cell = TileOf(critter);
  if (killer.statusFlags.Has(ArmyFlag::kMinotaur) && IsCritterUnit(critter, Critters::kEdible)) {
    if (cell != kNoCell) PlaySoundAtTile("Eating.wav", cell);
    if (critter.HasDisplayObject()) {
      AllocParticleBurstObject(critter.GetDisplayObject().GetUnitDrawPoint(), BloodSpray(11));
    }
    HurryCorpse(critter);
    const bool ailing = killer.ailments.diseased || killer.ailments.poisoned;
    const int maximum = killer.GetMaxHitPoints();
    // Only the host sends the cure, and a sick minotaur gets it even at full health. The meal
    // stops at the maximum: 40 of 100 becomes 60, and 95 becomes 100.
    if (IsSessionHost() && (killer.record.hitPoints < maximum || ailing)) {
      SendGameMessage(
          CureMessage{.unit = killer.GetObjectId(),
                      .owner = killer.GetObjectOwner(),
                      .hitPoints = std::min(maximum, killer.record.hitPoints + kMealHitPoints),
                      .stamp = NextMessageStamp()});
    }
    return;
  }
  // The kind of eater decides the reward: a hero refills the mana in its player's row, an AVJX
  // gains experience, and the others fill their own mana.
  if (code == "ACSO"_cc && killerCode.IsAnyOf("AADE"_cc, "AVGX"_cc, "AVHX"_cc, "AVJX"_cc)) {
    if (killer.IsHero()) {
      PlayerHeroRow& row = EditPlayerHeroRow(killer.GetObjectOwner());
      // Gives what is missing, up to 25: a gap of 40 yields 25, a gap of 10 yields 10, and a row
      // above its maximum loses nothing.
      row.mana += std::clamp(row.maxMana - row.mana, 0, kMaxKillMana);
    } else if (killerCode == "AVJX"_cc) {
      AddUnitExperience(killer, kSoulExperience);
    } else {
      AddUnitMana(killer, std::clamp(killer.mana.maximum - killer.mana.current, 0, kMaxKillMana));
      SpawnEffectAtUnit(killer, "EMLE"_cc);
    }
    NotifyPanelOfChange(killer);
    return;
  }
  const bool sheep = code == "ACSH"_cc && killerCode == "AOMX"_cc;
  const Cell reach = TileOf(killer) - cell;
  // A cow must die within 20 tiles of the killer on both axes; a sheep counts at any distance.
  const bool cow = code == "ACCO"_cc && killerCode == "ASCA"_cc && cell != kNoCell &&
                   std::abs(reach.x) <= kCowReach && std::abs(reach.y) <= kCowReach;
  if (!sheep && !cow) return;
  // The limiter holds back only the sound; the animal is added to the cargo either way.
  if ((sheep ? sheepSound : cowSound).Allow() && cell != kNoCell) {
    PlaySoundAtTile(sheep ? "GettingSheep.wav" : "GettingCow.wav", cell);
  }
  HurryCorpse(critter);
  ++killer.cargo.livestock;
  if (cow) killer.cargo.livestockTime = GetGameClock();
  NotifyPanelOfChange(killer);
}

// Comes near the end of KillUnit, since the id no longer leads to the unit afterwards. Every
// machine frees the ground and drops its own entry, but only the host marks the id as removed and
// tells the others, naming the killer if there is one.
void LeaveRegistry(UnitLogicObject& unit, const LogicObjectBase* killer) {
  ClearUnitFootprint(unit);
  if (!HasObjectManager()) return;
  const ObjectId id = unit.GetObjectId();
  TheObjectManager().ClearRegisteredObject(id);
  if (!IsSessionHost()) return;
  TheObjectManager().MarkIdRemoved(id, GetGameClock());
  SendObjectGoneMessage(id, killer != nullptr ? killer->GetObjectId() : kNoObject);
}

}  // namespace

void RecordRetinueLoss(const UnitLogicObject& unit, const LogicObjectBase* killer) {
  const RetinuePlace& place = unit.retinue;
  if (!IsLocalPlayer(unit.GetObjectOwner()) || !place.member) return;
  // The index is checked against the slots because it is used to write straight into the current
  // hero's retinue.
  if (place.index < 0 || place.index >= kRetinueSlotCount) return;
  RetinueSlot& slot = EditCurrentHero().retinue[place.index];
  slot.fallen = true;
  const UnitLogicObject* killerUnit = AsUnit(killer);
  // Stays -1 if the killer is a building or missing. Without a killer the slot's owner field keeps
  // its former value.
  slot.killerType = killerUnit != nullptr ? killerUnit->tableIndex : -1;
  if (killer != nullptr) slot.killerOwner = killer->GetObjectOwner();
}

// The killer may be missing, and killerSide then names the side to credit. The order of the steps
// matters throughout, as several of them destroy what others read.
void KillUnit(UnitLogicObject& unit, LogicObjectBase* killer, PlayerId killerSide) {
  // Every machine hears of a death more than once; it happens only the first time.
  if (unit.IsDying()) return;
  // These facts are gathered before anything changes. The lair's guardian in particular must be
  // recognised now, because EndLastingEffects clears the spell effects and the message that
  // depends on it goes out last.
  const bool critter = IsCritterUnit(unit);
  const bool guardedLair = unit.spellEffects.Has(EffectKind::kLairGuardian);
  const PlayerId side = unit.GetObjectOwner();
  const FourCc code = GetUnitCode(unit);
  const bool shown = unit.HasDisplayObject();
  UnitLogicObject* killerUnit = AsUnit(killer);
  const BuildingLogicObject* killerBuilding = ObjectAs<BuildingLogicObject>(killer);

  RecordRetinueLoss(unit, killer);
  // Set before ActOnOwnDeath, so that a neighbour bursting in answer to this unit's blast cannot
  // wound it again: SetHitPoints turns away a unit at zero.
  unit.record.hitPoints = 0;
  RecordUnitEvent(unit.record.typeIndex, UnitEvent::kLost, side);
  unit.conversion.running = false;
  if (IsPlayer(unit.record.owner) && code == GetRaceGeneralCode(GetSideRace(unit.record.owner)) &&
      IsLocalPlayer(side) && HasBattleRule(BattleRule::kStandardHeroes)) {
    SetGeneralLost(true);
  }
  // These steps need the unit's cell, so a unit without a picture leaves nothing behind.
  if (shown) {
    ActOnOwnDeath(unit, code);
    LeaveSoul(unit, killerUnit, critter);
    LeaveGrave(unit, killerUnit);
  }
  if (unit.tClass) SpawnDeathMissileBurst(unit);
  if (shown) {
    StopUnitSounds(unit.GetDisplayObject());
    if (unit.IsObjectSelected()) TheObjectManager().RemoveFromSelection(unit);
    unit.GetDisplayObject().Die();
  }
  // From now on IsDying turns away repeated calls. The army size is refreshed afterwards, with the
  // unit already in its dying state.
  unit.SetObjectState(ObjectState::kDying);
  if (IsPlayer(side)) RefreshArmySize(side);
  // This comes on top of the usual credit and asks for no enmity: the killer takes over the
  // victim's whole experience even if both are on one side.
  if (killerUnit != nullptr && killerUnit != &unit && GetExperienceDrain(*killerUnit) != 0) {
    AddUnitExperience(*killerUnit, GetUnitExperience(unit));
  }

  // At most one branch runs. A hero lost to its own side's unit, or without a known killer, pays
  // nobody any experience but is still marked as fallen and announced.
  if (killerUnit != nullptr && killerUnit->GetObjectOwner() != side && !critter) {
    CreditUnitKiller(unit, *killerUnit);
  } else if (killerBuilding != nullptr && !critter) {
    CreditBuildingKiller(unit, *killerBuilding);
  } else if (unit.IsHero()) {
    MarkHeroFallen(unit);
    HeroAnnouncements(unit);
  }
  // With no killer object but a known foreign side, the kill enters the statistics only, as there
  // is no unit to reward.
  if (killer == nullptr && IsSide(killerSide) && killerSide != side && !critter) {
    if (unit.IsHero()) RecordPlayerEvent(killerSide, PlayerEvent::kEnemyHeroKilled);
    RecordUnitEvent(unit.record.typeIndex, UnitEvent::kKilled, killerSide, side, unit.IsHero());
  }
  // The killer's side is not compared with the victim's here, so a unit lost to its own side
  // counts for quests too.
  if ((killerUnit != nullptr || killerBuilding != nullptr) && !critter) {
    CountQuestProgress(QuestEvent::kUnitKilled, killer->GetObjectOwner(), unit);
  }

  EndLastingEffects(unit);
  // Must come before LeaveRegistry, while the victim still holds its place in the world.
  if (killerUnit != nullptr && killerUnit != &unit) TakeCritter(unit, *killerUnit);
  if (unit.IsHero()) NotifyPanelOfChange(unit);
  LeaveRegistry(unit, killer);
  if (guardedLair) SendUnitFallMessage(unit);
}

void SpawnDeathMissileBurst(const UnitLogicObject& unit) {
  if (!unit.HasDisplayObject()) return;
  const Cell tile = unit.GetObjectCell();
  // The third letter of the unit's code picks the shards and the first sound: F takes EMTM, D
  // takes EMTF.
  const bool beastly =
      std::string_view("VAFKUG").find(GetUnitCode(unit)[2]) != std::string_view::npos;
  const FourCc shard = beastly ? "EMTM"_cc : "EMTF"_cc;
  PlaySoundAtTile(beastly ? "STEZ23.wav" : "STEZ47.wav", tile);
  PlaySoundAtTile("STEZ27.wav", tile);

  const MissileLook look = GetMissileAnimation(shard);
  for (const BurstShard& entry : kTitanShards) {
    const Cell target = tile + entry.offset;
    // Shards that would land outside the map are left out, so fewer than ten fly near an edge.
    if (!IsOnMap(target)) continue;
    MissileMapObject* missile =
        AllocLargeEffectObjectAlt({.graphic = look.graphic ? look.graphic : shard,
                                   .flightCode = look.flightCode,
                                   .from = tile,
                                   .owner = unit.GetObjectOwner()},
                                  target);
    // A shard that gets no object is skipped, and the rest still fly.
    if (missile == nullptr) continue;
    if (look.emitter != nullptr) missile->SetMissileTrail(*look.emitter);
    missile->PlaceAtTileCentre(tile, nullptr);
    if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*missile);
  }
}

// The bursts are shown on any machine unless the options hide them, but the damage is dealt by the
// host alone, since SetHitPoints passes each result on by message.
void DealDeathBlast(UnitLogicObject& unit, int damage, BlastOptions options) {
  if (!options.unseen && unit.HasDisplayObject()) {
    const Point centre = unit.GetDisplayObject().GetUnitDrawPoint();
    AllocParticleBurstObject(centre, {.count = 8,
                                      .colours = BurstColour::kRed,
                                      .row = 1,
                                      .speedClass = 1,
                                      .frames = BurstFrames::kShrink,
                                      .tint = BurstTint::kFadeOut,
                                      .sizeClass = 1});
    AllocParticleBurstObject(centre, {.count = 6,
                                      .colours = BurstColour::kBrown,
                                      .row = 3,
                                      .frames = BurstFrames::kCycle,
                                      .tint = BurstTint::kProgress,
                                      .sizeClass = 1});
  }
  if (!IsSessionHost() || !HasPathGrid() || !unit.HasDisplayObject()) return;

  const Cell centre = unit.GetObjectCell();
  bool killed = false;
  const auto strike = [&](Cell offset, int amount) {
    // Each struck cell is handled on its own, so an occupant that covers several of them is hit
    // once for each.
    LogicObjectBase* victim = ThePathGrid().GetPathCell(centre + offset).occupant;
    if (victim == nullptr || !(AsUnit(victim) || ObjectAs<BuildingLogicObject>(victim))) return;
    // Spares only what has the same owner; allies are struck even without hitsOwnSide.
    if (!options.hitsOwnSide && victim->GetObjectOwner() == unit.GetObjectOwner()) return;
    const int dealt = ScaleDamageByHitTier(amount, HitTier::kNormal, DamageType::kFire,
                                           victim->GetCombatRecord(StatKind::kEffective));
    victim->SetHitPoints(victim->GetHitPoints() - dealt, &unit);
    // Asked after the blow, so a victim that cheated death and stands at its maximum again does
    // not count as killed.
    killed = killed || victim->GetHitPoints() <= 0;
  };
  for (const Cell offset : kInnerRing) strike(offset, damage);
  // Halving rounds down: a blast of 25 deals 12 out here, before the victim's own values are
  // applied.
  for (const Cell offset : kOuterRing) strike(offset, damage >> 1);
  // Sent once after both rings, not for each victim.
  if (killed) SendPlayerStatsMessage();
}

// The hero's name is only ever used through the archive's own cleaning, so that no file outside
// the hero's folders can be touched; and the archive changes whole or not at all.
void DeleteFallenHeroFiles() {
  // A copy of the name is taken first, since the file name is built from it and the hero is given
  // up right afterwards. This cannot be undone, and HeroAnnouncements comes here only for the
  // local player's hero.
  const std::string name = GetCurrentHero().name.Text();
  DeleteFileByName(JoinPath(GetUserFolder(), "Quovane." + SanitizeHeroFileName(name)));
  LoseHeroForGood();
}

}  // namespace kv
