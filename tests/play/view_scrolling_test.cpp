// The ways a player moves the view: a pointer held at the edge of the screen, at a pace that a
// player can aim by (one scroll step for each tick of the battle, however often the main loop goes
// round), and a click on the minimap.
#include <gtest/gtest.h>

#include "ai/river_battle.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"

namespace kv {
namespace {

constexpr int kTickMs = 50;
constexpr Point kMiddle{400, 200};
constexpr Cell kStart{19, 22};  // Far enough from every side of the 64-tile map.

class ViewScrolling : public RiverBattle {
 protected:
  // How far the view goes while the pointer rests at one spot for the given time.
  Cell Travel(Point at, int milliseconds) {
    game_.MoveTo(kMiddle);
    game_.Pass(kTickMs);
    TheMapView().SetViewOrigin(kStart);
    game_.MoveTo(at);
    game_.Pass(milliseconds);
    const Cell moved = TheMapView().GetViewOrigin() - kStart;
    game_.MoveTo(kMiddle);
    return moved;
  }
};

TEST_F(ViewScrolling, EachTickMovesTheViewByTheScrollRate) {
  constexpr int kHeldMs = 150;
  constexpr int kTicks = kHeldMs / kTickMs;
  const int right = TheMapView().GetMapViewScreenWidth() - 1;
  struct Case {
    Point at;
    Cell direction;
  };
  for (const int rate : {1, 3, 5}) {
    TheOptions().scrollRate = static_cast<std::int16_t>(rate);
    for (const auto& [at, direction] : {Case{{right, 200}, {1, 0}}, Case{{0, 200}, {-1, 0}},
                                        Case{{400, 0}, {0, -1}}, Case{{0, 0}, {-1, -1}}}) {
      SCOPED_TRACE(testing::Message() << "rate " << rate << " at " << at.x << "," << at.y);
      const Cell moved = Travel(at, kHeldMs);
      // The first tick may come at once or a whole period later.
      for (const auto& [distance, way] :
           {std::pair{moved.x, direction.x}, {moved.y, direction.y}}) {
        EXPECT_GE(distance * way, rate * way * way * (kTicks - 1));
        EXPECT_LE(distance * way, rate * way * way * (kTicks + 1));
        if (way == 0) {
          EXPECT_EQ(distance, 0);
        }
      }
    }
  }
}

TEST_F(ViewScrolling, AClickOnTheMinimapCentresTheViewThere) {
  const Rect minimap = FindCommandPanel()->Layout().minimap;
  const int tiles = TheMapView().GetMapWidthTiles();
  // Points whose tiles a centred view can reach, away from the edges of the map.
  for (const Point at : {Point{48, 40}, Point{64, 64}, Point{80, 88}}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    game_.Click(minimap.TopLeft() + at);
    game_.Pass(kTickMs);
    const Cell centre = TheMapView().GetViewCentreTile();
    const Cell wanted{at.x * tiles / minimap.width, at.y * tiles / minimap.height};
    EXPECT_NEAR(centre.x, wanted.x, 1);
    EXPECT_NEAR(centre.y, wanted.y, 1);
  }
}

}  // namespace
}  // namespace kv
