// The rules that content/rules/ holds, built and then read back by the game's own loaders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/frame/build.h"
#include "content/rules/rules_reading.h"
#include "content/rules/rules_stage.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/text/format.h"
#include "data/codes.h"
#include "data/effects/effect_looks.h"
#include "data/research/research_costs.h"
#include "data/sides/availability_table.h"
#include "data/texts/help_texts.h"
#include "data/texts/name_tables.h"
#include "data/types/army_table.h"
#include "data/types/army_type.h"
#include "data/types/building_table.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "heroes/hero_looks.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv::content {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// One stage is enough here: these tests read rule tables and texts, so a build plans nothing but
// PlanRules.
const std::vector<Stage> kRulesOnly{{PlanRules}};

// The level of starting stock that a scenario gives unless it says otherwise.
constexpr ResourceAmounts kSmallStock{100, 100, 100, 100};

// The caller picks the content folder, either the repository's own or a small one a test has
// written. What is built and its cache go under the install folder, so a ScratchHome must exist
// before this is called and outlive what is read back.
BuildReport BuildRules(const std::filesystem::path& content) {
  const std::filesystem::path root = GetInstallFolder();
  return Build({RepositoryFolder(), {content}, root, root / "cache"}, kRulesOnly);
}

// Lists the folder at the moment of the call, so it must follow the build that fills it. The
// listing gives bare names, which is why the folder is joined on again before each archive is
// opened.
void MountSides() {
  for (const std::string& name : ListFolder("Assets\\Sides\\*.xcr")) {
    TheArchives().OpenXcrArchive(JoinPath("Assets\\Sides", name), {.findableByBareName = true});
  }
}

// Units that are made of other units rather than trained: four elf workers grow into a tree, and
// the dead are remade from lesser dead.
struct MadeFrom {
  // The code that is gained once `from` is held. Its own requirements still have to be met.
  FourCc unit;
  FourCc from;
};
// The dead form a chain, for example AUIX to AUJX to AULX to AUAX. Each row stands after the one
// that makes its source, so Reachable() can follow a whole chain in one pass when the requirements
// allow it.
constexpr auto kMadeFrom = std::to_array<MadeFrom>({{"AEAX"_cc, "AEBX"_cc},
                                                    {"AUJX"_cc, "AUIX"_cc},
                                                    {"AUKX"_cc, "AUIX"_cc},
                                                    {"AUXX"_cc, "AUKX"_cc},
                                                    {"AULX"_cc, "AUJX"_cc},
                                                    {"AUMX"_cc, "AUJX"_cc},
                                                    {"AUAX"_cc, "AULX"_cc}});

// A code without an availability record counts as needing nothing. The empty list is static
// because a reference is returned, and a local one would be gone by the time the caller reads it.
const Requirements& RequirementsOf(FourCc code, Race race) {
  static const Requirements kNone{};
  const AvailabilityRecord* record = GetAvailabilityRecord(code);
  return record != nullptr ? record->requirements[race] : kNone;
}

// The repository's real rules are built once for the whole suite, and its tests share the result.
// A test here should only read; one that writes its own rules belongs in SmallRules, which has a
// fresh folder for each test.
class GameRules : public testing::Test {
 protected:
  // The order matters: the scratch home must stand before the build writes into the install
  // folder, and the side archives can be mounted only after they are built.
  static void SetUpTestSuite() {
    home = new ScratchHome();
    archives = new TestArchives();
    CreateUserFolders();
    report = new BuildReport(BuildRules(RepositoryFolder() / "content"));
    MountSides();
  }
  // The tables go first, then the objects in the reverse of the order in which they were made.
  static void TearDownTestSuite() {
    FreeArmyTable();
    FreeBuildingTable();
    FreeNameTables();
    delete report;
    delete archives;
    delete home;
  }
  // A fatal failure here keeps the test body from running, so each test may take it that the build
  // had no mistakes and that the tables are loaded. The build's mistakes are checked first, since
  // a failed build would make the later loads fail for a less telling reason.
  void SetUp() override {
    ASSERT_THAT(report->mistakes, IsEmpty());
    ASSERT_GT(LoadArmyTable(), 0);
    ASSERT_GT(LoadBuildingTable(), 0);
    ASSERT_TRUE(LoadNameTables());
    BuildRaceDependencies();
  }

