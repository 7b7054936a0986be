// What every battle loads first.
#include "data/game_data.h"

#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "installation_fixture.h"
#include "support/test_display.h"

namespace kv {
namespace {

class GameData : public InstallationTest {
 protected:
  ~GameData() override {
    SetArmyTable({});
    SetBuildingTable({});
  }

  TestDisplay display_{home_};
};

// Without a single unit or building there is nothing to play, and the start is refused.
TEST_F(GameData, WithoutUnitsOrBuildingsNoBattleCanBegin) {
  WriteSystemTable("Other.cfg", "");
  EXPECT_FALSE(LoadGameData());
  EXPECT_EQ(GetArmyCount(), 0);
  EXPECT_EQ(GetBuildingCount(), 0);
}

}  // namespace
}  // namespace kv
