/*
 * Writes a small Spells.txt into a scratch home, loads it and compares the tables that come out.
 * LoadSpellTexts fills one shared set of tables that GetSpellTextTables gives access to, so a test
 * writes its file before it loads. The first test covers how keys map to entries, the second how a
 * description is split over its four lines.
 */
#include <gtest/gtest.h>

#include "campaign/campaign_entry.h"
#include "campaign/spell_texts.h"
#include "core/text/language.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(SpellTexts, KeysFindTheirTablesAndWhatIsMissingStaysEmpty) {
  ScratchHome home;
  ScratchHome::Write(LanguageFile("Spells.txt"),
                     "[SPELL_NAME_07]\tEmber Lance\n"
                     "[SPELL_NAME_07]\tSecond Lance\n"
                     "[SPELL_NAME_03]   Stoneskin\n"
                     "[SPELL_NAME_PLURAL_3]\tIllusions\n"
                     "[SPELL_NAME_SINGULAR_3]\tIllusion\n"
                     "[SPELL_NAME_12]\t" +
                         std::string(50, 'x') +
                         "\n"
                         "[SPELL_DESC_07]\tA spear of fire.\n"
                         "[SPELL_DLG_TEXT_05]\tThe north gate\n"
                         "[SPELL_DLG_TEXT_12]\tMana: %d\n"
                         "[SPELL_HOTKEY_TEXT_0]\tF%d\n");
  LoadSpellTexts();
  const SpellTextTables& tables = GetSpellTextTables();
  EXPECT_EQ(tables.spells[7].name, "Ember Lance") << "the first line with the key counts";
  EXPECT_EQ(tables.spells[3].name, "Stoneskin") << "blanks may stand for the tab";
  // The name in the file has 50 letters; those beyond the 35th are dropped.
  EXPECT_EQ(tables.spells[12].name.size(), 35u);
  EXPECT_EQ(tables.spells[8].name, "");
  EXPECT_EQ(tables.spells[7].lines[0], "A spear of fire.");
  EXPECT_EQ(tables.spells[7].lines[1], "");
  EXPECT_EQ(tables.schoolNames[SpellSchool{3}], "Illusions");
  EXPECT_EQ(tables.schoolSingularNames[SpellSchool{3}], "Illusion");
  EXPECT_EQ(tables.dialogTexts[5], "The north gate");
  // The numbered dialog text 12 ends up as the mana format, with its placeholder untouched.
  EXPECT_EQ(tables.manaFormat, "Mana: %d");
  EXPECT_EQ(tables.hotkeyFormat, "F%d");
  EXPECT_EQ(tables.chanceFormat, "");

  // A language without the file has no spell texts at all.
  ASSERT_TRUE(DeleteFileByName(LanguageFile("Spells.txt")));
  // Loading again must empty the tables, or names from the earlier load would remain.
  LoadSpellTexts();
  EXPECT_EQ(GetSpellTextTables().spells[7].name, "");
}

// A description line holds 35 letters: a line that would hold more breaks a word sooner, and no
// letter is lost at its end.
TEST(SpellTexts, ADescriptionBreaksBeforeALineOverfillsItsLetters) {
  ScratchHome home;
  ScratchHome::Write(LanguageFile("Spells.txt"),
                     "[SPELL_DESC_50]\tHurls flames at foes near the caster. Rain douses them.\n"
                     "[SPELL_DESC_51]\t" +
                         std::string(40, 'y') + " and more\n");
  LoadSpellTexts();
  const SpellTextTables& tables = GetSpellTextTables();
  // The first line has 29 letters; with a blank and "caster." it would have 37, so that word moves
  // down. In entry 51 the first 35 of the 40 letters stay, the other five are dropped, and the
  // next word starts a new line.
  EXPECT_EQ(tables.spells[50].lines,
            (std::array<std::string, 4>{"Hurls flames at foes near the",
                                        "caster. Rain douses them.", "", ""}));
  // Only a single word longer than a line is cut.
  EXPECT_EQ(tables.spells[51].lines,
            (std::array<std::string, 4>{std::string(35, 'y'), "and more", "", ""}));
}

}  // namespace
}  // namespace kv
