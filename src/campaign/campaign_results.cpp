// The outcomes of battles, choices and journeys, and the dice of ambushes.

#include "campaign/campaign_results.h"

#include <algorithm>

#include "campaign/campaign_battle.h"
#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/journal.h"
#include "core/component.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/safe_point.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "scenario/scenario_preview.h"

namespace kv {
namespace {

// The field size counts the terminator, so a message keeps at most 127 characters.
constexpr std::size_t kRewardMessageLength = campaign::kLineSize - 1;
constexpr std::size_t kRelationMessageLength = 255;
constexpr int kMaxBattlesForDifficultyOffer = 5;
constexpr int kMaxDifficultyEstimate = 5;

// By the new relation: the table of sides 0..7, and the next one holds sides 8..15.
constexpr std::array<int, 4> kRelationMessageTables{334, 336, 338, 340};
constexpr int kSidesPerTable = 8;

// The words of the latest result. ApplyCampaignActionRules empties and refills them, and the
// result pages read them afterwards through the getters below, so they last until the next result
// is applied.
struct ResultTexts {
  std::string rewardMessage;
  std::string shownMessage;
  RelationMessages relations;
};
ResultTexts texts;

// What the rewards of one result leave for the screens that follow it.
struct NotedRewards {
  int experience = 0;
  // -1 means no item, since 0 is a valid item index.
  int item = -1;
  std::string video;
  bool relationChanged = false;
};

// The relation picks a pair of tables and the side picks one of the pair and the entry in it:
// relation 1 with side 11 reads table 336 + 1 = 337, entry 11 % 8 = 3. Without an interface there
// are no string tables to read, so the text stays empty.
std::string RelationMessage(CampaignRelationClass relation, int side) {
  if (!Component<InterfaceSystem>::Exists()) return {};
  const int table =
      kRelationMessageTables[static_cast<std::size_t>(relation)] + (side >= kSidesPerTable ? 1 : 0);
  return TheInterface()
      .GetInterfaceString(StringTableId{table}, side % kSidesPerTable)
      .substr(0, kRelationMessageLength);
}

// Moves the rating within the change's limits and notes a message only when the rating crosses
// into another relation class.
void ApplyDiplomacyChange(const CampaignDiplomacyChange& change, NotedRewards& noted) {
  if (change.side < 0 || change.side >= campaign::kSides) return;
  const CampaignRelationClass before = GetCampaignRelationClass(change.side);
  // A reference into the campaign state, so the second class lookup below already sees the new
  // rating.
  int& d = TheCampaign().diplomacy[static_cast<std::size_t>(change.side)];
  // The limits stop the movement but never pull a rating back: at 95, +10 with a maximum of 100
  // gives 100, while a rating already above the maximum stays where it is.
  if (change.modification > 0 && d < change.maximum) {
    d = std::min(d + change.modification, change.maximum);
  } else if (change.modification < 0 && d > change.minimum) {
    d = std::max(d + change.modification, change.minimum);
  }
  const CampaignRelationClass after = GetCampaignRelationClass(change.side);
  if (after == before) return;
  noted.relationChanged = true;
  RelationMessages& relations = texts.relations;
  // Further changes still count for `relationChanged`; only their words are dropped once the list
  // is full.
  if (relations.count < kMaxRelationMessages) {
    relations.texts[static_cast<std::size_t>(relations.count++)] =
        RelationMessage(after, change.side);
  }
}

// Applies one reward to the campaign or the hero at once, and notes in `noted` what needs a page
// of its own later.
void GrantReward(const CampaignAction& action, const CampaignReward& reward, NotedRewards& noted) {
  CampaignState& state = TheCampaign();
  // Each call replaces the message, so with several telling rewards the last one's text is shown.
  const auto tell = [&] { texts.rewardMessage = reward.text.substr(0, kRewardMessageLength); };
  switch (reward.kind) {
    case CampaignRewardKind::kCrowns:
      // Added directly instead of through SetCampaignGold, which would write the state file for
      // each reward.
      state.crowns += reward.data;
      tell();
      break;
    case CampaignRewardKind::kExperience:
      // A hero whose experience is locked gains nothing, and the result then reports no experience
      // for this reward.
      if (!GetCurrentHero().experienceLocked) {
        noted.experience = reward.data;
        EditCurrentHero().experience += reward.data;
      }
      break;
    case CampaignRewardKind::kItem:
      noted.item = reward.data;
      tell();
      break;
    case CampaignRewardKind::kVideo: noted.video = reward.name; break;
    case CampaignRewardKind::kVariable: {
      // The reward is dressed up as a victory condition that assigns, and applied with a won
      // outcome, so variables are written by the same code as for an action's conditions. An id
      // found among the globals goes there; any other is taken as the location's own.
      const CampaignCondition set{.kind = CampaignConditionKind::kVictory,
                                  .global = FindCampaignGlobalVariable(reward.name) >= 0,
                                  .variable = reward.name,
                                  .op = CampaignConditionOp::kAssign,
                                  .value = reward.data};
      static_cast<void>(ApplyCampaignCondition(action.location, true, set));
      break;
    }
    case CampaignRewardKind::kBonus:
      // The bound is the size of the earned flags, not the number of bonuses read. A flag without
      // a bonus has no effect, as SumActiveCampaignBonuses walks the bonuses.
      if (reward.data >= 0 && reward.data < static_cast<int>(campaign::kMaxBonuses)) {
        state.bonusEarned[static_cast<std::size_t>(reward.data)] = true;
      }
      tell();
      break;
  }
}

// The victory's or the chosen option's list; a lost battle gives nothing.
const CampaignOutcome* GrantedOutcome(const CampaignAction& action, bool outcome) {
  if (action.type == CampaignActionType::kBattle) return outcome ? &action.outcomes[0] : nullptr;
  // The index runs opposite to a battle's: a true outcome is the second option, [1], whereas a won
  // battle is [0].
  if (action.type == CampaignActionType::kChoice) return &action.outcomes[outcome ? 1 : 0];
  return nullptr;
}

// Unlike the rewards, a lost battle does have a journal text, in outcome [1]. nullptr means there
// is nothing to write.
const CampaignJournalText* JournalOf(const CampaignAction& action, bool outcome) {
  if (action.type == CampaignActionType::kBattle) {
    const CampaignJournalText& text = action.outcomes[outcome ? 0 : 1].journal;
    return text.present ? &text : nullptr;
  }
  if (action.type == CampaignActionType::kChoice) {
    const CampaignJournalText& text = action.outcomes[outcome ? 1 : 0].journal;
    return text.present ? &text : nullptr;
  }
  return nullptr;
}

// A battle or a choice takes one day whatever its outcome, and so does an ambush, which is run as
// a battle.
int DaysOf(const CampaignAction& action) {
  switch (action.type) {
    case CampaignActionType::kBattle:
    case CampaignActionType::kChoice: return 1;
    case CampaignActionType::kTravel: return action.travelDays;
    default: return 0;
  }
}

// The action only decides whether there is a text. Which entry is written comes from the pending
// battle, so that record must already describe the action being applied.
void AppendJournal(const CampaignAction& action, bool outcome) {
  if (JournalOf(action, outcome) == nullptr) return;
  const PendingCampaignBattle& pending = TheCampaign().pending;
  if (pending.isAmbush) {
    AppendCampaignJournalEntry(pending.ambush.index, outcome, true);
  } else {
    AppendCampaignJournalEntry(pending.action.index, outcome, false);
  }
}

// A place of the pending battle that a later run no longer knows falls back to where the hero
// stands, which the state file does keep.
int PendingPlace(const CampaignPlace& place) {
  const int found = FindCampaignLocation(place.code);
  // The index test comes first because an unknown code gives -1, which would otherwise match a
  // place that was never set.
  if (place.index >= 0 && found == place.index) return found;
  return TheCampaign().current.index;
}

// Dresses an ambush as a battle action so that ApplyCampaignActionResult can treat both alike:
// victory in outcome [0], defeat in [1], one day spent, and its conditions applied at `location`.
CampaignAction ActionFromAmbush(const CampaignAmbush& ambush, int location) {
  CampaignAction action;
  action.code = ambush.code;
  action.name = ambush.name;
  action.type = CampaignActionType::kBattle;
  action.conditions = ambush.conditions;
  action.location = location;
  if (location >= 0) action.locationCode = TheCampaign().locations[location].code;
  action.description = ambush.description;
  action.outcomes = ambush.outcomes;
  action.battleMapCode = ambush.battleMapCode;
  action.battleMap = ambush.battleMap;
  action.cost = 0;
  return action;
}

// Back to "not drawn", so the merchant's and tavern's stocks are drawn afresh instead of repeated
// from the saved dice state.
void RenewShopSeeds() { TheCampaign().seeds = ShopStockSeeds{}; }

// Whether an ambush strikes at `place`, which is the origin when leaving.
bool Strikes(const CampaignAmbush& ambush, int place) {
  // All conditions must hold, and they are tested before the dice: an ambush ruled out by one uses
  // up no roll.
  for (const CampaignCondition& condition : ambush.conditions) {
    if (!TestCampaignCondition(place, condition)) return false;
  }
  const int owner = TheCampaign().locations[static_cast<std::size_t>(place)].owner;
  // The chance depends on how the owner of this place stands to the hero now, so a change in
  // diplomacy also changes the danger of the roads.
  const int chance = ambush.chances[static_cast<std::size_t>(GetCampaignRelationClass(owner))];
  return RollDice(1, 100, 0) <= chance;
}

// Tries the place's ambushes in order and stops at the first that strikes. Each has its own roll,
// so with two at 50 the second strikes in only a quarter of the journeys. Returns the position in
// this location's list, while `roll.ambush` gets the index in the campaign's table.
int RollAt(int place, CampaignAmbushType skipped, CampaignAmbushRoll& roll) {
  const CampaignState& state = TheCampaign();
  if (place < 0 || place >= static_cast<int>(state.locations.size())) return -1;
  const std::vector<CampaignAmbushRef>& list = state.locations[place].ambushes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const CampaignAmbushRef& ref = list[i];
    if (ref.type == skipped || ref.index < 0 ||
        ref.index >= static_cast<int>(state.ambushes.size())) {
      continue;
    }
    if (!Strikes(state.ambushes[static_cast<std::size_t>(ref.index)], place)) continue;
    roll.location = place;
    roll.ambush = ref.index;
    return static_cast<int>(i);
  }
  return -1;
}

// Strengths rather than plain head counts: a weak or strong computer side weighs less or more than
// 1. The hero's own side is not included.
struct SideCount {
  int allies = 0;
  int enemies = 0;
  int enemyTeams = 0;
};

// A side weighs 1, less 1 at computer level 0, and 1 more or less by the sign of its relative
// level. So level 0 with a negative relative level gives 1 - 2 = -1, and a positive relative level
// alone gives 2.
void CountBattleMapSide(const CampaignBattleSide& side, int heroTeam, SideCount& count) {
  int step = 0;
  if (side.computerLevel && *side.computerLevel == 0) step -= 1;
  if (side.relativeComputerLevel && *side.relativeComputerLevel > 0) step += 1;
  if (side.relativeComputerLevel && *side.relativeComputerLevel < 0) step -= 1;
  // A side without a team is always an enemy, even when the hero has no team either.
  if (side.team != kNoTeam && side.team == heroTeam) {
    count.allies += 1 + step;
  } else {
    if (side.team != kNoTeam) count.enemyTeams += 1;
    count.enemies += 1 + step;
  }
}

// nullopt when the file is not found or can't be opened; the estimate then rests on the battle
// map's own sides.
std::optional<SideSlotTable> ReadBattleMapScenarioSides(const CampaignBattleMap& map) {
  const std::string path = FindGameFile(map.file + ".scn", FileCategory::kCampaignScenario);
  BinaryFile file;
  if (path.empty() || !file.OpenBinaryFile(path, FileMode::kRead)) return std::nullopt;
  return ReadScenarioSides(file);
}

}  // namespace

