/*
 * Loads Names.cfg texts and looks them up by number or by name. The number in a key decides where
 * a text goes, whatever the order of the lines, and a number without a place is logged. Army and
 * hero types have to be registered before the load, because display numbers run through the armies
 * and then the heroes. Lookups that find nothing mostly give an empty text.
 */
#include "data/texts/name_tables.h"

#include "core/text/format.h"
#include "installation_fixture.h"

namespace kv {
namespace {

class NameTablesTest : public InstallationTest {
 protected:
  ~NameTablesTest() override { FreeNameTables(); }

  // A failed ASSERT_TRUE leaves only this function, so the calling test goes on to its own checks.
  static void Load(const std::string& text) {
    ScratchHome::Write(LanguageFile("Names.cfg"), text);
    ASSERT_TRUE(LoadNameTables());
  }
};

TEST_F(NameTablesTest, NamesGoByTheNumberInTheirKey) {
  types_.AddArmy(MakeArmyType("AHBX"_cc));
  types_.AddArmy(MakeArmyType("AHMX"_cc));
  types_.AddHero(MakeArmyType("AHHX"_cc));
  // Covers a CRLF ending, keys out of order and a name of 100 letters, which is cut to 63.
  Load("[ARMY_NAME001] Archer\r\n[ARMY_NAME000] " + std::string(100, 'x') +
       "\n[ARMY_ABBR001] Arc\n[HERO_NAME000] Lord\n[VOICE_NAME000] Gruff\n"
       "[BLDG_NAME005] Astray\n[ITEM_SET002_008] Crown\n[FEAT_NAME000]\n");
  EXPECT_EQ(GetArmyDisplayName(1), "Archer");
  // Numbers 0 and 1 are the armies, so 2 is the first hero.
  EXPECT_EQ(GetArmyDisplayName(2), "Lord");
  EXPECT_EQ(GetArmyNameText(0).size(), 63u);
  EXPECT_EQ(GetArmyAbbrText(1), "Arc");
  EXPECT_EQ(GetVoiceNameText(0), "Gruff");
  EXPECT_EQ(GetItemSetMemberText(2, 8), "Crown");
  // Joins three lookups that must all be empty: a building with no place, a key without text and a
  // negative number.
  EXPECT_EQ(GetBuildingNameText(5) + GetFeatureNameText(0) + GetArmyNameText(-1), "");
  EXPECT_EQ(FindEventText("TIME"_cc), "");
  ExpectLogged("[BLDG_NAME005] is out of range");
}

// The voices have as many places as they have lines, whatever order the lines come in.
TEST_F(NameTablesTest, EachOfTheTwentyVoicesIsNamedByItsNumber) {
  std::string text = "[HERO_NAME000] Lord\n";
  for (int n = 19; n >= 0; --n) text += Format("[VOICE_NAME%03d] Voice %d\n", n, n);
  Load(text + "[FEAT_NAME000] Ford\n");
  for (int n = 0; n < 20; ++n) EXPECT_EQ(GetVoiceNameText(n), Format("Voice %d", n));
  // One past the last voice is empty rather than an overrun.
  EXPECT_EQ(GetVoiceNameText(20), "");
  EXPECT_EQ(GetHeroNameText(0) + GetFeatureNameText(0), "LordFord");
}

TEST_F(NameTablesTest, FindsEventsAndProfilesByName) {
  Load(
      "[EVENT_TIME] Time passes\n[EVENT_KILL] A unit dies\n[CAI_Turtle] Slow\n"
      "[CUAI_DESC_Late] Too early\n[CUAI_NAME_Late] Laggard\n"
      "[CUAI_NAME_Bold] Daring\n[CUAI_DESC_BOLD] Goes first\n");
  EXPECT_EQ(FindEventTextByName("TIME"), "Time passes");
  // NONE has no line of its own and gets the text of KILL; with no events loaded at all the answer
  // is empty, as in the first test.
  EXPECT_EQ(FindEventText("NONE"_cc), "A unit dies");
  EXPECT_EQ(FindCaiText("turtle"), "Slow");
  EXPECT_EQ(FindCaiText("Hare"), std::nullopt);
  // Profile names match in any letter case, which also joins the BOLD description to Bold.
  EXPECT_EQ(FindCuaiName("bold"), "Daring");
  EXPECT_EQ(FindCuaiDescription("Bold"), "Goes first");
  // This description came before the line that names its profile, so it was not kept.
  EXPECT_EQ(FindCuaiDescription("Late"), "");
}

}  // namespace
}  // namespace kv
