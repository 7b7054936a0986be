/*
 * Checks what battle set-up works out before play: the ambience drawn from a list of terrain
 * pieces, the number of scattered mines, and the cell where the first view begins. The last test
 * also runs the opening view against MapCamera, since both must agree on the farthest cell a
 * scroll can reach.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_display.h"
#include "battle/battle_start.h"
#include "battle/map_analysis.h"
#include "battle/map_structures.h"
#include "battleview/map_camera.h"

namespace kv {
namespace {

TEST(MapAnalysis, NamesTheAmbienceAfterThePrevailingGround) {
  struct Case {
    std::vector<FourCc> pieces;
    std::string_view name;
    EaxRoom room;
  };
  // TWX0 outnumbers TSF0 two to one in the second case and the answer is still Desert, so the
  // highest count alone does not decide.
  const std::vector<Case> cases{
      {{"TWX0"_cc, "TYX0"_cc, "TGX0"_cc}, "Coast", EaxRoom::kPlain},
      {{"TWX0"_cc, "TWX0"_cc, "TSF0"_cc}, "Desert", EaxRoom::kPlain},
      {{"TWX0"_cc, "TGX0"_cc}, "Plains", EaxRoom::kLivingRoom},
      {{"THX0"_cc, "THB0"_cc, "TIX0"_cc}, "Plains", EaxRoom::kGeneric},
      {{"TEX0"_cc, "TEX0"_cc, "TGX0"_cc}, "Prairie", EaxRoom::kAlley},
      {{"tix0"_cc, "TSG0"_cc, "TSG1"_cc}, "Arctic", EaxRoom::kPlain},
  };
  for (const Case& each : cases) {
    const MapAmbience ambience = ClassifyTerrain(each.pieces);
    EXPECT_EQ(ambience.terrainName, each.name) << each.pieces.back().Text();
    EXPECT_EQ(ambience.room, each.room) << each.name;
  }
}

TEST(MapStructures, MinesGrowWithRichesPlayersAndRoom) {
  EXPECT_EQ(GetScatteredMineCount(0, 4, 128), 4);
  EXPECT_EQ(GetScatteredMineCount(0, 1, 64), 0);
  EXPECT_EQ(GetScatteredMineCount(1, 3, 192), 6);
  EXPECT_EQ(GetScatteredMineCount(2, 6, 256), 18) << "a sixth player adds none";
}

TEST(OpeningView, CentresOnTheStartWithinTheMap) {
  constexpr Size kView{800, 456};
  // The view holds 800 / 32 = 25 by 456 / 24 = 19 cells, with halves of 12 and 9: 30 - 12 = 18 and
  // 30 - 9 = 21. From {2, 2} the same sums fall below zero and stop at 0.
  EXPECT_EQ(GetOpeningViewOrigin({30, 30}, kView, 64), (Cell{18, 21}));
  EXPECT_EQ(GetOpeningViewOrigin({2, 2}, kView, 64), (Cell{0, 0}));
}

// Near the far corner the first view is as far as a scroll goes, so that pushing the view right or
// down from there never moves it back.
TEST(OpeningView, StopsWhereTheScrollStops) {
  // A height of 880 is 36 rows of 24 and 16 pixels over, so both sides must treat a cut row alike.
  for (const Size view : {Size{800, 456}, Size{1024, 624}, Size{1280, 880}, Size{1600, 1056}}) {
    SCOPED_TRACE(view.width);
    MapCamera camera({view.width, view.height + kCommandPanelHeight},
                     {0, 0, view.width, view.height}, {64, 64});
    const Cell opening = GetOpeningViewOrigin({63, 63}, view, 64);
    camera.SetMapViewScrollTarget(opening + Cell{1, 1});
    EXPECT_EQ(camera.GetMapViewScrollTarget(), opening);
  }
}

}  // namespace
}  // namespace kv
