/*
 * Holds one quest record and one tally of finished quests per player, and runs the timers of the
 * buildings that hand quests out. CanOfferQuest tests whether a side could fulfil a quest,
 * StartSideQuest copies it into that side's record, CountQuestProgress advances it, and
 * IsQuestComplete judges it. CompleteQuest, CancelSideQuest and CheckQuestFailure all end a quest
 * by clearing the record's active flag, leaving its other fields in place. A record names its site
 * by object id and owner, and UpdateQuestSite uses that pair to keep an expired offer open while
 * some side is still at work on it.
 */
#include "data/quests/quests.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "data/items/item_table.h"
#include "data/quests/quest_definition.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/sides/availability_table.h"
#include "heroes/item_drops.h"
#include "heroes/random_names.h"
#include "net/messages/buildings.h"
#include "net/messages/creation.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "scenario/side_slot.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building.h"
#include "world/events/announcements.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// In the game clock's unit, where 1000 make one second of a quest's settings. With a time limit of
// 240 the offer lapses 260,000 after it is made.
constexpr int kOfferGrace = 20'000;   // An offer stays open this long past the quest's time.
constexpr int kDefaultSeconds = 240;  // A site without a quest waits this long.

constexpr TextId kQuestTakenByOthersText{188};
constexpr int kBannerDuration = 7;
constexpr int kQuestExperiencePoints = 20;
constexpr int kQuestExperienceWithResearch = 40;

PerPlayer<QuestRecord> records{};
PerPlayer<int> completedQuests{};

// Null for a side outside the player range, which callers test before use. Otherwise it points
// into the shared table, so a write through it changes the live record.
QuestRecord* RecordOf(PlayerId side) { return IsPlayer(side) ? &records[side] : nullptr; }

std::optional<Resource> ResourceOfLetter(std::string_view target) {
  if (target.empty()) return std::nullopt;
  // Just the first letter counts, in either case, so "gold" and "G" both mean gold. The cast
  // matters because toupper is undefined for a negative char.
  switch (std::toupper(static_cast<unsigned char>(target[0]))) {
    case 'G': return Resource::kGold;
    case 'M': return Resource::kMetal;
    case 'C': return Resource::kCrystal;
    case 'S': return Resource::kStone;
    default: return std::nullopt;
  }
}

FourCc TargetCode(const QuestDefinition& quest) { return FourCc::FromText(quest.terms.target); }

// In the counts, a player is an ally when it counts the side as one.
bool IsEnemyOf(PlayerId side, PlayerId owner) {
  // Reads the owner's row of the relations, not the side's. If the owner counts the side as an
  // ally but the side does not return it, the owner is still no enemy here.
  return owner != side && IsPlayer(owner) && !TheBattle().relations[owner][side];
}

// Both id and owner must match. The owner was noted when the quest was taken, so once the site
// belongs to someone else the older quest no longer holds its offer open.
bool IsFromSite(const QuestRecord& record, const BuildingLogicObject& site) {
  return record.active && record.giver == site.GetObjectId() &&
         record.giverOwner == site.GetObjectOwner();
}

// The member pointer lets one helper serve both the time limit and the cool-down. Without a quest
// either one comes out as 240.
int SecondsOr(const BuildingLogicObject& site, int QuestSetting::*field) {
  return site.quest ? site.quest->setting.*field : kDefaultSeconds;
}

void ShowSiteLook(BuildingLogicObject& site, bool standing) {
  if (!site.HasDisplayObject()) return;
  BuildingMapObject& picture = site.GetBuildingMapObject();
  if (standing) {
    picture.SetBuildingStandAnimation();
  } else {
    picture.SetBuildingAltAnimation();
  }
}

constexpr std::array kTowerCodes{"BTCE"_cc, "BTEL"_cc, "BTIN"_cc, "BTDR"_cc};

// Of the players other than the side, and among them those that pass the test.
template <class T>
int CountOthers(PlayerId side, auto&& counts) {
  int count = 0;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    if (player == side) continue;
    // The test receives the owner along with the object, so that a caller can weigh relations as
    // well as codes.
    for (const T& object : ObjectsOf<T>(player)) count += counts(player, object) ? 1 : 0;
  }
  return count;
}

bool RaceMayBuild(PlayerId side, FourCc code) {
  // Refused before the availability table is read, so these codes never count as something the
  // race can build, even where its row offers them.
  if (std::ranges::find(kTowerCodes, code) != kTowerCodes.end()) return false;
  const AvailabilityRecord* record = GetAvailabilityRecord(code);
  return record != nullptr && record->offered[GetSideRace(side)];
}

