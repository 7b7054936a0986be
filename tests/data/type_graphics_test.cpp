/*
 * Checks which number the army, scenery and effect loaders give to each graphic. The tests write
 * tables, archives and XML into a test installation, run the loaders, then look up tags in the
 * sprite bank or read the list of missile codes. The input must be in place before the loaders
 * run, since they are called once per test.
 */
#include "core/text/format.h"
#include "data/effects/effect_definitions.h"
#include "data/types/feature_table.h"
#include "installation_fixture.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

class TypeGraphicsTest : public InstallationTest {
 protected:
  // The bank must exist before a loader runs. The derived destructor removes it before the base
  // class is torn down.
  TypeGraphicsTest() { Component<SpriteBank>::Create(1 << 20); }
  ~TypeGraphicsTest() override { Component<SpriteBank>::Destroy(); }

  static FourCc TagAt(SpriteCategory category, int number) {
    return TheSpriteBank().GetSpriteTag(TheSpriteBank().GetSpriteIndex(category, number));
  }
};

TEST_F(TypeGraphicsTest, EachTypesGraphicHasTheNumberOfItsSlot) {
  // AHBX gets no archive or XML, yet it still uses up a number, so AHHX is found at 1 and not at
  // 0.
  WriteSystemTable("Army.cfg",
                   "[HEADINGS]\n[LIST]\n[ARMIES]\n    AHBX\n[HEROES]\n    AHHX\n[END]\n");
  TestArchives::Mount("Assets\\Sides\\Knights.xcr", {RecordEntry("AHHX.ARM", MakeArmyType({}))});
  ScratchHome::Write("Assets\\Sides\\Knights.en", R"(<Side><Army id="AHHX"/></Side>)");
  TestArchives::Mount("Assets\\Features\\Trees.xcr", {RecordEntry("FTR1.FEA", SceneryType{})});
  ScratchHome::Write("Assets\\Features\\Trees.en", R"(<Features><Feature id="FTR1"/></Features>)");
  ScratchHome::Write("Assets\\Effects\\Effects1.en",
                     R"(<Effects><Missile id="EMA0"/><Other/><Effect id="EZ01"/></Effects>)");
  LoadArmyTable();
  LoadFeatureTable();
  LoadEffectDefinitions();

  EXPECT_EQ(TagAt(SpriteCategory::kArmy, 1), "AHHX"_cc);
  EXPECT_EQ(TagAt(SpriteCategory::kScenery, 0), "FTR1"_cc);
  EXPECT_EQ(TagAt(SpriteCategory::kMissile, 0), "EMA0"_cc);
  EXPECT_EQ(TagAt(SpriteCategory::kEffect, 1), "EZ01"_cc);
  EXPECT_THAT(MissileCodes(), testing::ElementsAre("EMA0"_cc));
}

TEST_F(TypeGraphicsTest, LeavesOutMissilesBeyondTheLimit) {
  std::string xml = "<Effects>";
  // The bound is inclusive to write one missile too many: EM00 to EM63 fill the 64 places, and
  // EM64 is logged and left out.
  for (int n = 0; n <= kMaxMissiles; ++n) xml += Format(R"(<Missile id="EM%02d"/>)", n);
  ScratchHome::Write("Assets\\Effects\\Effects1.en", xml + "</Effects>");
  LoadEffectDefinitions();
  EXPECT_EQ(std::ssize(MissileCodes()), kMaxMissiles);
  ExpectLogged("no room for EM64");
}

}  // namespace
}  // namespace kv
