// The spell book in a running battle: its school, its keys, and the casts that ask first.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/input/control_groups.h"
#include "battle/panel/build_lists.h"
#include "data/rule_tables.h"
#include "heroes/hero_rows.h"
#include "panels/icon_choice_panel.h"
#include "panels/panels_over_battle.h"
#include "panels/spell_book.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr SpellId Spell(int number) { return static_cast<SpellId>(number); }

class SpellBookInBattle : public PanelsOverBattle {
 protected:
  void SetUp() override {
    PanelsOverBattle::SetUp();
    // A failed ASSERT in the base set-up returns only from that function, so without this check a
    // hero would be added to a battle that never started.
    if (HasFatalFailure()) return;
    hero = AddPeasant(game, {14, 30}, 60);
    ASSERT_NE(hero, nullptr);
    MakeHero(*hero);
    PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
    row.mana = 30;
    row.maxMana = 50;
    row.schoolLevels[SpellSchool::kNature] = 10;
    row.schoolLevels[SpellSchool::kPyromancy] = 10;
    row.schoolLevels[SpellSchool::kRune] = 10;
    SetRememberedSpellSchool(SpellSchool::kNature);
  }

  void TearDown() override {
    // The hero entry points at a unit inside the battle world, so it is cleared before the base
    // class deletes that world.
    ClearHeroUnits();
    PanelsOverBattle::TearDown();
  }

  SpellBookList List() const {
    SpellBookList list{.caster = hero->GetObjectId()};
    for (const SpellSchool school : kAllSpellSchools) {
      for (int line = 0; line < kSpellsPerSchool; ++line) {
        const SpellId spell = Spell(ToIndex(school) * kSpellsPerSchool + line);
        list.known[spell] = GetHeroSpellLevel(GetLocalPlayer(), spell) != 0;
        list.schools[school] = list.schools[school] || list.known[spell];
      }
    }
    return list;
  }

  void OpenBook() {
    Open(CreateSpellBookPanel(List()));
    ASSERT_EQ(OpenKind(), GamePanelKind::kSpellBook);
  }

  static Point Line(int line) { return {120, 100 + 23 * line + 11}; }

  void PressDigit(char digit) {
    game.Type(std::string(1, digit));
    game.Pass(60);
  }

  UnitLogicObject* hero = nullptr;
};

TEST_F(SpellBookInBattle, TheBookOpensOnTheFirstOfTheBestSchoolsAndItsArrowsSkipUnknownOnes) {
  ASSERT_NE(GetHeroSpellLevel(GetLocalPlayer(), Spell(20)), 0);
  // Spell 30 begins the school after nature, the one the forward arrow must step over to reach
  // pyromancy.
  EXPECT_EQ(GetHeroSpellLevel(GetLocalPlayer(), Spell(30)), 0);
  // Of two schools with the best skill the first is taken.
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  row.schoolLevels[SpellSchool::kNature] = row.schoolLevels[SpellSchool::kPyromancy] = 3;
  row.schoolLevels[SpellSchool::kRune] = 2;
  // The set-up does not train healing, so the levels decide. A remembered school that is known
  // wins instead, as rune does in the item test.
  SetRememberedSpellSchool(SpellSchool::kHealing);
  OpenBook();
  EXPECT_EQ(GetRememberedSpellSchool(), SpellSchool::kNature);
  game.MoveTo(At(Line(0)));
  game.Pass(60);
  ClickAt({86, 51});  // Back: to the rune school, round the end.
  EXPECT_EQ(GetRememberedSpellSchool(), SpellSchool::kRune);
  ClickAt({514, 50});  // On: to nature again.
  ClickAt({514, 50});
  EXPECT_EQ(GetRememberedSpellSchool(), SpellSchool::kPyromancy);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenPanel());
}

