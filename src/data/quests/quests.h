// How sites offer quests, and how sides take them on, fulfil them and lose them.
#pragma once

#include "data/players.h"
#include "world/object_id.h"

namespace kv {

class BattleStateBlock;
class BuildingLogicObject;
class LogicObjectBase;
class UnitLogicObject;
struct QuestDefinition;
struct QuestRecord;
struct QuestTerms;

const QuestRecord& GetSideQuest(PlayerId side);
void ResetSideQuests();

// Opens the quest's panel for the local side. False when the site has nothing for this hero.
bool HeroVisitSite(UnitLogicObject& hero, BuildingLogicObject& site);
// Draws a quest from the site's file that the side could fulfil.
bool OfferSiteQuest(BuildingLogicObject& site, PlayerId side);
bool CanOfferQuest(PlayerId side, const QuestTerms& terms);

// Neither replaces a quest that is under way. The second also renews the site's offer.
void StartSideQuest(UnitLogicObject& hero, const QuestDefinition& quest, BuildingLogicObject& site);
void AcceptQuestAtSite(UnitLogicObject& hero, BuildingLogicObject& site,
                       const QuestDefinition& quest, bool announce);

enum class QuestEvent { kUnitKilled, kBuildingRazed, kBuildingCaptured, kBuildingCompleted };

// The side is the one that did it.
void CountQuestProgress(QuestEvent event, PlayerId side, const LogicObjectBase& object);
bool IsQuestComplete(PlayerId side, const QuestDefinition& quest);
// A riddle is answered before it is taken on: the side's record learns of it beforehand, so that
// handing it in pays its rewards. Whether the record is active is left as it was.
void RememberSideRiddle(PlayerId side, PlayerId giverOwner, ObjectId giver,
                        const QuestDefinition& quest);
// Pays the rewards of the hero's side's quest, and takes it from any other side that had it.
void CompleteQuest(UnitLogicObject& hero);
int GetCompletedQuestCount(PlayerId side);
// Ends it without them.
void CancelSideQuest(PlayerId side);
// With the hero's update: the quest fails when its time is up or its site has gone.
void CheckQuestFailure(PlayerId side, int now);

enum class QuestOfferState { kOffered, kDone };

void SetQuestOfferState(BuildingLogicObject& site, QuestOfferState state);
// Withdraws the offer, or, once the site has cooled down, lets it make another.
void AdvanceBuildingOffer(BuildingLogicObject& site, bool cooled);
// With the site's update.
void UpdateQuestSite(BuildingLogicObject& site, int now);

void StoreSideQuests(BattleStateBlock& block);
[[nodiscard]] bool RestoreSideQuests(const BattleStateBlock& block);

}  // namespace kv
