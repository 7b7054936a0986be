// The campaign as the game installs it, walked from its first place to its end over the campaign's
// own rules: every state the hero can reach, by any choice and any won or lost battle, still leads
// to the lit beacon.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_results.h"
#include "campaign/campaign_rules.h"
#include "core/files/folders.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {
namespace {

constexpr std::string_view kEndVariable = "beacon";
// The menu has ten rows: the actions, the place's information and the close row.
constexpr int kMaxOfferedActions = 7;

// What the search tells apart: where the hero stands, every variable and every revealed place.
using StateKey = std::vector<int>;

StateKey Snapshot() {
  const CampaignState& state = TheCampaign();
  StateKey key{state.current.index};
  for (const CampaignVariable& variable : state.globals) key.push_back(variable.value);
  for (const CampaignLocation& place : state.locations) {
    key.push_back(place.revealed ? 1 : 0);
    for (const CampaignVariable& variable : place.variables) key.push_back(variable.value);
  }
  return key;
}

void Restore(const StateKey& key) {
  CampaignState& state = TheCampaign();
  auto next = key.begin();
  const int current = *next++;
  state.current = {current, state.locations[static_cast<std::size_t>(current)].code};
  for (CampaignVariable& variable : state.globals) variable.value = *next++;
  for (CampaignLocation& place : state.locations) {
    place.revealed = *next++ != 0;
    for (CampaignVariable& variable : place.variables) variable.value = *next++;
  }
}

void StandAt(int location) {
  TheCampaign().current = {location,
                           TheCampaign().locations[static_cast<std::size_t>(location)].code};
}

// The places the hero can walk to from where it stands, arriving at each as travel does: the
// arrival reveals the neighbours whose conditions hold. Ambushes only send the hero back to
// where it set out, so they change nothing here.
std::vector<int> WalkableFrom(int start) {
  std::vector<int> visited{start};
  for (std::size_t i = 0; i < visited.size(); ++i) {
    const int here = visited[i];
    StandAt(here);
    RevealCampaignLocation(here);
    for (const CampaignLink& link : TheCampaign().locations[static_cast<std::size_t>(here)].links) {
      if (link.target < 0 || std::ranges::find(visited, link.target) != visited.end()) continue;
      if (GetCampaignLocationStatus(link.target) == CampaignLocationStatus::kReachable) {
        visited.push_back(link.target);
      }
    }
  }
  return visited;
}

// A result as the game applies it: the same rules that a won or lost battle, a choice or a hired
// veteran go through, without the pages that would show it.
void ApplyOutcome(CampaignAction action, int place, bool outcome) {
  action.location = place;
  static_cast<void>(ApplyCampaignActionRules(action, outcome));
}

bool ChangesProgress(const CampaignAction& action) {
  return action.type == CampaignActionType::kBattle || action.type == CampaignActionType::kChoice ||
         action.type == CampaignActionType::kRetinue;
}

bool HasEnded() {
  const int end = FindCampaignGlobalVariable(kEndVariable);
  return end >= 0 && TheCampaign().globals[static_cast<std::size_t>(end)].value > 0;
}

class StoryWalk : public testing::Test {
 protected:
  void SetUp() override {
    CreateUserFolders();
    SetCurrentHero(HeroRecord{.fileName = "Walker", .name = "Walker", .race = Race::kKnight});
    SetCampaignHeroName("Walker");
    ASSERT_TRUE(StartNewCampaign());
    // Without its journal a result writes no entry, which thousands of steps would only slow.
    ASSERT_TRUE(DeleteFileByName(CampaignJournalFile()));
  }
  void TearDown() override {
    SetCampaignHeroName("");
    ClearCampaignState();
    SetCurrentHero({});
  }