  // What a race can come to from nothing but its hero: what the hero's page builds, what
  // peasants build on both pages once there is a keep, and what every building makes.
  static std::set<FourCc> Reachable(Race race) {
    // Holds units, buildings and researches alike, and only ever grows.
    std::set<FourCc> held;
    // Tells whether all that a code requires is held. A unit among the requirements is passed over
    // and never holds anything back; buildings and researches must be held.
    const auto meets = [&](FourCc code) {
      for (const FourCc needed : RequirementsOf(code, race)) {
        // The list is filled from the front, so the first empty code ends it.
        if (!needed) break;
        if (!IsArmyCode(needed) && !held.contains(needed)) return false;
      }
      return true;
    };
    // Adds a code if it is new and its requirements are met. It returns true only for a real
    // addition, which is what lets the loop below know when to stop; an empty slot, a code already
    // held and a refused one all give false.
    const auto hold = [&](FourCc code) {
      if (!code || held.contains(code) || !meets(code)) return false;
      held.insert(code);
      // Holding a level means holding the lower ones too: a code of level 3 also adds levels 0, 1
      // and 2. Otherwise a requirement for a low level could fail after a higher one was reached.
      // A code with no level skips the loop.
      for (int level = 0; GetCodeLevel(code) && level < *GetCodeLevel(code); ++level) {
        held.insert(WithCodeLevel(code, level));
      }
      return true;
    };
    // Repeats until a full pass adds nothing. A code refused in one pass may be allowed in the
    // next, once something it requires has been gained. It must end, as the codes on the pages are
    // finite and none is added twice.
    for (bool grew = true; grew;) {
      grew = false;
      // A builder is known by its first ability, not by its code. This is worked out once a pass,
      // so a worker gained further down opens the second page in the next pass.
      const bool hasBuilder = std::ranges::any_of(held, [](FourCc code) {
        const ArmyType* type = GetArmyType(code);
        return type != nullptr && type->abilities[0].id == AbilityId::kBuild;
      });
      for (int page = 0; page < (hasBuilder ? 2 : 1); ++page) {
        for (int slot = 0; slot < kMenuSlotCount; ++slot) {
          // The |= always calls hold(), even when grew is already true. Written with ||, the first
          // success would keep the later slots from being tried in that pass.
          grew |= hold(GetConstructionEntryCode(race, page, slot));
        }
      }
      // Walks a copy, because hold() adds to the set itself. What is gained during the walk gets
      // its own turn in the next pass.
      for (const FourCc building : std::set(held)) {
        for (int slot = 0; slot < kMenuSlotCount; ++slot) {
          grew |= hold(GetProductionEntryCode(race, building, slot));
        }
      }
      for (const MadeFrom& made : kMadeFrom) {
        // How many of the source unit are needed is not looked at; holding the kind is enough.
        if (held.contains(made.from)) grew |= hold(made.unit);
      }
    }
    return held;
  }

  // Plain pointers, null until SetUpTestSuite() fills them, so that the home and archives are made
  // and removed at set moments and not with the program's other statics.
  static ScratchHome* home;
  static TestArchives* archives;
  static BuildReport* report;
};

ScratchHome* GameRules::home = nullptr;
TestArchives* GameRules::archives = nullptr;
BuildReport* GameRules::report = nullptr;

// The races that are written so far: those with a first construction page.
std::vector<Race> WrittenRaces() {
  // Reads the loaded rules, so it gives a true answer only after SetUp(). A race whose first slot
  // is empty is left out.
  std::vector<Race> races;
  for (const Race race : kAllRaces) {
    if (GetConstructionEntryCode(race, 0, 0)) races.push_back(race);
  }
  return races;
}

TEST_F(GameRules, EveryThingOfARaceCanBeReachedFromAHero) {
  // The loops over WrittenRaces() would pass without checking anything for a race that is left
  // out, so the full count is demanded here.
  ASSERT_EQ(WrittenRaces().size(), std::size_t{kRaceCount});
  for (const Race race : WrittenRaces()) {
    const std::set<FourCc> reached = Reachable(race);
    // Collects all that cannot be reached before failing, so that one run shows the whole list for
    // a race.
    std::vector<std::string> missed;
    for (int row = 0; row < GetArmyCount(); ++row) {
      if (GetArmyFlagColumn(row, race) && !reached.contains(GetArmyCode(row))) {
        missed.push_back(GetArmyCode(row).Text());
      }
    }
    for (int row = 0; row < GetBuildingCount(); ++row) {
      if (GetBuildingFlagColumn(row, race) && !reached.contains(GetBuildingCode(row))) {
        missed.push_back(GetBuildingCode(row).Text());
      }
    }
    // Researches have no flag column to go by; the game's own list for the race says which ones to
    // look for.
    for (const FourCc code : GetRaceUpgradeList(race)) {
      if (!reached.contains(code)) missed.push_back(code.Text());
    }
    EXPECT_THAT(missed, IsEmpty()) << "race " << ToIndex(race);
  }
}

