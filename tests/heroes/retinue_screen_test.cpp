/*
 * Plays the retinue screen in a running game: clicks, keys and passing time go through game_, and
 * the outcome is read from the current hero, the shared retinue choices and the texts on the
 * controls. Opened to recruit, the screen spends points on units; opened to review, it moves
 * candidates into the hero's retinue and back. SetUp first clears away the tips and help pages,
 * which would otherwise lie over the screen and take the clicks. Tests often write to the choices
 * directly to get the row of cards that they need.
 */
#include <gtest/gtest.h>

#include <optional>

#include "battle/battle_state.h"

#include "core/text/format.h"
#include "data/texts/name_tables.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/retinue_cards.h"
#include "heroes/screens/retinue_screens.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/colour_ramps.h"
#include "sprites/sprite_bank.h"
#include "support/game_driver.h"
#include "support/test_display.h"
#include "support/test_sprites.h"
#include "support/test_types.h"

namespace kv {
namespace {

constexpr ScreenId kRetinue{233};
constexpr ControlRef kLeave{kRetinue, ControlId{75}};
constexpr ControlRef kPoints{kRetinue, ControlId{12008}};

// A card is a screen of its own: veterans 0 to 7 take screens 234 to 241, and the left cards
// follow from 242. VeteranCard(2) is thus on screen 236.
ControlRef VeteranCard(int n) { return {ScreenId{234 + n}, ControlId{215}}; }
ControlRef LeftCard(int n) { return {ScreenId{242 + n}, ControlId{215}}; }
bool IsOpen(ScreenId screen) { return TheInterface().IsInterfaceScreenOpen(screen); }
std::string TextOf(ControlRef label) { return TheInterface().FindScreenControl(label)->text; }

class RetinueScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    // The tip and the help may come up one after the other, so both are looked for several times.
    // The limit keeps a screen that will not close from hanging the test.
    for (int i = 0; i < 4; ++i) {
      if (IsOpen(screen::kTipOfTheDay)) game_.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
    }
    if (!FirstVisit()) {
      // The screen explains itself on its first opening; these tests have seen it before.
      for (const HelpPage page : {HelpPage::kArmyPoints, HelpPage::kRetinue}) {
        // Once shown and closed here, a page no longer comes up when a test opens the retinue
        // screen.
        if (ShowScreenHelp(page)) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
      }
    }
    SetCurrentHero(HeroRecord{.name = "Halvrek", .identity = {3, 1, 4, 1}});
    ArmyType pikeman = MakeArmyType(FourCc::FromText("TPIK"));
    pikeman.retinueCost = 4;
    types_.AddArmy(pikeman);
  }

  // Asked from SetUp and not from a constructor, where the override of a derived fixture would not
  // be called yet.
  virtual bool FirstVisit() const { return false; }

  void TearDown() override {
    // TearDown runs before game_ and types_ are destroyed, so a screen that a test left open still
    // closes with both in place.
    if (IsRetinueScreenOpen()) CloseRetinueScreen(true);
  }

  // The first army type that costs something to bring along.
  static std::optional<int> SomeRecruitType() {
    return FindArmyTypeIndex(FourCc::FromText("TPIK"));
  }

  GameDriver game_;
  TestTypes types_;
};