// Applies the whole result to the state without opening a page, and returns what the pages would
// need. Diplomacy and rewards come first, then the action's conditions, so a condition works on
// variables the rewards have already set.
CampaignResultPages ApplyCampaignActionRules(const CampaignAction& action, bool outcome) {
  texts.rewardMessage.clear();
  texts.relations = {};
  NotedRewards noted;
  if (const CampaignOutcome* granted = GrantedOutcome(action, outcome)) {
    for (const CampaignDiplomacyChange& change : granted->diplomacy) {
      ApplyDiplomacyChange(change, noted);
    }
    for (const CampaignReward& reward : granted->rewards) GrantReward(action, reward, noted);
  }
  for (const CampaignCondition& condition : action.conditions) {
    static_cast<void>(ApplyCampaignCondition(action.location, outcome, condition));
  }
  AppendJournal(action, outcome);
  AddCampaignDays(DaysOf(action));
  // Comes after the changes to variables and diplomacy, since a location's conditions may depend
  // on them.
  RevealCampaignLocation(action.location);
  // The offer of an easier game needs a failed outcome and a hero with few battles: at 5 fought it
  // still comes, at 6 it no longer does.
  return {.experience = noted.experience,
          .video = noted.video,
          .item = noted.item,
          .relationChanged = noted.relationChanged,
          .offerEasier = !outcome && GetCurrentHero().achievements[Achievement::kBattlesFought] <=
                                         kMaxBattlesForDifficultyOffer};
}

