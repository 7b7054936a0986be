// The actions of triggers that need the whole battle: its weather, its clock box, its creation
// queues, its scenery, its effects and the panels over its map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "campaign/conversation_panel.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using Action = TriggerActionKind;

constexpr FourCc kFootman = "AHKX"_cc;
constexpr FourCc kEnemyCamp = "BPOH"_cc;  // It takes nobody in.
constexpr Cell kField{14, 30};

int CountUnits(FourCc code, std::string_view name = {}) {
  int count = 0;
  for (const UnitLogicObject& unit : UnitsOf(0)) {
    if (unit.GetObjectCode() == code && (name.empty() || unit.record.name.View() == name)) ++count;
  }
  return count;
}

// The first scenery type of the family that the map is painted with.
FourCc AnySceneryCode() {
  for (int slot = 0; slot < 64; ++slot) {
    if (const FourCc code = GetSceneryTypeAt(slot).code) return code;
  }
  return {};
}

int CountScenery(FourCc code) {
  int count = 0;
  TheObjectGrid().ForEachObject([&](const MapObjectBase& object) {
    if (object.kind == MapObjectKind::kScenery && object.code == code) ++count;
  });
  return count;
}

// Effects in the grid of this kind, wherever they stand.
int CountEffects(FourCc code) {
  int count = 0;
  TheObjectGrid().ForEachObject([&](const MapObjectBase& object) {
    if (object.kind == MapObjectKind::kEffect && object.code == code) ++count;
  });
  return count;
}

constexpr std::string_view kVigil = "Vigil.nis";
constexpr std::string_view kVigilFirstLine = "The beacons on Harrow Tor are lit.";

// 1 while the conversation box is open on the given line.
int ConversationOn(std::string_view line) {
  const auto* open = dynamic_cast<const ConversationPanel*>(TheMapView().GetOpenGameDialog());
  return open && open->MessageText() == line ? 1 : 0;
}

struct BattleActionCase {
  const char* name;
  std::function<TriggerAction()> action;
  std::function<int()> measure;  // Taken before and after.
  int change;
};

TriggerAction Make(Action kind, int value = 0, int extra = 0, int parameter = 0) {
  return {.inUse = true,
          .targetMode = TriggerTargetMode::kOneSide,
          .targetSide = 0,
          .kind = kind,
          .value = value,
          .extra = extra,
          .parameter = parameter,
          .tile = kField};
}

const BattleActionCase kCases[] = {
    {"StartRain", [] { return Make(Action::kStartRain, 1, 0, 1); },
     [] { return TheGameViewOverlays().IsRaining() ? 1 : 0; }, 1},
    {"ChangeDaylightToNight", [] { return Make(Action::kChangeDaylight, 1, 0, 0); },
     [] {
       const GameViewOverlays& overlays = TheGameViewOverlays();
       return overlays.IsDayNightChangeRunning() || overlays.IsNighttime() ? 1 : 0;
     },
     1},
    {"StartCountdown", [] { return Make(Action::kStartCountdown, -1, 2); },
     [] { return TheMapView().IsCountdownRunning() ? 1 : 0; }, 1},
    {"CreateUnits",
     [] { return Make(Action::kCreateUnits, 2, 0, static_cast<int>(kFootman.Value())); },
     [] { return CountUnits(kFootman); }, 2},
    {"CreateNamedUnit",
     [] {
       TriggerAction action =
           Make(Action::kCreateNamedUnit, 0, 0, static_cast<int>(kFootman.Value()));
       action.name = "Brannoc";
       return action;
     },
     [] { return CountUnits(kFootman, "Brannoc"); }, 1},
    {"PlaceScenery",
     [] { return Make(Action::kPlaceScenery, 0, 0, static_cast<int>(AnySceneryCode().Value())); },
     [] { return CountScenery(AnySceneryCode()); }, 1},
    // The last of the six presets, which shows a point rather than searching for targets.
    {"CastEffect",
     [] {
       TriggerAction action = Make(Action::kCastEffect, 0, 0, 5);
       action.tile = TheMapView().GetViewCentreTile();  // Nobody is shown a spark out of sight.
       return action;
     },
     [] { return CountEffects("EZ02"_cc); }, 1},
    {"StartConversation",
     [] {
       ScratchHome::Write(JoinPath(GetScenarioFolder(FolderIndex::kUser), kVigil),
                          "<NIS><Character id=\"1\" portrait=\"3\">Sentry Maelis</Character>"
                          "<Message character=\"1\">" +
                              std::string(kVigilFirstLine) +
                              "</Message><Message character=\"0\">Then we ride.</Message></NIS>");
       TriggerAction action = Make(Action::kStartConversation);
       action.name = kVigil;
       return action;
     },
     [] { return ConversationOn(kVigilFirstLine); }, 1},
};

