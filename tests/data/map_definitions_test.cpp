/*
 * Loads the feature, terrain and treasure tables from small hand-written files and checks how
 * rows, slots and numbers come out. Features need two sources that agree: an archive with the
 * scenery records and an .en file that names and orders them. Terrain pieces are handed one by one
 * to a callback, which may refuse them. Files and archives have to be in place before the load,
 * and a later load replaces what an earlier one left.
 */
#include "core/archives/xcr_manager.h"
#include "data/types/feature_table.h"
#include "data/types/terrain_definitions.h"
#include "data/types/treasure_table.h"
#include "installation_fixture.h"

namespace kv {
namespace {

using MapDefinitionsTest = InstallationTest;

// Each family takes a heading row, its features and a gap. Rocks fill rows 0 to 2 and Trees rows 3
// to 6, seven in all, so FTR2 is in row 5. Scenery slots count features alone, which puts it in
// slot 2.
TEST_F(MapDefinitionsTest, FeatureRowsCountHeadingsButScenerySlotsDoNot) {
  const auto scenery = [](FourCc code) {
    return RecordEntry(code.Text() + ".FEA", SceneryType{code});
  };
  TestArchives::Mount("Assets\\Features\\Rocks.xcr", {scenery("FRK1"_cc)});
  TestArchives::Mount("Assets\\Features\\Trees.xcr", {scenery("FTR1"_cc), scenery("FTR2"_cc)});
  // The wrong closing tag makes this file malformed; it is logged and skipped, and the other
  // families still load.
  ScratchHome::Write("Assets\\Features\\Broken.en", "<Features><Feature></Oops>");
  ScratchHome::Write("Assets\\Features\\Rocks.en",
                     R"(<Features name="Rocks"><Feature id="FRK1" name="Rock"/></Features>)");
  ScratchHome::Write("Assets\\Features\\Trees.en", R"(<Features name="Trees">
      <Feature id="FTR1" name="An oak of a thousand years"/>
      <feature id="FTR2" name="Elm" icon="3" delay="80" frame1="2"/></Features>)");

  ASSERT_EQ(LoadFeatureTable(), 7);
  ExpectLogged("Broken.en is malformed");
  EXPECT_EQ(GetFeatureTypeRecord(3).text.View(), "-- TREES --");
  EXPECT_FALSE(GetFeatureTypeFlag(3));
  EXPECT_EQ(FindFeatureTypeIndex("FTR2"_cc), 5);
  EXPECT_EQ(FindSceneryTypeIndex("FTR2"_cc), 2);
  EXPECT_EQ(std::tuple(GetFeatureTypeValue("FTR2"_cc), GetFeatureDelay(5), GetFeatureFirstFrame(5)),
            std::tuple(3, 80, 2));
  // The name is cut to 19 characters.
  EXPECT_EQ(GetSceneryTypeAt(1).name.View(), "An oak of a thousan");
  // An empty code must not match a heading or a gap.
  EXPECT_EQ(FindFeatureTypeIndex({}), std::nullopt);

  // Trees.en still lists features whose archive is now closed. The load reports 0 and logs the
  // first missing one, yet the Rocks feature can still be found.
  TheArchives().CloseXcrArchive("Trees.xcr");
  EXPECT_EQ(LoadFeatureTable(), 0);
  EXPECT_NE(FindFeatureType("FRK1"_cc), nullptr);
  EXPECT_EQ(FindFeatureType("FTR1"_cc), nullptr);
  ExpectLogged("FTR1 from Assets\\Features\\Trees.xcr");
}

// A family's terrain and its features have archives of the same name in two folders.
TEST_F(MapDefinitionsTest, AFamilysTerrainDoesNotHideItsFeatures) {
  TestArchives::Mount("Assets\\Terrain\\Meadow.xcr", {RecordEntry("G1.ter", SceneryType{})});
  // Both archives are called Meadow.xcr, so a lookup by bare file name could settle on the terrain
  // one and miss FMD1.FEA.
  TestArchives::Mount("Assets\\Features\\Meadow.xcr",
                      {RecordEntry("FMD1.FEA", SceneryType{"FMD1"_cc})});
  ScratchHome::Write("Assets\\Features\\Meadow.en",
                     R"(<Features name="Meadow"><Feature id="FMD1" name="Daisies"/></Features>)");
  EXPECT_EQ(LoadFeatureTable(), 3);  // Its heading, the feature and the gap after it.
  EXPECT_NE(FindFeatureType("FMD1"_cc), nullptr);
}

// A tile belongs to the last group and subgroup read before it in its file. The unknown group 999
// is logged and leaves G1 with subgroup 9.
TEST_F(MapDefinitionsTest, TerrainPiecesTakeTheGroupsBeforeThem) {
  ScratchHome::Write("Assets\\Terrain\\Grass.en", R"(<Terrain>
      <Group type="4" name="Grass"/><SubGroup type="9" name="Long"/><Group type="999"/>
      <Tile id="G1" name="Meadow" palette="Default" smooth="YES" edge="1,2,3,4,5,6,7,8,9"/>
      </Terrain>)");
  ScratchHome::Write("Assets\\Terrain\\Sand.en", R"(<Terrain><Group type="5" name="Sand"/>
      <Tile id="S1" palette="dry" big="yes" edge="1,2,3,4,5,6,7,8,9,10,11,12"/>
      <Tile id="BAD"/><Tile id="S3"/></Terrain>)");

  std::vector<TerrainPieceInfo> pieces;
  const int count = LoadTerrainDefinitions([&](const TerrainPieceInfo& piece) {
    pieces.push_back(piece);
    // Refusing BAD ends the reading there: S3 is never handed over, and the refused piece is not
    // in the count.
    return piece.id != "BAD";
  });
  EXPECT_EQ(count, 2);
  ASSERT_EQ(pieces.size(), 3u);
  // Nine edges are given and eight are kept, with zeros behind them. S1, which is marked big,
  // keeps all twelve.
  EXPECT_EQ(pieces[0].edges, (std::array<int, 12>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(pieces[0].smooth && !pieces[0].ownPalette && pieces[0].subGroup == 9);
  EXPECT_EQ(pieces[1].edges.back(), 12);
  EXPECT_TRUE(pieces[1].ownPalette && !pieces[1].smooth);
  EXPECT_EQ(std::tuple(pieces[1].archive, pieces[1].slot, pieces[1].paletteGroup, pieces[1].group),
            std::tuple("Sand.xcr", 1, 1, 5));
  EXPECT_TRUE(GetIndexMarkFlag(4) && !GetIndexMarkFlag(9) && !GetIndexMarkFlag(0));
  // A subgroup's value is the group it stands under: 9 leads back to 4.
  EXPECT_EQ(GetIndexMarkValue(9), 4);
  ExpectLogged("no terrain type 999");

  // The names are loaded without the callback, so BAD stops nothing here, and the last number, 3,
  // matches the place of S3 in its file.
  const auto names = LoadTerrainGroupNames();
  EXPECT_EQ(names.at(3).text, "  Meadow");
  EXPECT_EQ(names.back().number, 3);
}

TEST_F(MapDefinitionsTest, TreasuresNeedAClosingLine) {
  const std::string text = "[TREASURES]\n    1 2 34 5 Goblet\n[SETS]\n 2  4 Crown\n";
  WriteSystemTable("Item.cfg", text + "[END]\n");
  // One treasure row and one set row make the 2.
  ASSERT_EQ(LoadTreasureTable(), 2);
  EXPECT_EQ(GetTreasureTable().rows[0].values, (std::array{1, 2, 34, 5}));
  EXPECT_EQ(GetTreasureTable().setTexts[0].text, "Crown");

  // The same text without [END] is refused as a whole, and the rows of the good load before it are
  // dropped too.
  WriteSystemTable("Item.cfg", text);
  EXPECT_EQ(LoadTreasureTable(), 0);
  EXPECT_TRUE(GetTreasureTable().rows.empty());
}

}  // namespace
}  // namespace kv