  ScratchHome home{BuildFolder() / "game"};
  TestArchives archives;
};

TEST_F(StoryWalk, EveryRecordIsThereAndEveryKindIsUsed) {
  const CampaignState& state = TheCampaign();
  EXPECT_GE(state.locations.size(), 16U);
  std::set<CampaignActionType> types;
  std::set<CampaignConditionKind> conditions;
  std::set<CampaignRewardKind> rewards;
  int battles = 0;
  for (const CampaignAction& action : state.actions) {
    types.insert(action.type);
    for (const CampaignCondition& condition : action.conditions) conditions.insert(condition.kind);
    for (const CampaignOutcome& outcome : action.outcomes) {
      for (const CampaignReward& reward : outcome.rewards) rewards.insert(reward.kind);
    }
    if (action.type != CampaignActionType::kBattle) continue;
    ++battles;
    EXPECT_TRUE(IsCampaignBattleMapPlayable(action.battleMap)) << action.code;
    if (!action.replayable) {
      EXPECT_TRUE(action.outcomes[0].journal.present) << action.code;
    }
  }
  EXPECT_GE(battles, 20);
  EXPECT_EQ(types.size(), 7U) << "message, merchant, tavern, battle, experience, retinue, choice";
  EXPECT_EQ(conditions.size(), 4U) << "victory, defeat, check, diplomacy";
  EXPECT_EQ(rewards.size(), 6U) << "crowns, experience, item, video, variable, bonus";
  EXPECT_FALSE(state.ambushes.empty());
  for (const CampaignAmbush& ambush : state.ambushes) {
    EXPECT_TRUE(IsCampaignBattleMapPlayable(ambush.battleMap)) << ambush.code;
    // The walk takes an ambush for a detour only: it may move the hero, never the story.
    for (const CampaignCondition& condition : ambush.conditions) {
      EXPECT_TRUE(condition.kind != CampaignConditionKind::kVictory &&
                  condition.kind != CampaignConditionKind::kDefeat)
          << ambush.code;
    }
  }
  for (const CampaignLocation& place : state.locations) {
    for (const CampaignLink& link : place.links) EXPECT_GE(link.target, 0) << place.code;
    for (const CampaignActionRef& action : place.actions) EXPECT_GE(action.index, 0) << place.code;
    for (const CampaignAmbushRef& ambush : place.ambushes) EXPECT_GE(ambush.index, 0) << place.code;
  }
  // Standing matters only to what is sold, hired or told: it may never decide the story.
  for (const CampaignAction& action : state.actions) {
    const bool onStanding = std::ranges::any_of(action.conditions, [](const auto& condition) {
      return condition.kind == CampaignConditionKind::kDiplomacy;
    });
    EXPECT_FALSE(onStanding && ChangesProgress(action)) << action.code;
  }
}

// A variable as a condition finds it: global, or one place's own.
using VariableRef = std::pair<int, std::string>;  // Place, or -1 for a global; id.

VariableRef RefOf(int place, const CampaignCondition& condition) {
  const bool global = FindCampaignGlobalVariable(condition.variable) >= 0;
  return {global ? -1 : place, condition.variable};
}

// Who tests each variable: the place's own conditions (-1) or an action's, by index.
std::multimap<VariableRef, std::pair<int, int>> Readers() {
  std::multimap<VariableRef, std::pair<int, int>> readers;
  const CampaignState& state = TheCampaign();
  const auto read = [&](int place, int action, const std::vector<CampaignCondition>& conditions) {
    for (const CampaignCondition& condition : conditions) {
      if (condition.kind == CampaignConditionKind::kCheck) {
        readers.emplace(RefOf(place, condition), std::pair{place, action});
      }
    }
  };
  for (int p = 0; p < static_cast<int>(state.locations.size()); ++p) {
    const CampaignLocation& place = state.locations[static_cast<std::size_t>(p)];
    read(p, -1, place.conditions);
    for (const CampaignActionRef& action : place.actions) {
      read(p, action.index, state.actions[static_cast<std::size_t>(action.index)].conditions);
    }
    for (const CampaignAmbushRef& ambush : place.ambushes) {
      read(p, -2, state.ambushes[static_cast<std::size_t>(ambush.index)].conditions);
    }
  }
  return readers;
}

// An action that changes only variables which nobody but itself tests, such as the mark of a
// side battle fought once: taking it can only take it off the menu, so the search need not.
bool IsSideStep(int place, int index,
                const std::multimap<VariableRef, std::pair<int, int>>& readers) {
  const CampaignAction& action = TheCampaign().actions[static_cast<std::size_t>(index)];
  std::vector<VariableRef> written;
  for (const CampaignCondition& condition : action.conditions) {
    if (condition.kind == CampaignConditionKind::kVictory ||
        condition.kind == CampaignConditionKind::kDefeat) {
      written.push_back(RefOf(place, condition));
    }
  }
  for (const CampaignOutcome& outcome : action.outcomes) {
    for (const CampaignReward& reward : outcome.rewards) {
      if (reward.kind == CampaignRewardKind::kVariable) {
        written.push_back(RefOf(place, CampaignCondition{.variable = reward.name}));
      }
    }
  }
  return std::ranges::all_of(written, [&](const VariableRef& variable) {
    const auto [first, last] = readers.equal_range(variable);
    return std::all_of(first, last, [&](const auto& reader) {
      return reader.second == std::pair{place, index};
    });
  });
}

TEST_F(StoryWalk, NoChoiceOrDefeatLeavesTheEndOutOfReach) {
  ASSERT_EQ(TheCampaign().current.code, kCampaignStartLocation);
  const auto readers = Readers();
  std::map<StateKey, int> ids;
  std::vector<StateKey> states;
  std::vector<std::vector<int>> next;  // Where each state leads.
  const auto find = [&](const StateKey& key) {
    const auto [at, added] = ids.try_emplace(key, static_cast<int>(states.size()));
    if (added) {
      states.push_back(key);
      next.emplace_back();
    }
    return at->second;
  };
  std::set<std::string> offered;
  std::set<int> visited;
  std::vector<int> ends;
  find(Snapshot());
  for (int id = 0; id < static_cast<int>(states.size()); ++id) {
    const StateKey key = states[static_cast<std::size_t>(id)];
    Restore(key);
    if (HasEnded()) ends.push_back(id);
    const std::vector<int> walkable = WalkableFrom(key.front());
    const StateKey explored = Snapshot();
    for (const int place : walkable) {
      visited.insert(place);
      Restore(explored);
      StandAt(place);
      const int rows = CountCampaignLocationMenuEntries(place);
      ASSERT_LE(rows - 2, kMaxOfferedActions) << TheCampaign().locations[place].code;
      const StateKey here = Snapshot();
      for (int n = 0; n < rows - 2; ++n) {
        Restore(here);
        CampaignAction entry;
        ASSERT_TRUE(GetCampaignLocationMenuEntry(place, n, entry));
        offered.insert(entry.code);
        if (!ChangesProgress(entry) || IsSideStep(place, FindCampaignAction(entry.code), readers)) {
          continue;
        }
        // The walk keeps no purse: a step of the story that asks crowns could be out of reach.
        EXPECT_LE(entry.cost, 0) << entry.code << " asks crowns";
        // A retinue offer is taken or left; a battle won or lost; a choice goes either way.
        const std::vector<bool> outcomes = entry.type == CampaignActionType::kRetinue
                                               ? std::vector<bool>{true}
                                               : std::vector<bool>{false, true};
        for (const bool outcome : outcomes) {
          Restore(here);
          ApplyOutcome(entry, place, outcome);
          const int after = find(Snapshot());
          next[static_cast<std::size_t>(id)].push_back(after);
        }
      }
    }
  }
  ASSERT_FALSE(ends.empty()) << "the beacon can never be lit";

  // Back from the ends: every state found must lie on some road to one of them.
  std::vector<std::vector<int>> previous(states.size());
  for (std::size_t from = 0; from < next.size(); ++from) {
    for (const int to : next[from])
      previous[static_cast<std::size_t>(to)].push_back(static_cast<int>(from));
  }
  std::vector<bool> leadsToEnd(states.size(), false);
  std::deque<int> back(ends.begin(), ends.end());
  for (const int end : ends) leadsToEnd[static_cast<std::size_t>(end)] = true;
  while (!back.empty()) {
    const int state = back.front();
    back.pop_front();
    for (const int from : previous[static_cast<std::size_t>(state)]) {
      if (!leadsToEnd[static_cast<std::size_t>(from)]) {
        leadsToEnd[static_cast<std::size_t>(from)] = true;
        back.push_back(from);
      }
    }
  }
  EXPECT_EQ(std::ranges::count(leadsToEnd, false), 0) << "of " << states.size() << " states";

  EXPECT_EQ(visited.size(), TheCampaign().locations.size()) << "some place is never reached";
  // The walk leaves standing aside, so what it alone opens is not looked for.
  for (const CampaignAction& action : TheCampaign().actions) {
    const bool onStanding = std::ranges::any_of(action.conditions, [](const auto& condition) {
      return condition.kind == CampaignConditionKind::kDiplomacy;
    });
    if (!onStanding) {
      EXPECT_TRUE(offered.contains(action.code)) << action.code << " is never offered";
    }
  }
  RecordProperty("States", static_cast<int>(states.size()));
}

}  // namespace
}  // namespace kv
