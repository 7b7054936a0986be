#include "scenario/random_maps/start_ways.h"

#include <algorithm>
#include <array>

#include "scenario/random_maps/random_map_state.h"
#include "world/cell_geometry.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// Larger units fly: the path grid keeps its regions on foot for sizes 1 and 2 only.
constexpr Mover kLargestWalker{MovementKind::kGround, 2};

// How far round a claimed piece of ground a way may go before the whole map is looked at again.
constexpr int kDetourMargin = 4;

// As the cell search steps, corners included.
constexpr std::array<Cell, 8> kSteps{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

}  // namespace

StartWays::StartWays(std::span<const Cell> starts) : starts_(starts.begin(), starts.end()) {
  const PathGrid& grid = ThePathGrid();
  size_ = {grid.GetPathGridWidth(), grid.GetPathGridHeight()};
  open_.assign(static_cast<std::size_t>(size_.width * size_.height), 0);
  // Nobody walks on the outer ring.
  ForEachCell(grid.GetInterior(), [&](Cell cell) {
    open_[IndexOf(cell)] = grid.IsCellOpenForMover(cell, kLargestWalker);
  });
  reachedFrom_ = Label();
}

// The cells on which the walker would overlap the ground.
CellRect StartWays::WalkersOver(const CellRect& ground) const {
  const int side = kLargestWalker.size;
  const CellRect anchors{ground.x - side + 1 + (side - 1) / 2, ground.y, ground.width + side - 1,
                         ground.height + side - 1};
  return Overlap(anchors, Bounds());
}

void StartWays::Flood(Cell start, std::int16_t label, std::vector<std::int16_t>& labels) const {
  std::vector<Cell> open{start};
  labels[IndexOf(start)] = label;
  while (!open.empty()) {
    const Cell from = open.back();
    open.pop_back();
    for (const Cell step : kSteps) {
      const Cell next = from + step;
      if (!Bounds().Contains(next)) continue;
      const int index = IndexOf(next);
      if (!open_[index] || labels[index] != kUnreached) continue;
      labels[index] = label;
      open.push_back(next);
    }
  }
}

std::vector<std::int16_t> StartWays::Label() const {
  std::vector<std::int16_t> labels(open_.size(), kUnreached);
  for (std::size_t start = 0; start < starts_.size(); ++start) {
    const Cell cell = starts_[start];
    if (!Bounds().Contains(cell) || !open_[IndexOf(cell)]) continue;
    if (labels[IndexOf(cell)] == kUnreached) {
      Flood(cell, static_cast<std::int16_t>(start), labels);
    }
  }
  return labels;
}

bool StartWays::Claim(const CellRect& ground) {
  const CellRect walkers = WalkersOver(ground);
  bool onAWay = false;
  std::vector<int> closed;
  ForEachCell(walkers, [&](Cell cell) {
    const int index = IndexOf(cell);
    if (!open_[index]) return;
    onAWay = onAWay || reachedFrom_[index] != kUnreached;
    open_[index] = 0;
    closed.push_back(index);
  });
  // Ground that no start reaches parts none of them, and most ground has a way round it close by.
  if (!onAWay || KeepsWaysRound(walkers, closed)) {
    for (const int index : closed) reachedFrom_[index] = kUnreached;
    return true;
  }

  std::vector<std::int16_t> labels = Label();
  const auto labelAt = [&](Cell cell) { return labels[IndexOf(cell)]; };
  const bool joined = std::ranges::all_of(starts_, [&](Cell start) {
    if (!Bounds().Contains(start)) return true;
    const std::int16_t first = reachedFrom_[IndexOf(start)];
    if (first == kUnreached) return true;
    return labelAt(start) != kUnreached &&
           labelAt(start) == labelAt(starts_[static_cast<std::size_t>(first)]);
  });
  if (!joined) {
    for (const int index : closed) open_[index] = 1;
    return false;
  }
  reachedFrom_ = std::move(labels);
  return true;
}

// Within a box a little larger than the ground: whatever edges of the box, and starts in it, were
// joined inside the box before must still be. Then any way that crossed the ground goes round it.
bool StartWays::KeepsWaysRound(const CellRect& walkers, std::span<const int> closed) const {
  const CellRect box =
      Overlap({walkers.x - kDetourMargin, walkers.y - kDetourMargin,
               walkers.width + 2 * kDetourMargin, walkers.height + 2 * kDetourMargin},
              Bounds());
  const auto local = [&](Cell cell) { return (cell.y - box.y) * box.width + (cell.x - box.x); };
  const auto labelBox = [&](bool before) {
    std::vector<std::int16_t> labels(static_cast<std::size_t>(box.width * box.height), kUnreached);
    std::vector<bool> open(labels.size());
    ForEachCell(box, [&](Cell cell) { open[local(cell)] = open_[IndexOf(cell)] != 0; });
    if (before) {
      for (const int index : closed) open[local({index % size_.width, index / size_.width})] = true;
    }
    std::int16_t next = 0;
    ForEachCell(box, [&](Cell seed) {
      if (!open[local(seed)] || labels[local(seed)] != kUnreached) return;
      std::vector<Cell> frontier{seed};
      labels[local(seed)] = next;
      while (!frontier.empty()) {
        const Cell from = frontier.back();
        frontier.pop_back();
        for (const Cell step : kSteps) {
          const Cell cell = from + step;
          if (!box.Contains(cell) || !open[local(cell)] || labels[local(cell)] != kUnreached)
            continue;
          labels[local(cell)] = next;
          frontier.push_back(cell);
        }
      }
      ++next;
    });
    return labels;
  };
  const std::vector<std::int16_t> before = labelBox(true);
  const std::vector<std::int16_t> after = labelBox(false);

  const auto isEnd = [&](Cell cell) {
    const bool edge = cell.x == box.x || cell.y == box.y || cell.x == box.Right() - 1 ||
                      cell.y == box.Bottom() - 1;
    return edge || std::ranges::count(starts_, cell) > 0;
  };
  // The label after that each label before has gone to.
  std::vector<std::int16_t> became(before.size(), kUnreached);
  bool kept = true;
  ForEachCell(box, [&](Cell cell) {
    const std::int16_t was = before[local(cell)];
    if (!kept || was == kUnreached || !isEnd(cell)) return;
    const std::int16_t now = after[local(cell)];
    if (now == kUnreached) {
      kept = false;
    } else if (became[was] == kUnreached) {
      became[was] = now;
    } else {
      kept = became[was] == now;
    }
  });
  return kept;
}

bool StartWays::JoinsFirstStart(Cell start) const {
  return !starts_.empty() && Bounds().Contains(start) && Bounds().Contains(starts_.front()) &&
         reachedFrom_[IndexOf(start)] != kUnreached &&
         reachedFrom_[IndexOf(start)] == reachedFrom_[IndexOf(starts_.front())];
}

bool ClaimGroundOffStartWays(const CellRect& ground) {
  std::optional<StartWays>& ways = TheRandomMapGeneration().ways;
  return !ways || ways->Claim(ground);
}

}  // namespace kv
