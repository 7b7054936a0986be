/*
 * Checks conversations from their script to the box on screen. The first tests evaluate line
 * conditions and read scripts as plain functions; the others run in a battle with a map view, a
 * trigger manager and a clock moved by hand. There StartConversationScript finds the script by
 * name, passes over lines whose condition does not fit the current hero, pauses the game and shows
 * the box. Keys and clicks move it on, and its end raises the script's trigger flag and gives the
 * game its speed back.
 */
#include <gtest/gtest.h>

#include "battleview/map_view.h"
#include "campaign/conversation_panel.h"
#include "campaign/conversation_script.h"
#include "campaign/scenario_files.h"
#include "campaign/story_panels.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/text/format.h"
#include "display/interface/interface_event.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "platform/headless/headless_platform.h"
#include "scenario/triggers/trigger_manager.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_map_view.h"

namespace kv {
namespace {

struct ConditionCase {
  std::string_view condition;
  Race race;
  HeroClass heroClass;
  bool holds;
};

class ConversationConditions : public testing::TestWithParam<ConditionCase> {};

// Evaluation begins with true, and the first word joins it by "and". For "dwarf or darkdwarf" and
// a knight that is true and false, then false or false, which gives false.
TEST_P(ConversationConditions, RunLeftToRightFromTrue) {
  const ConditionCase& c = GetParam();
  EXPECT_EQ(EvaluateConversationCondition(c.condition, {c.race, c.heroClass}), c.holds)
      << c.condition;
}

// A word can name a race, a class or a wider group, in upper or lower case, and an unknown word
// such as griffin is false. The class outweighs the race for good and evil: an undead paladin is
// good and a knight necromancer evil. In "or and knight" the later joining word counts, so a dwarf
// gets true and false.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversationConditions,
    testing::Values(
        ConditionCase{"dwarf or darkdwarf", Race::kDwarf, HeroClass::kWarrior, true},
        ConditionCase{"dwarf or darkdwarf", Race::kDarkDwarf, HeroClass::kWarrior, true},
        ConditionCase{"dwarf or darkdwarf", Race::kKnight, HeroClass::kWarrior, false},
        ConditionCase{"not undead and wizard", Race::kKnight, HeroClass::kSage, true},
        ConditionCase{"not undead and wizard", Race::kUndead, HeroClass::kSage, false},
        ConditionCase{"good or evil", Race::kDwarf, HeroClass::kWarrior, false},
        // A leading "or" joins the starting true, so it always holds.
        ConditionCase{"or knight", Race::kDwarf, HeroClass::kWarrior, true},
        ConditionCase{"evil", Race::kUndead, HeroClass::kPaladin, false},
        ConditionCase{"good", Race::kUndead, HeroClass::kPaladin, true},
        ConditionCase{"evil", Race::kKnight, HeroClass::kNecromancer, true},
        ConditionCase{"griffin", Race::kKnight, HeroClass::kWarrior, false},
        ConditionCase{"griffin or knight", Race::kKnight, HeroClass::kWarrior, true},
        ConditionCase{"KNIGHT and Not Rogue", Race::kKnight, HeroClass::kBard, false},
        ConditionCase{"mortal and not immortal", Race::kBlightfolk, HeroClass::kMonk, true},
        ConditionCase{"immortal", Race::kFey, HeroClass::kMonk, true},
        ConditionCase{"or and knight", Race::kDwarf, HeroClass::kWarrior, false},
        ConditionCase{"", Race::kSwarm, HeroClass::kThief, true},
        ConditionCase{"thief", Race::kSwarm, HeroClass::kThief, true},
        ConditionCase{"priest", Race::kSwarm, HeroClass::kHealer, false}));

TEST(ConversationScriptFile, KeepsWhatFitsAndOnlyTheFirstFlag) {
  const std::string longName(80, 'n');
  const std::optional<ConversationScript> script = ReadConversationScript(
      "<NIS><Character id=\"2\" portrait=\"7\">Brannoc</Character>"
      "<Character id=\"9\" portrait=\"1\">Lost</Character>"
      "<Character id=\"1\" portrait=\"3\">" +
      longName +
      "</Character>"
      "<Message character=\"2\" condition=\"orc\">Hold!</Message><Message "
      "character=\"0\">Aye.</Message>"
      "<Flag id=\"4\"/><Flag id=\"5\"/></NIS>");
  ASSERT_TRUE(script);
  // Slot 0 belongs to the current hero and is counted although the file leaves it empty, so
  // characters 1 and 2 make 3. Id 9 is dropped, and the name of 80 letters is cut to the limit.
  EXPECT_EQ(script->characterCount, 3);
  EXPECT_EQ(script->characters[2]->name, "Brannoc");
  EXPECT_EQ(script->characters[1]->name.size(), ConversationScript::kMaxNameLength);
  EXPECT_FALSE(script->characters[0]);
  ASSERT_EQ(script->messages.size(), 2u);
  EXPECT_EQ(script->messages[0].condition, "orc");
  EXPECT_EQ(script->flag, 4);
  EXPECT_FALSE(ReadConversationScript("NIS, but not XML"));
  EXPECT_FALSE(ReadConversationScript("<Other/>"));
  // A flag of 16 is out of range. That costs the flag alone; the script itself is still read.
  EXPECT_FALSE(ReadConversationScript("<NIS><Flag id=\"16\"/></NIS>")->flag);
}

class ConversationInBattle : public testing::Test {
 protected:
  void SetUp() override {
    CreateUserFolders();
    SetCurrentHero(HeroRecord{.fileName = "Tamsin",
                              .name = "Tamsin",
                              .race = Race::kDwarf,
                              .heroClass = HeroClass::kRanger,
                              .portrait = 12});
    Component<TriggerManager>::Create();
    SetGameSpeed(GameSpeed::kNormal);
  }
  void TearDown() override {
    // The view closes while the trigger manager still exists, because a conversation raises its
    // flag there when it ends.
    if (HasMapView()) TheMapView().CloseMapViewPanel();
    Component<TriggerManager>::Destroy();
    SetCurrentHero({});
  }