// The computer players keep 30 wants of units, 30 of buildings and 40 of researches.
TEST_F(GameRules, EveryRaceFitsTheWantsOfTheComputerPlayers) {
  for (const Race race : WrittenRaces()) {
    // Keyed by the kind of thing: 'A' for units, 'B' for buildings and 'P' for researches. Sets
    // are used because a code may turn up in several dependencies but is one want.
    std::map<char, std::set<FourCc>> wanted;
    for (int n = 0; n < GetBuildingDependencyCount(); ++n) {
      if (GetBuildingDependencyKind(n) != race) continue;
      const FourCc code = GetBuildingDependencyCode(n);
      // All researches are put under 'P' whatever their first letter, so that they are counted
      // together against one limit.
      wanted[IsResearchCode(code) ? 'P' : code[0]].insert(code);
    }
    EXPECT_LE(wanted['A'].size(), 30u) << ToIndex(race);
    EXPECT_LE(wanted['B'].size(), 30u) << ToIndex(race);
    EXPECT_LE(wanted['P'].size(), 40u) << ToIndex(race);
    // Without this, a race with no dependencies at all would keep within the limits and pass.
    EXPECT_FALSE(wanted['A'].empty() || wanted['B'].empty()) << ToIndex(race);
  }
}

TEST_F(GameRules, TheHeroCanLayTheFirstHallAndTrainAWorker) {
  for (const Race race : WrittenRaces()) {
    SCOPED_TRACE(ToIndex(race));
    // The first slot of the first page must be a keep of level 0, and the first thing that keep
    // makes must be the worker. Moving either to another slot in the rules fails this test.
    const FourCc hall = GetConstructionEntryCode(race, 0, 0);
    ASSERT_TRUE(IsKeep(hall) && GetCodeLevel(hall) == 0);
    const BuildingType* keep = GetBuildingType(hall);
    ASSERT_NE(keep, nullptr);
    const FourCc workerCode = GetProductionEntryCode(race, hall, 0);
    const ArmyType* worker = GetArmyType(workerCode);
    ASSERT_NE(worker, nullptr);
    // The two costs are added before the comparison, since both are paid from the same stock. A
    // keep at 60 gold and a worker at 50 would each fit into 100, but together they need 110 and
    // fail.
    ResourceAmounts both = keep->cost;
    both += worker->cost;
    EXPECT_TRUE(kSmallStock.Covers(both)) << both.gold << " gold, " << both.metal << " metal, "
                                          << both.crystal << " crystal, " << both.stone << " stone";

    // What the computer players ask of a worker before they will use it.
    EXPECT_EQ(worker->abilities[0].id, AbilityId::kBuild);
    // A cap on the worker's ability value, hit points and damage alike: making a worker stronger
    // in the rules can push it over one of these.
    EXPECT_LT(worker->abilities[0].value, 20);
    EXPECT_LE(worker->hitPoints, 80);
    EXPECT_LE(worker->attack.damage, 20);
    EXPECT_EQ(worker->movement, MovementKind::kGround);
  }
}

TEST_F(GameRules, TypesKeepWithinWhatTheRulesAndTheWireAllow) {
  for (int row = 0; row < GetArmyCount(); ++row) {
    const ArmyType* type = GetArmyType(GetArmyCode(row));
    // Names the code from its row, since the type is null when this fails.
    ASSERT_NE(type, nullptr) << GetArmyCode(row).Text();
    SCOPED_TRACE(type->code.Text());
    EXPECT_TRUE(type->IsValid());
    EXPECT_GT(type->buildTime, 0);
    // Speed may reach its limit, while hit points and damage must stay below theirs: 31, 4095 and
    // 1023 are the largest values that pass.
    EXPECT_LE(type->speed, 31);
    EXPECT_LT(type->hitPoints, 4096);
    EXPECT_LT(type->attack.damage, 1024);
    EXPECT_LE(type->footprint.height, 2);
    EXPECT_THAT((std::array{1, 2, 4}), testing::Contains(type->size));
    EXPECT_FALSE(GetArmyDisplayName(row).empty());
  }
  for (int row = 0; row < GetBuildingCount(); ++row) {
    const BuildingType* type = GetBuildingType(GetBuildingCode(row));
    ASSERT_NE(type, nullptr) << GetBuildingCode(row).Text();
    EXPECT_TRUE(type->IsValid()) << type->code.Text();
    EXPECT_FALSE(GetBuildingDisplayName(row).empty());
  }
  // One hero row for each race, and room left in the army table.
  EXPECT_EQ(HeroTypeCount(), kRaceCount);
  // Heroes are counted apart from the other units but share the same room, so the sum is what must
  // fit.
  EXPECT_LE(ArmyTypeCount() + HeroTypeCount(), kMaxArmyTypes);
  EXPECT_TRUE(FindHeroTypeIndex("AHHX"_cc));
}

