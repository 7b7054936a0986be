// The pause, the order markers and the wall line that a drag lays out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_services.h"
#include "battle/battle_state.h"
#include "battle/input/command_state.h"
#include "battle/input/mouse_schemes.h"
#include "battle/input/pointer_mode.h"
#include "battle/pause.h"
#include "battle/score_boxes.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/messages/items.h"
#include "scenario/game_options_block.h"
#include "sprites/object_grid.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"
#include "world/unit_world.h"

namespace kv {
namespace {

// The machine's clock runs on during a pause, while the game clock must not. The speed and volume
// found at the start of the pause are what come back.
TEST(Pause, StopsTheClockAndSilencesUntilResumedOrCancelled) {
  ScratchHome home;
  SetGameSpeed(GameSpeed::kFast);
  TheOptions().overallVolume = 3;
  SetGameClock(5'000);

  TogglePause(true);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kPaused);
  EXPECT_EQ(TheOptions().overallVolume, 0);
  const std::int32_t stopped = GetGameClock();
  home.Machine().AdvanceClock(1'000);
  AdvanceGameClock();
  EXPECT_EQ(GetGameClock(), stopped);

  // The argument doesn't choose between pausing and resuming: each call flips the state. This one
  // resumes, and the same call further down pauses again.
  TogglePause(false);
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kFast);
  EXPECT_EQ(TheOptions().overallVolume, 3);
  home.Machine().AdvanceClock(1'000);
  AdvanceGameClock();
  EXPECT_GT(GetGameClock(), stopped);

  // A battle that ends while paused gives both back; once only.
  TogglePause(false);
  TheOptions().overallVolume = 0;
  CancelPause();
  EXPECT_EQ(GetGameSpeed(), GameSpeed::kFast);
  EXPECT_EQ(TheOptions().overallVolume, 3);
  // The pause is already over, so a second cancel has nothing to give back and must not bring the
  // old 3 over this 2.
  TheOptions().overallVolume = 2;
  CancelPause();
  EXPECT_EQ(TheOptions().overallVolume, 2);
  // The speed is global and would carry over into later tests.
  SetGameSpeed(GameSpeed::kNormal);
}

// Knows three wall pieces, BWE0 to BWE2, and BWRA, which has no sibling pieces. The wall tests
// depend on that difference.
class BattleServices : public UnitWorld {
 protected:
  BattleServices() {
    ResetCommandState();
    TheOptions().mouseEffects = true;
    for (const FourCc code : {"BWE0"_cc, "BWE1"_cc, "BWE2"_cc, "BWRA"_cc})
      types.AddBuilding(MakeBuildingType(code));
  }

  // Order markers are particle bursts in the object grid, so counting those shows whether a marker
  // is there.
  static int CountBursts() {
    int bursts = 0;
    TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
      if (object.kind == MapObjectKind::kParticleBurst) ++bursts;
    });
    return bursts;
  }

  // Puts the command state where a drag has just begun, with the start as segment 0. The count
  // begins again at 1, so a second call in a test drops the earlier line.
  static void StartWall(Cell start, FourCc code = "BWE0"_cc) {
    BattleCommandState& state = CommandState();
    state.pendingCode = code;
    state.wall = {.active = true, .start = start, .last = start, .count = 1};
    state.wallSegments[0] = {code, start};
  }