  static void WriteScript(std::string_view name, std::string_view text) {
    ScratchHome::Write(JoinPath(GetScenarioFolder(FolderIndex::kCampaign), name), text);
  }
  static ConversationPanel* Open() {
    return dynamic_cast<ConversationPanel*>(TheMapView().GetOpenGameDialog());
  }
  static bool FlagRaised(int flag) {
    // The shift binds tighter than the mask, so flag 3 is read from the bit worth 8.
    return (TheTriggerManager().GetTriggerFlagsWord() >> flag & 1) != 0;
  }
  void Wait(std::uint32_t milliseconds) { home_.Machine().AdvanceClock(milliseconds); }
  static InterfaceEvent Key(InterfaceKeyCode key) {
    return {.kind = InterfaceEventKind::kEventKey, .control = ControlId{ToIndex(key)}};
  }

  ScratchHome home_;
  TestArchives archives_;
  TestMapView view_;
};

// Tamsin is a dwarf and a ranger, so the middle line is dropped and the last one holds. Character
// 0 speaks under the hero's own name.
constexpr std::string_view kCouncil =
    "<NIS><Character id=\"1\" portrait=\"4\">Warden Ilse</Character>"
    "<Character id=\"2\" portrait=\"5\">Old Corvin</Character>"
    "<Message character=\"1\">The ford is ours.</Message>"
    "<Message character=\"2\" condition=\"orc\">Only an orc would hear this.</Message>"
    "<Message character=\"0\" condition=\"dwarf and ranger\">Then we march at dawn.</Message>"
    "<Flag id=\"3\"/></NIS>";

TEST_F(ConversationInBattle, ShowsTheLinesForThisHeroAndRaisesItsFlagAsItCloses) {
  WriteScript("council.nis", kCouncil);
  StartConversationScript("council.nis");
  ConversationPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  EXPECT_EQ(panel->SpeakerName(), "Warden Ilse");
  // Three speakers stand at 20,70 / 70,120 / 20,170 in the view.
  EXPECT_EQ(panel->SpeakerPosition(1), (Point{70, 120}));
  EXPECT_EQ(panel->SpeakerPosition(2), (Point{20, 170}));
  // The box itself sits at the position of whoever speaks the current line, here speaker 1.
  EXPECT_EQ(panel->Area().TopLeft(), (Point{70, 120}));

  // A key counts at once; the orc's line is passed over.
  EXPECT_TRUE(panel->OnKey(Key(InterfaceKeyCode::kEnter)));
  EXPECT_EQ(panel->Speaker(), 0);
  EXPECT_EQ(panel->SpeakerName(), "Tamsin");
  EXPECT_EQ(panel->MessageText(), "Then we march at dawn.");

  // A press within the first second does nothing; later the last press raises the flag at once
  // and closes the box at its release.
  const InterfaceEvent press{.kind = InterfaceEventKind::kEventLeftDown};
  const InterfaceEvent release{.kind = InterfaceEventKind::kEventLeftUp};
  // The clock has not moved since the box opened, so this click falls into the first second. It is
  // reported as handled but changes nothing.
  EXPECT_TRUE(panel->OnButtonDown(press));
  EXPECT_TRUE(panel->OnButtonUp(release));
  EXPECT_EQ(Open(), panel);
  EXPECT_FALSE(FlagRaised(3));
  Wait(1100);
  // The flag goes up on the press, but the box stays open so that the release of the same click
  // still reaches it.
  EXPECT_TRUE(panel->OnButtonDown(press));
  EXPECT_TRUE(FlagRaised(3));
  EXPECT_EQ(Open(), panel);
  EXPECT_TRUE(panel->OnButtonUp(release));
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kNormal);
}

