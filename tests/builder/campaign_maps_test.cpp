/*
 * Compiles maps in memory with the map stage and examines the resulting scenario files as records.
 * Compile gathers the mistakes and the products by path; TriggersOf then walks a product's chunks
 * for its triggers, and Doing picks out the one with a given action. One test holds the
 * repository's campaign maps to their story, the other feeds in a map with a bad conversation
 * script and looks for the mistake.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/maps/map_stage.h"
#include "core/files/folders.h"
#include "scenario/chunk.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_records.h"
#include "scenario/triggers/trigger_record.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

using enum TriggerActionKind;

// The files are keyed by product path, such as "Scenario/<name>.SCN", and hold the bytes as
// planned, without an installation being written.
struct Compiled {
  std::vector<std::string> mistakes;
  std::map<std::string, Bytes> files;
};

Compiled Compile(std::vector<std::filesystem::path> sources) {
  Mistakes mistakes;
  Workshop workshop(std::move(sources), mistakes);
  // Mistakes and products are filled in by this call, so both are read after it.
  PlanMaps(workshop);
  Compiled compiled{mistakes.All(), {}};
  for (Product& product : workshop.Products()) compiled.files[product.path] = product.content;
  return compiled;
}

// Expects a file at least as long as the scenario header, which is skipped unread. A chunk cut
// short ends the walk, and the triggers found so far are returned.
std::vector<TriggerRecord> TriggersOf(const Bytes& file) {
  constexpr FourCc kTriggersTag = "EVSH"_cc;
  std::vector<TriggerRecord> triggers;
  ByteReader reader(ByteSpan(file).subspan(ScenarioHeader::kStoredSize));
  ChunkHeader header;
  while (reader.Read(header)) {
    // A chunk's length counts its own header, which has been read already, so just the rest is
    // taken.
    const std::optional<ByteSpan> payload = reader.Take(header.length - ChunkHeader::kStoredSize);
    if (!payload) break;
    if (header.tag != kTriggersTag) continue;
    // The payload is a plain row of fixed-size records. Slots not in use are dropped, and so is a
    // tail too short for a whole record.
    for (std::size_t at = 0; at + TriggerRecord::kStoredSize <= payload->size();
         at += TriggerRecord::kStoredSize) {
      TriggerRecord record;
      if (ReadRecord(payload->subspan(at, TriggerRecord::kStoredSize), record) && record.inUse)
        triggers.push_back(record);
    }
  }
  return triggers;
}

// The trigger that does `kind`, and what it waits for.
const TriggerRecord* Doing(const std::vector<TriggerRecord>& triggers, TriggerActionKind kind) {
  const auto found = std::ranges::find_if(triggers, [&](const TriggerRecord& trigger) {
    return std::ranges::any_of(trigger.actions, [&](const TriggerAction& action) {
      return action.inUse && action.kind == kind;
    });
  });
  // The result points into the caller's vector, which must outlive it and stay unchanged. It is
  // null when no trigger has such an action in use.
  return found == triggers.end() ? nullptr : &*found;
}

std::set<std::string> ConversationNames() {
  // Mistakes in reading this file are not reported from here; a name that is missing as a result
  // fails the lookup in the test.
  Mistakes mistakes;
  const Source file =
      Source::Read(RepositoryFolder() / "content" / "campaign" / "conversations.toml", mistakes);
  std::set<std::string> names;
  for (const Source& conversation : file["conversation"].Items())
    names.insert(conversation["name"].Text());
  return names;
}

// The campaign's own battlefields are fought there alone: a conversation opens each, the fall of
// the enemy's hero wins it and the hero's own loses it, on top of the last side standing.
TEST(CampaignMaps, EachIsWonAndLostAsItsStorySays) {
  struct Case {
    std::string_view map;
    std::string_view conversation;
  };
  ScratchHome home;
  const Compiled compiled = Compile({RepositoryFolder() / "content"});
  ASSERT_EQ(compiled.mistakes, std::vector<std::string>{});
  const std::set<std::string> conversations = ConversationNames();
  for (const auto& [map, conversation] :
       {Case{"Brackwater Holm", "wreckers.nis"}, Case{"Fenwatch Tower", "fenwatch.nis"}}) {
    SCOPED_TRACE(map);
    const std::string name(map);
    // A campaign map goes to a folder of its own and must not appear among the ordinary scenarios
    // as well.
    EXPECT_FALSE(compiled.files.contains("Scenario/" + name + ".SCN"));
    ASSERT_TRUE(compiled.files.contains("CampaignScenario/" + name + ".scn"));
    const Bytes& bytes = compiled.files.at("CampaignScenario/" + name + ".scn");
    ScenarioHeader header;
    ASSERT_TRUE(ReadRecord(ByteSpan(bytes), header));
    EXPECT_EQ(header.playerCount, 2);
    EXPECT_TRUE(header.standardVictoryRules);

    const auto triggers = TriggersOf(bytes);
    const TriggerRecord* talk = Doing(triggers, kStartConversation);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->condition.kind, TriggerConditionKind::kTimerOnly);
    // Doing has already found such an action in this trigger, so the search cannot come up empty.
    const auto spoken = std::ranges::find(talk->actions, kStartConversation, &TriggerAction::kind);
    EXPECT_EQ(spoken->name.View(), conversation);
    EXPECT_TRUE(conversations.contains(std::string(conversation)));

    const TriggerRecord* won = Doing(triggers, kVictory);
    const TriggerRecord* lost = Doing(triggers, kDefeat);
    ASSERT_TRUE(won && lost);
    // Side 0 is the player and side 1 the enemy. Hero 1 falling brings victory and hero 0 falling
    // brings defeat, and both outcomes are addressed to side 0.
    for (const auto& [trigger, fallen] : {std::pair{won, 1}, std::pair{lost, 0}}) {
      EXPECT_EQ(trigger->condition.kind, TriggerConditionKind::kHeroDead);
      EXPECT_EQ(trigger->condition.parameter, fallen);
      EXPECT_EQ(trigger->actions[0].targetSide, 0);
    }
  }
}

TEST(CampaignMaps, AConversationIsNamedByItsScriptAndNothingElse) {
  ScratchHome home;
  // An empty name, a path upwards and a path into a subfolder. The bare "wreckers.nis" is accepted
  // in the test above, so here it is the folder part that is refused.
  for (const std::string_view script : {"", "../wreckers.nis", "sub/wreckers.nis"}) {
    SCOPED_TRACE(script);
    ScratchHome::Write("content/maps/talk.toml", R"(
      name = "Talk"
      size = 64
      terrain = "Temperate"
      campaign = true
      sides = [{ race = "knight", colour = 0, resources = 1, start = [10, 10] },
               { race = "orc", colour = 1, resources = 1, start = [50, 50] }]
      [[triggers]]
      when = "time"
      then = [{ do = "conversation", script = ")" + std::string(script) +
                                                     R"(" }])");
    const Compiled compiled = Compile(
        {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"});
    // Looks for one mistake that has both the file and the reason, and lets others stand beside
    // it.
    EXPECT_TRUE(std::ranges::any_of(compiled.mistakes, [](const std::string& mistake) {
      return mistake.find("talk.toml") != std::string::npos &&
             mistake.find("named by its script") != std::string::npos;
    })) << testing::PrintToString(compiled.mistakes);
  }
}

}  // namespace
}  // namespace kv::content