// The installation seen through links, but for a data folder of its own, so that a test can give
// the map loose files as a scenario's maker would.
class LinkedInstallation {
 public:
  LinkedInstallation() {
    namespace fs = std::filesystem;
    std::string name = fs::temp_directory_path() / "vorundale-install-XXXXXX";
    EXPECT_NE(mkdtemp(name.data()), nullptr);
    root_ = name;
    const fs::path real = BuildFolder() / "game";
    LinkEntries(real, root_, "Data");
    std::error_code error;
    fs::create_directory(root_ / "Data", error);
    LinkEntries(real / "Data", root_ / "Data");
  }
  LinkedInstallation(const LinkedInstallation&) = delete;
  ~LinkedInstallation() { std::filesystem::remove_all(root_); }  // The links, not what they name.

  const std::filesystem::path& Root() const { return root_; }

 private:
  static void LinkEntries(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string_view except = {}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
      if (entry.path().filename() == except) continue;
      std::filesystem::create_symlink(entry, to / entry.path().filename(), error);
      EXPECT_FALSE(error) << entry.path();
    }
    EXPECT_FALSE(error) << "no installation in " << from << ": build the content first";
  }

  std::filesystem::path root_;
};

class TriggerActionsInBattle : public testing::TestWithParam<BattleActionCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetCurrentHero({.name = "Orlaith"});
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[1].race = Race::kOrc;
    lineUp.sides[1].colour = 1;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
    // Both sides keep a camp in their corners, or the battle would already be decided.
    RequestCreateBuilding(kEnemyCamp, TileToWorldPixelCentre({56, 60}),
                          InitStructureFromType(1, kEnemyCamp));
    RequestCreateUnit(kFootman, TileToWorldPixelCentre({6, 60}), InitUnitFromType(0, kFootman));
    game_.Pass(50);
    ProcessCreationQueues();
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // As a trigger whose condition holds at once, and the time for what it sent.
  void Fire(const TriggerAction& action) {
    FireAtOnce(action);
    game_.Pass(1000);
    ProcessCreationQueues();
  }
  void FireAtOnce(const TriggerAction& action) {
    TriggerTable& table = TheTriggerTable();
    ASSERT_LT(table.count, kMaxTriggers);
    const int index = table.count++;
    table.records[index] = {.condition = {.kind = TriggerConditionKind::kConversionCount},
                            .waitsForCondition = true,
                            .inUse = true};
    table.records[index].actions[0] = action;
    TheTriggerManager().EvaluateTriggerConditions(0, index);
    EXPECT_EQ(table.records[index].fireCount, 1);
  }

  LinkedInstallation installation_;
  GameDriver game_{installation_.Root()};
};

TEST_P(TriggerActionsInBattle, DoWhatTheySay) {
  const BattleActionCase& c = GetParam();
  const int before = c.measure();
  Fire(c.action());
  EXPECT_EQ(c.measure() - before, c.change);
}

