/*
 * Checks how help texts are read from Help.cfg for one race and put together into title lines,
 * descriptions, hotkeys and requirements. Loaded texts are global, so the fixture frees them after
 * each test.
 */
#include "data/texts/help_texts.h"

#include "data/sides/availability_table.h"
#include "installation_fixture.h"

namespace kv {
namespace {

class HelpTextsTest : public InstallationTest {
 protected:
  ~HelpTextsTest() override { FreeHelpTexts(); }
};

TEST_F(HelpTextsTest, ARacesOwnWordingWinsOverTheCommonOne) {
  // The suffix _D is used for the dwarf, while _U belongs to another race and is passed over
  // although it comes first. Of the hotkey text only the first character counts.
  ScratchHome::Write(LanguageFile("Help.cfg"),
                     "[BWG0_Name] Wall\r\n[BWG0_Name_D] Rampart\r\n[BWG0_HKey] Wx\r\n"
                     "[BWG0_Desc_U] Of bones\r\n[BWG0_Desc] Of stone\r\n[BWRA_Name] Ramp\r\n"
                     "[BWRA_Requ] " +
                         std::string(150, 'x'));
  ASSERT_GT(LoadHelpTexts(Race::kDwarf), 0);
  EXPECT_EQ(GetHelpTitleLine("BWG0"_cc), "Rampart  (W)");
  EXPECT_EQ(GetHelpDescription("BWG0"_cc), "Of stone");
  EXPECT_EQ(GetHelpTitleLine("BWRA"_cc), "Ramp  ");
  // An entry without a hotkey gives a null character, an unknown code gives no value at all. The
  // requirement of 150 characters is cut to 99.
  EXPECT_EQ(GetHelpHotkey("BWRA"_cc), '\0');
  EXPECT_EQ(GetHelpRequirement("BWRA"_cc), std::string(99, 'x'));
  EXPECT_EQ(GetHelpHotkey("BZZZ"_cc), std::nullopt);

  // Loading without the file must also drop the texts of the previous load.
  ASSERT_TRUE(DeleteFileByName(LanguageFile("Help.cfg")));
  EXPECT_EQ(LoadHelpTexts(Race::kDwarf), 0);
  EXPECT_EQ(GetHelpTitleLine("BWG0"_cc), std::nullopt);
}

TEST_F(HelpTextsTest, CoversWhatTheRaceCanMakeAndGivesAUnitsSize) {
  ArmyType giant = MakeArmyType("AOGX"_cc);
  giant.size = 4;
  for (const ArmyType& type : {giant, MakeArmyType("AABA"_cc), MakeArmyType("AHMX"_cc)}) {
    types_.AddArmy(type);
    types_.AddDependency({type.code == "AHMX"_cc ? Race::kKnight : Race::kOrc, type.code});
  }
  // The dependencies must be built before the texts are loaded, since they decide which codes the
  // race can make. The archer belongs to the knights and gets no text.
  BuildRaceDependencies();
  ScratchHome::Write(LanguageFile("Help.cfg"),
                     "[AOGX_Name] Giant\n[AOGX_HKey] G\n[AABA_Name] Bat\n[AHMX_Name] Archer\n");
  LoadHelpTexts(Race::kOrc);
  EXPECT_EQ(GetHelpTitleLine("AOGX"_cc), "Giant  4  (G)");
  EXPECT_EQ(GetHelpTitleLine("AABA"_cc), "Bat  0.5  ");
  EXPECT_EQ(GetHelpTitleLine("AHMX"_cc), std::nullopt);
}

}  // namespace
}  // namespace kv
