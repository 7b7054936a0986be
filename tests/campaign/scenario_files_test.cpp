/*
 * Checks how the campaign's files become the tables of CampaignState: which records are read, how
 * codes turn into indices, and what is cut or refused. CampaignWorld supplies the files, as an
 * archive or as loose files beside it. A test writes its own files first and then calls
 * OpenCampaign, which fills the state that TheCampaign returns. The hint test is the exception:
 * GetCampaignHint is called there without opening a campaign.
 */
#include "campaign/scenario_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign_world.h"
#include "core/text/format.h"

namespace kv {
namespace {

using testing::ElementsAre;

class ScenarioFilesTest : public testing::Test {
 protected:
  static CampaignState& Campaign() { return TheCampaign(); }
  static const CampaignLocation& Place(std::string_view code) {
    // An unknown code gives -1, which the cast turns into a huge index. The at call then throws,
    // so a wrong code fails the test instead of reading outside the table.
    return Campaign().locations.at(static_cast<std::size_t>(FindCampaignLocation(code)));
  }

  // Built anew for each test before its body runs, so a body can replace or add files before it
  // opens the campaign.
  CampaignWorld world_;
};

TEST_F(ScenarioFilesTest, TheWorldIsReadAndItsCodesBecomeIndices) {
  ASSERT_TRUE(OpenCampaign(false));
  const CampaignState& state = Campaign();
  ASSERT_EQ(state.locations.size(), 3u);
  const CampaignLocation& start = Place("LOC_SUNDEREDISLE");
  EXPECT_EQ(start.name, "Riven Shore");
  EXPECT_EQ(CountCampaignLocationParagraphs(FindCampaignLocation("LOC_SUNDEREDISLE")), 2);
  EXPECT_EQ(start.owner, 3);
  EXPECT_EQ(GetCampaignLocationY(FindCampaignLocation("LOC_SUNDEREDISLE")), 200);
  // Expected indices are looked up by code, so these checks do not depend on the order in which
  // the records were read.
  EXPECT_EQ(start.ambushes.at(0).index, FindCampaignAmbush("AMB_WOLVES"));
  EXPECT_EQ(start.ambushes.at(0).type, CampaignAmbushType::kLeave);
  EXPECT_EQ(start.actions.at(0).index, FindCampaignAction("ACT_FIGHT"));
  // The second action has -1, the same value the Find functions give for an unknown code. It keeps
  // its place in the list, so code that walks the actions must check the index before using it.
  EXPECT_EQ(start.actions.at(1).index, -1);
  // A variable at position 1 makes two of them.
  ASSERT_EQ(start.variables.size(), 2u);
  EXPECT_EQ(FindCampaignLocationVariable(FindCampaignLocation("LOC_SUNDEREDISLE"), "fires"), 1);

  const CampaignLocation& fort = Place("LOC_FORT");
  EXPECT_TRUE(fort.conditions.at(0).global);
  EXPECT_FALSE(fort.conditions.at(1).global);
  EXPECT_EQ(fort.conditions.at(0).op, CampaignConditionOp::kGe);

  const CampaignAction& fight = state.actions.at(0);
  EXPECT_EQ(fight.type, CampaignActionType::kBattle);
  EXPECT_EQ(fight.battleMap, FindCampaignBattleMap("MAP_BEACH"));
  EXPECT_EQ(fight.cost, 50);
  EXPECT_EQ(fight.costText, "fifty crowns");
  EXPECT_EQ(fight.outcomes[0].rewards.at(0).data, 300);
  EXPECT_TRUE(fight.outcomes[0].journal.important);
  EXPECT_EQ(fight.outcomes[1].journal.paragraphs[0], "Lost.");

  const CampaignAmbush& wolves = state.ambushes.at(0);
  EXPECT_THAT(wolves.chances, ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(wolves.outcomes[0].rewards.at(0).name, "howl.bik");
  EXPECT_EQ(wolves.battleMap, FindCampaignBattleMap("MAP_RANDOM"));

  const CampaignBattleMap& beach = state.battleMaps.at(0);
  EXPECT_FALSE(beach.random);
  EXPECT_EQ(beach.victory, CampaignVictoryKind::kCaptureTheFlag);
  EXPECT_TRUE(beach.sidePresent[1]);
  EXPECT_EQ(beach.sides[1].race, Race::kMinotaur);
  // The level is given relative to another here, and the absolute level then stays without a
  // value. Readers have to test computerLevel before they use it.
  EXPECT_EQ(beach.sides[1].relativeComputerLevel, -1);
  EXPECT_FALSE(beach.sides[1].computerLevel.has_value());
  EXPECT_TRUE(beach.sides[1].noHero);
  EXPECT_EQ(beach.heroes[1].name, "Ysolde");
  EXPECT_EQ(beach.heroes[1].heroClass, HeroClass{2});
  EXPECT_TRUE(state.battleMaps.at(1).random);

  ASSERT_EQ(state.globals.size(), 3u);
  EXPECT_EQ(state.globals[2].value, 7);
}

TEST_F(ScenarioFilesTest, AOneWayLinkComesBackBySea) {
  // The world names the way from the start to the harbour only. Loading adds the way back, which
  // goes by sea although the way out is by land, and whose text is the name of the place it leads
  // to.
  ASSERT_TRUE(OpenCampaign(false));
  const int start = FindCampaignLocation("LOC_SUNDEREDISLE");
  const int harbour = FindCampaignLocation("LOC_HARBOUR");
  EXPECT_TRUE(IsCampaignLinkByLand(start, harbour));
  EXPECT_FALSE(IsCampaignLinkByLand(harbour, start));
  EXPECT_EQ(GetCampaignTravelTime(harbour, start), 4);
  EXPECT_EQ(GetCampaignLinkText(harbour, start), "Riven Shore");
  // The time is 0 and there is no text, yet the way counts as by land. A true answer from
  // IsCampaignLinkByLand is therefore no proof that a link exists.
  EXPECT_EQ(GetCampaignTravelTime(start, FindCampaignLocation("LOC_FORT")), 0);
  EXPECT_TRUE(IsCampaignLinkByLand(start, FindCampaignLocation("LOC_FORT")));
  EXPECT_EQ(GetCampaignLinkText(start, FindCampaignLocation("LOC_FORT")), std::nullopt);
}

TEST_F(ScenarioFilesTest, BonusWordsAndTheirSums) {
  ASSERT_TRUE(OpenCampaign(false));
  CampaignState& state = Campaign();
  ASSERT_EQ(GetCampaignBonusCount(), 3);
  EXPECT_EQ(state.bonuses[0].type, EffectKind::kArmour);
  EXPECT_EQ(state.bonuses[1].type, EffectKind::kMorale);  // A newer word, in any case.
  EXPECT_EQ(state.bonuses[2].type, EffectKind::kEmpty);   // An older one only in lower case.
  // Bonuses that were read but not yet earned add nothing. The sum becomes 5 only once bonusEarned
  // is set for the armour bonus.
  EXPECT_EQ(SumActiveCampaignBonuses(EffectKind::kArmour), 0);
  state.bonusEarned[0] = true;
  state.bonusEarned[1] = true;
  EXPECT_EQ(SumActiveCampaignBonuses(EffectKind::kArmour), 5);
  // The second argument narrows the sum: the same earned morale bonus counts 3 for the value 2 and
  // nothing for 4.
  EXPECT_EQ(SumActiveCampaignBonuses(EffectKind::kMorale, 2), 3);
  EXPECT_EQ(SumActiveCampaignBonuses(EffectKind::kMorale, 4), 0);
}

TEST_F(ScenarioFilesTest, LooseFilesAddRecordsAndReplaceTheGlobals) {
  // This location repeats a code from the archive. Both records stay in the table, which makes 3 +
  // 1 = 4, but a lookup by code finds the archive's record.
  CampaignWorld::WriteLoose("extra.loc", LocationXml("LOC_SUNDEREDISLE", "<Name>Second</Name>"));
  CampaignWorld::WriteLoose("Global.var", "<Globals><Variable index=\"0\" id=\"own\"/></Globals>");
  // A file of this name is passed over: its location is missing from the count of 4 and cannot be
  // found by its code.
  CampaignWorld::WriteLoose("TempLoc.loc", LocationXml("LOC_LEFTOVER"));
  ASSERT_TRUE(OpenCampaign(false));
  ASSERT_EQ(Campaign().locations.size(), 4u);
  EXPECT_EQ(Place("LOC_SUNDEREDISLE").name, "Riven Shore");  // The first of a code wins.
  EXPECT_EQ(FindCampaignLocation("LOC_LEFTOVER"), -1);
  // Unlike the locations, the globals are not merged. The loose file's single variable takes the
  // place of the three from the archive.
  ASSERT_EQ(Campaign().globals.size(), 1u);
  EXPECT_EQ(Campaign().globals[0].id, "own");
}

TEST_F(ScenarioFilesTest, WhatDoesNotFitIsLeftOutOrCut) {
  std::string links;
  // One link more than a location can hold, so the 17th is dropped.
  for (int i = 0; i < 17; ++i) links += Format("<Link code=\"L%d\" traveltime=\"1\"/>", i);
  const std::string longName(40, 'n');
  // This archive takes the place of the usual world, so the counts below come from these entries
  // alone. Most of the entries carry a value just past a limit or a path that climbs out of its
  // folder.
  CampaignWorld::WriteArchive({
      {"a.loc", LocationXml("LOC_A", "<Name>" + longName + "</Name><Links>" + links +
                                         "</Links><Variables><Variable index=\"20\" id=\"x\"/>"
                                         "<Variable index=\"-1\" id=\"y\"/></Variables>")},
      {"b.loc", LocationXml("LOC_B", "<Links><Link code=\"LOC_A\" traveltime=\"2\"/></Links>")},
      {"broken.loc", "<Location code=\"LOC_C><Name/></Location>"},
      {"empty.loc", "<Other/>"},
      {"choice.act",
       "<Action code=\"ACT_C\" type=\"choice\"><Option choice=\"2\">Third</Option>"
       "<Option choice=\"1\">Second</Option><Diplomacy choice=\"0\" side=\"16\"/>"
       "<Reward choice=\"0\" type=\"bonus\" data=\"20\"/>"
       "<Reward choice=\"1\" type=\"video\" data=\"..\\x.bik\"/>"
       "<Reward choice=\"0\" type=\"variable\" name=\"quest\" data=\"1\"/>"
       "<Conditions><Condition type=\"diplomacy\" side=\"-1\"/></Conditions></Action>"},
      {"m.map",
       "<Map code=\"MAP_M\"><Name file=\"..\\x\"/><Side id=\"8\" race=\"1\"/><Hero id=\"0\" "
       "race=\"16\"/></Map>"},
      {"Global.bon", "<Bonuses><Bonus index=\"20\"/></Bonuses>"},
  });
  ASSERT_TRUE(OpenCampaign(false));
  const CampaignState& state = Campaign();
  ASSERT_EQ(state.locations.size(),
            3u);  // The broken file adds nothing, the odd root an empty one.
  // The records stand in archive order: a.loc is 0, b.loc is 1, and empty.loc is 2 because
  // broken.loc takes no place.
  const CampaignLocation& a = state.locations[0];
  EXPECT_EQ(a.name, std::string(31, 'n'));
  EXPECT_EQ(a.links.size(), 16u);  // And LOC_B's way there gets no way back.
  EXPECT_TRUE(a.variables.empty());
  EXPECT_EQ(state.locations[2].code, "");

  const CampaignAction& choice = state.actions.at(0);
  // Option 2 is out of range and dropped, and option 1 is stored at its own position. No text was
  // given for option 0, so its place stays empty.
  EXPECT_THAT(choice.optionTexts, ElementsAre("", "Second"));
  EXPECT_TRUE(choice.outcomes[0].diplomacy.empty());
  // Choice 0 had two rewards. The bonus with data 20 is refused and the variable is kept, so a bad
  // reward does not take its neighbours with it.
  ASSERT_EQ(choice.outcomes[0].rewards.size(), 1u);
  EXPECT_EQ(choice.outcomes[0].rewards[0].name, "quest");
  EXPECT_TRUE(choice.outcomes[1].rewards.empty());
  EXPECT_TRUE(choice.conditions.empty());

  // Race 16 is refused by leaving the field without a value, so it cannot be mistaken for a real
  // race.
  EXPECT_FALSE(state.battleMaps.at(0).heroes[0].race.has_value());
  EXPECT_EQ(state.battleMaps.at(0).file, "");
  EXPECT_TRUE(state.bonuses.empty());
}

TEST_F(ScenarioFilesTest, TablesStopAtTheirLimits) {
  std::vector<TestEntry> entries;
  // Two more than the table holds: LOC_0 to LOC_49 are kept, and the last two are left out without
  // making OpenCampaign fail.
  for (int i = 0; i < 52; ++i) {
    entries.emplace_back(Format("p%d.loc", i), LocationXml(Format("LOC_%d", i)));
  }
  CampaignWorld::WriteArchive(entries);
  ASSERT_TRUE(OpenCampaign(false));
  EXPECT_EQ(Campaign().locations.size(), campaign::kMaxLocations);
  EXPECT_EQ(Campaign().locations.back().code, "LOC_49");
}

TEST_F(ScenarioFilesTest, AHintWithoutAConditionThatHoldsLeavesTheLastTextOfItsLevel) {
  CampaignWorld::WriteArchive({{"Global.hnt",
                                "<Hints><Hint levels=\"2\"><Text level=\"1\">Look east.</Text>"
                                "<Condition type=\"check\" action=\"assign\" id=\"quest\"/>"
                                "</Hint><Hint levels=\"3\"><Text level=\"0\">Rest.</Text>"
                                "</Hint></Hints>"}});
  // Neither hint holds, so the result is what both leave behind. The first sets the level 1 text,
  // and the second has a text for level 0 only and does not clear it. The level count is
  // overwritten each time, which is why it is 3 and not 2.
  const CampaignHint asked = GetCampaignHint(1);
  EXPECT_FALSE(asked.conditionHeld);  // An assignment never holds as a test.
  EXPECT_EQ(asked.text, "Look east.");
  EXPECT_EQ(asked.levels, 3);

  CampaignWorld::WriteLoose(
      "Global.hnt", "<Hints><Hint levels=\"1\"><Text level=\"1\">Loose.</Text></Hint></Hints>");
  // The second call already sees the loose file, so hints are read again when asked for, and a
  // loose file goes before the archive.
  EXPECT_EQ(GetCampaignHint(1).text, "Loose.");
}

TEST_F(ScenarioFilesTest, AWayNamedBothWaysTakesTheTimeOfTheFirstPlace) {
  CampaignWorld::WriteArchive({
      {"a.loc", LocationXml("LOC_A",
                            "<Links><Link code=\"LOC_C\" traveltime=\"9\"/></Links>"
                            "<Links><Link code=\"LOC_B\" traveltime=\"3\"/></Links>")},
      {"b.loc", LocationXml("LOC_B",
                            "<Links><Link code=\"LOC_A\" traveltime=\"5\" "
                            "type=\"Sea\"/></Links>")},
      {"c.loc", LocationXml("LOC_C")},
  });
  ASSERT_TRUE(OpenCampaign(false));
  const int a = FindCampaignLocation("LOC_A");
  const int b = FindCampaignLocation("LOC_B");
  // Only the second list of links counts.
  EXPECT_EQ(Campaign().locations[0].links.size(), 1u);
  // LOC_C was named only in the first list, which the second one replaced, so no way leads there
  // and the time is 0.
  EXPECT_EQ(GetCampaignTravelTime(a, FindCampaignLocation("LOC_C")), 0);
  EXPECT_EQ(GetCampaignTravelTime(a, b), 3);
  // LOC_B asks for 5, but LOC_A comes first in the table and its 3 holds in both directions. Only
  // the time is shared: the way from LOC_B remains a sea way.
  EXPECT_EQ(GetCampaignTravelTime(b, a), 3);
  EXPECT_FALSE(IsCampaignLinkByLand(b, a));
  // LOC_B already names LOC_A, so no second link back is added.
  EXPECT_EQ(Campaign().locations[1].links.size(), 1u);
}

}  // namespace
}  // namespace kv
