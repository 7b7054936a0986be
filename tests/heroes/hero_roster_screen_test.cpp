/*
 * Drives the hero screens through the running game with simulated clicks, keys and passing time,
 * then compares what they show with the current hero and with the roster read back from storage. A
 * typical test starts the game, stores its heroes, opens the roster through the single battle
 * button and works the controls. Starting again within a test stands for a restart, so what is
 * seen afterwards must have been stored. Heroes and saved games have to be in place before the
 * screen that reads them opens. The last two tests call the rank and refund functions directly,
 * without a game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <string>
#include <tuple>

#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "data/experience.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/help.h"
#include "frontend/message_box.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_class.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_looks.h"
#include "heroes/hero_password.h"
#include "heroes/hero_record.h"
#include "heroes/race_names.h"
#include "heroes/screens/hero_figures.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/roster_dialogs.h"
#include "platform/files.h"
#include "scenario/saved_games/save_envelope.h"
#include "scenario/saved_games/saved_game.h"
#include "support/game_driver.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr ControlRef kSingleBattle{ScreenId{309}, ControlId{601}};
// The race and class buttons share one control id and differ only in the last number, so swapping
// 0 and 1 would open the other one's list.
constexpr ControlRef kRaceButton{screen::kQuickHeroCreation, ControlId{328}, 0};
constexpr ControlRef kClassButton{screen::kQuickHeroCreation, ControlId{328}, 1};
constexpr ControlRef kCreate{screen::kQuickHeroCreation, ControlId{75}};
// The lists of races, classes, voices and modes all open in this one control, so Pick need not be
// told which button was clicked.
constexpr ControlRef kPopupRows{screen::kPopupMenu, ControlId{9021}};
constexpr ControlRef kPlay{screen::kHeroRoster, ControlId{75}};
constexpr ControlRef kContinue{screen::kHeroRoster, ControlId{306}};
constexpr ControlRef kNext{screen::kHeroRoster, ControlId{307}};
constexpr ControlRef kNewHero{screen::kHeroRoster, ControlId{309}};
constexpr ControlRef kShownName{screen::kHeroRoster, ControlId{12019}};
constexpr ControlRef kShownRace{screen::kHeroRoster, ControlId{12040}, 0};

// The tests ask only that each picture could be saved; none is compared with an earlier one.
const fs::path kPictures = BuildFolder() / "pictures";

// The control must exist at the time of the call, since the pointer found is used straight away.
std::string TextOf(ControlRef label) { return TheInterface().FindScreenControl(label)->text; }
ControlState StateOf(ControlRef button) { return TheInterface().FindScreenControl(button)->state; }
bool IsOpen(ScreenId screen) { return TheInterface().IsInterfaceScreenOpen(screen); }

// Reads the stored roster anew at each call and keeps its order, so comparing the result with a
// list checks the order of the heroes as well as their names.
std::vector<std::string> StoredNames() {
  std::vector<std::string> names;
  for (const HeroRecord& hero : LoadHeroRoster()) names.push_back(hero.name.Text());
  return names;
}

// A saved game belongs to a hero through its file name alone: the base has to be the name as
// stored, such as Maelis_Ord for a hero typed as Maelis.Ord.
std::string SavedGameOf(std::string_view base) {
  return JoinPath(GetSavedGamesFolder(), std::string(base) + ".KV3");
}

// A saved game whose opening block reads; the battle behind it is never loaded here.
void WriteSavedGame(std::string_view base) {
  // WrapSaveFile takes the path of an unwrapped file and writes the wrapped one to a second path,
  // so the header goes to a temporary file first. Each call uses the same temporary name.
  const std::string plain = JoinPath(GetTempFolder(), "plain.kv3");
  const auto header = WriteRecord(SavedGameHeader{.playerCount = 2});
  ScratchHome::Write(plain, std::string(header.begin(), header.end()));
  ASSERT_TRUE(WrapSaveFile(plain, SavedGameOf(base)));
}

std::string HeroArchive() { return JoinPath(GetUserFolder(), "HeroData.xcr"); }

// Joins the separate text controls of the box with spaces, so that an expected phrase may run on
// from one control into the next. An empty control in between would add a further space.
std::string BoxText() {
  std::string text = TextOf({screen::kMessageBox, ControlId{21575}});
  for (int line = 0; line < 3; ++line)
    text += " " + TextOf({screen::kMessageBox, ControlId{21576}, line});
  return text;
}

// Each test gets a fixture object of its own, and with it a new driver. The helpers return nothing
// and use ASSERT, which on failure leaves only the helper: the test itself goes on, so a test that
// depends on a certain screen still has to check that it is open.
class HeroRosterScreenTest : public testing::Test {
 protected:
  // Does nothing if the folder is there already, so it can run before each test.
  HeroRosterScreenTest() { fs::create_directories(kPictures); }

  // Past the tip of the day and the pages of help that a screen shows the first time.
  void Settle() {
    // Closing one page can bring up another, so both kinds are looked for in four rounds. A round
    // that finds neither sends no input, which matters because an Esc without a page to close
    // would go to the screen below, and the roster's Back button answers it.
    for (int i = 0; i < 4; ++i) {
      if (IsOpen(screen::kTipOfTheDay)) game_.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
    }
  }

  // From a fresh start, with these heroes stored.
  void OpenRoster(std::initializer_list<HeroRecord> heroes = {}) {
    // The heroes are stored after the start but before the click, so the roster finds them when it
    // opens. With none given and none stored earlier, the click leads to the creation screen
    // instead of the roster.
    ASSERT_TRUE(game_.Start());
    Settle();
    for (const HeroRecord& hero : heroes) ASSERT_TRUE(SaveHero(hero));
    game_.Click(kSingleBattle);
    // Settle sees only the pages open at that moment, so the game is given time to bring up the
    // new screen first.
    game_.Pass(100);
    Settle();
  }

  // Clicks the popup's row that reads so.
  void Pick(std::string_view row) {
    // The button that opens the list must have been clicked before. The row's text has to match in
    // full, including its case.
    const XciControlItem* const list = TheInterface().FindScreenControl(kPopupRows);
    ASSERT_TRUE(list != nullptr);
    const auto found = std::ranges::find(list->rows, row);
    ASSERT_NE(found, list->rows.end()) << row;
    constexpr int kRowHeight = 20;
    // Aims at the middle of the row: index 2 gives 2 * 20 + 10 = 50 below the top of the list.
    // Scrolling is not reckoned with, so the row must be in view without it.
    const int index = static_cast<int>(found - list->rows.begin());
    game_.Click(list->Area().TopLeft() + Point{10, index * kRowHeight + kRowHeight / 2});
  }

  // Race and class are given as the texts of their popup rows. Whether the hero was accepted is
  // left to the caller, so this also serves where the hero plays but cannot be stored.
  void Create(std::string_view name, std::string_view race, std::string_view heroClass) {
    ASSERT_TRUE(IsOpen(screen::kQuickHeroCreation));
    // No click is needed first, because the name field has the focus when the screen opens. The
    // name goes in before the popups are used.
    game_.Type(name);
    game_.Click(kRaceButton);
    Pick(race);
    game_.Click(kClassButton);
    Pick(heroClass);
    game_.Click(kCreate);
    game_.Pass(100);
  }

  // Can be started again within a test; the heroes and saved games written before are still there
  // afterwards.
  GameDriver game_;
};

// Runs through three starts: the first makes a hero from an empty roster, the second adds another
// through the roster's own button, and the third browses the two and deletes one.
TEST_F(HeroRosterScreenTest, AHeroMadeWithMouseAndKeysOutlivesARestartAndItsNeighboursDeletion) {
  OpenRoster();
  EXPECT_FALSE(IsOpen(screen::kHeroRoster)) << "with no hero it goes straight to making one";
  Create("Maelis.Ord", "Fey", "Assassin");
  EXPECT_FALSE(IsOpen(screen::kQuickHeroCreation));
  // The full stop typed in the name comes back as an underscore. This stored form is the one that
  // the saved game must be named after.
  EXPECT_EQ(GetCurrentHero().name.View(), "Maelis_Ord");
  EXPECT_EQ(GetCurrentHero().race, Race::kFey);
  EXPECT_EQ(GetCurrentHero().heroClass, HeroClass::kAssassin);
  // Gives the hero a saved battle with a readable header, so that the continue button is enabled
  // after the restart.
  WriteSavedGame("Maelis_Ord");

  OpenRoster();
  ASSERT_TRUE(IsOpen(screen::kHeroRoster));
  EXPECT_EQ(TextOf(kShownName), "Maelis_Ord");
  EXPECT_EQ(TextOf(kShownRace), "Fey");
  EXPECT_EQ(StateOf(kNext), ControlState::kDisabled) << "one hero cannot be browsed";
  EXPECT_EQ(StateOf(kContinue), ControlState::kNormal);
  EXPECT_TRUE(game_.SavePng(kPictures / "hero_roster.png"));
  game_.Click(kNewHero);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kQuickHeroCreation));
  Create("Bryn", "Dwarf", "Runemaster");
  WriteSavedGame("Bryn");

  OpenRoster();
  EXPECT_EQ(TextOf(kShownName), "Bryn") << "the last one played comes first";
  EXPECT_EQ(StateOf(kNext), ControlState::kNormal);
  // With two heroes, the first step shows Maelis_Ord and the second comes round to Bryn again. The
  // ASSERT after it makes sure that the Delete key meets Bryn, as the checks that follow rely on
  // it.
  game_.Click(kNext);
  EXPECT_EQ(TextOf(kShownName), "Maelis_Ord");
  game_.Click(kNext);
  ASSERT_EQ(TextOf(kShownName), "Bryn");
  game_.Press(Key::kDelete);
  ASSERT_TRUE(IsOpen(screen::kMessageBox)) << "a hero is deleted only when the player says so";
  EXPECT_TRUE(game_.SavePng(kPictures / "delete_hero.png"));
  // This click agrees to the deletion. Bryn goes together with the saved game of that name, the
  // roster moves on to the remaining hero, and that hero's own saved game stays.
  game_.Click(ControlRef{screen::kMessageBox, ControlId{641}});
  EXPECT_EQ(TextOf(kShownName), "Maelis_Ord");
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"Maelis_Ord"});
  EXPECT_FALSE(FileExists(SavedGameOf("Bryn")));
  EXPECT_TRUE(FileExists(SavedGameOf("Maelis_Ord")));

  game_.Click(kPlay);
  EXPECT_TRUE(IsOpen(screen::kSavedGameChoice)) << "a hero with a saved battle is asked which";
  EXPECT_TRUE(game_.SavePng(kPictures / "saved_battle_choice.png"));
}

// Each race and each class is picked once on the creation screen; what is stored comes back as it
// was chosen: a valid hero with its race's figure and face.
TEST_F(HeroRosterScreenTest, EveryRaceAndEveryClassCanBeChosenForANewHero) {
  std::vector<std::tuple<std::string, Race, HeroClass>> made;
  // Races are dealt out by remainder: the class with index kRaceCount gets the first race again.
  // All races come up as long as there are at least as many classes as races.
  for (const HeroClass heroClass : kAllHeroClasses) {
    const int n = ToIndex(heroClass);
    const Race race = kAllRaces[n % kRaceCount];
    const std::string name = "Hero " + std::to_string(n);
    OpenRoster();
    // The first round finds no hero and is already on the creation screen; later rounds find the
    // roster and have to ask for a new hero.
    if (IsOpen(screen::kHeroRoster)) {
      game_.Click(kNewHero);
      Settle();
    }
    // The names come from the game's own functions, as Pick needs the exact text of the rows.
    Create(name, GetRaceName(race), GetClassName(heroClass));
    ASSERT_FALSE(IsOpen(screen::kQuickHeroCreation)) << name;
    made.emplace_back(name, race, heroClass);
  }
  // Read only after the last hero was made, so this also shows that storing a hero leaves the
  // earlier ones in place.
  const std::vector<HeroRecord> stored = LoadHeroRoster();
  ASSERT_EQ(stored.size(), made.size());
  for (const auto& [name, race, heroClass] : made) {
    const auto hero =
        std::ranges::find(stored, name, [](const HeroRecord& h) { return h.name.Text(); });
    ASSERT_NE(hero, stored.end()) << name;
    EXPECT_EQ(hero->race, race) << name;
    EXPECT_EQ(hero->heroClass, heroClass) << name;
    EXPECT_TRUE(hero->IsValid()) << name;
    // The appearance screen was never opened, so figure and portrait must be the ones that follow
    // from the race.
    EXPECT_EQ(hero->unitCode, GetRaceHeroCode(race)) << name;
    EXPECT_EQ(hero->portrait, GetRaceDefaultPortrait(race)) << name;
  }
}

TEST_F(HeroRosterScreenTest, ATakenNameIsRefusedAsOftenAsCreateIsClicked) {
  // Level 7 marks the stored hero, so that a new one written over it would be noticed.
  OpenRoster({{.name = "Ada", .identity = {1, 2, 3, 4}, .level = 7}});
  ScratchHome::Write(SavedGameOf("Ada"), "her battle");
  game_.Click(kNewHero);
  Settle();
  // Differs from the stored name only in its case and must still count as taken.
  game_.Type("ada");
  // The second click shows that the first refusal leaves nothing behind that would let the same
  // name through.
  for (int click = 0; click < 2; ++click) {
    game_.Click(kCreate);
    EXPECT_TRUE(IsOpen(screen::kQuickHeroCreation));
  }
  EXPECT_TRUE(game_.SavePng(kPictures / "quick_hero_creation.png"));
  ASSERT_EQ(LoadHeroRoster().size(), 1u);
  EXPECT_EQ(LoadHeroRoster()[0].level, 7);
  EXPECT_TRUE(FileExists(SavedGameOf("Ada")));
}

TEST_F(HeroRosterScreenTest, APasswordInAnyCaseLetsTheHeroPlay) {
  HeroRecord hero{.name = "Corvina", .identity = {9, 8, 7, 6}};
  ApplyRaceToHeroRecord(Race::kUndead, hero);
  // Set before the hero is stored, so that the roster reads a record that already has its
  // password.
  ASSERT_TRUE(SetHeroPassword(hero, "Raven"));
  OpenRoster({hero});
  ASSERT_TRUE(IsOpen(screen::kHeroRoster));
  game_.Click(kPlay);
  ASSERT_TRUE(IsOpen(screen::kPasswordPrompt));
  // A wrong password of four letters, which the field shows as four asterisks.
  game_.Type("crow");
  EXPECT_EQ(TheInterface().GetEditFieldText({screen::kPasswordPrompt, ControlId{3019}}), "****")
      << "a password is never shown";
  game_.Press(Key::kEnter);
  EXPECT_TRUE(IsOpen(screen::kPasswordPrompt));
  EXPECT_TRUE(game_.SavePng(kPictures / "hero_password.png"));
  // Typed without emptying the field first. If the refused word still stood before it, the field
  // would hold crowrAVEN and the prompt would stay open.
  game_.Type("rAVEN");
  game_.Press(Key::kEnter);
  EXPECT_FALSE(IsOpen(screen::kPasswordPrompt));
  EXPECT_FALSE(IsOpen(screen::kHeroRoster));
  EXPECT_EQ(GetCurrentHero().name.View(), "Corvina");

  // Its saved battle is behind the same password.
  WriteSavedGame("Corvina");
  // The right answer given before does not carry over the restart: choosing the saved battle
  // brings the prompt up again.
  OpenRoster();
  game_.Click(kPlay);
  game_.Click(ControlRef{screen::kSavedGameChoice, ControlId{371}});
  EXPECT_TRUE(IsOpen(screen::kPasswordPrompt));
}

// The values are dropped only from the copy that plays, which gets four zeros, while the archive
// still returns 6, 5, 5, 5. The hero is played all the same, with no refusal.
TEST_F(HeroRosterScreenTest, AnImplausibleHeroIsPlayedWithoutItsValues) {
  HeroRecord hero{.name = "Overgrown", .identity = {5, 5, 5, 5}};
  ApplyRaceToHeroRecord(Race::kOrc, hero);
  hero.attributes.rows = {6, 5, 5, 5};  // One more than a first-level hero can have.
  OpenRoster({hero});
  game_.Click(kPlay);
  EXPECT_EQ(GetCurrentHero().attributes.rows, (std::array{0, 0, 0, 0}));
  EXPECT_EQ(LoadHeroRoster().at(0).attributes.rows, (std::array{6, 5, 5, 5}))
      << "the stored hero is not rewritten";
}

TEST_F(HeroRosterScreenTest, TheLooksChosenForANewHeroAreStoredWithIt) {
  constexpr ControlRef kAppearance{screen::kQuickHeroCreation, ControlId{366}};
  // On this screen the last number tells portrait (0) from figure (1), while the control id gives
  // the direction. The two popup buttons below likewise share one id.
  constexpr ControlRef kPortraitBack{screen::kHeroAppearance, ControlId{58}, 0};
  constexpr ControlRef kFigureForward{screen::kHeroAppearance, ControlId{59}, 1};
  constexpr ControlRef kVoice{screen::kHeroAppearance, ControlId{328}, 0};
  constexpr ControlRef kMode{screen::kHeroAppearance, ControlId{328}, 1};
  constexpr ControlRef kDone{screen::kHeroAppearance, ControlId{311}};
  OpenRoster();
  game_.Type("Sera");
  // The race is chosen before the looks, because the portraits and figures offered depend on it.
  game_.Click(kRaceButton);
  Pick("Empire");
  game_.Click(kAppearance);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kHeroAppearance));
  // Portraits are stepped through only once they have pictures: from the race's first to its last.
  const bool pictures = HasPortraitPictures(Race::kEmpire);
  EXPECT_EQ(StateOf(kPortraitBack), pictures ? ControlState::kNormal : ControlState::kDisabled);
  // One step back from the first portrait comes round to the last. Without pictures the button is
  // disabled and the click changes nothing, which is why two portrait numbers, 86 and 27, are
  // accepted further down.
  game_.Click(kPortraitBack);
  game_.Click(kFigureForward);
  game_.Click(kVoice);
  EXPECT_EQ(TheInterface().FindScreenControl(kPopupRows)->rows.size(), 9u);
  Pick("Young");
  game_.Click(kMode);
  Pick("Lost for Good");
  // Goes into the password field without a click on it; the checks at the end find it as the
  // hero's password.
  game_.Type("Lark");
  EXPECT_TRUE(game_.SavePng(kPictures / "hero_appearance.png"));
  // Returns to the creation screen with the looks chosen; it is the click on Create after it that
  // makes the hero.
  game_.Click(kDone);
  EXPECT_FALSE(IsOpen(screen::kHeroAppearance));
  game_.Click(kCreate);
  game_.Pass(100);

  const std::vector<HeroRecord> stored = LoadHeroRoster();
  ASSERT_EQ(stored.size(), 1u);
  const HeroRecord& sera = stored[0];
  EXPECT_EQ(sera.race, Race::kEmpire);
  EXPECT_EQ(sera.portrait, pictures ? 86 : 27);
  // The figure is one step on from the one that the race starts with, and the voice code is that
  // of the row named Young.
  EXPECT_EQ(sera.unitCode, "AHHX"_cc);
  EXPECT_EQ(sera.voiceCode, "AXH0"_cc);
  EXPECT_EQ(sera.mode, HeroMode::kLostOnDeath);
  EXPECT_TRUE(HasHeroPassword(sera));
  // Upper case is accepted for a password typed as Lark, but its first three letters alone are
  // not.
  EXPECT_TRUE(IsHeroPassword(sera, "LARK"));
  EXPECT_FALSE(IsHeroPassword(sera, "Lar"));
}

TEST_F(HeroRosterScreenTest, TheInformationPagesShowTheHeroAndItsLockIsSaved) {
  constexpr ControlRef kInformation{screen::kHeroRoster, ControlId{314}};
  constexpr ControlRef kLock{screen::kHeroInfo, ControlId{429}};
  constexpr ControlRef kClose{screen::kHeroInfo, ControlId{311}};
  HeroRecord hero{.name = "Tamsin", .identity = {3, 1, 4, 1}};
  ApplyRaceToHeroRecord(Race::kHighElf, hero);
  ApplyClassToHeroRecord(HeroClass::kRanger, hero);
  hero.achievements.rows = {12, 5, 0, 1, 0, 2, 140, 3};
  OpenRoster({hero});
  game_.Click(kInformation);
  ASSERT_TRUE(IsOpen(screen::kHeroInfo));
  for (int page = 0; page < 6; ++page) {
    // The six page tabs lie 100 apart on one line: page 0 is clicked at x = 150 and page 5 at x =
    // 650.
    game_.Click(Point{150 + 100 * page, 247});
    EXPECT_TRUE(game_.SavePng(kPictures / ("hero_information_" + std::to_string(page) + ".png")));
  }
  // The lock is stored by the click itself. The roster is read back while the information screen
  // is still open, so closing it cannot be what saves it.
  game_.Click(kLock);
  EXPECT_TRUE(LoadHeroRoster().at(0).experienceLocked);
  game_.Click(kClose);
  EXPECT_FALSE(IsOpen(screen::kHeroInfo));
  game_.Click(kPlay);
  EXPECT_TRUE(GetCurrentHero().experienceLocked) << "the roster plays the hero as now stored";
}

// Esc closes a page of advice and nothing else: the roster, whose Back button also answers Esc,
// stays open beneath it.
TEST_F(HeroRosterScreenTest, EscOverAPageOfAdviceLeavesTheScreenBelowOpen) {
  HeroRecord hero{.name = "Orrin", .identity = {2, 7, 1, 8}};
  ApplyRaceToHeroRecord(Race::kHighElf, hero);
  ApplyClassToHeroRecord(HeroClass::kRanger, hero);
  OpenRoster({hero});
  ASSERT_TRUE(IsOpen(screen::kHeroRoster));
  // Called directly, because OpenRoster has already closed the pages that came up by themselves.
  ASSERT_TRUE(ShowScreenHelp(HelpPage::kHeroSelection, true));
  game_.Press(Key::kEscape);
  EXPECT_FALSE(IsScreenHelpOpen());
  EXPECT_TRUE(IsOpen(screen::kHeroRoster));

  // Over a screen whose name field has the focus, the page takes the keys, and the field gets them
  // back once it is gone.
  game_.Click(kNewHero);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kQuickHeroCreation));
  const ControlRef name{screen::kQuickHeroCreation, ControlId{3000}};
  ASSERT_TRUE(ShowScreenHelp(HelpPage::kHeroCreation, true));
  // These letters must be lost while the page is up. If they reached the name field beneath, the
  // text read at the end would be BoWyn and not Wyn.
  game_.Type("Bo");
  game_.Press(Key::kEscape);
  EXPECT_FALSE(IsScreenHelpOpen());
  ASSERT_TRUE(IsOpen(screen::kQuickHeroCreation));
  game_.Type("Wyn");
  EXPECT_EQ(TheInterface().GetEditFieldText(name).value_or(""), "Wyn");

  // The same check one screen further on: Esc must take away the page and leave the appearance
  // screen open.
  game_.Click(ControlRef{screen::kQuickHeroCreation, ControlId{366}});
  ASSERT_TRUE(IsOpen(screen::kHeroAppearance));
  ASSERT_TRUE(ShowScreenHelp(HelpPage::kHeroCustomization, true));
  game_.Press(Key::kEscape);
  EXPECT_FALSE(IsScreenHelpOpen());
  EXPECT_TRUE(IsOpen(screen::kHeroAppearance));
}

TEST_F(HeroRosterScreenTest, PointsAreSpentOnlyWhenDoneAndOnlyOnOpenTiers) {
  // The plus buttons of the attribute and skill screens share one control id, with the row as the
  // last number, so the screen has to be given too.
  const auto plus = [](ScreenId screen, int row) {
    return ControlRef{screen, ControlId{384}, row};
  };
  constexpr ControlRef kAttributeDone{screen::kAttributePoints, ControlId{367}};
  constexpr ControlRef kSkillDone{screen::kSkillPoints, ControlId{367}};
  HeroRecord hero{.name = "Oswin", .identity = {2, 7, 1, 8}};
  ApplyRaceToHeroRecord(Race::kDwarf, hero);
  ApplyClassToHeroRecord(HeroClass::kWarrior, hero);
  hero.level = 6;
  hero.attributePoints = 2;
  hero.skillPoints = 2;
  OpenRoster({hero});
  // The points screens work on the current hero. Setting it from the roster replaces a click on
  // Play, which would lead on into a game.
  SetCurrentHero(LoadHeroRoster().at(0));
  OpenAttributePointScreen();
  ASSERT_TRUE(IsOpen(screen::kAttributePoints));
  // Both points go to the first row. With none left, the button of another row is disabled, yet
  // the stored hero still has its old attributes.
  game_.Click(plus(screen::kAttributePoints, 0));
  game_.Click(plus(screen::kAttributePoints, 0));
  EXPECT_EQ(StateOf(plus(screen::kAttributePoints, 1)), ControlState::kDisabled);
  EXPECT_EQ(LoadHeroRoster().at(0).attributes, hero.attributes) << "nothing before Done";
  game_.MoveTo(plus(screen::kAttributePoints, 0));
  game_.Pass(100);
  EXPECT_TRUE(game_.SavePng(kPictures / "attribute_points.png"));
  game_.Click(kAttributeDone);

  // Done on the attributes leads on to the skills, as this hero has points for both. The two
  // attribute points are stored by now, before any skill is raised.
  ASSERT_TRUE(IsOpen(screen::kSkillPoints));
  EXPECT_EQ(LoadHeroRoster().at(0).attributes[HeroAttribute::kStrength],
            hero.attributes[HeroAttribute::kStrength] + 2);
  // The third tier opens at level 5 only once 4 points lie in the tiers below.
  const int tier5 = static_cast<int>(std::ranges::find(hero.skills, 5, &HeroSkill::openingLevel) -
                                     hero.skills.begin());
  // Nothing has been spent on this screen yet, so the points needed in the lower tiers are those
  // that the hero started with.
  EXPECT_EQ(StateOf(plus(screen::kSkillPoints, tier5)), ControlState::kNormal);
  game_.Click(plus(screen::kSkillPoints, tier5));
  game_.MoveTo(Point{200, 265});
  game_.Pass(100);
  EXPECT_TRUE(game_.SavePng(kPictures / "skill_points.png"));
  game_.Click(kSkillDone);
  EXPECT_FALSE(IsOpen(screen::kSkillPoints));
  const HeroRecord stored = LoadHeroRoster().at(0);
  // The local hero was never changed after it was stored, so it still gives the values to compare
  // with: one level more, and 2 - 1 = 1 skill point left.
  EXPECT_EQ(stored.skills[tier5].level, hero.skills[tier5].level + 1);
  EXPECT_EQ(stored.skillPoints, 1);
  EXPECT_EQ(stored.attributePoints, 0);
}

TEST_F(HeroRosterScreenTest, TheftIsRaisedNoFurtherThanEighteen) {
  const auto plus = [](int row) { return ControlRef{screen::kSkillPoints, ControlId{384}, row}; };
  HeroRecord hero{.name = "Quill", .identity = {5, 3, 5, 8}};
  ApplyRaceToHeroRecord(Race::kHighElf, hero);
  ApplyClassToHeroRecord(HeroClass::kThief, hero);
  const int theft = static_cast<int>(
      std::ranges::find(hero.skills, BonusType::kTheft, &HeroSkill::type) - hero.skills.begin());
  // A skill that is not found gives the index just past the last one, which must not be used to
  // write a level.
  ASSERT_LT(theft, kHeroSkillCount);
  // Two clicks lead from 16 through 17 to 18 and use 2 of the 5 points. With 3 left, only the
  // limit can be what disables the button.
  hero.skills[theft].level = 16;
  hero.level = 30;
  hero.skillPoints = 5;
  OpenRoster({hero});
  SetCurrentHero(LoadHeroRoster().at(0));
  OpenSkillPointScreen();
  ASSERT_TRUE(IsOpen(screen::kSkillPoints));
  game_.Click(plus(theft));
  // Asks only that the button is not disabled, since the pointer still rests on it and may give it
  // another state than normal.
  EXPECT_NE(StateOf(plus(theft)), ControlState::kDisabled) << "17 may still become 18";
  game_.Click(plus(theft));
  EXPECT_EQ(StateOf(plus(theft)), ControlState::kDisabled) << "points are left, but 18 is the most";
}

TEST_F(HeroRosterScreenTest, AHeroForOneGameIsNeverStoredAndSpendsItsLevelsPoints) {
  constexpr ControlRef kCancel{screen::kQuickHeroCreation, ControlId{76}};
  constexpr ControlRef kPointsLeft{screen::kAttributePoints, ControlId{12032}, 1};
  OpenRoster({{.name = "Mira", .identity = {1, 1, 2, 3}, .level = 3}});
  // The roster is closed so that the creation screen can be opened with a level, as is done for a
  // hero that lasts one game.
  CloseHeroRosterScreen();
  OpenQuickHeroCreation(5);
  Settle();
  EXPECT_EQ(StateOf(kCancel), ControlState::kDisabled);
  // Begins with the stored name Mira but is accepted, as only a whole name counts as taken.
  game_.Type("Mirabel");
  game_.Click(kCreate);
  ASSERT_TRUE(IsOpen(screen::kAttributePoints));
  // At level 5 the hero has four levels above the first, which gives 5 - 1 = 4 points to spend.
  EXPECT_EQ(TextOf(kPointsLeft), "Points left: 4");
  EXPECT_TRUE(GetCurrentHero().temporary);
  EXPECT_EQ(GetCurrentHero().level, 5);
  EXPECT_EQ(GetCurrentHero().experience, GetHeroLevelExperience(5));
  ASSERT_EQ(LoadHeroRoster().size(), 1u);
  EXPECT_EQ(LoadHeroRoster()[0].name.View(), "Mira") << "nothing is stored";
}

TEST_F(HeroRosterScreenTest, ANewHeroForANetworkGameSeesTheConnectionScreen) {
  constexpr ControlRef kMultiplayer{ScreenId{309}, ControlId{603}};
  constexpr ScreenId kConnection{352};
  ASSERT_TRUE(game_.Start());
  Settle();
  game_.Click(kMultiplayer);
  game_.Pass(100);
  Settle();
  // No hero is stored, so the multiplayer button leads to the creation screen first, and the
  // connection screen follows once the hero is made.
  Create("Tamsin", "Orc", "Warrior");
  EXPECT_TRUE(IsOpen(kConnection));
  // A screen can count as open while the display is blanked, so the check above would not notice a
  // black picture.
  EXPECT_FALSE(TheDisplay().IsDisplayBlanked()) << "the fade into it left the screen black";
}

TEST_F(HeroRosterScreenTest, AMultiplayerRosterNeverContinuesASavedBattle) {
  OpenRoster({{.name = "Ida", .identity = {6, 6, 6, 1}, .level = 2}});
  ScratchHome::Write(SavedGameOf("Ida"), "her battle");
  // The roster opened for a single battle, so it is closed and opened again for its other purpose.
  CloseHeroRosterScreen();
  OpenHeroRosterScreen(RosterPurpose::kMultiplayer);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kHeroRoster));
  EXPECT_EQ(StateOf(kContinue), ControlState::kDisabled);
  game_.Wheel(1);  // One hero: the wheel comes round to it again.
  EXPECT_EQ(TextOf(kShownName), "Ida");
  game_.Click(kPlay);
  EXPECT_FALSE(IsOpen(screen::kSavedGameChoice)) << "a network game starts afresh";
  EXPECT_EQ(GetCurrentHero().name.View(), "Ida");
}

TEST_F(HeroRosterScreenTest, ASavedGameWhoseOpeningCannotBeReadIsNotOffered) {
  OpenRoster({{.name = "Ida", .identity = {6, 6, 6, 1}, .level = 2}});
  // Written while the roster is already open. The roster has to be closed and opened again below
  // so that it looks at the file afresh.
  ScratchHome::Write(SavedGameOf("Ida"), std::string(4000, 'x'));
  CloseHeroRosterScreen();
  OpenHeroRosterScreen(RosterPurpose::kSingleBattle);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kHeroRoster));
  EXPECT_EQ(StateOf(kContinue), ControlState::kDisabled);
  game_.Click(kPlay);
  EXPECT_FALSE(IsOpen(screen::kSavedGameChoice)) << "there is nothing to choose between";
}

// However the archive is damaged, the player learns which file it is, the file stays as it was,
// and a new hero still plays, told that it was not saved.
TEST_F(HeroRosterScreenTest, AnArchiveThatCannotBeReadIsNamedKeptAndPlayedPast) {
  // Makes a function that writes the four bytes of a number over the archive's bytes from a given
  // position on. The bytes must reach at least four beyond that position, as nothing is checked
  // here.
  const auto poke = [](std::size_t at, std::int32_t value) {
    return
        [at, value](std::string& bytes) { std::memcpy(bytes.data() + at, &value, sizeof value); };
  };
  constexpr std::size_t kEntries = 28;  // After the archive's own header.
  // 28 + 512 = 540 is where the first entry keeps its starting position; its size follows four
  // bytes later, at 544.
  constexpr std::size_t kFirstOffset = kEntries + 512;
  // Each damage changes the archive's bytes in memory. The last one has no function, and an empty
  // std::function tests as false, which is how the loop knows to put a folder there instead.
  const std::vector<std::pair<std::string, std::function<void(std::string&)>>> damages{
      {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
      {"a count of entries beyond its end", poke(20, 1000)},
      {"an entry that starts beyond its end", poke(kFirstOffset, 1 << 30)},
      {"an entry of a negative size", poke(kFirstOffset + 4, -5)},
      {"a folder in its place", {}},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    // Each round starts with the archive gone, as the end of the round before removed it. Saving a
    // hero makes a sound archive again for the next damage.
    ASSERT_TRUE(game_.Start());
    Settle();
    ASSERT_TRUE(SaveHero({.name = "Ada", .identity = {1, 2, 3, 4}, .level = 1}));
    std::string bytes = ReadTextFile(HeroArchive()).value_or("");
    if (damage) {
      // From here on, bytes holds the damaged contents, the very ones that must be found unchanged
      // at the end of the round.
      damage(bytes);
      ScratchHome::Write(HeroArchive(), bytes);
    } else {
      // The file has to go first, because a folder cannot be made where a file of that name
      // exists.
      fs::remove(ResolvePath(HeroArchive()));
      fs::create_directories(ResolvePath(HeroArchive()));
    }
    game_.Click(kSingleBattle);
    game_.Pass(100);
    Settle();
    EXPECT_FALSE(IsScreenHelpOpen()) << "the advice in front of the box can be closed";
    ASSERT_TRUE(IsOpen(screen::kMessageBox));
    EXPECT_THAT(BoxText(), testing::HasSubstr("The hero archive cannot be read"));
    EXPECT_THAT(BoxText(), testing::HasSubstr("/HeroData.xcr It is left as it is."));
    EXPECT_THAT(BoxText(), testing::HasSubstr("the next start makes a new one."));
    // Behind the box the game goes on as it does without heroes, with the creation screen.
    EXPECT_TRUE(IsOpen(screen::kQuickHeroCreation));
    if (what == "cut short") {
      EXPECT_TRUE(game_.SavePng(kPictures / "unreadable_archive.png"));
    }
    // The box is closed before the name is typed, so that the keys reach the creation screen.
    game_.Click(ControlRef{screen::kMessageBox, ControlId{643}});
    Create("Bryn", "Dwarf", "Runemaster");
    EXPECT_EQ(GetCurrentHero().name.View(), "Bryn") << "the new hero plays";
    // A second box, this time about the new hero. It comes after the hero has become the current
    // one, so a failure to save does not stop the game.
    ASSERT_TRUE(IsOpen(screen::kMessageBox));
    EXPECT_THAT(BoxText(), testing::HasSubstr("Your hero was not saved"));
    if (damage) {
      EXPECT_EQ(ReadTextFile(HeroArchive()), bytes);
    } else {
      EXPECT_TRUE(fs::is_directory(ResolvePath(HeroArchive())));
    }
    fs::remove_all(ResolvePath(HeroArchive()));  // The next start makes a new one.
  }
}

// A game folder that cannot be read, here because a file stands in its place, is what the box
// names, with the way on, rather than the archive that it would hold; a new hero still plays.
TEST_F(HeroRosterScreenTest, AGameFolderThatCannotBeReadIsNamedWithTheWayOn) {
  ASSERT_TRUE(game_.Start());
  Settle();
  // Worked out while the folder still exists, and used again at the end to remove the file put in
  // its place.
  const fs::path folder = ResolvePath(GetUserFolder());
  fs::remove_all(folder);
  ScratchHome::Write(GetUserFolder(), "not a folder");
  game_.Click(kSingleBattle);
  game_.Pass(100);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kMessageBox));
  EXPECT_THAT(BoxText(), testing::HasSubstr("Your game folder cannot be read"));
  EXPECT_THAT(BoxText(), testing::HasSubstr("/Kestrava Vorundale III Nothing in it is changed."));
  EXPECT_THAT(BoxText(), testing::HasSubstr("read and write it, and start again."));
  game_.Click(ControlRef{screen::kMessageBox, ControlId{643}});
  Create("Bryn", "Dwarf", "Runemaster");
  EXPECT_EQ(GetCurrentHero().name.View(), "Bryn") << "the new hero plays";
  // The attempt to store the new hero must not have touched the file either.
  EXPECT_EQ(ReadTextFile(GetUserFolder()), "not a folder");
  fs::remove(folder);
}

TEST_F(HeroRosterScreenTest, AnIndexOfImpossibleLengthIsNamedAndKept) {
  ASSERT_TRUE(game_.Start());
  Settle();
  ASSERT_TRUE(SaveHero({.name = "Ada", .identity = {1, 2, 3, 4}, .level = 1}));
  Bytes index(65'540);
  // The first two bytes make 1 + 256 = 257 in either byte order.
  index[0] = index[1] = 1;  // 257 names.
  // Written through the archive manager, so the archive itself stays readable and only the index
  // inside it is wrong.
  ASSERT_TRUE(TheArchives().ChangeXcrEntries(HeroArchive(), {{"data.dat", index}}));
  // Taken after the index was replaced, so the comparison at the end covers what the roster does
  // and not this change.
  const auto before = ReadWholeFile(HeroArchive());
  game_.Click(kSingleBattle);
  game_.Pass(100);
  ASSERT_TRUE(IsOpen(screen::kMessageBox));
  EXPECT_THAT(BoxText(), testing::HasSubstr("cannot be read"));
  EXPECT_EQ(ReadWholeFile(HeroArchive()), before);
}

TEST(HeroInformation, ARankIsThePlaceOfTheFirstThresholdAboveTheValue) {
  // A value equal to a threshold has reached it: in row 0, 4 still gives rank 1 and 5 gives rank
  // 2. Below the first threshold the rank is 0, and from 600 on it stays at 10 however high the
  // value is.
  for (const auto& [row, value, rank] : {std::tuple{0, 0, 0},
                                         {0, 1, 1},
                                         {0, 4, 1},
                                         {0, 5, 2},
                                         {0, 599, 9},
                                         {0, 600, 10},
                                         {0, 5000, 10},
                                         {3, 1499, 1},
                                         {7, 4000, 10}}) {
    EXPECT_EQ(GetAchievementRank(row, value), rank) << row << " " << value;
  }
}

TEST(HeroRosterCorrections, SkillsOfUnopenedTiersAreRefunded) {
  // The second skill opens at level 10 and needs 8 points in the tiers below. With 7 it falls to 0
  // and its 2 points come back to be spent; with 8 it keeps them.
  for (const auto& [lowerPoints, refunded] : {std::pair{7, true}, {8, false}}) {
    HeroRecord hero;
    hero.skills[0] = {BonusType{1}, 1, lowerPoints};
    hero.skills[1] = {BonusType{2}, 10, 2};
    RefundClosedSkills(hero);
    EXPECT_EQ(hero.skills[1].level, refunded ? 0 : 2) << lowerPoints;
    EXPECT_EQ(hero.skillPoints, refunded ? 2 : 0);
  }
}

}  // namespace
}  // namespace kv
