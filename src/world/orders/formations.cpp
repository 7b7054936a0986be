// The rows of the formations, worked out once from the shape of each, and the turning of a row
// towards the facing of the group.

#include "world/orders/formations.h"

#include <algorithm>
#include <array>

#include "world/units/unit.h"

namespace kv {
namespace {

// The largest size with a row in the table. Bigger groups are cut to it, so members beyond the
// 32nd get no cell.
constexpr int kLargestGroup = 32;

// A step from the target before any turning: dy 0 is the target's own row, negative dy lies behind
// it and positive dy in front.
struct Offset {
  int dx = 0;
  int dy = 0;
};

// The slots of one size, for a group that faces down the map; the rearmost are listed first.
using Row = std::vector<Offset>;

// A line of `width` members two tiles apart, centred on dx 0.
Row OutsideIn(int width, int dy, int spacing = 2) {
  Row row;
  // Begins at the outer ends and works inwards: width 5 gives 4, -4, 2, -2, 0 and width 4 gives 3,
  // -3, 1, -1.
  for (int dx = (width - 1) * spacing / 2; dx > 0; dx -= spacing) {
    row.push_back({dx, dy});
    row.push_back({-dx, dy});
  }
  if (width % 2 == 1) row.push_back({0, dy});
  return row;
}

// The same places as OutsideIn in the opposite sense: width 5 gives 0, 2, -2, 4, -4 and width 4
// gives 1, -1, 3, -3.
Row CentreOut(int width, int dy, int spacing = 2) {
  Row row;
  if (width % 2 == 1) row.push_back({0, dy});
  for (int dx = width % 2 == 1 ? spacing : spacing / 2; std::ssize(row) < width; dx += spacing) {
    row.push_back({dx, dy});
    if (std::ssize(row) < width) row.push_back({-dx, dy});
  }
  return row;
}

void Append(Row& row, const Row& more) { row.insert(row.end(), more.begin(), more.end()); }

Row BlockRow(int n) {
  // Finds the line count whose range holds n; three lines serve 7 to 12 members.
  int lines = 1;
  while (!(lines * (lines - 1) < n && n <= lines * (lines + 1))) ++lines;
  Row row;
  for (int line = 0; line < lines; ++line) {
    int width = lines;
    // Up to a full square the rearmost line is the short one, so 7 stands as 1, 3, 3. Beyond it
    // the front lines grow by one each, so 11 stands as 3, 4, 4.
    if (n <= lines * lines) {
      if (line == 0) width = n - lines * (lines - 1);
    } else if (line >= lines - (n - lines * lines)) {
      width = lines + 1;
    }
    // The lines lie evenly about the target's row: three of them are at -2, 0 and 2.
    Append(row, OutsideIn(width, -(lines - 1) + 2 * line));
  }
  return row;
}

Row TwoLinesRow(int n) {
  if (n <= 2) return OutsideIn(n, 0);
  std::vector<int> widths;  // From the rearmost.
  // Examples, rearmost first: 7 gives 3 and 4, 22 gives 4, 9, 9, and 29 gives 9, 10, 10, as the
  // remainder of the division goes to the front lines.
  if (n <= 18) {
    widths = {n / 2, n - n / 2};
  } else if (n <= 27) {
    widths = {n - 18, 9, 9};
  } else {
    widths = {n / 3, n / 3, n / 3};
    for (int line = 3 - n % 3; line < 3; ++line) ++widths[line];
  }
  Row row;
  const int lines = std::ssize(widths);
  for (int line = 0; line < lines; ++line) {
    const int dy = -2 * (lines - 1 - line);
    Append(row, line == lines - 1 ? OutsideIn(widths[line], dy) : CentreOut(widths[line], dy));
  }
  return row;
}

Row FileRow(int n) {
  Row row;
  if (n <= 9) {
    for (int rank = n - 1; rank >= 0; --rank) row.push_back({0, -2 * rank});
    return row;
  }
  constexpr int kRanks = 9;
  // For 13 members this is 1, and 13 - 9 = 4 ranks are wider: four ranks of two and five of one.
  // Starting from n - 1 makes a multiple of nine come out even: 18 is nine ranks of two.
  const int wider = (n - 1) / kRanks;  // Members in the ranks nearest the target, less one.
  const int widerRanks = n - wider * kRanks;
  for (int rank = kRanks - 1; rank >= 0; --rank) {
    const int dy = -2 * rank;
    const bool near = rank < widerRanks;
    const int width = near ? wider + 1 : wider;
    if (width == 1) {
      row.push_back({0, dy});
    } else if (width == 2) {
      Append(row, {{1, dy}, {-1, dy}});
    } else if (width == 3) {
      // The order inside a rank matters, because the cells are returned in list order. The front
      // rank has its own order.
      Append(row, rank == 0 ? Row{{2, dy}, {-2, dy}, {0, dy}} : Row{{0, dy}, {2, dy}, {-2, dy}});
    } else if (rank == 0 && n != 31) {
      Append(row, {{3, dy}, {-3, dy}, {1, dy}, {-1, dy}});
    } else {
      Append(row, {{1, dy}, {-1, dy}, {3, dy}, {-3, dy}});
    }
  }
  return row;
}

Row LineRow(int n) {
  if (n <= 13) return OutsideIn(n, 0);
  int back = n - 13;
  int front = 13;
  // From 27 on both line lengths come from the table, one entry per size up to 32; 29 gives 14
  // behind and 15 in front.
  if (n >= 27) {
    static constexpr std::array<std::array<int, 2>, 6> kLines{
        {{13, 14}, {13, 15}, {14, 15}, {15, 15}, {15, 16}, {16, 16}}};
    back = kLines[n - 27][0];
    front = kLines[n - 27][1];
  }
  Row row = CentreOut(back, -2);
  Append(row, OutsideIn(front, 0));
  // Kept from the original layout of these sizes: the middle of the front line fills in this order.
  if (n == 16 || n == 28 || n == 29) {
    // These change the order and not the places. The front line is odd here, so its list ends with
    // -2, 0 and the two are swapped; for 30 the last four, -4, 2, -2, 0, become 2, -4, 0, -2.
    row[n - 2] = {0, 0};
    row[n - 1] = {-2, 0};
  } else if (n == 30) {
    row[n - 4] = {2, 0};
    row[n - 3] = {-4, 0};
    row[n - 2] = {0, 0};
    row[n - 1] = {-2, 0};
  }
  return row;
}

Row DoubleFileRow(int n) {
  if (n > 18) return FileRow(n);
  const int ranks = n / 2;
  Row row;
  // An odd member stands alone at the back: 7 gives one at dy -6 and then pairs at -4, -2 and 0.
  if (n % 2 == 1) row.push_back({0, -2 * ranks});
  for (int rank = ranks - 1; rank >= 0; --rank) Append(row, {{1, -2 * rank}, {-1, -2 * rank}});
  return row;
}

// A loose crowd on staggered rows, the nearest places to the target taken first.
Row ClusterRow(int n) {
  if (n == 4) return {{0, 0}, {2, 0}, {-2, 0}, {0, 2}};
  if (n == 9) return {{1, 0}, {-1, 0}, {1, -2}, {-1, -2}, {3, 0}, {-3, 0}, {2, 2}, {-2, 2}, {0, 2}};
  Row places;
  for (int dy = -8; dy <= 8; dy += 2) {
    for (int dx = -12; dx <= 12; ++dx) {
      // Rows alternate between even and odd dx. The grid yields 113 places, more than the largest
      // group, so the resize below only ever cuts.
      if ((dx + dy / 2) % 2 == 0) places.push_back({dx, dy});
    }
  }
  // Equal distances go to the smaller dy first, and the stable sort then keeps the smaller dx
  // first.
  std::ranges::stable_sort(places, [](Offset a, Offset b) {
    const int nearA = a.dx * a.dx + a.dy * a.dy;
    const int nearB = b.dx * b.dx + b.dy * b.dy;
    if (nearA != nearB) return nearA < nearB;
    return a.dy < b.dy;
  });
  places.resize(n);
  // Put back into rows only after the cut; sorted by row before it, the list would keep the rear
  // rows and not the nearest places.
  std::ranges::stable_sort(places, [](Offset a, Offset b) { return a.dy < b.dy; });
  return places;
}

// One at the point, and behind it lines of 3, 5, 7... of which the rearmost may be partly filled.
Row WedgeRow(int n) {
  int lines = 1;
  int full = 1;
  // Full wedges hold 1, 4, 9, 16 or 25. For 12 this stops at three lines with 9 placed, and the
  // other three take 6, -6 and 4 in a line at dy -6.
  while (full + 2 * lines + 1 <= n) {
    full += 2 * lines + 1;
    ++lines;
  }
  Row row;
  if (const int rest = n - full; rest > 0) {
    Row ends = OutsideIn(2 * lines + 1, -2 * lines);
    ends.resize(rest);
    Append(row, ends);
  }
  for (int line = lines - 1; line >= 1; --line) Append(row, CentreOut(2 * line + 1, -2 * line));
  row.push_back({0, 0});
  return row;
}

// Ranks four tiles apart across, from the target's row backwards, the rearmost partly filled.
Row OpenRanksRow(int n) {
  if (n == 9) {
    return {{0, -4}, {4, -4}, {-4, -4}, {0, -2}, {4, -2}, {-4, -2}, {-4, 0}, {4, 0}, {0, 0}};
  }
  // The smallest width whose square holds n: 10 gives width 4 and three ranks, with 10 - 8 = 2
  // members in the rearmost.
  int width = 1;
  while (width * width < n) ++width;
  const int ranks = (n + width - 1) / width;
  Row row = CentreOut(n - width * (ranks - 1), -2 * (ranks - 1), 4);
  for (int rank = ranks - 2; rank >= 0; --rank) Append(row, CentreOut(width, -2 * rank, 4));
  return row;
}

using FormationTable = std::array<std::array<Row, kLargestGroup + 1>, kFormationCount>;

FormationTable MakeFormationTable() {
  // Indexed by the value of Formation, so this order must match the enum.
  static constexpr Row (*kShapes[kFormationCount])(int) = {
      BlockRow, ClusterRow, WedgeRow, OpenRanksRow, TwoLinesRow, FileRow, LineRow, DoubleFileRow};
  FormationTable table;
  for (int formation = 0; formation < kFormationCount; ++formation) {
    for (int n = 1; n <= kLargestGroup; ++n) {
      table[formation][n] = n == 1 ? Row{{0, 0}} : kShapes[formation](n);
    }
  }
  return table;
}

const FormationTable& TheFormationTable() {
  // Built on the first call and then shared by all later ones.
  static const FormationTable table = MakeFormationTable();
  return table;
}

// Turns a slot from the southward row to the facing; halves round down, as the old maps expect.
Cell Place(Offset slot, FormationFacing facing, Cell target) {
  const int dx = slot.dx;
  const int dy = slot.dy;
  // The shift rounds towards minus infinity, so -1 becomes -1 where a division would give 0. This
  // keeps slots at dx 1 and -1 on different cells when the facing is diagonal.
  const int hx = dx >> 1;
  const int hy = dy >> 1;
  using enum FormationFacing;
  switch (facing) {
    case kDown: return {target.x + dx, target.y + dy};
    case kUp: return {target.x - dx, target.y - dy};
    case kLeft: return {target.x - dy, target.y + dx};
    case kRight: return {target.x + dy, target.y - dx};
    // On the diagonals two tiles across become one diagonal step: slot (2, 0) facing down and
    // right lands at (-1, 1) from the target.
    case kDownRight: return {target.x + hy - hx, target.y + hy + hx};
    case kUpLeft: return {target.x + hx - hy, target.y - hy - hx};
    case kDownLeft: return {target.x - hy - hx, target.y + hy - hx};
    case kUpRight: return {target.x + hx + hy, target.y + hx - hy};
  }
  return target;
}

}  // namespace

std::vector<Cell> ComputeFormationPositions(Formation formation, FormationFacing facing,
                                            int memberCount, Cell target) {
  const int n = std::clamp(memberCount, 0, kLargestGroup);
  // A value outside the enum is pulled to the nearest shape, so the table is not read out of
  // bounds.
  const int shape = std::clamp(static_cast<int>(formation), 0, kFormationCount - 1);
  std::vector<Cell> cells;
  if (n == 0) return cells;
  for (const Offset slot : TheFormationTable()[shape][n])
    cells.push_back(Place(slot, facing, target));
  return cells;
}

namespace {

template <class E>
E StepRound(E value, int step) {
  // Adding the count first keeps the sum from going negative: a step of -1 from 0 gives 7. Facings
  // use the same count, which holds because there are eight of them too.
  return static_cast<E>((static_cast<int>(value) + step + kFormationCount) % kFormationCount);
}

}  // namespace

void NextUnitFormation(UnitLogicObject& unit) { unit.formation = StepRound(unit.formation, 1); }
void PreviousUnitFormation(UnitLogicObject& unit) {
  unit.formation = StepRound(unit.formation, -1);
}
void TurnUnitFormationRight(UnitLogicObject& unit) {
  unit.formationFacing = StepRound(unit.formationFacing, 1);
}
void TurnUnitFormationLeft(UnitLogicObject& unit) {
  unit.formationFacing = StepRound(unit.formationFacing, -1);
}

}  // namespace kv