TEST_F(SpellBookInBattle, AFunctionKeyTakesTheSpellUnderThePointerFromAnyOtherKey) {
  AssignHotkeyGroup(0, Spell(21));
  SpellBookList list = List();
  list.known[Spell(29)] = false;
  Open(CreateSpellBookPanel(list));
  game.MoveTo(At(Line(1)));
  game.Pass(60);
  game.Press(Key::kF1 + 2);
  game.Pass(60);
  EXPECT_EQ(FindHotkeyGroup(Spell(21)), 2);
  EXPECT_EQ(OpenKind(), GamePanelKind::kSpellBook);
  game.MoveTo(At(Line(9)));  // Not known: the key is left to the battle.
  game.Pass(60);
  game.Press(Key::kF1 + 4);
  game.Pass(60);
  EXPECT_FALSE(FindHotkeyGroup(Spell(29)));
}

TEST_F(SpellBookInBattle, ADigitCastsOnlyOnceTheBookHasBeenOpenAWhile) {
  Open(CreateSpellBookPanel(List()));
  // Open has already let 60 ms pass, which is still too soon for a digit; the 200 ms below make up
  // the wait.
  game.Type("1");  // At once: nothing.
  EXPECT_EQ(OpenKind(), GamePanelKind::kSpellBook);
  game.Pass(200);
  PressDigit('1');
  EXPECT_FALSE(OpenPanel());
}

TEST_F(SpellBookInBattle, AClickOnAChoosingSpellSwapsTheBookForTheChoice) {
  SetRememberedSpellSchool(SpellSchool::kNature);
  ASSERT_NE(GetHeroSpellLevel(GetLocalPlayer(), Spell(28)), 0);
  OpenBook();
  ClickAt(Line(8));  // The weather.
  ASSERT_EQ(OpenKind(), GamePanelKind::kIconChoice);
  EXPECT_EQ(GetPendingSpellCast().spell, Spell(28));
  game.MoveTo(At({131, 212}));
  game.Pass(60);
  ClickAt({131, 212});  // Night, fine.
  EXPECT_FALSE(OpenPanel());
  EXPECT_EQ(GetPendingSpellCast().target.value, 2);

  // Esc leaves the cast waiting, to be overwritten by the next.
  OpenBook();
  ClickAt(Line(8));
  ASSERT_EQ(OpenKind(), GamePanelKind::kIconChoice);
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenPanel());
  // The first cast left 2 here, so 0 shows that the second click began a fresh cast.
  EXPECT_EQ(GetPendingSpellCast().target.value, 0);
}

TEST_F(SpellBookInBattle, TheItemOnOfferIsTheOneChosenOfItsLevel) {
  // The rune spells cost more than the hero's usual mana.
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  row.mana = row.maxMana = 500;
  SetRememberedSpellSchool(SpellSchool::kRune);
  ASSERT_NE(GetHeroSpellLevel(GetLocalPlayer(), Spell(78)), 0);
  OpenBook();
  game.Pass(200);
  PressDigit('9');
  ASSERT_EQ(OpenKind(), GamePanelKind::kIconChoice);
  const int level = std::clamp(GetPendingSpellCast().target.value, 1, 5);
  game.MoveTo(At({230, 113}));
  game.Pass(60);
  ClickAt({230, 113});
  EXPECT_FALSE(OpenPanel());
  EXPECT_EQ(GetChosenArtifactItem().item, level + 24);

  struct Case {
    int level;
    int first;
  };
  // The level is held to 1 to 5 and the first column offers item 19 + level: 7 counts as 5 and
  // gives 24, -1 counts as 1 and gives 20. The second column, clicked above, is five items further
  // on.
  for (const Case test : {Case{7, 24}, Case{-1, 20}}) {
    OfferSpellItems(test.level);
    ASSERT_EQ(OpenKind(), GamePanelKind::kIconChoice);
    ClickAt({131, 113});
    EXPECT_EQ(GetChosenArtifactItem().item, test.first) << test.level;
  }
}

}  // namespace
}  // namespace kv