// A building that trains falls in a cloud and leaves rubble behind; one that does not lies in its
// death picture, and what it would leave is never seen.
TEST_F(GameRules, EveryBuildingThatTrainsLeavesRubble) {
  for (const Race race : WrittenRaces()) {
    for (int page = 0; page < 2; ++page) {
      for (int slot = 0; slot < kMenuSlotCount; ++slot) {
        // Only the two construction pages are walked, so a building that is reached by raising
        // another one is not looked at. An empty slot gives no type and is skipped below.
        const BuildingType* type = GetBuildingType(GetConstructionEntryCode(race, page, slot));
        // The first production slot stands for the whole page: if it is empty, the building is
        // taken to train nothing.
        if (type == nullptr || !GetProductionEntryCode(race, type->code, 0)) continue;
        EXPECT_TRUE(type->ruinsKind >= 1 && type->ruinsKind <= 3) << type->code.Text();
      }
    }
  }
}

// The orcs throw spears and boulders, not arrows.
TEST_F(GameRules, ThrowersThrowTheirOwnMissiles) {
  for (const auto& [thrower, missile] :
       {std::pair{"AOOX"_cc, "EMC0"_cc}, std::pair{"AOJX"_cc, "EMC1"_cc}}) {
    // The attack values come from the loaded table, so this checks the rules as they were built
    // and not figures of the test's own.
    const ArmyType* type = GetArmyType(thrower);
    ASSERT_NE(type, nullptr) << thrower.Text();
    EXPECT_EQ(GetObjectEffectCode(type->attack, thrower, kNoPlayer), missile) << thrower.Text();
  }
}

// Random maps look for mines by row.
TEST_F(GameRules, MinesStandInTheirRows) {
  // Each pair is the row of the poorest grade and the letter of the mine. The three grades must
  // follow one another, so 'G' fills rows 15 to 17 and 'S' rows 48 to 50.
  for (const auto& [first, letter] :
       {std::pair{15, 'G'}, std::pair{32, 'C'}, std::pair{42, 'M'}, std::pair{48, 'S'}}) {
    for (int grade = 0; grade < 3; ++grade) {
      // For 'G' and grade 2 this makes BRG2, which must stand in row 17 with 2 as its digit.
      const FourCc mine = FourCc::FromText(std::string("BR") + letter + char('0' + grade));
      EXPECT_EQ(GetBuildingCode(first + grade), mine);
      EXPECT_EQ(GetBuildingDigitA(first + grade), grade);
    }
  }
}

TEST_F(GameRules, EveryCodeOfARaceHasItsNameAndHelp) {
  for (const Race race : WrittenRaces()) {
    // Help texts are held for one race at a time, as the same code may be worded differently by
    // another, so they are loaded again for each race.
    ASSERT_GT(LoadHelpTexts(race), 0);
    for (const AvailabilityRecord& record : GetAvailabilityRecords()) {
      if (!record.offered[race]) continue;
      SCOPED_TRACE(record.code.Text());
      // A missing description counts as an empty one, and both fail. The title line needs only to
      // exist.
      EXPECT_FALSE(GetHelpDescription(record.code).value_or("").empty());
      EXPECT_TRUE(GetHelpTitleLine(record.code).has_value());
    }
  }
  // The loop leaves the texts of its last race loaded, so the knights' are fetched again before
  // one of their units is asked for.
  ASSERT_GT(LoadHelpTexts(Race::kKnight), 0);
  EXPECT_THAT(GetHelpRequirement("AHDX"_cc).value_or(""), HasSubstr("Stables"));
  // The suite's teardown does not free the help texts, so the test that loads them does.
  FreeHelpTexts();
}