TEST_F(ConversationInBattle, EightSpeakersStepDownByTwentyFivePixels) {
  // Seven characters and the hero make eight speakers, and the step shrinks from 50 to 25: speaker
  // 1 stands at 70 + 25 = 95 and speaker 7 at 70 + 7 * 25 = 245. Odd speakers keep x = 70.
  std::string script = "<NIS>";
  for (int id = 1; id < 8; ++id) script += Format("<Character id=\"%d\">C%d</Character>", id, id);
  WriteScript("crowd.nis", script + "<Message character=\"7\">All here.</Message></NIS>");
  StartConversationScript("crowd.nis");
  ConversationPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->SpeakerPosition(1), (Point{70, 95}));
  EXPECT_EQ(panel->SpeakerPosition(7), (Point{70, 245}));
  EXPECT_EQ(panel->Area().TopLeft(), (Point{70, 245}));
  EXPECT_EQ(panel->SpeakerName(), "C7");
}

TEST_F(ConversationInBattle, EscClosesAtOnceAndRaisesTheFlag) {
  WriteScript("speech.nis",
              "<NIS><Message>One</Message><Message>Two</Message><Flag id=\"2\"/></NIS>");
  StartConversationScript("speech.nis");
  ConversationPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Escape skips the second message and needs no waiting time. The conversation still counts as
  // over, so its flag goes up.
  EXPECT_TRUE(panel->OnKey(Key(InterfaceKeyCode::kEscape)));
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(FlagRaised(2));
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kNormal);
}

TEST_F(ConversationInBattle, AMissingOrBrokenScriptOrUnsafeNameClosesAtOnceWithoutAFlag) {
  WriteScript("broken.nis", "NIS, but not XML");
  WriteScript("nobody.nis", "<NIS><Message condition=\"orc\">Hi</Message><Flag id=\"1\"/></NIS>");
  // A script that cannot be found or parsed leaves nothing to show, and the game must not stay
  // paused without a box to close.
  for (const std::string_view name : {"absent.nis", "broken.nis", "..\\broken.nis"}) {
    StartConversationScript(name);
    EXPECT_EQ(Open(), nullptr) << name;
    EXPECT_EQ(GetGameSpeed(), GameSpeed::kNormal) << name;
  }
  // No line is meant for this hero: the box closes, and the conversation counts as over.
  StartConversationScript("nobody.nis");
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(FlagRaised(1));
}

TEST_F(ConversationInBattle, TheCampaignArchiveComesBeforeTheLooseFolders) {
  WriteScript("council.nis", "<NIS><Message>Loose</Message></NIS>");
  // The same name now exists loose and packed with different texts, so the text found tells which
  // one won.
  ScratchHome::Write(GetCampaignArchivePath(),
                     MakeArchive({{"council.nis", "<NIS><Message>Packed</Message></NIS>"}}));
  const FoundConversationScript found = FindConversationScript("council.nis");
  EXPECT_EQ(found.source, ConversationScriptSource::kArchive);
  EXPECT_NE(found.text.find("Packed"), std::string::npos);
  // The user folder is searched as well, but a name that leads out of the folder is answered with
  // kNone.
  ScratchHome::Write(JoinPath(GetScenarioFolder(FolderIndex::kUser), "mine.nis"), "<NIS/>");
  EXPECT_EQ(FindConversationScript("mine.nis").source, ConversationScriptSource::kLooseFile);
  EXPECT_EQ(FindConversationScript("../mine.nis").source, ConversationScriptSource::kNone);
}

}  // namespace
}  // namespace kv
