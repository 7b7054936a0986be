/*
 * Follows side quests from the bytes of a site's file to the reward. A file entry becomes a
 * definition, a site offers one that the side could fulfil, a hero takes it, deeds are counted,
 * and the quest ends in completion, failure or a withdrawn offer, after which the site cools down.
 * Each side has one quest record, kept outside the fixtures and reset around each test that uses
 * them. Definitions give times in seconds, while the game clock and the deadlines count
 * milliseconds.
 */
#include "data/quests/quests.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "core/game_clock.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quest_file.h"
#include "heroes/battle_results.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/session/net_session.h"
#include "rules_fixture.h"
#include "scenario/side_slot.h"
#include "support/test_archives.h"
#include "world/buildings/building_queries.h"

namespace kv {
namespace {

constexpr FourCc kOrc = "AORC"_cc;
constexpr FourCc kWolf = "AWLF"_cc;
constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kFarm = "BFRM"_cc;

// Something the local side has done. It names the object it was done to, which Make creates.
struct Deed {
  QuestEvent event;
  PlayerId owner;  // Of what was killed, razed, taken or built.
  FourCc code;
  bool hero = false;
};

// One row of the completion test: a quest, the deeds done while it is under way and whether they
// are enough.
struct QuestCase {
  const char* what;
  QuestKind kind;
  const char* target;
  int amount;
  std::vector<Deed> deeds;
  bool complete;
};

// Gives each test a local hero, a neutral quest site and a clock at 10 seconds. The world belongs
// to the base class, so it exists before the two objects below are added to it.
class Quests : public RulesTest {
 protected:
  // The members are initialised before this body runs, so site_ can already be marked here,
  // although it is declared further down.
  Quests() {
    ResetSideQuests();
    SetGameClock(10'000);
    site_.questSite.isSite = true;
  }
  // The records refer to objects of this fixture's world, so they are cleared before the base
  // class takes the world down.
  ~Quests() override { ResetSideQuests(); }

  // Both times are in seconds: the default of 300 sets a deadline 300,000 ms after the start.
  static QuestDefinition Quest(QuestKind kind, const char* target, int amount, int seconds = 300) {
    QuestDefinition quest;
    quest.terms.kind = kind;
    quest.terms.target = target;
    quest.terms.amount = amount;
    quest.setting.timeLimit = seconds;
    quest.setting.coolDown = 60;
    return quest;
  }

  // Puts the object of a deed into the world but reports nothing; a test passes it to
  // CountQuestProgress if the deed is to count. Tests of offers and ownership use it simply to
  // have units and buildings standing.
  LogicObjectBase& Make(const Deed& deed) {
    const bool building =
        deed.event != QuestEvent::kUnitKilled;  // Every other deed is done to a building.
    LogicObjectBase& made =
        building ? static_cast<LogicObjectBase&>(world_.Add<BuildingLogicObject>({}, deed.owner))
                 : world_.Add<UnitLogicObject>({}, deed.owner);
    // AsUnit gives null for a building, so the hero mark is set on units alone.
    if (UnitLogicObject* unit = AsUnit(&made)) unit->record.isHero = deed.hero;
    world_.Show(made, {1, 1}, deed.code);
    return made;
  }

  UnitLogicObject& hero_ = AddHero(kLocal);
  // Being neutral, the site counts among the buildings that the local side could capture.
  BuildingLogicObject& site_ = world_.Add<BuildingLogicObject>({}, kNeutralPlayer);
};

// Each kind is given deeds that fit and deeds that miss by one detail: the owner, the type, the
// hero mark or the number. The riddle has an amount of 0, so a plain comparison of progress with
// amount would call it complete at once.
TEST_F(Quests, EachKindCompletesOnlyWhenItsOwnDeedsAreDone) {
  using enum QuestEvent;
  using enum QuestKind;
  const std::vector<QuestCase> cases{
      {"two enemy units",
       kKillUnits,
       "",
       2,
       {{kUnitKilled, kRival, kOrc}, {kUnitKilled, kRival, kWolf}},
       true},
      {"one of them its own",
       kKillUnits,
       "",
       2,
       {{kUnitKilled, kRival, kOrc}, {kUnitKilled, kLocal, kOrc}},
       false},
      {"a building is not a unit", kKillUnits, "", 1, {{kBuildingRazed, kRival, kFarm}}, false},
      {"an enemy hero", kKillHeroes, "", 1, {{kUnitKilled, kRival, kOrc, true}}, true},
      {"no hero among them", kKillHeroes, "", 1, {{kUnitKilled, kRival, kOrc}}, false},
      {"units of the kind", kKillUnitsOfType, "AORC", 1, {{kUnitKilled, kRival, kOrc}}, true},
      {"units of another kind", kKillUnitsOfType, "AORC", 1, {{kUnitKilled, kRival, kWolf}}, false},
      {"an enemy building", kRazeBuildings, "", 1, {{kBuildingRazed, kRival, kFarm}}, true},
      {"its own building", kRazeBuildings, "", 1, {{kBuildingRazed, kLocal, kFarm}}, false},
      {"a barracks", kRazeBuildingsOfType, "BBAR", 1, {{kBuildingRazed, kRival, kBarracks}}, true},
      {"a farm for a barracks",
       kRazeBuildingsOfType,
       "BBAR",
       1,
       {{kBuildingRazed, kRival, kFarm}},
       false},
      {"taken from the enemy",
       kCaptureBuildings,
       "",
       1,
       {{kBuildingCaptured, kRival, kFarm}},
       true},
      {"taken from the neutral side",
       kCaptureBuildings,
       "",
       1,
       {{kBuildingCaptured, kNeutralPlayer, kFarm}},
       false},
      {"two barracks built",
       kBuildType,
       "BBAR",
       2,
       {{kBuildingCompleted, kLocal, kBarracks}, {kBuildingCompleted, kLocal, kBarracks}},
       true},
      {"one barracks built",
       kBuildType,
       "BBAR",
       2,
       {{kBuildingCompleted, kLocal, kBarracks}, {kBuildingCompleted, kLocal, kFarm}},
       false},
      {"a riddle is never done by deeds",
       kAnswer,
       "STONE",
       0,
       {{kUnitKilled, kRival, kOrc}},
       false},
  };
  for (const QuestCase& c : cases) {
    // A quest under way is not replaced by a new one, so without this reset each later case would
    // still run on the first quest.
    ResetSideQuests();
    const QuestDefinition quest = Quest(c.kind, c.target, c.amount);
    StartSideQuest(hero_, quest, site_);
    // The local side is always the doer; the owner in the deed says who lost or built the object.
    for (const Deed& deed : c.deeds) CountQuestProgress(deed.event, kLocal, Make(deed));
    EXPECT_EQ(IsQuestComplete(kLocal, quest), c.complete) << c.what;
  }
}

// The world holds one rival orc, one wolf and one barracks, and the neutral site. Offers are
// measured against these, not against progress, so no quest is started.
TEST_F(Quests, AQuestIsOfferedOnlyWhenTheSideCouldFulfilIt) {
  using enum QuestKind;
  // The event here only decides between a unit and a building; no deed is reported.
  const auto rival = [&](FourCc code, bool building) {
    Make({building ? QuestEvent::kBuildingRazed : QuestEvent::kUnitKilled, kRival, code});
  };
  rival(kOrc, false);
  rival(kWolf, false);
  rival(kBarracks, true);
  // The farm is made known and then opened to the local race. The barracks gets neither, so it can
  // be taken from the rival but not built.
  RegisterAvailabilityCode(kFarm);
  SetRaceRequirements(GetSideRace(kLocal), kFarm, {}, 1);
  const auto terms = [](QuestKind kind, const char* target, int amount) {
    return Quest(kind, target, amount).terms;
  };
  struct Offer {
    const char* what;
    QuestTerms terms;
    bool offered;
  };
  // The shares are cut to whole numbers. Three units need 3 * 8 / 10 = 2, which are there, while
  // four need 3. Two orcs need 2 * 9 / 10 = 1.
  for (const Offer& offer : std::vector<Offer>{
           {"eight tenths of three units", terms(kKillUnits, "", 3), true},
           {"eight tenths of four units", terms(kKillUnits, "", 4), false},
           {"one orc, nine tenths of two", terms(kKillUnitsOfType, "AORC", 2), true},
           {"no bears at all", terms(kKillUnitsOfType, "ABER", 1), false},
           {"one enemy building", terms(kRazeBuildings, "", 1), true},
           {"the barracks and the site", terms(kCaptureBuildings, "", 2), true},
           {"three buildings of others", terms(kCaptureBuildings, "", 3), false},
           {"a barracks to raze", terms(kRazeBuildingsOfType, "BBAR", 1), true},
           {"a farm that it may build", terms(kBuildType, "BFRM", 1), true},
           {"a barracks that it may not", terms(kBuildType, "BBAR", 1), false},
           {"a tower is never asked for", terms(kBuildType, "BTCE", 1), false},
           {"a barracks that it could take", terms(kOwnType, "BBAR", 1), true},
           {"two barracks that it could take", terms(kOwnType, "BBAR", 2), false},
           {"stone to gather", terms(kGather, "S", 900), true},
       }) {
    EXPECT_EQ(CanOfferQuest(kLocal, offer.terms), offer.offered) << offer.what;
  }

  // The gathering part can be offered on its own, so the second answer depends on the reward
  // alone.
  QuestTerms research = terms(kGather, "G", 10);
  research.givesResearch = true;
  research.researchCode = "PMAG";
  EXPECT_TRUE(CanOfferQuest(kLocal, research));
  GrantResearch(kLocal, "PMAG"_cc);
  EXPECT_FALSE(CanOfferQuest(kLocal, research)) << "a research that the side already has";
}

// The kill comes before the quest. With an amount of 1, anything carried over would complete it at
// once.
TEST_F(Quests, NothingCountsForASideWithoutAQuestUnderWay) {
  const QuestDefinition quest = Quest(QuestKind::kKillUnits, "", 1);
  CountQuestProgress(QuestEvent::kUnitKilled, kLocal,
                     Make({QuestEvent::kUnitKilled, kRival, kOrc}));
  StartSideQuest(hero_, quest, site_);
  EXPECT_FALSE(IsQuestComplete(kLocal, quest));
  EXPECT_EQ(GetSideQuest(kLocal).progress, 0);
}

// Gathering is judged by the stock at the moment of asking; no quest is started and no deed is
// counted. Gold at 500 passes and crystal at 299 fails by one. The letter may be in either case,
// and an unknown or empty one never completes.
TEST_F(Quests, AGatheringQuestLooksAtTheStockOfItsLetter) {
  EditSideSlot(kLocal).stock = {.gold = 500, .crystal = 299};
  for (const auto& [letter, complete] : std::vector<std::pair<const char*, bool>>{
           {"C", false}, {"c", false}, {"G", true}, {"g", true}, {"X", false}, {"", false}}) {
    EXPECT_EQ(IsQuestComplete(kLocal, Quest(QuestKind::kGather, letter, 300)), complete) << letter;
  }
  EditSideSlot(kLocal).stock.crystal = 300;
  EXPECT_TRUE(IsQuestComplete(kLocal, Quest(QuestKind::kGather, "C", 300)));
}

// Looks at the buildings that stand in the world, without any deed being counted. A rival's
// barracks does not help.
TEST_F(Quests, OwningABuildingOfTheKindIsEnough) {
  const QuestDefinition quest = Quest(QuestKind::kOwnType, "BBAR", 1);
  EXPECT_FALSE(IsQuestComplete(kLocal, quest));
  Make({QuestEvent::kBuildingCompleted, kRival, kBarracks});
  EXPECT_FALSE(IsQuestComplete(kLocal, quest));
  Make({QuestEvent::kBuildingCompleted, kLocal, kBarracks});
  EXPECT_TRUE(IsQuestComplete(kLocal, quest));
}

TEST_F(Quests, AQuestFailsWhenItsTimeIsUpOrItsSiteHasGone) {
  StartSideQuest(hero_, Quest(QuestKind::kKillUnits, "", 5, 60), site_);
  // 10,000 on the clock plus 60 seconds. The quest still runs at exactly that time and fails one
  // millisecond later.
  EXPECT_EQ(GetSideQuest(kLocal).deadline, 70'000);
  CheckQuestFailure(kLocal, 70'000);
  EXPECT_TRUE(GetSideQuest(kLocal).active);
  CheckQuestFailure(kLocal, 70'001);
  EXPECT_FALSE(GetSideQuest(kLocal).active);

  BuildingLogicObject& other = world_.Add<BuildingLogicObject>({}, kNeutralPlayer);
  StartSideQuest(hero_, Quest(QuestKind::kKillUnits, "", 5, 60), other);
  // Takes the site out of the object manager while the quest still refers to it. The check at
  // 20,000 is well before the deadline of 70,000, so only the missing site can end this quest.
  TheObjectManager().ClearRegisteredObject(other.GetObjectId());
  CheckQuestFailure(kLocal, 20'000);
  EXPECT_FALSE(GetSideQuest(kLocal).active);
}

TEST_F(Quests, ASecondQuestDoesNotReplaceTheOneUnderWay) {
  StartSideQuest(hero_, Quest(QuestKind::kKillUnits, "", 5), site_);
  // The second start is ignored without an error, and the kind shows that the first quest is still
  // there.
  StartSideQuest(hero_, Quest(QuestKind::kBuildType, "BBAR", 1), site_);
  EXPECT_EQ(GetSideQuest(kLocal).definition.terms.kind, QuestKind::kKillUnits);
  CancelSideQuest(kLocal);
  EXPECT_FALSE(GetSideQuest(kLocal).active);
  // Asking for no side at all gives an inactive record.
  EXPECT_FALSE(GetSideQuest(kNoPlayer).active);
}

TEST_F(Quests, AnUntakenOfferIsWithdrawnAndTheSiteCoolsDown) {
  // The quest has to be set before the offer is opened, because the length of the offer is taken
  // from its time limit.
  site_.quest = std::make_shared<QuestDefinition>(Quest(QuestKind::kKillUnits, "", 5, 100));
  SetQuestOfferState(site_, QuestOfferState::kOffered);
  // The offer lasts 20 seconds longer than the quest's own limit of 100.
  EXPECT_EQ(site_.questSite.offerTime, 10'000 + 100'000 + 20'000);

  UpdateQuestSite(site_, 129'999);
  EXPECT_TRUE(site_.questSite.onOffer);
  // Clock and argument are moved together, so the cool-down starts from the same moment whichever
  // of them is read.
  SetGameClock(130'000);
  UpdateQuestSite(site_, 130'000);
  EXPECT_FALSE(site_.questSite.onOffer);
  EXPECT_TRUE(site_.questSite.coolingDown);
  EXPECT_EQ(site_.quest, nullptr);
  EXPECT_EQ(site_.questSite.offerTime, 130'000 + 60'000);  // The withdrawn quest's cool-down.

  // The cool-down ends exactly at its time, just as the offer did: 189,999 is too early and
  // 190,000 is enough.
  UpdateQuestSite(site_, 189'999);
  EXPECT_TRUE(site_.questSite.coolingDown);
  UpdateQuestSite(site_, 190'000);
  EXPECT_FALSE(site_.questSite.coolingDown);
}

TEST_F(Quests, ATakenOfferStaysOpenPastItsTime) {
  site_.quest = std::make_shared<QuestDefinition>(Quest(QuestKind::kKillUnits, "", 5, 100));
  // Moves on from the fixture's 10,000, so that a window counted from the taking differs from one
  // counted from the start.
  SetGameClock(50'000);
  AcceptQuestAtSite(hero_, site_, *site_.quest, false);
  EXPECT_TRUE(GetSideQuest(kLocal).active);
  EXPECT_EQ(site_.questSite.offerTime, 50'000 + 100'000 + 20'000) << "the window starts again";
  // Far beyond the 170,000 at which an untaken offer would have been withdrawn.
  UpdateQuestSite(site_, 500'000);
  EXPECT_TRUE(site_.questSite.onOffer);
  EXPECT_NE(site_.quest, nullptr);
}

TEST_F(Quests, SavedRecordsComeBackAndABadOneFailsTheLoad) {
  // Needs two barracks and gets one, so the saved record holds a progress that is neither empty
  // nor complete.
  StartSideQuest(hero_, Quest(QuestKind::kBuildType, "BBAR", 2), site_);
  CountQuestProgress(QuestEvent::kBuildingCompleted, kLocal,
                     Make({QuestEvent::kBuildingCompleted, kLocal, kBarracks}));
  auto block = std::make_unique<BattleStateBlock>();
  StoreSideQuests(*block);
  // Clears the live records first, so that whatever is found afterwards must have come from the
  // block.
  ResetSideQuests();
  ASSERT_TRUE(RestoreSideQuests(*block));
  EXPECT_TRUE(GetSideQuest(kLocal).active);
  EXPECT_EQ(GetSideQuest(kLocal).progress, 1);
  EXPECT_EQ(GetSideQuest(kLocal).giver, site_.GetObjectId());

  // A kind beyond the last one, in the record of side 2.
  auto bad = std::make_unique<BattleStateBlock>();
  QuestRecord broken;
  broken.definition.terms.kind = static_cast<QuestKind>(10);
  // The records of the other sides are left blank. One bad kind is enough to refuse the whole
  // block.
  PerPlayer<QuestRecord> stored{};
  stored[2] = broken;
  bad->Put(block_place::kQuests, stored);
  EXPECT_FALSE(RestoreSideQuests(*bad));
  // The local record in the bad block is blank, so the quest could not still be active if records
  // were copied before all had been checked.
  EXPECT_TRUE(GetSideQuest(kLocal).active) << "a failed load keeps what was there";
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The same four letters name the site's building, its .dat file and the keys of its texts.
constexpr FourCc kSiteCode = "BQST"_cc;

// A site's file with the entries given, and a count that may claim more or fewer.
Bytes QuestFileBytes(const std::vector<std::pair<bool, QuestFileEntry>>& entries, int count) {
  // The first entry starts at byte 208 and each takes 102 bytes, so the second starts at 310. The
  // flags run from byte 8 to there, one for each entry, which leaves room for 200; more entries
  // than that would write flags over the first record.
  Bytes bytes(208 + 102 * entries.size(), 0);
  // The count is stored low byte first: 300 becomes 0x2c, 0x01.
  bytes[6] = static_cast<std::uint8_t>(count & 0xff);
  bytes[7] = static_cast<std::uint8_t>((count >> 8) & 0xff);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    bytes[8 + i] = entries[i].first ? 1 : 0;
    const auto stored = WriteRecord(entries[i].second);
    std::ranges::copy(stored, bytes.begin() + 208 + 102 * i);
  }
  return bytes;
}

// An entry as the file stores it, without texts; BuildQuestDefinition adds those by site and
// number.
QuestFileEntry Entry(QuestKind kind, const char* target, int amount) {
  QuestFileEntry entry;
  entry.setting = {.timeLimit = 300, .coolDown = 60};
  entry.terms.kind = kind;
  entry.terms.target = target;
  entry.terms.amount = amount;
  return entry;
}

TEST(QuestFile, TheCountIsHeldToTheTableAndToTheBytesThere) {
  const auto two = QuestFileBytes(
      {{true, Entry(QuestKind::kGather, "G", 5)}, {false, Entry(QuestKind::kAnswer, "owl", 0)}}, 2);
  // A count of 300 is more than the bytes hold and yields the two that are there. The two bytes
  // are read as a signed number, so -4 yields none rather than 65,532.
  for (const auto& [count, read] :
       std::vector<std::pair<int, std::size_t>>{{2, 2}, {1, 1}, {300, 2}, {-4, 0}, {0, 0}}) {
    Bytes bytes = two;
    // Only the count is changed; the two entries behind it stay as they were.
    bytes[6] = static_cast<std::uint8_t>(count & 0xff);
    bytes[7] = static_cast<std::uint8_t>((count >> 8) & 0xff);
    const std::optional<QuestFile> file = ParseQuestFile(bytes, "BQST.dat");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->entries.size(), read) << count;
  }
  const std::optional<QuestFile> file = ParseQuestFile(two, "BQST.dat");
  EXPECT_TRUE(file->entries[0].enabled);
  EXPECT_FALSE(file->entries[1].enabled);
  EXPECT_EQ(file->entries[1].terms.terms.kind, QuestKind::kAnswer);
  EXPECT_EQ(file->entries[1].terms.terms.target.View(), "owl");
  // The part before the entries alone takes 208 bytes.
  EXPECT_FALSE(ParseQuestFile(Bytes(100, 0), "BQST.dat")) << "too short for its own header";
}

TEST(QuestFile, TextsAreKeyedBySiteAndEntryAndTheNameStaysInItsField) {
  const std::string texts =
      "[BQST_001_NAME] The Lost Lamb of ~NAME~\n"
      "[BQST_001_NEWQ] ~NAME~ begs for help. ~NAME~ waits.\n"
      "[BQST_000_NEWQ] Not this one.\n"
      "[BQST_001_ANSW] Moonlight\n";
  // Entry 1 takes the keys with 001, so the text under 000 must not turn up. For a riddle the ANSW
  // text replaces the target from the file, here owl.
  QuestDefinition quest =
      BuildQuestDefinition(Entry(QuestKind::kAnswer, "owl", 0), "BQST", 1, texts);
  EXPECT_EQ(quest.terms.target.View(), "Moonlight");
  EXPECT_EQ(quest.texts[QuestText::kUnderWay].View(), "") << "a missing key leaves it empty";
  // Fills in the mark wherever it stands, in the quest's name and twice in the offer text.
  NameQuestPerson(quest, "Orlena");
  EXPECT_EQ(quest.name.View(), "The Lost Lamb of Orlena");
  EXPECT_EQ(quest.texts[QuestText::kOffer].View(), "Orlena begs for help. Orlena waits.");
  EXPECT_EQ(quest.personName.View(), "Orlena");

  QuestDefinition crowded;
  crowded.texts[QuestText::kOffer] = std::string(40, '~') + std::string(20, '-');
  for (int i = 0; i < 40; ++i) crowded.texts[QuestText::kOffer] = std::string(i, 'x') + "~NAME~";
  // The text now holds 39 letters and the mark, so a name of 300 would make 339 characters. It is
  // cut to 255, and the stored name to 79.
  NameQuestPerson(crowded, std::string(300, 'n'));
  EXPECT_EQ(crowded.texts[QuestText::kOffer].View().size(), 255u);
  EXPECT_EQ(crowded.personName.View().size(), 79u);
}

// Adds a mounted quest file to the fixture above, for the path from a visit to an offer.
class QuestSites : public Quests {
 protected:
  QuestSites() {
    // The site's file is named after the code it is shown under, so without this no entry could be
    // found.
    world_.Show(site_, {4, 4}, kSiteCode);
    world_.Show(hero_, {6, 6}, "AHER"_cc);
  }

  // The entry is called BQST.dat. It has to be mounted before the site is asked for a quest.
  void Mount(const Bytes& file) {
    TestArchives::Mount("Quest.xcr", {TestEntry(kSiteCode.Text() + ".dat", file)});
  }

  TestArchives archives_;
};

TEST_F(QuestSites, AVisitDrawsAnEnabledQuestThatTheSideCouldFulfil) {
  // The first entry is disabled and the second needs 50 enemy units where none stand, so the draw
  // can only fall on the third.
  Mount(QuestFileBytes({{false, Entry(QuestKind::kGather, "G", 5)},
                        {true, Entry(QuestKind::kKillUnits, "", 50)},
                        {true, Entry(QuestKind::kGather, "M", 7)}},
                       3));
  ASSERT_TRUE(OfferSiteQuest(site_, kLocal));
  ASSERT_TRUE(site_.quest);
  EXPECT_EQ(site_.quest->terms.amount, 7) << "the only one that is enabled and feasible";
  EXPECT_TRUE(site_.questSite.onOffer);

  SetQuestOfferState(site_, QuestOfferState::kDone);
  // One millisecond is nothing against a cool-down of 60 seconds.
  SetGameClock(GetGameClock() + 1);
  EXPECT_FALSE(OfferSiteQuest(site_, kLocal)) << "cooling down";
}

// Three ways to be offered nothing: no file, no feasible entry, and a hero's visit that comes to
// the same.
TEST_F(QuestSites, ASiteWithoutAFileOrAFeasibleEntryOffersNothing) {
  EXPECT_FALSE(OfferSiteQuest(site_, kLocal));
  Mount(QuestFileBytes({{true, Entry(QuestKind::kKillUnits, "", 50)}}, 1));
  EXPECT_FALSE(OfferSiteQuest(site_, kLocal));
  EXPECT_FALSE(HeroVisitSite(hero_, site_));
}

TEST_F(QuestSites, AHeroWhoseSideHasAnotherSitesQuestIsShownNothing) {
  Mount(QuestFileBytes({{true, Entry(QuestKind::kGather, "G", 5)}}, 1));
  UnitLogicObject& rivalHero = AddHero(kRival);
  world_.Show(rivalHero, {8, 8}, "AHER"_cc);
  EXPECT_TRUE(HeroVisitSite(rivalHero, site_)) << "another machine's side is offered it there";
  EXPECT_TRUE(HasQuestOnOffer(site_));

  BuildingLogicObject& otherSite = world_.Add<BuildingLogicObject>({}, kNeutralPlayer);
  // The rival's quest now belongs to a different site, so the offer still open at this one is no
  // longer shown to its hero.
  StartSideQuest(rivalHero, Quest(QuestKind::kKillUnits, "", 3), otherSite);
  EXPECT_FALSE(HeroVisitSite(rivalHero, site_));
}

TEST_F(QuestSites, ARaceAlwaysHasItsOwnCellOfTheTable) {
  Mount(QuestFileBytes({{true, Entry(QuestKind::kGather, "G", 5)}}, 1));
  // Race 4 falls in the middle of the three by three table: 4 / 3 is row 1 and 4 % 3 is column 1.
  // The file entry leaves the table alone, so the 100 is filled in when the quest is offered.
  EditSideSlot(kLocal).race = static_cast<Race>(4);
  ASSERT_TRUE(OfferSiteQuest(site_, kLocal));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(site_.quest->terms.raceTable[row][column], row == 1 && column == 1 ? 100 : 0);
    }
  }
}

// The site has no picture here, whose look would change.
TEST_F(Quests, CompletingAGatheringQuestTakesTheAmountPaysAndEndsTheOthersQuest) {
  TheNetSession().InitNetSession();  // Runs each message here at once.
  SetBattleInputMode(BattleInputMode::kPlaying);
  // 350 crystal less the 300 asked for leaves 50, and 10 gold with the reward of 40 makes 50. The
  // numbers show both the taking and the paying.
  EditSideSlot(kLocal).stock = {.gold = 10, .crystal = 350};
  QuestDefinition quest = Quest(QuestKind::kGather, "C", 300);
  quest.terms.givesResources = true;
  quest.terms.resources = {.gold = 40, .metal = 2};
  UnitLogicObject& rivalHero = AddHero(kRival);
  StartSideQuest(hero_, quest, site_);
  // Both sides hold the quest of the same site, so the local hero's success has to end the rival's
  // as well.
  StartSideQuest(rivalHero, quest, site_);

  CompleteQuest(hero_);
  EXPECT_EQ(EditSideSlot(kLocal).stock.crystal, 50);
  EXPECT_EQ(EditSideSlot(kLocal).stock.gold, 50);
  EXPECT_EQ(EditSideSlot(kLocal).stock.metal, 2);
  EXPECT_FALSE(GetSideQuest(kLocal).active);
  EXPECT_FALSE(GetSideQuest(kRival).active) << "the same site's quest, done by another";
  EXPECT_EQ(GetCompletedQuestCount(kLocal), 1);
  EXPECT_TRUE(site_.questSite.coolingDown);
  EXPECT_FALSE(site_.quest);
  // The input mode outlives the test and is put back by hand.
  SetBattleInputMode(BattleInputMode::kHeld);
}

TEST_F(Quests, EachCompletedQuestAddsToTheHerosAwardForALongBattle) {
  TheNetSession().InitNetSession();
  SetBattleInputMode(BattleInputMode::kPlaying);
  // Two present sides on different teams, so that the award is worked out for a real contest.
  BattleLineUp lineUp;
  lineUp.sides[kLocal].present = lineUp.sides[kRival].present = true;
  lineUp.sides[kLocal].team = 1;
  lineUp.sides[kRival].team = 2;
  lineUp.playerCount = 2;
  // Shroud without the black layer and the top build level leave the award unscaled.
  lineUp.options.fogMode = FogMode::kOn;
  lineUp.options.hiddenMap = false;
  lineUp.options.buildLevel = 5;
  SetBattleLineUp(lineUp);
  // Ten minutes in milliseconds.
  EditBattle().elapsedTime = 10 * 60 * 1000;
  // Starts from a freshly reset hero each time, so that two awards can differ only by what
  // happened in the battle between them.
  const auto award = [] {
    HeroRecord hero;
    ResetHeroRecord(hero);
    SetCurrentHero(hero);
    return ComputeExperienceAward(false);
  };
  // Has to be measured before the quest is completed, as the count of completed quests cannot be
  // taken back here.
  const int without = award();

  // Enough crystal for the 300 asked, so the quest can be completed as soon as it is started.
  EditSideSlot(kLocal).stock = {.crystal = 350};
  StartSideQuest(hero_, Quest(QuestKind::kGather, "C", 300), site_);
  CompleteQuest(hero_);
  // Without a counted quest the comparison below would say nothing, so the test stops here if it
  // is missing.
  ASSERT_EQ(GetCompletedQuestCount(kLocal), 1);
  // One completed quest is worth exactly 10, as the line-up above keeps the award unscaled.
  EXPECT_EQ(award(), without + 10);
  // The input mode, the line-up and the hero rows are shared with later tests, so each is put
  // back.
  SetBattleInputMode(BattleInputMode::kHeld);
  SetBattleLineUp({});
  ClearPlayerHeroRows();
}

}  // namespace
}  // namespace kv