// The hero appearance screen lists the voices by these names.
TEST_F(GameRules, EveryVoiceHasANameOfItsOwn) {
  // A name used twice goes in once, so the size matches the number of voices only if all names
  // differ.
  std::set<std::string> names;
  for (int entry = 0; entry < kHeroVoiceCount; ++entry) {
    const std::string name = GetVoiceNameText(entry);
    EXPECT_FALSE(name.empty()) << GetHeroVoice(entry).code.Text();
    names.insert(name);
  }
  EXPECT_EQ(names.size(), std::size_t{kHeroVoiceCount});
  // One past the last voice gives an empty text, so the count itself is a valid thing to ask for.
  EXPECT_EQ(GetVoiceNameText(kHeroVoiceCount), "");
  EXPECT_EQ(GetVoiceNameText(FindHeroVoice("AKHX"_cc)), "Shadow-Elven");
  EXPECT_EQ(GetVoiceNameText(FindHeroVoice("AXH7"_cc)), "Harsh");
}

// The roster's lists of researches are the game's own, race by race.
TEST(Roster, ListsTheResearchesThatTheGameOffers) {
  // Reads the roster straight from the content folder. Nothing is built or mounted, which is why
  // this test does without the GameRules fixture.
  Mistakes mistakes;
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  const RulesBook book = ReadRulesBook(workshop);
  ASSERT_EQ(book.roster.size(), std::size_t{kRaceCount});
  for (const auto& [name, entry] : book.roster) {
    const auto list = GetRaceUpgradeList(entry.race);
    // Vectors are compared place by place, so the roster must give the researches in the game's
    // order and not just the same ones.
    EXPECT_EQ(entry.research, std::vector<FourCc>(list.begin(), list.end())) << name;
  }
  EXPECT_THAT(mistakes.All(), IsEmpty());
}

// A small set of rules, and what a slip in it makes the builder say.
constexpr std::string_view kRoster = R"(
  [knight]
  number = 0
  name = "Knight"
  letter = "H"
  keep = "K"
  archive = "Knights"
  hero = "AHHX"
  unique = "ATHX"
  tower = "BWTC"
  recruits = ["AHBX"])";

// Takes army row 0 and the code ACSH. The slips below count on both: a race that writes either
// again must be told so, and its own first free army row is 1.
constexpr std::string_view kNeutral = R"(
  archive = "Neutral"
  heading = "Neutral"
  [[unit]]
  row = 0
  code = "ACSH"
  name = "Sheep"
  job = "Grazes."
  hit_points = 30)";

// Each test gets its own empty home, so the rules that one test writes cannot reach another.
class SmallRules : public testing::Test {
 protected:
  ScratchHome home_;
};

TEST_F(SmallRules, AMistakeIsReportedWhereItIsWritten) {
  for (const auto& [knight, report] : std::vector<std::pair<std::string, std::string>>{
           {"[[unit]]\nrow = 2\ncode = 'AHBX'\nname = 'P'\njob = 'x'\nhit_points = 1",
            "knight.toml:3: the army row 1 is missing before this one"},
           {"[[unit]]\nrow = 0\ncode = 'AHBX'\nname = 'P'\njob = 'x'\nhit_points = 1",
            "knight.toml:3: the army row 0 is taken"},
           {"[[unit]]\nrow = 1\ncode = 'ACSH'\nname = 'P'\njob = 'x'\nhit_points = 1",
            "knight.toml:3: ACSH is already written at"},
           {"[[unit]]\nrow = 1\ncode = 'AHBX'\nname = 'P'\njob = 'x'\nhit_points = 1\n"
            "requires = ['BKZ0']",
            "knight.toml:3: BKZ0 (a requirement) is written nowhere"},
           {"[[unit]]\nrow = 1\ncode = 'AHB'\nname = 'P'\njob = 'x'\nhit_points = 1",
            "knight.toml:5: 'AHB' is no four-letter code"},
           {"[[unit]]\nrow = 1\ncode = 'AHBX'\nname = 'P'\njob = 'x'\nhit_points = 1",
            "knight.toml:3: 'paid_in' is missing"},
           {"[[unit]]\nrow = 1\ncode = 'AHBX'\nname = 'P'\njob = 'x'\nhit_points = 1\n"
            "speed = 40",
            "knight.toml:9: 'speed' should lie from 0 to 30"},
           {"[[unit]]\nrow = 1\ncode = 'AHBX'\nname = 'P'\njob = 'x'\nhit_points = 1\n"
            "throws = 'EMZ9'",
            "knight.toml:3: EMZ9 (its missile) is neither drawn as a missile nor a unit"},
           // A unit that is written, but not one that the game knows how to fling.
           {"[[unit]]\nrow = 1\ncode = 'AHBX'\nname = 'P'\njob = 'x'\nhit_points = 1\n"
            "throws = 'AHBX'",
            "knight.toml:3: AHBX (its missile) is neither drawn as a missile nor a unit"},
       }) {
    home_.Write("content/rules/roster.toml", kRoster);
    home_.Write("content/rules/neutral.toml", kNeutral);
    home_.Write("content/rules/races/knight.toml",
                "race = 'knight'\nheading = 'Knights'\n" + knight);
    // Each turn writes over the race file of the one before, so a build sees one slip at a time.
    const BuildReport built = BuildRules(GetInstallFolder() + "/content");
    // These races lack nearly all that the roster asks for, so other mistakes are reported as
    // well. It is enough that the expected one is among them.
    EXPECT_THAT(built.mistakes, testing::Contains(HasSubstr(report))) << knight;
  }
}