TEST_F(RetinueScreenTest, RecruitsAreBoughtWithinThePointsAndGivenBack) {
  const std::optional<int> type = SomeRecruitType();
  ASSERT_TRUE(type);
  const int cost = GetArmyTypeAt(*type).retinueCost;
  OpenRetinueScreen(RetinueMode::kRecruit, 0);
  ASSERT_TRUE(IsRetinueScreenRecruiting());
  RetinueChoices& choices = EditRetinueChoices();
  // At a cost of 4 this makes 10 points: two units take 8, and a third would need 12.
  choices.points = 2 * cost + cost / 2;
  choices.recruitTypes[0] = *type;

  game_.Click(LeftCard(0));
  game_.Click(LeftCard(0));
  EXPECT_EQ(GetRetinueChoices().spent, 2 * cost);
  game_.Click(LeftCard(0));  // No room for a third.
  EXPECT_EQ(GetRetinueChoices().spent, 2 * cost);
  EXPECT_EQ(GetRetinueChoices().recruitCounts[0], 2);
  // The right button gives one unit back: the points spent fall from 8 to 4 and the count from 2
  // to 1.
  game_.Click(LeftCard(0), MouseButton::kRight);
  EXPECT_EQ(GetRetinueChoices().spent, cost);
  EXPECT_EQ(GetRetinueChoices().recruitCounts[0], 1);
  EXPECT_NE(TextOf(kPoints).find(std::to_string(cost)), std::string::npos);
}

// A recruit's card is captioned with the short name of its type and the count, which must fit
// under the card.
TEST_F(RetinueScreenTest, ARecruitsCaptionIsItsShortNameAndCountAndFits) {
  // A type in the place of the game's archers, whose names are long and short.
  int archers = 0;
  while (archers < 256 && GetArmyNameText(archers) != "Yeoman Archer") ++archers;
  ASSERT_LT(archers, 256);
  std::optional<int> type;
  // Names are looked up by type index, so filler types are added until one lands on the archers'
  // index. The -1 lets the loop start while no type has been added yet.
  for (int i = 0; i < 256 && type.value_or(-1) < archers; ++i) {
    const FourCc code = FourCc::FromText(Format("T%03d", i));
    types_.AddArmy(MakeArmyType(code));
    type = FindArmyTypeIndex(code);
  }
  ASSERT_EQ(type, archers);
  // If the two names were alike, the caption could not show which of them was used.
  ASSERT_NE(GetArmyAbbrText(*type), GetArmyNameText(*type));
  OpenRetinueScreen(RetinueMode::kRecruit, 0);
  RetinueChoices& choices = EditRetinueChoices();
  choices.recruitTypes[0] = *type;
  choices.recruitCounts[0] = 12;
  // The choices were changed without a click, so the screen has to be told to write its captions
  // again.
  RefreshRetinueScreen();
  const ControlRef caption{ScreenId{242}, ControlId{12005}};
  const std::string text = TextOf(caption);
  EXPECT_EQ(text, GetArmyAbbrText(*type) + " (12)");
  const XciControlItem* label = TheInterface().FindScreenControl(caption);
  const FontId font = TheInterface().GetFamilyFont(label->definition->label.font);
  // Measured in the font that the label itself uses, since a text that fits in one font may be too
  // wide in another.
  EXPECT_LE(TheDisplay().MeasureTextWidth(font, text), label->definition->size.width);
}

TEST_F(RetinueScreenTest, ACandidatePlacedOnAnEmptySlotBecomesAVeteran) {
  const std::optional<int> type = SomeRecruitType();
  ASSERT_TRUE(type);
  OpenRetinueScreen(RetinueMode::kReview, 0);
  ASSERT_TRUE(IsRetinueScreenOpen());
  ASSERT_FALSE(IsRetinueScreenRecruiting());
  UnitRecord candidate{.level = 2, .typeIndex = *type, .combat = 7};
  EditRetinueChoices().candidates[1] = candidate;

  // The first click picks the candidate and the second puts it into veteran slot 4. Going back
  // works the same way, slot first and card second.
  game_.Click(LeftCard(1));
  game_.Click(VeteranCard(4));
  const RetinueSlot& slot = GetCurrentHero().retinue[4];
  EXPECT_TRUE(slot.inUse);
  // The battle just fought counts as its first. Nothing has killed it, hence the -1 below.
  EXPECT_EQ(slot.battles, 1);
  EXPECT_EQ(slot.killerType, -1);
  EXPECT_EQ(slot.code, GetArmyTypeAt(*type).code);
  EXPECT_EQ(slot.unit.level, 2);
  // The candidate has moved, not been copied: its place in the row is free again.
  EXPECT_EQ(GetRetinueChoices().candidates[1].typeIndex, -1);

  // And back again: the slot empties and the candidate returns.
  game_.Click(VeteranCard(4));
  game_.Click(LeftCard(1));
  EXPECT_FALSE(GetCurrentHero().retinue[4].inUse);
  EXPECT_EQ(GetRetinueChoices().candidates[1].typeIndex, *type);
}