INSTANTIATE_TEST_SUITE_P(All, TriggerActionsInBattle, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The score box that the actions show and fill is what condition 34 reads.
TEST_F(TriggerActionsInBattle, AScoreShownAndReachedFiresItsTrigger) {
  TriggerTable& table = TheTriggerTable();
  ASSERT_LT(table.count, kMaxTriggers);
  const int reached = table.count++;
  table.records[reached] = {
      .condition = {.kind = TriggerConditionKind::kScoreReached, .value = 40, .parameter = 0},
      .fireLimit = 1,  // The timed pass looks at it too.
      .waitsForCondition = true,
      .inUse = true};
  const auto check = [&] {
    TheTriggerManager().EvaluateTriggerConditions(0, reached);
    return table.records[reached].fireCount;
  };
  Fire(Make(Action::kSetScore, 40, 0));
  EXPECT_EQ(check(), 0) << "a hidden score reaches nothing";
  Fire(Make(Action::kShowScore, 0, 0));
  Fire(Make(Action::kSetScore, 39, 0));
  EXPECT_EQ(check(), 0);
  Fire(Make(Action::kAddScore, 1, 0));
  EXPECT_EQ(check(), 1);
}

TEST_F(TriggerActionsInBattle, StopRainEndsTheRain) {
  Fire(Make(Action::kStartRain, 1));
  ASSERT_TRUE(TheGameViewOverlays().IsRaining());
  Fire(Make(Action::kStopRain));
  game_.Pass(10'000);  // The last drops fall.
  EXPECT_FALSE(TheGameViewOverlays().IsRaining());
}

// Only named objects of another side than the action's are drawn again; nothing else is.
TEST_F(TriggerActionsInBattle, HighlightNamedRedrawsTheNamedObjectsOfOtherSides) {
  const Cell centre = TheMapView().GetViewCentreTile();
  const auto add = [](PlayerId side, Cell cell, std::string_view name) {
    UnitRecord record = InitUnitFromType(side, kFootman);
    record.name = name;
    RequestCreateUnit(kFootman, TileToWorldPixelCentre(cell), record);
  };
  add(1, centre + Cell{-6, 0}, "Vessa");
  add(0, centre + Cell{6, 0}, "Vessa");  // The side that the action leaves out.
  add(1, centre + Cell{0, 5}, "Tamm");
  game_.Pass(50);
  ProcessCreationQueues();
  const auto at = [](PlayerId side, std::string_view name) {
    for (const UnitLogicObject& unit : UnitsOf(side)) {
      if (unit.record.name.View() == name && unit.HasDisplayObject()) {
        return unit.GetDisplayObject()
            .screenRect.Moved(-TheMapView().GetViewOriginPixels())
            .Centre();
      }
    }
    ADD_FAILURE() << name << " of side " << side << " is not on the map";
    return Point{};
  };
  const auto redrawn = [](Point point) {
    return std::ranges::any_of(TheMapView().DirtyRects(),
                               [&](const Rect& rect) { return rect.Contains(point); });
  };
  const Point named = at(1, "Vessa");
  const Point ownNamed = at(0, "Vessa");
  const Point other = at(1, "Tamm");
  ASSERT_TRUE(Rect::At({}, TheMapView().GetViewRect().Extent()).Contains(named))
      << "in view, or nothing is drawn";

  TriggerAction action = Make(Action::kHighlightNamed, 0);
  action.name = "Vessa";
  TheMapView().ClearDirtyRects();
  FireAtOnce(action);
  EXPECT_FALSE(TheMapView().NeedsFullRedraw());
  EXPECT_TRUE(redrawn(named));
  EXPECT_FALSE(redrawn(ownNamed));
  EXPECT_FALSE(redrawn(other));

  action.name = "Null";  // The name of no object, whatever objects are called.
  TheMapView().ClearDirtyRects();
  FireAtOnce(action);
  EXPECT_FALSE(TheMapView().IsDirty());
}

// A hint points at a part of the tutorial page that is open; the page is the real one.
TEST_F(TriggerActionsInBattle, ShowHintCalloutPointsOnTheOpenPanel) {
  ScratchHome::Write("Data\\FordHint.txt", R"(At(12,16) Corner(0) To(200,60) "Read on")");
  TriggerAction hint = Make(Action::kShowHintCallout, 0, 0, 1);
  hint.name = "FordHint";
  TheMapView().CloseMapViewPanel();  // The tip of the day.
  game_.Pass(50);
  Fire(hint);  // With no panel open there is nothing to point on.
  ASSERT_EQ(TheMapView().GetOpenGameDialog(), nullptr);

  TriggerAction page = Make(Action::kShowTutorialPanel);
  page.name = "TUT1_WELCOME";
  Fire(page);
  const GamePanel* panel = TheMapView().GetOpenGameDialog();
  ASSERT_NE(panel, nullptr);
  const Point corner = panel->Area().TopLeft();
  const int width = TheDisplay().GetDisplayWidth();
  const auto pixel = [&](const std::vector<std::uint16_t>& picture, Point at) {
    const Point p = corner + at;
    return picture[static_cast<std::size_t>(p.y) * width + p.x];
  };
  constexpr std::uint16_t kGreen = 0x07E0;
  EXPECT_NE(pixel(game_.Picture(), {12, 16}), kGreen);

  Fire(hint);
  const std::vector<std::uint16_t> picture = game_.Picture();
  EXPECT_EQ(pixel(picture, {12, 16}), kGreen) << "the box's corner";
  EXPECT_EQ(pixel(picture, {200, 60}), kGreen) << "the end of its line";
}

}  // namespace
}  // namespace kv