// Applied to idle records too: an inactive one is excused only from having a valid giver id, and
// still needs a giver's owner in the player range and a valid definition.
bool IsValidRecord(const QuestRecord& record) {
  return IsPlayer(record.giverOwner) && record.definition.IsValid() &&
         (!record.active || IsRegistryId(record.giver));
}

void ShowQuestBanner(TextId text) {
  if (!HasGameViewOverlays()) return;
  TheGameViewOverlays().SetOverlayMessageText(GetGameString(text));
  TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentredShort, kBannerDuration,
                                           /*colour=*/-1);
}

// Keeps the cast within the known sets: -1 or kNamingSetCount gives the standard set instead of an
// enumerator that does not exist.
NamingSet NamingSetOf(int set) {
  return set >= 0 && set < kNamingSetCount ? static_cast<NamingSet>(set) : NamingSet::kStandard;
}

// The name is a view, so the caller's string has to outlive the call. This message is addressed to
// the host, whereas the other reward messages use the default destination.
void SendRewardUnit(PlayerId side, FourCc code, Cell cell, int experience, std::string_view name) {
  SendGameMessage(CreateUnitMessage{.id = kNoObject,
                                    .owner = side,
                                    .code = code,
                                    .cell = cell,
                                    .experience = experience,
                                    .name = name,
                                    .rallyCell = kNoCell},
                  kToHost);
}

// The kinds of reward are independent, so one quest may pay several of them. Units and research
// use the cell where the hero stands at the moment of handing in.
void PayQuestRewards(UnitLogicObject& hero, const QuestDefinition& quest) {
  const PlayerId side = hero.GetObjectOwner();
  const QuestTerms& terms = quest.terms;
  const Cell cell = hero.GetObjectCell();
  if (terms.kind == QuestKind::kGather) {
    // Gathered goods are paid over here, since IsQuestComplete merely looks at the stock. The
    // amount must fit in 16 bits, and a target that names no resource costs nothing.
    if (const std::optional<Resource> resource = ResourceOfLetter(terms.target)) {
      ResourceAmounts taken;
      taken[*resource] = static_cast<std::int16_t>(terms.amount);
      SendGameMessage(SpendResourcesMessage{.side = side, .amounts = taken});
    }
  }
  if (terms.givesResources) {
    SendGameMessage(GainResourcesMessage{.side = side, .amounts = terms.resources});
  }
  if (terms.givesTroop) {
    // The name is drawn inside the loop, so three named troops get three separate draws. A count
    // of zero creates none.
    for (int i = 0; i < terms.troopCount; ++i) {
      const std::string name =
          terms.troopIsNamed ? GenerateRandomName(NamingSetOf(terms.troopNamingSet)) : "";
      SendRewardUnit(side, FourCc::FromText(terms.troopCode), cell, terms.troopExperience, name);
    }
  }
  if (terms.givesNamedUnit) {
    SendRewardUnit(side, FourCc::FromText(terms.namedUnitCode), cell, terms.namedUnitExperience,
                   quest.personName);
  }
  // An item that the table does not hold is no reward.
  if (terms.givesItem && IsItem(terms.item)) PlaceItemAtUnit(hero, InitItemSlot(terms.item));
  if (terms.givesResearch) {
    SendGameMessage(GrantResearchMessage{
        .player = side, .code = FourCc::FromText(terms.researchCode), .cell = cell});
  }
}

}  // namespace

const QuestRecord& GetSideQuest(PlayerId side) {
  // Static, so that the reference returned for a side that is no player stays valid after the
  // call.
  static const QuestRecord kNone{};
  const QuestRecord* record = RecordOf(side);
  return record != nullptr ? *record : kNone;
}

void ResetSideQuests() {
  records = {};
  completedQuests = {};
}

int GetCompletedQuestCount(PlayerId side) { return IsPlayer(side) ? completedQuests[side] : 0; }

