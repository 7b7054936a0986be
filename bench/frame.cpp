// How long the battle view takes to draw itself whole at the largest screen, crowded, in fog and
// in the rain: the whole program on the headless platform, with the installed pictures. Beside it,
// a plain copy of the same frame, measured in the same run, says how busy the machine is.

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "audio/video_player.h"
#include "battle/battle_display.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/detail_level.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "display/display_system.h"
#include "figures.h"
#include "headless_game.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "platform/headless/headless_platform.h"
#include "world/objects/object_manager.h"
#include "world/paths/blockers.h"

namespace kv {
namespace {

constexpr std::string_view kMap = "Greywold Reach";
constexpr int kScreenWidth = 1600;
constexpr int kObjects = 640;
constexpr int kFrames = 400;
constexpr int kTickMs = 25;
constexpr PlayerId kPerson = 0;
constexpr PlayerId kComputer = 1;
// Knights and their kin of many kinds, so that the bank serves many pictures.
constexpr FourCc kUnitKinds[] = {"AHKX"_cc, "AHBX"_cc, "AHMX"_cc, "AHFX"_cc,
                                 "AHDX"_cc, "AHEX"_cc, "AAEG"_cc};

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

bool Run(HeadlessPlatform& machine, int milliseconds) {
  const std::uint32_t end = machine.Milliseconds() + milliseconds;
  while (machine.Milliseconds() < end) {
    if (!StepMainLoop()) return false;
  }
  return true;
}

bool StartFoggyBattle() {
  BattleLineUp lineUp;
  for (const PlayerId side : {kPerson, kComputer}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].colour = side;
  }
  lineUp.sides[kComputer].computerLevel = kPassiveComputerLevel;
  lineUp.computerLed[kComputer] = true;
  lineUp.playerCount = 2;
  lineUp.options.fogMode = FogMode::kOn;
  lineUp.options.hiddenMap = true;
  SetBattleLineUp(lineUp);
  SetScreenWidthSetting(kScreenWidth);
  return StartScenarioBattle(kMap);
}

// The person's troops fill the view from its left edge, so that open ground, the grey shroud and
// the black fog all lie in it.
int FillViewWithTroops() {
  const CellRect view = TheMapView().GetViewTiles();
  int placed = 0;
  for (int x = view.x; x < view.x + view.width && placed < kObjects; ++x) {
    for (int y = view.y + 1; y < view.y + view.height - 1 && placed < kObjects; y += 2) {
      if (!IsFootprintFree({x, y}, Mover{.size = 1})) continue;
      const FourCc code = kUnitKinds[placed % std::size(kUnitKinds)];
      RequestCreateUnit(code, TileToWorldPixelCentre({x, y}), InitUnitFromType(kPerson, code));
      ++placed;
    }
  }
  ProcessCreationQueues();
  return placed;
}

int ObjectsInView() {
  int count = 0;
  for (const PlayerId side : {kPerson, kComputer, kNeutralPlayer}) {
    for (const LogicObjectBase& object : ObjectsOf(side)) {
      count += TheMapView().IsInMapViewport(object.GetObjectCell()) ? 1 : 0;
    }
  }
  return count;
}

struct Timings {
  std::vector<double> redraws;
  std::vector<double> copies;
  int highestDetailLevel = detail_level::kFull;
};

Timings TimeFrames(HeadlessPlatform& machine) {
  Timings timings;
  MapView& view = TheMapView();
  const PixelView screen = TheDisplay().GetDisplayPrimarySurface();
  PixelBuffer copy(screen.Extent());
  for (int frame = 0; frame < kFrames; ++frame) {
    machine.AdvanceClock(kTickMs);
    view.InvalidateMapView();
    const double before = ThreadSeconds();
    view.DrawMapViewFrame();
    const double drawn = ThreadSeconds();
    CopyPixels(screen, copy.View());
    const double copied = ThreadSeconds();
    timings.redraws.push_back(drawn - before);
    timings.copies.push_back(copied - drawn);
    timings.highestDetailLevel = std::max(timings.highestDetailLevel, GetDetailLevel());
  }
  return timings;
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  HeadlessGame game;
  if (!game.Start()) return EXIT_FAILURE;
  HeadlessPlatform& machine = game.Machine();
  const auto fail = [](const char* why) {
    std::cerr << why << "\n";
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
    return EXIT_FAILURE;
  };
  HeroRecord hero;
  hero.name = hero.fileName = "Maelis";
  ApplyRaceToHeroRecord(Race::kKnight, hero);
  SetCurrentHero(hero);

  // The pointer rests in the middle, where it does not scroll the view.
  machine.Inject({.kind = WindowEvent::Kind::kPointerMove, .pointer = {kScreenWidth / 2, 500}});
  if (!StartFoggyBattle() || !Run(machine, 500)) return fail("the battle did not start");
  // The goal of the battle greets the player, who reads it and puts it away.
  TheMapView().CloseMapViewPanel();
  if (!Run(machine, 100) || TheMapView().GetOpenGameDialog() != nullptr)
    return fail("a panel stays open");
  const int placed = FillViewWithTroops();
  TheGameViewOverlays().StartHeavyRain();
  // Long enough for the sight to spread and the rain to set in; it grows on while it is timed.
  if (!Run(machine, 3000)) return fail("the game closed");
  const int inView = ObjectsInView();
  const int drops = TheGameViewOverlays().GetRainDropCount();
  const Size screen = TheDisplay().GetDisplayPrimarySurface().Extent();
  const Timings timings = TimeFrames(machine);
  // The same scene gives the same picture, run after run: a change that makes drawing faster must
  // leave this as it was.
  constexpr std::uint64_t kFnvBasis = 14695981039346656037u;
  constexpr std::uint64_t kFnvPrime = 1099511628211u;
  std::uint64_t picture = kFnvBasis;
  const PixelView shown = TheDisplay().GetDisplayPrimarySurface();
  for (int y = 0; y < shown.Height(); ++y) {
    for (const Pixel pixel : shown.Row(y)) picture = (picture ^ pixel) * kFnvPrime;
  }
  DeleteBattleWorld(SpriteBankFate::kDelete);

  const double redraw = 1000 * Median(timings.redraws);
  const double slowest = 1000 * std::ranges::max(timings.redraws);
  const double copy = 1000 * Median(timings.copies);
  std::cout << Format(
      "frame.scene %d x %d, %d troops placed, %d objects in view, %d rain drops, "
      "picture %s\n",
      screen.width, screen.height, placed, inView, drops, std::to_string(picture));
  std::cout << Format("frame.copy_median %.3f ms\n", copy);
  // The detail level goes down only when frames come 83 ms or more apart.
  std::cout << Format("frame.redraw_slowest %.3f ms\n", slowest);
  Figures figures;
  figures.AtMost("frame.redraw_median", redraw, "ms", 5);
  figures.AtMost("frame.redraw_in_copies", redraw / copy, "copies", 25);
  figures.AtMost("frame.detail_level_highest", timings.highestDetailLevel, "", detail_level::kFull);
  return figures.ExitCode();
}