int ApplyCampaignActionResult(const CampaignAction& action, bool outcome) {
  const CampaignResultPages pages = ApplyCampaignActionRules(action, outcome);
  // As with the relations' words: without the interface the results hold and no page opens.
  if (!Component<InterfaceSystem>::Exists()) return pages.experience;
  // The video waits for the page that tells of the result to be on screen, or that page's
  // arrival would be drawn over it.
  if (!pages.video.empty()) {
    // The name is copied into the callback, which runs after `pages` is gone.
    RunAtSafePoint([video = pages.video] { PlayCampaignCutScene(video); });
  }
  if (pages.item >= 0) OpenItemRewardScreen(pages.item);
  if (pages.relationChanged) {
    // The rules emptied the list before filling it, so the page shows only this result's changes.
    const auto& message = texts.relations.texts;
    OpenCampaignResultScreen(message[0], message[1], message[2], message[3]);
  }
  if (pages.offerEasier) OpenDifficultyOfferDialog();
  return pages.experience;
}

// Closes the battle described by the pending record: finds its action or ambush again, applies the
// result, moves the hero after an ambush and saves. Returns the experience gained, 0 when the code
// is no longer known.
int ApplyCampaignBattleResult(bool won) {
  CampaignState& state = TheCampaign();
  // A copy, so nothing the result sets off can change the record while it is still being read.
  const PendingCampaignBattle pending = state.pending;
  int experience = 0;
  if (pending.isAmbush) {
    // Looked up by code, not by the stored index, because the tables may have been read again
    // since the battle began.
    const int ambush = FindCampaignAmbush(pending.ambush.code);
    const int origin = PendingPlace(pending.origin);
    const int destination = PendingPlace(pending.destination);
    if (ambush >= 0) {
      const CampaignAction action =
          ActionFromAmbush(state.ambushes[ambush], PendingPlace(pending.ambushLocation));
      experience = ApplyCampaignActionResult(action, won);
    }
    // A won ambush lets the journey go on to its destination; a lost one throws the hero back to
    // the origin. This happens even when the ambush itself is no longer found.
    SetCampaignCurrentLocation(won ? destination : origin, true);
    RenewShopSeeds();
  } else {
    const int index = FindCampaignAction(pending.action.code);
    if (index >= 0) {
      CampaignAction& action = state.actions[static_cast<std::size_t>(index)];
      // The action takes place where the hero stands. It is set in the table's own row, and must
      // be set before the result, whose conditions and variable rewards use this location.
      action.location = state.current.index;
      if (action.location >= 0) action.locationCode = state.locations[action.location].code;
      experience = ApplyCampaignActionResult(action, won);
      // Other kinds of action, such as a choice, leave the shops' stock as it was.
      if (action.type == CampaignActionType::kBattle ||
          action.type == CampaignActionType::kTravel) {
        RenewShopSeeds();
      }
    }
  }
  static_cast<void>(SaveCampaignState());
  return experience;
}