// Judges the world as it stands now and reserves nothing, so a quest that passes can still become
// impossible later.
bool CanOfferQuest(PlayerId side, const QuestTerms& terms) {
  if (!IsPlayer(side)) return false;
  // GrantResearch ignores a code that the player already holds, so this reward would be worth
  // nothing.
  if (terms.givesResearch && HasResearch(side, FourCc::FromText(terms.researchCode))) return false;
  const FourCc code = FourCc::FromText(terms.target);
  const int amount = terms.amount;
  const auto any = [](PlayerId, const LogicObjectBase&) { return true; };
  const auto ofCode = [code](PlayerId, const LogicObjectBase& object) {
    return object.GetObjectCode() == code;
  };
  switch (terms.kind) {
    case QuestKind::kGather:
    case QuestKind::kAnswer: return true;
    case QuestKind::kKillUnits:
      // Four fifths of the amount is enough, rounded down but at least one: 10 asks for 8, 3 for
      // 2, and 1 would come to 0 and is raised to 1.
      return CountOthers<UnitLogicObject>(side, any) >= std::max(amount * 8 / 10, 1);
    case QuestKind::kRazeBuildings:
    case QuestKind::kCaptureBuildings: return CountOthers<BuildingLogicObject>(side, any) >= amount;
    case QuestKind::kKillHeroes: {
      int heroes = 0;
      // One hero at most is counted per player, and only while that player is present, not out,
      // and its hero is alive.
      for (PlayerId player = 0; player < kPlayerCount; ++player) {
        const UnitLogicObject* hero = GetHeroUnit(player);
        if (player != side && IsSidePresent(player) && !IsSideOut(player) && hero != nullptr &&
            hero->IsObjectAlive()) {
          ++heroes;
        }
      }
      return heroes >= std::max(amount, 1);
    }
    case QuestKind::kKillUnitsOfType:
      // Stricter than for units of any type, at nine tenths: 10 asks for 9, 5 for 4, and 1 is
      // raised from 0 to 1.
      return CountOthers<UnitLogicObject>(side, ofCode) >= std::max(amount * 9 / 10, 1);
    case QuestKind::kRazeBuildingsOfType:
      return CountOthers<BuildingLogicObject>(side, ofCode) >= std::max(amount, 1);
    case QuestKind::kBuildType: return RaceMayBuild(side, code);
    case QuestKind::kOwnType: {
      // One that it cannot build may still be taken from a side that it is not allied with.
      const auto takeable = [&](PlayerId player, const LogicObjectBase& object) {
        // This reads the side's own row of the relations, the opposite direction from IsEnemyOf.
        return !TheBattle().relations[side][player] && ofCode(player, object);
      };
      return RaceMayBuild(side, code) ||
             CountOthers<BuildingLogicObject>(side, takeable) >= std::max(amount, 1);
    }
  }
  // Reached only by a kind that has no case above, which is then not offered.
  return false;
}

void StartSideQuest(UnitLogicObject& hero, const QuestDefinition& quest,
                    BuildingLogicObject& site) {
  const PlayerId side = hero.GetObjectOwner();
  QuestRecord* record = RecordOf(side);
  // A quest under way is left untouched. An inactive record is overwritten whole, including a
  // riddle remembered earlier. The definition is copied into it, so the quest survives when
  // AdvanceBuildingOffer clears the one on the site.
  if (record == nullptr || record->active) return;
  *record = {.active = true,
             .deadline = GetGameClock() + quest.setting.timeLimit * 1000,
             .progress = 0,
             .giverOwner = site.GetObjectOwner(),
             .giver = site.GetObjectId(),
             .definition = quest};
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, side, hero.GetObjectId());
}

void AcceptQuestAtSite(UnitLogicObject& hero, BuildingLogicObject& site,
                       const QuestDefinition& quest, bool announce) {
  if (announce && IsLocalPlayer(hero.GetObjectOwner())) {
    PlaySystemAnnouncement(Announcement::kQuestAccepted);
  }
  StartSideQuest(hero, quest, site);
  // Starts the offer's time afresh even if StartSideQuest refused. For the site's own quest the
  // offer then ends kOfferGrace after the deadline, and until then the site stays on offer to
  // other sides.
  SetQuestOfferState(site, QuestOfferState::kOffered);
}