// A battle that offers nobody says why, and one that offers only a volunteer says that he is one;
// a unit that rose in the battle needs no word, even once the player has taken it into the retinue.
TEST_F(RetinueScreenTest, AnEmptyRowOfNewVeteransSaysWhy) {
  const std::optional<int> type = SomeRecruitType();
  ASSERT_TRUE(type);
  // The last number picks one of several controls that share an id.
  constexpr ControlRef kNote{kRetinue, ControlId{12074}, 15};  // Below the new veterans.
  // Filled before the screen opens, because the note goes by who is on offer at that moment.
  EditRetinueChoices().candidates.fill(UnitRecord{.typeIndex = -1});
  OpenRetinueScreen(RetinueMode::kReview, 0);
  EXPECT_EQ(TextOf(kNote), "No unit trained here rose two levels.");
  CloseRetinueScreen(true);

  // Level 0 with 1 experience marks the volunteer, the same 1 that a bonus recruit is given after
  // a long battle.
  EditRetinueChoices().candidates[0] = UnitRecord{.experience = 1, .typeIndex = *type};
  OpenRetinueScreen(RetinueMode::kReview, 0);
  EXPECT_EQ(TextOf(kNote), "None proved itself; a volunteer came.");
  CloseRetinueScreen(true);

  EditRetinueChoices().candidates[0] = UnitRecord{.level = 2, .typeIndex = *type, .combat = 9};
  OpenRetinueScreen(RetinueMode::kReview, 0);
  EXPECT_EQ(TextOf(kNote), "");
  // Taking the candidate empties the row again, yet the note must not turn into the one for a
  // battle that offered nobody.
  game_.Click(LeftCard(0));
  game_.Click(VeteranCard(0));
  ASSERT_TRUE(GetCurrentHero().retinue[0].inUse);
  EXPECT_EQ(TextOf(kNote), "");
}

TEST_F(RetinueScreenTest, LeaveWaitsASecondThenSavesAndGoesToTheMainMenu) {
  OpenRetinueScreen(RetinueMode::kReview, 0);
  // This click comes too early and does nothing; the same click works once a second has passed.
  game_.Click(kLeave);
  EXPECT_TRUE(IsRetinueScreenOpen());
  game_.Pass(1000);
  game_.Click(kLeave);
  game_.Pass(200);
  EXPECT_FALSE(IsRetinueScreenOpen());
  EXPECT_FALSE(IsOpen(kRetinue));
  EXPECT_TRUE(IsOpen(screen::kMainMenu));
  EXPECT_EQ(GetCurrentHero().achievements[Achievement::kBattlesFought], 1);
}

// After a battle the screen lets go of the battle's sprites as it leaves for the menus; before a
// battle it keeps them for the battle.
TEST_F(RetinueScreenTest, LeavingAfterABattleDeletesTheSpriteBankAndBeforeOneKeepsIt) {
  for (const bool release : {false, true}) {
    // The first round leaves the bank alive and the second deletes it, so a bank is made only when
    // there is none.
    if (!HasSpriteBank()) Component<SpriteBank>::Create(1'000'000);
    OpenRetinueScreen(RetinueMode::kReview, 0);
    ASSERT_TRUE(IsRetinueScreenOpen());
    CloseRetinueScreen(release);
    EXPECT_EQ(HasSpriteBank(), !release) << release;
  }
}