TEST_F(SmallRules, EveryVoiceOfTheGameIsNamedOnce) {
  home_.Write("content/rules/roster.toml", kRoster);
  home_.Write("content/rules/neutral.toml", kNeutral);
  // Four slips in one file: AHHX comes twice, AZHX is unknown, ADHX has no name, and AXH7, like
  // other voices, is not listed at all.
  home_.Write("content/rules/voices.toml",
              "voice = [{code = 'AHHX', name = 'Plain'}, {code = 'AHHX', name = 'Again'},\n"
              "         {code = 'AZHX', name = 'Lost'}, {code = 'ADHX'}]\n");
  const BuildReport built = BuildRules(GetInstallFolder() + "/content");
  EXPECT_THAT(built.mistakes,
              testing::IsSupersetOf(
                  {HasSubstr("'AHHX' is named twice"), HasSubstr("'AZHX' is no voice of the game"),
                   HasSubstr("'name' is missing"), HasSubstr("the voice AXH7 has no name")}));
  // ADHX is listed without a name, which is already reported as a missing 'name'. It must not be
  // reported a second time as a voice left out.
  EXPECT_THAT(built.mistakes, testing::Not(testing::Contains(HasSubstr("the voice ADHX"))));
}

TEST_F(SmallRules, ARaceMustWriteWhatTheRosterNames) {
  home_.Write("content/rules/roster.toml", kRoster);
  home_.Write("content/rules/neutral.toml", kNeutral);
  // The race file is well formed but writes no units or buildings, so what the roster names for
  // the race is found nowhere.
  home_.Write("content/rules/races/knight.toml", "race = 'knight'\nheading = 'Knights'\n");
  const BuildReport built = BuildRules(GetInstallFolder() + "/content");
  EXPECT_THAT(built.mistakes,
              testing::IsSupersetOf({HasSubstr("the roster names AHBX as a recruit"),
                                     HasSubstr("the roster names BKK4 as a keep")}));
  // A build with mistakes must leave no archive behind, or the game could load half-made rules.
  EXPECT_FALSE(FileExists("Assets/Data/System.xcr"));
}

// The least that a race must write, with a keep that makes its worker.
std::string SmallRace(std::string_view key, char letter, int armyRow, int firstRow,
                      std::string_view extra) {
  const std::string l(1, letter);
  // Ends each unit and building with the keys that they must have. It closes with a line break, so
  // further keys can be added to the same table.
  constexpr std::string_view kPaid =
      "name = 'x'\njob = 'x'\nhit_points = 1\npaid_in = { gold = 1 }\n";
  std::string text = Format("race = '%s'\nheading = '%s'\n", key, key);
  text += Format("[construction]\npage0 = ['BK%s0']\n", l);
  // The hero and the unit below are given the same row number. They do not clash, as hero rows are
  // counted apart from unit rows.
  text += Format("[[hero]]\nrow = %d\ncode = 'A%sHX'\nname = 'x'\njob = 'x'\n", armyRow, l);
  text += Format("[[unit]]\nrow = %d\ncode = 'AT%sX'\n%s", armyRow, l, kPaid);
  // Six buildings in a row: the keep's levels 0 to 4, then the tower. With the letter D and a
  // first row of 6, BKD0 to BKD4 take rows 6 to 10 and BWTD takes row 11.
  for (int level = 0; level <= 5; ++level) {
    const std::string code = level < 5 ? Format("BK%s%d", l, level) : "BWT" + l;
    text += Format("[[building]]\nrow = %d\ncode = '%s'\n%s", firstRow + level, code, kPaid);
    // Each level makes the next, up to level 4. The key must follow the building's own text
    // directly, before another table begins.
    if (level < 4) text += Format("make = ['BK%s%d']\n", l, level + 1);
  }
  // The extra text comes last, so it has to open with a table header of its own; otherwise its
  // keys would fall to the tower.
  return text + std::string(extra);
}