// Hands the message over once: a second call gives an empty string until another reward brings a
// text. The last text handed out stays in `shownMessage`.
std::string GetCampaignMessageText() {
  if (texts.rewardMessage.empty()) return {};
  texts.shownMessage = std::exchange(texts.rewardMessage, {});
  return texts.shownMessage;
}

const RelationMessages& GetCampaignRelationMessages() { return texts.relations; }

// The origin is tried first, without ambushes that strike only on entering; the destination only
// if nothing struck, without those for leaving. Ambushes of type kBoth can strike at either end.
// The returned position belongs to the list of `roll.location`; -1 means a quiet journey.
int RollCampaignAmbush(int origin, int destination, CampaignAmbushRoll& roll) {
  roll = CampaignAmbushRoll{.origin = origin, .destination = destination};
  const int leaving = RollAt(origin, CampaignAmbushType::kEnter, roll);
  if (leaving >= 0) return leaving;
  return RollAt(destination, CampaignAmbushType::kLeave, roll);
}

// Gives 0 to 5, starting from the computer level for the hero's race and shifted by the balance of
// sides. 0 is also the answer for an unknown action, one that is no battle, or one without a
// battle map.
int EstimateCampaignBattleDifficulty(int actionIndex, Race race) {
  const CampaignState& state = TheCampaign();
  if (actionIndex < 0 || actionIndex >= static_cast<int>(state.actions.size())) return 0;
  const CampaignAction& action = state.actions[static_cast<std::size_t>(actionIndex)];
  if (action.type != CampaignActionType::kBattle) return 0;
  if (action.battleMap < 0 || action.battleMap >= static_cast<int>(state.battleMaps.size())) {
    return 0;
  }
  const CampaignBattleMap& map = state.battleMaps[static_cast<std::size_t>(action.battleMap)];
  // Slot 0 is the hero's, so the loop below starts at 1. Without a side there, the hero has no
  // team and all others count as enemies.
  const int heroTeam = map.sidePresent[0] ? map.sides[0].team : kNoTeam;
  std::optional<SideSlotTable> scenario;
  if (!map.random) scenario = ReadBattleMapScenarioSides(map);
  SideCount count;
  for (std::size_t slot = 1; slot < campaign::kBattleSlots; ++slot) {
    // The battle map's own entry goes before the scenario's; a slot found only in the scenario
    // weighs a plain 1.
    if (map.sidePresent[slot]) {
      CountBattleMapSide(map.sides[slot], heroTeam, count);
    } else if (scenario && slot < scenario->size() && (*scenario)[slot].present) {
      const int team = (*scenario)[slot].team;
      if (team != kNoTeam && team == heroTeam) {
        ++count.allies;
      } else {
        ++count.enemies;
      }
    }
  }
  // At computer level 3 the estimate starts at 2. Three ordinary enemy sides with teams and no
  // allies add 1 for outnumbering the hero and 1 for being at least three, which gives 4.
  int x = GetCampaignBattleAiLevel(race) - 1;
  if (count.allies > count.enemyTeams) x -= 2;
  // The 1 stands for the hero, who is not among the allies counted.
  if (count.enemyTeams > count.allies + 1) x += 1;
  if (count.enemies >= 3) x += 1;
  return std::clamp(x, 0, kMaxDifficultyEstimate);
}

}  // namespace kv