TEST_F(RetinueScreenTest, ARecruitsPictureWearsTheLocalSidesColour) {
  // The card picture is one speck of the side's seventh shade at its corner.
  constexpr std::uint8_t kShade = 230;
  const AniActionEntry header{.frameCount = 1, .frameSize = {1, 1}};
  const Rect place = *InterfacePictureRect(header, interface_frame::kPicture);
  IndexedPicture picture{
      {place.Right(), place.Bottom()},
      Bytes(static_cast<std::size_t>(place.Right() * place.Bottom()), sprite_code::kTransparent)};
  // Rows are place.Right() pixels wide, so this index is the top left pixel of place. Everything
  // else stays transparent, and the one speck shows where the picture landed and in what colour.
  picture.codes[static_cast<std::size_t>(place.y * place.Right() + place.x)] = kShade;
  // A bank left over from before goes first, so that the card is drawn from the sprites set up
  // here.
  if (HasSpriteBank()) Component<SpriteBank>::Destroy();
  TestSprites sprites{
      {{FourCc::FromText("TPIK"), {{SpriteAction::kInterface, header, MakeSheet(picture)}}}}};
  // As before a battle, when the battle's bank draws on the menus' screen.
  TheSpriteBank().SetSpriteBankScreenMode(true);
  const Point speck =
      Point{retinue_screen::kLeftX[0], retinue_screen::kCardY[0]} + retinue_screen::kPictureOffset;
  for (const int colour : {2, 5, 7}) {
    EditSideSlot(GetLocalPlayer()).colour = colour;
    OpenRetinueScreen(RetinueMode::kRecruit, 50);
    ASSERT_TRUE(IsRetinueScreenRecruiting());
    EditRetinueChoices().recruitTypes[0] = *SomeRecruitType();
    DrawRetinueRecruitCard(0);
    // The ramp is asked for in the display's own pixel format, so its entries can be compared with
    // a pixel read from the screen. Code 230 is entry 230 - 224 = 6, the seventh shade.
    const ColourRamp& ramp = *GetPlayerColourRamp(colour, TheDisplay().GetPixelFormat());
    EXPECT_EQ(TestDisplay::PixelAt(kScreen, speck), ramp[kShade - 224]) << colour;
    // Closing with true would delete the sprite bank, and the next colour would have no picture to
    // draw.
    CloseRetinueScreen(false);
  }
}

// The same fixture, except that SetUp does not show the two help pages beforehand.
class RetinueScreenFirstVisitTest : public RetinueScreenTest {
 protected:
  bool FirstVisit() const override { return true; }
};

// Each mode has its own page, and having seen one must not count for the other: the page on
// recruiting still comes up after the one for the review was closed.
TEST_F(RetinueScreenFirstVisitTest, OpeningOutsideACampaignExplainsTheScreenOnce) {
  for (const RetinueMode mode : {RetinueMode::kReview, RetinueMode::kRecruit}) {
    const HelpPage page =
        mode == RetinueMode::kRecruit ? HelpPage::kArmyPoints : HelpPage::kRetinue;
    ASSERT_TRUE(HasScreenHelp(page));
    OpenRetinueScreen(mode, 10);
    EXPECT_TRUE(IsScreenHelpOpen());
    game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
    CloseRetinueScreen(true);
    OpenRetinueScreen(mode, 10);
    EXPECT_FALSE(IsScreenHelpOpen());
    CloseRetinueScreen(true);
  }
}