TEST_F(SmallRules, RacesShareUnitsAndBuildingsAndWordTheirOwnResearch) {
  home_.Write("content/rules/roster.toml", R"(
    [knight]
    number = 0
    name = "Knight"
    letter = "H"
    keep = "K"
    archive = "Knights"
    hero = "AKHX"
    unique = "ATKX"
    tower = "BWTK"
    [dwarf]
    number = 1
    name = "Dwarf"
    letter = "D"
    keep = "D"
    archive = "Dwarves"
    hero = "ADHX"
    unique = "ATDX"
    tower = "BWTD")");
  // Rows run on across the races, for there is one table for all. The knights' own six buildings
  // take rows 0 to 5 and the dwarfs' take 6 to 11, so the shed goes in row 12.
  home_.Write("content/rules/races/knight.toml",
              SmallRace("knight", 'K', 0, 0,
                        "[[unit]]\nrow = 2\ncode = 'AHBX'\nname = 'Peasant'\njob = 'x'\n"
                        "hit_points = 1\npaid_in = { gold = 1 }\n[[building]]\nrow = 12\n"
                        "code = 'BPSH'\nname = 'Shed'\njob = 'x'\nhit_points = 1\n"
                        "paid_in = { gold = 1 }\nmake = ['AHBX', 'PWE0']\n"
                        "[[research]]\ncode = 'PWE0'\nname = 'Sharp Swords'\njob = 'x'\n"));
  // The dwarfs do not write the shed or the peasant again. They name them as shared, with
  // requirements and products of their own, and give the same research another name.
  home_.Write("content/rules/races/dwarf.toml",
              SmallRace("dwarf", 'D', 1, 6,
                        "[[shared]]\ncode = 'BPSH'\nrequires = ['BKD2']\nmake = ['AHBX', 'PWE0']\n"
                        "[[shared]]\ncode = 'AHBX'\nrequires = ['BPSH']\n"
                        "[[research]]\ncode = 'PWE0'\nname = 'Sharp Axes'\njob = 'x'\n"));
  const BuildReport built = BuildRules(GetInstallFolder() + "/content");
  ASSERT_THAT(built.mistakes, IsEmpty());
  // Made after the build, so that the archives are there to be mounted, and before MountSides(),
  // which opens them.
  TestArchives archives;
  MountSides();
  ASSERT_GT(LoadArmyTable(), 0);
  ASSERT_GT(LoadBuildingTable(), 0);
  BuildRaceDependencies();

  // From here on, what one race wrote is read back through the other: the shed's product, the flag
  // columns and the requirements must all hold for the dwarfs too.
  EXPECT_EQ(GetProductionEntryCode(Race::kDwarf, "BPSH"_cc, 0), "AHBX"_cc);
  EXPECT_TRUE(GetArmyFlagColumn(FindArmyIndex("AHBX"_cc), Race::kDwarf));
  EXPECT_TRUE(GetBuildingFlagColumn(FindBuildingIndex("BPSH"_cc), Race::kKnight));
  EXPECT_EQ(RequirementsOf("AHBX"_cc, Race::kDwarf)[0], "BPSH"_cc);
  for (const auto& [race, name] :
       {std::pair{Race::kKnight, "Sharp Swords"}, std::pair{Race::kDwarf, "Sharp Axes"}}) {
    ASSERT_GT(LoadHelpTexts(race), 0);
    EXPECT_THAT(GetHelpTitleLine("PWE0"_cc).value_or(""), HasSubstr(name));
    // The knights wrote no requirement for the shed, so theirs must be empty; the dwarfs asked for
    // BKD2, so theirs must not be.
    EXPECT_EQ(GetHelpRequirement("BPSH"_cc).value_or("").empty(), race == Race::kKnight);
  }
  // This fixture frees nothing by itself, so the tables and texts loaded here are dropped before
  // the next test.
  FreeHelpTexts();
  FreeArmyTable();
  FreeBuildingTable();
}