// Each event can advance only certain kinds of quest, and a quest of another kind ignores it. A
// side without an active quest gains no progress.
void CountQuestProgress(QuestEvent event, PlayerId side, const LogicObjectBase& object) {
  QuestRecord* record = RecordOf(side);
  if (record == nullptr || !record->active) return;
  const QuestKind kind = record->definition.terms.kind;
  const PlayerId owner = object.GetObjectOwner();
  const bool enemy = IsEnemyOf(side, owner);
  const bool ofTarget = object.GetObjectCode() == TargetCode(record->definition);

  bool counts = false;
  switch (event) {
    case QuestEvent::kUnitKilled: {
      // An object that is not a unit gives null here and so cannot count as a hero.
      const UnitLogicObject* unit = AsUnit(&object);
      counts = (kind == QuestKind::kKillUnits && enemy) ||
               (kind == QuestKind::kKillHeroes && enemy && unit != nullptr && unit->IsHero()) ||
               (kind == QuestKind::kKillUnitsOfType && enemy && ofTarget);
      break;
    }
    case QuestEvent::kBuildingRazed:
      counts = (kind == QuestKind::kRazeBuildings && enemy) ||
               (kind == QuestKind::kRazeBuildingsOfType && enemy && ofTarget);
      break;
    case QuestEvent::kBuildingCaptured:
      // Told before the building changes hands, so the owner is the one it was taken from.
      counts = (kind == QuestKind::kCaptureBuildings && owner != kNeutralPlayer && enemy) ||
               (kind == QuestKind::kOwnType && ofTarget);
      break;
    case QuestEvent::kBuildingCompleted:
      // Only kind and code are tested here. Whose building it is plays no part, as the caller
      // names the side that finished it.
      counts = (kind == QuestKind::kBuildType || kind == QuestKind::kOwnType) && ofTarget;
      break;
  }
  if (counts) ++record->progress;
}

// Measures the record's progress against the quest passed in, so for counted kinds the caller has
// to pass the quest that the record holds.
bool IsQuestComplete(PlayerId side, const QuestDefinition& quest) {
  if (!IsPlayer(side)) return false;
  const QuestRecord& record = records[side];
  // With an amount of 5, progress of 4 falls short, while 5 or more will do. An inactive record
  // never counts, whatever progress is left in it.
  const bool counted = record.active && record.progress >= quest.terms.amount;
  switch (quest.terms.kind) {
    case QuestKind::kGather: {
      const std::optional<Resource> resource = ResourceOfLetter(quest.terms.target);
      // Needs no active record. Nothing is set aside, so spending the stock makes the quest
      // incomplete again.
      return resource && GetSideSlot(side).stock[*resource] >= quest.terms.amount;
    }
    case QuestKind::kKillUnits:
    case QuestKind::kRazeBuildings:
    case QuestKind::kCaptureBuildings:
    case QuestKind::kKillHeroes:
    case QuestKind::kKillUnitsOfType:
    case QuestKind::kRazeBuildingsOfType:
    case QuestKind::kBuildType: return counted;
    // Asks what the side has at this moment and ignores the progress counter.
    case QuestKind::kOwnType: return PlayerHasBuildingOfCode(side, TargetCode(quest));
    case QuestKind::kAnswer: return false;  // The quest's panel judges the answer.
  }
  return false;
}

void RememberSideRiddle(PlayerId side, PlayerId giverOwner, ObjectId giver,
                        const QuestDefinition& quest) {
  // Deadline and progress stay as they were along with the active flag, as only the giver and the
  // definition are written.
  QuestRecord* record = RecordOf(side);
  // Never over a quest that is under way from another giver.
  if (record == nullptr || (record->active && record->giver != giver)) return;
  record->giverOwner = giverOwner;
  record->giver = giver;
  record->definition = quest;
}

// Does not test whether the quest is fulfilled. The caller must have settled that through
// IsQuestComplete or, for a riddle, by judging the answer.
void CompleteQuest(UnitLogicObject& hero) {
  const PlayerId side = hero.GetObjectOwner();
  QuestRecord* record = RecordOf(side);
  if (record == nullptr) return;
  const QuestDefinition& quest = record->definition;
  // A copy of the record as it was on entry, so the later steps find the giver and its owner
  // whatever happens to the live record.
  const QuestRecord done = *record;
  bool localChanged = IsLocalPlayer(side);

  // Whoever else was after the same quest has lost it.
  for (PlayerId other = 0; other < kPlayerCount; ++other) {
    // If sides 1 and 3 both hold the quest from this giver and side 1 hands it in, side 3's record
    // goes inactive without reward. Inactive records are skipped, so a riddle merely remembered
    // raises no banner.
    QuestRecord& theirs = records[other];
    if (other == side || !theirs.active || theirs.giver != done.giver ||
        theirs.giverOwner != done.giverOwner) {
      continue;
    }
    theirs.active = false;
    if (IsLocalPlayer(other)) {
      localChanged = true;
      ShowQuestBanner(kQuestTakenByOthersText);
    }
  }
  PayQuestRewards(hero, quest);
  record->active = false;

  // The giver may have gone by now. The hero's side still gets its rewards, and just the site's
  // cool-down is skipped.
  if (BuildingLogicObject* giver = AsBuilding(FindObjectById(done.giver))) {
    SetQuestOfferState(*giver, QuestOfferState::kDone);
    AdvanceBuildingOffer(*giver, false);
  }
  if (IsLocalPlayer(side)) PlaySystemAnnouncement(Announcement::kQuestCompleted);
  ++completedQuests[side];
  AddUnitExperience(hero, HasResearch(side, research::kQuestExperience)
                              ? kQuestExperienceWithResearch
                              : kQuestExperiencePoints);
  // True when the local player finished the quest or has just lost it to another side. Otherwise
  // the panel needs no refresh.
  if (localChanged) {
    NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, done.giverOwner, done.giver);
  }
}