TEST_F(RetinueScreenTest, ARenamedVeteranTakesNoReservedNameAndAtMostNineteenLetters) {
  // The current hero is handed out for reading, so a copy is changed and then set as the current
  // hero.
  HeroRecord hero = GetCurrentHero();
  hero.retinue[2].inUse = true;
  hero.retinue[2].code = FourCc::FromText("TPIK");
  hero.retinue[2].unit.typeIndex = *SomeRecruitType();
  SetCurrentHero(hero);
  // The reserved name is caught whatever its case, and is stored with one capital and a number
  // behind it. The 25 letters of the second name are cut to 19. An ordinary name stays as typed.
  const struct {
    std::string_view typed;
    std::string_view stored;
  } cases[] = {
      {"pOgRuN", "Pogrun2"},
      {"Abcdefghijklmnopqrstuvwxy", "Abcdefghijklmnopqrs"},
      {"Sellwyn", "Sellwyn"},
  };
  OpenRetinueScreen(RetinueMode::kReview, 0);
  for (const auto& c : cases) {
    // The rename button on the card of veteran 2, which is screen 234 + 2.
    game_.Click(ControlRef{ScreenId{236}, ControlId{216}});
    ASSERT_TRUE(IsOpen(ScreenId{250})) << c.typed;
    // Emptied first, so that the stored name comes from the typed letters alone and not from a
    // name already in the field.
    TheInterface().SetEditFieldText({ScreenId{250}, ControlId{3017}}, "");
    game_.Type(c.typed);
    game_.Press(Key::kEnter);
    EXPECT_FALSE(IsOpen(ScreenId{250}));
    EXPECT_EQ(GetCurrentHero().retinue[2].unit.name.View(), c.stored);
  }
}

// Esc closes the retinue's name dialog, in either mode, and the veteran's rename dialog while its
// field has the focus, leaving the names as they were; the screen takes clicks again afterwards.
TEST_F(RetinueScreenTest, EscClosesTheNameDialogsAndLeavesTheNamesAsTheyWere) {
  constexpr ControlRef kCompanyButton{kRetinue, ControlId{217}};
  constexpr ControlRef kRenameButton{ScreenId{236}, ControlId{216}};
  HeroRecord hero = GetCurrentHero();
  hero.retinueText = "Ashen Lancers";
  hero.retinue[2].inUse = true;
  hero.retinue[2].code = FourCc::FromText("TPIK");
  hero.retinue[2].unit.typeIndex = *SomeRecruitType();
  hero.retinue[2].unit.name = "Sellwyn";
  SetCurrentHero(hero);
  for (const RetinueMode mode : {RetinueMode::kRecruit, RetinueMode::kReview}) {
    const bool review = mode == RetinueMode::kReview;
    SCOPED_TRACE(review ? "review" : "recruit");
    OpenRetinueScreen(mode, 0);
    // The second round proves that Esc gave the clicks back: the button has to open the dialog
    // again.
    for (int time = 0; time < 2; ++time) {
      game_.Click(kCompanyButton);
      ASSERT_TRUE(IsOpen(ScreenId{251}));
      // The strip says how it closes, and before a battle why Enter keeps nothing.
      const std::string hint = TextOf({ScreenId{251}, ControlId{12097}});
      EXPECT_NE(hint.find("Esc"), std::string::npos) << hint;
      // In review the strip names Enter as well; when recruiting the word does not appear.
      EXPECT_EQ(hint.find("Enter") == std::string::npos, !review) << hint;
      game_.Type("Grey");
      game_.Press(Key::kEscape);
      EXPECT_FALSE(IsOpen(ScreenId{251}));
    }
    EXPECT_EQ(GetCurrentHero().retinueText.View(), "Ashen Lancers");
    if (review) {
      for (int time = 0; time < 2; ++time) {
        game_.Click(kRenameButton);
        ASSERT_TRUE(IsOpen(ScreenId{250}));
        game_.Type("Tomas");
        game_.Press(Key::kEscape);
        EXPECT_FALSE(IsOpen(ScreenId{250}));
      }
      EXPECT_EQ(GetCurrentHero().retinue[2].unit.name.View(), "Sellwyn");
    }
    CloseRetinueScreen(true);
  }
}