// A unit names its own missile: one that the art draws, one that the game draws from what the art
// draws, or a unit that the game flings. The game takes it for attacks of the unit's damage type.
TEST_F(SmallRules, AUnitThrowsTheMissileThatItNames) {
  home_.Write("content/rules/roster.toml",
              "[knight]\nnumber = 0\nname = 'Knight'\nletter = 'H'\nkeep = 'K'\n"
              "archive = 'Knights'\nhero = 'AKHX'\nunique = 'ATKX'\ntower = 'BWTK'\n");
  // Gives the builder two drawn missiles and one effect that is no missile, for the units below to
  // name.
  home_.Write("content/art/effects/missiles.toml",
              "archive = 'Assets/Effects/M.xcr'\n[[effect]]\ntag = 'EMC0'\nkind = 'spear'\n"
              "[[effect]]\ntag = 'EMC1'\nkind = 'boulder'\n[[effect]]\ntag = 'EX01'\n"
              "kind = 'explosion'\n");
  // There is no neutral file in this test, so the sheep is written by the race, in the row after
  // its own ATKX.
  std::string knight = SmallRace("knight", 'K', 0, 0,
                                 "[[unit]]\nrow = 1\ncode = 'ACSH'\nname = 'Sheep'\njob = 'x'\n"
                                 "hit_points = 1\npaid_in = { gold = 1 }\n");
  struct Thrower {
    int row;
    const char* code;
    const char* damageType;
    const char* throws;
  };
  // One unit for each way to name a missile: EMC0 is drawn by the art file, EMMF is not in it and
  // is drawn by the game, and ACSH is a unit that is flung.
  for (const Thrower& t :
       {Thrower{2, "AHBX", "piercing", "EMC0"}, Thrower{3, "AHCX", "crushing", "EMMF"},
        Thrower{4, "AHDX", "slashing", "ACSH"}}) {
    knight += Format(
        "[[unit]]\nrow = %d\ncode = '%s'\nname = 'x'\njob = 'x'\nhit_points = 1\n"
        "damage = 5\ndamage_type = '%s'\nrange = 4\nthrows = '%s'\npaid_in = { gold = 1 }\n",
        t.row, t.code, t.damageType, t.throws);
  }
  // An effect that is not a missile is not one to throw.
  knight +=
      "[[unit]]\nrow = 5\ncode = 'AHEX'\nname = 'x'\njob = 'x'\nhit_points = 1\n"
      "throws = 'EX01'\npaid_in = { gold = 1 }\n";
  home_.Write("content/rules/races/knight.toml", knight);
  BuildReport built = BuildRules(GetInstallFolder() + "/content");
  // Exactly one mistake is allowed, which also shows that the other three missiles were accepted.
  ASSERT_EQ(built.mistakes.size(), 1u) << testing::PrintToString(built.mistakes);
  EXPECT_THAT(built.mistakes[0], HasSubstr("EX01 (its missile) is neither drawn"));

  // The rules without it are sound; the game reads back what each unit throws.
  knight.erase(knight.find("[[unit]]\nrow = 5"));
  // The faulty unit was added last, so cutting from its header to the end of the text removes it
  // and nothing else. A unit added after it would be lost as well.
  home_.Write("content/rules/races/knight.toml", knight);
  built = BuildRules(GetInstallFolder() + "/content");
  ASSERT_THAT(built.mistakes, IsEmpty());
  TestArchives archives;
  MountSides();
  ASSERT_GT(LoadArmyTable(), 0);
  // Makes an attack with the same damage as the rules above, so that the damage type is what
  // differs between the questions.
  const auto attack = [](DamageType type) { return AttackValues{.damage = 5, .damageType = type}; };
  EXPECT_EQ(GetArmyMissileOverride("AHBX"_cc, attack(DamageType::kPiercing)), "EMC0"_cc);
  EXPECT_EQ(GetArmyMissileOverride("AHCX"_cc, attack(DamageType::kCrushing)), "EMMF"_cc);
  EXPECT_EQ(GetArmyMissileOverride("AHDX"_cc, attack(DamageType::kSlashing)), "ACSH"_cc);
  // Only for attacks of its own damage type; a unit that names none has none.
  EXPECT_EQ(GetArmyMissileOverride("AHBX"_cc, attack(DamageType::kFire)), FourCc{});
  // ATKX comes from SmallRace() and names no missile, so it gets the empty code.
  EXPECT_EQ(GetArmyMissileOverride("ATKX"_cc, attack(DamageType::kSlashing)), FourCc{});
  FreeArmyTable();
}

}  // namespace
}  // namespace kv::content