  // Writes a segment as column, row and the last letter of its code: BWE1 at (5, 4) becomes
  // "5,4:1".
  static std::vector<std::string> Line() {
    std::vector<std::string> line;
    for (int n = 0; n < GetWallSegmentCount(); ++n) {
      const WallSegment segment = GetWallSegment(n);
      line.push_back(std::to_string(segment.cell.x) + "," + std::to_string(segment.cell.y) + ":" +
                     std::string(1, segment.code[3]));
    }
    return line;
  }
};

TEST_F(BattleServices, AnOrderMarkerAppearsAndGoesAgain) {
  TheOptions().mouseEffects = false;
  PlaceOrderMarker({200, 150}, MarkerStyle::kMove);
  EXPECT_EQ(CountBursts(), 0);

  TheOptions().mouseEffects = true;
  PlaceOrderMarker({200, 150}, MarkerStyle::kAttack);
  ASSERT_EQ(CountBursts(), 1);
  int frames = 0;
  // The game clock moves 50 ms a step. The limit of 400 steps, or 20 seconds, keeps a marker that
  // stays from hanging the test.
  for (; frames < 400 && CountBursts() > 0; ++frames) {
    SetGameClock(GetGameClock() + 50);
    TheObjectGrid().UpdateObjectGrid();
  }
  EXPECT_EQ(CountBursts(), 0);
  EXPECT_GT(frames, 1);
}

// Segments stand two tiles apart, so column and row must be odd or even as the start's are; other
// cells move down by one. From (3, 4), the cell (8, 5) becomes (7, 4).
TEST_F(BattleServices, AWallDragAddsSegmentsInStepWithItsStart) {
  StartWall({3, 4});
  EXPECT_TRUE(AddWallSegmentAt({6, 4}));   // Down to the odd column 5.
  EXPECT_FALSE(AddWallSegmentAt({5, 4}));  // Already there.
  EXPECT_FALSE(AddWallSegmentAt({-1, 4}));
  EXPECT_FALSE(AddWallSegmentAt({64, 4}));
  EXPECT_TRUE(AddWallSegmentAt({8, 5}));  // To (7, 4).
  // The middle segment has neighbours to the west and east and becomes piece 1, while the ends
  // keep piece 0.
  EXPECT_EQ(Line(), (std::vector<std::string>{"3,4:0", "5,4:1", "7,4:0"}));

  // An odd start refuses column 0, where no odd column is left.
  StartWall({3, 5});
  // Column 0 would move down to -1, off the map.
  EXPECT_FALSE(AddWallSegmentAt({0, 5}));
  EXPECT_TRUE(AddWallSegmentAt({3, 8}));
  EXPECT_TRUE(AddWallSegmentAt({3, 9}));
  // Row 8 moved down to 7. With neighbours to the north and south the middle becomes piece 2.
  EXPECT_EQ(Line(), (std::vector<std::string>{"3,5:0", "3,7:2", "3,9:0"}));
}

TEST_F(BattleServices, JunctionsAndCodesWithoutPiecesKeepTheFirstPiece) {
  // A T: the junction at (5, 5) has west, east and south.
  StartWall({3, 5});
  // West and east alone would make (5, 5) piece 1, but the branch to the south leaves it with
  // piece 0.
  for (const Cell cell : {Cell{5, 5}, Cell{7, 5}, Cell{5, 7}}) EXPECT_TRUE(AddWallSegmentAt(cell));
  EXPECT_EQ(Line(), (std::vector<std::string>{"3,5:0", "5,5:0", "7,5:0", "5,7:0"}));

  StartWall({4, 4}, "BWRA"_cc);
  EXPECT_TRUE(AddWallSegmentAt({6, 4}));
  EXPECT_TRUE(AddWallSegmentAt({8, 4}));
  // The middle of this row would change its piece in a BWE wall. BWRA has none to change to, so
  // its code stays.
  EXPECT_EQ(Line(), (std::vector<std::string>{"4,4:A", "6,4:A", "8,4:A"}));
}

TEST_F(BattleServices, AWallLineHoldsAtMostSixtyFourSegments) {
  StartWall({0, 0});
  // The start counts as the first segment, and the loop's own try at (0, 0) is refused as a
  // duplicate.
  int added = 1;
  // A row offers 32 cells, so two rows reach the limit. The margin of 4 lets the loop run past it,
  // so a missing limit would show.
  for (int y = 0; y < 64 && added < kMaxWallSegments + 4; y += 2) {
    for (int x = 0; x < 64; x += 2) {
      if (AddWallSegmentAt({x, y})) ++added;
    }
  }
  EXPECT_EQ(added, kMaxWallSegments);
  EXPECT_EQ(GetWallSegmentCount(), kMaxWallSegments);
}

// The unit stands on a cell in step with the start, so the refusal comes from the unit and not
// from the spacing.
TEST_F(BattleServices, AWallSegmentIsRefusedWhereTheWallCannotStand) {
  ASSERT_NE(Create({6, 4}), nullptr);
  StartWall({4, 4});
  EXPECT_FALSE(AddWallSegmentAt({6, 4}));
  EXPECT_EQ(GetWallSegmentCount(), 1);
}

// The hero brings its items into the battle, one message for each filled slot, for the host to
// number.
TEST_F(BattleServices, TheHerosItemsComeIntoTheBattleSlotBySlot) {
  // This machine is not the host, so it sends its items unnumbered.
  FakeNetwork network{kSecondMachine};
  HeroRecord hero;
  hero.items[0].item = 3;
  hero.items[7].item = 12;
  SetCurrentHero(hero);
  EquipHeroItems();
  const std::vector<PutItemMessage> sent = network.Peer().Sent<PutItemMessage>();
  // Two slots are filled, and the empty ones between and after them send nothing.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].slot, 0);
  EXPECT_EQ(sent[0].item.item, 3);
  EXPECT_EQ(sent[1].slot, 7);
  EXPECT_EQ(sent[1].item.item, 12);
  for (const PutItemMessage& message : sent) {
    EXPECT_EQ(message.itemNumber, PutItemMessage::kUnnumbered);
    EXPECT_EQ(message.container, ObjectId{0}) << "no hero unit yet";
    EXPECT_EQ(message.heroRow, GetLocalPlayer());
    EXPECT_TRUE(message.writeHeroRow);
  }
  // The current hero is global, so an empty one is put back for later tests.
  SetCurrentHero(HeroRecord{});
}

TEST_F(BattleServices, TheKeepLevelsAreScoredEverySecondAndAHalf) {
  GameOptionsBlock options;
  options.gameType = GameType::kKingOfTheCastle;
  SetBattleOptions(options);
  for (const PlayerId side : {0, 1, 3}) EditSideSlot(side).present = true;
  // Side 3 is present but out of the game, and must score -1 like the absent sides.
  SetSideOut(3, true);
  const auto keep = [&](FourCc code, PlayerId owner, Cell tile) {
    world.Show(world.Add<BuildingLogicObject>({tile.x, tile.y, 1, 1}, owner), tile, code);
  };
  keep("BKG0"_cc, 0, {4, 4});
  keep("BKG3"_cc, 0, {8, 4});
  keep("BWE0"_cc, 1, {12, 4});

  UpdateScoreBoxes(true);
  EXPECT_TRUE(TheMapView().AreScoreBoxesShown());
  // A keep is worth its last digit plus one, and the best one counts: BKG0 and BKG3 give side 0 a
  // score of 4, not 1 + 4. The wall earns side 1 nothing.
  EXPECT_EQ(TheMapView().GetScoreBoxState().scores, (SideScores{4, 0, -1, -1, -1, -1}));

  keep("BKG4"_cc, 1, {16, 4});
  UpdateScoreBoxes(false);
  // True counts at once, but false waits for the interval, so the new keep doesn't show yet. At
  // 1501 ms, just past it, BKG4 gives 5.
  EXPECT_EQ(TheMapView().GetScoreBoxState().scores[1], 0);
  world.PassRealTime(1'501);
  UpdateScoreBoxes(false);
  EXPECT_EQ(TheMapView().GetScoreBoxState().scores[1], 5);

  // A game type without scores hides them.
  SetBattleOptions({});
  UpdateScoreBoxes(true);
  EXPECT_FALSE(TheMapView().AreScoreBoxesShown());
  // Side slots and the mark for being out are shared state, so they are cleared for later tests.
  for (const PlayerId side : {0, 1, 3}) EditSideSlot(side) = {};
  SetSideOut(3, false);
}

}  // namespace
}  // namespace kv