// Silent, and leaves the site's offer alone. Once its time has passed, UpdateQuestSite withdraws
// it if no other side holds the quest.
void CancelSideQuest(PlayerId side) {
  if (QuestRecord* record = RecordOf(side)) record->active = false;
}

void CheckQuestFailure(PlayerId side, int now) {
  QuestRecord* record = RecordOf(side);
  if (record == nullptr || !record->active) return;
  // The deadline itself is still in time: a quest due at 240,000 fails from 240,001 on. The site
  // is sought by id alone, so a change of owner does not fail the quest by itself.
  if (now <= record->deadline && FindObjectById(record->giver) != nullptr) return;
  record->active = false;
  if (IsLocalPlayer(side)) PlaySystemAnnouncement(Announcement::kQuestFailed);
}

void SetQuestOfferState(BuildingLogicObject& site, QuestOfferState state) {
  // The two flags are set as opposites, and offerTime takes its meaning from them: the end of the
  // offer, or the end of the cool-down. Without a quest on the site these lie 260,000 and 240,000
  // ahead.
  QuestSite& offer = site.questSite;
  const bool offered = state == QuestOfferState::kOffered;
  offer.onOffer = offered;
  offer.coolingDown = !offered;
  offer.offerTime =
      offered ? GetGameClock() + SecondsOr(site, &QuestSetting::timeLimit) * 1000 + kOfferGrace
              : GetGameClock() + SecondsOr(site, &QuestSetting::coolDown) * 1000;
}

void AdvanceBuildingOffer(BuildingLogicObject& site, bool cooled) {
  QuestSite& offer = site.questSite;
  if (cooled) {
    // Called from UpdateQuestSite, this leaves both flags off, and the timer then has nothing to
    // do until one of them is set again.
    offer.coolingDown = false;
    ShowSiteLook(site, true);
    return;
  }
  offer.onOffer = false;
  offer.coolingDown = true;
  // Must come before the quest is cleared, because the cool-down is read from it. After the reset
  // SecondsOr would fall back to 240.
  offer.offerTime = GetGameClock() + SecondsOr(site, &QuestSetting::coolDown) * 1000;
  site.quest.reset();
  ShowSiteLook(site, false);
}

void UpdateQuestSite(BuildingLogicObject& site, int now) {
  const QuestSite& offer = site.questSite;
  if (!offer.isSite || now < offer.offerTime) return;
  if (offer.onOffer) {
    // While a side is still at work on this site's quest, the offer outlives its time. The check
    // repeats with each update, so the offer is withdrawn on the first one after the last such
    // quest has ended.
    const bool taken =
        std::ranges::any_of(records, [&](const QuestRecord& r) { return IsFromSite(r, site); });
    if (!taken) AdvanceBuildingOffer(site, false);
  } else if (offer.coolingDown) {
    AdvanceBuildingOffer(site, true);
  }
}

void StoreSideQuests(BattleStateBlock& block) { block.Put(block_place::kQuests, records); }

bool RestoreSideQuests(const BattleStateBlock& block) {
  // Read into a local copy first, so a single bad record refuses the whole set and leaves the live
  // records unchanged.
  PerPlayer<QuestRecord> restored{};
  block.Get(block_place::kQuests, restored);
  if (!std::ranges::all_of(restored, IsValidRecord)) return false;
  records = restored;
  return true;
}

}  // namespace kv
