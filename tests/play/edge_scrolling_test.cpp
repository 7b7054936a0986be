// The view follows a pointer held at the edge of the screen at a pace that a player can aim by:
// one scroll step for each tick of the battle, however often the main loop goes round.
#include <gtest/gtest.h>

#include "ai/river_battle.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"

namespace kv {
namespace {

constexpr int kTickMs = 50;
constexpr Point kMiddle{400, 200};
constexpr Cell kStart{19, 22};  // Far enough from every side of the 64-tile map.

class EdgeScrolling : public RiverBattle {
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

TEST_F(EdgeScrolling, EachTickMovesTheViewByTheScrollRate) {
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

}  // namespace
}  // namespace kv
