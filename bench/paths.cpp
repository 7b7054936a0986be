// How long a unit takes to plan its way across a large map of lakes and forests.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

#include "battle/battle_state.h"
#include "core/component.h"
#include "figures.h"
#include "platform/headless/headless_platform.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/paths/blockers.h"
#include "world/paths/path_grid.h"
#include "world/paths/path_request.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

constexpr int kMapSize = 256;
constexpr int kLakes = 40;
constexpr int kForests = 40;
constexpr int kPlansPerSize = 2000;
constexpr int kEdgeBand = 16;  // Starts lie this near the west edge, goals as near the east.

// Blobs of overlapping discs, so that shores and forest edges are ragged.
void PaintBlob(std::mt19937& dice, int terrainKind, bool passable) {
  // Centres start at 16 to 239, so the first disc, of radius 9 at most, lies wholly on the map.
  // Later discs may drift off it.
  std::uniform_int_distribution<int> place(kEdgeBand, kMapSize - kEdgeBand - 1);
  std::uniform_int_distribution<int> radius(3, 9);
  std::uniform_int_distribution<int> drift(-6, 6);
  Cell centre{place(dice), place(dice)};
  for (int disc = 0; disc < 4; ++disc) {
    const int r = radius(dice);
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        const Cell cell{centre.x + x, centre.y + y};
        // Three drifts of up to 6 can carry the last centre to -2 and its disc to -11, so cells
        // off the map are dropped before the grid is touched.
        if (x * x + y * y > r * r || !ThePathGrid().Contains(cell)) continue;
        ThePathGrid().SetTerrain(cell, terrainKind, passable);
      }
    }
    centre = {centre.x + drift(dice), centre.y + drift(dice)};
  }
}

// Forests go down after the lakes and take over the kind of the water cells they overlap; both
// stay impassable. The marks and the graph come last, so that they take in the finished terrain.
void PaintMap(std::mt19937& dice) {
  for (int lake = 0; lake < kLakes; ++lake) PaintBlob(dice, terrain_kind::kWater, false);
  for (int forest = 0; forest < kForests; ++forest) PaintBlob(dice, 0, false);
  ThePathGrid().MarkTerrainBlocks();
  BuildSectorGraph();  // As a battle does once its map is laid.
}

// Draws again until the mover's whole footprint fits. The tries have no limit, so the band must
// hold at least one such cell.
Cell FreeCellIn(std::mt19937& dice, int firstColumn, Mover mover) {
  std::uniform_int_distribution<int> column(firstColumn, firstColumn + kEdgeBand - 1);
  std::uniform_int_distribution<int> row(2, kMapSize - 3);
  for (;;) {
    const Cell cell{column(dice), row(dice)};
    if (IsFootprintFree(cell, mover)) return cell;
  }
}

struct Timings {
  std::vector<double> milliseconds;
  int failed = 0;
};

void TimePlans(std::mt19937& dice, Mover mover, Timings& timings) {
  using Clock = std::chrono::steady_clock;
  for (int plan = 0; plan < kPlansPerSize; ++plan) {
    const Cell start = FreeCellIn(dice, 2, mover);
    // Goals fall in columns 238 to 253 and starts in 2 to 17, so a plan spans at least 221
    // columns.
    const Cell goal = FreeCellIn(dice, kMapSize - kEdgeBand - 2, mover);
    // Made anew for each plan and before the clock starts, so that only the planning is timed.
    PathRequest request{mover};
    const auto before = Clock::now();
    const bool planned = request.PlanUnitPath(start, goal);
    const auto after = Clock::now();
    timings.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(after - before).count());
    // A failed plan is counted here, but its time stays among the others.
    timings.failed += planned ? 0 : 1;
  }
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  const auto folder = std::filesystem::temp_directory_path() / "vorundale-paths-bench";
  std::filesystem::create_directories(folder);
  InstallPlatform(std::make_unique<HeadlessPlatform>(folder));

  BattleLineUp lineUp;
  lineUp.sides[0].present = true;
  SetBattleLineUp(lineUp);
  RebuildRelationsTable();
  Component<PathGrid>::Create(Size{kMapSize, kMapSize});
  Component<ObjectManager>::Create();

  // One generator with a fixed seed serves the map and both sizes, so an extra draw anywhere
  // shifts everything drawn after it.
  std::mt19937 dice{20261228};
  PaintMap(dice);
  Timings timings;
  for (const int size : {1, 2}) TimePlans(dice, Mover{.size = size}, timings);

  Component<ObjectManager>::Destroy();
  Component<PathGrid>::Destroy();
  SetBattleLineUp({});
  InstallPlatform(nullptr);
  std::filesystem::remove_all(folder);

  auto& times = timings.milliseconds;
  std::sort(times.begin(), times.end());
  Figures figures;
  // Both sizes share one list of 4000 times; index 2000 is the upper of the two middle ones.
  figures.AtMost("paths.plan_median", times[times.size() / 2], "ms", 0.2);
  figures.AtMost("paths.plan_worst", times.back(), "ms", 2);
  std::cout << Format("paths.plans_failed %d of %d\n", timings.failed,
                      static_cast<int>(times.size()));
  return figures.ExitCode();
}