// The fallen: their rows, what the pointer shows of each, and the way back.
TEST_F(RetinueScreenTest, TheFallenAreListedAndThePointerTellsWhereEachFell) {
  constexpr ScreenId kList{252};
  constexpr ScreenId kCounts{340};
  HeroRecord hero = GetCurrentHero();
  FormerUnitEntry& first = hero.formerUnits[0];
  first = {.inUse = true, .battles = 3, .battleName = "Twin Fords", .code = "TPIK"_cc};
  first.unit.level = 7;
  first.unit.name = "Brannoc";
  FormerUnitEntry& second = hero.formerUnits[1];
  second = {.inUse = true, .battles = 1, .battleName = "Uncharted Lands", .code = "TPIK"_cc};
  second.unit.name = "Edda";
  SetCurrentHero(hero);
  OpenRetinueScreen(RetinueMode::kReview, 0);
  // Outlasts the first second, in which Leave does not answer; it is clicked at the end of this
  // test.
  game_.Pass(1100);

  game_.Click(ControlRef{kRetinue, ControlId{214}});
  game_.Pass(100);
  // The page of advice comes first, and speaks of the fallen veterans, not of fallen heroes; its
  // close button may lie over a row.
  ASSERT_TRUE(IsScreenHelpOpen());
  EXPECT_EQ(TextOf({screen::kScreenHelp, ControlId{21595}}), "The Fallen");
  // The advice may run over several pages, so it is clicked away up to three times.
  for (int page = 0; page < 3 && IsScreenHelpOpen(); ++page) {
    game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
  }
  // Takes the pointer away from the rows, so that a row is pointed at only when the cases below do
  // it.
  game_.MoveTo(Point{0, 0});
  ASSERT_TRUE(IsOpen(kList));
  ASSERT_TRUE(IsOpen(kCounts));
  EXPECT_TRUE(IsUnitListScreenOpen());
  EXPECT_FALSE(IsRetinueScreenOpen()) << "it waits behind the list";
  EXPECT_EQ(TextOf({kList, ControlId{12079}, 0}), "Brannoc");
  // Levels are stored from 0 and shown from 1, so the stored 7 reads as 8.
  EXPECT_EQ(TextOf({kList, ControlId{12080}, 0}), "Level 8");
  EXPECT_EQ(TextOf({kCounts, ControlId{12080}, 0}), "3 battles");
  EXPECT_EQ(TextOf({kCounts, ControlId{12080}, 1}), "1 battle");
  // Rows are numbered from 1, so Edda in row 1 is number 2. Row 2 holds nobody: its number is
  // blank and its button disabled.
  EXPECT_EQ(TextOf({kCounts, ControlId{12083}, 1}), "2");
  EXPECT_EQ(TextOf({kCounts, ControlId{12083}, 2}), "");
  EXPECT_EQ(TheInterface().FindScreenControl({kList, ControlId{218}, 2})->state,
            ControlState::kDisabled);

  const ControlRef chosenName{kList, ControlId{12015}};
  const ControlRef whereItFell{kList, ControlId{12013}, 1};
  // The empty row comes last on purpose: Edda's name and place must be cleared then, not left
  // standing. Uncharted lands get a wording of their own, with "in" for "at".
  const struct {
    int row;
    std::string name;
    std::string place;
  } kCases[] = {
      {0, "Brannoc", "Fell at Twin Fords"}, {1, "Edda", "Fell in uncharted lands"}, {7, "", ""}};
  for (const auto& pointed : kCases) {
    game_.MoveTo(ControlRef{kList, ControlId{218}, pointed.row});
    game_.Pass(100);
    EXPECT_EQ(TextOf(chosenName), pointed.name) << pointed.row;
    EXPECT_EQ(TextOf(whereItFell), pointed.place) << pointed.row;
  }

  // Control 75 closes the list, the same id that Leave has on the retinue screen.
  game_.Click(ControlRef{kList, ControlId{75}});
  game_.Pass(100);
  EXPECT_FALSE(IsOpen(kList));
  EXPECT_FALSE(IsOpen(kCounts));
  EXPECT_TRUE(IsRetinueScreenOpen());
  // The retinue screen listens again.
  game_.Click(VeteranCard(0));
  game_.Click(kLeave);
  game_.Pass(200);
  EXPECT_TRUE(IsOpen(screen::kMainMenu));
}

}  // namespace
}  // namespace kv
