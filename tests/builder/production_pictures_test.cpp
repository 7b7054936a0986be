// The picture on a production button: beside the column where its costs are written, and as
// large as the room there lets it be.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/art/interface_pictures.h"

namespace kv::content::art {
namespace {

constexpr int kProductionShot = 2;

struct Extent {
  int left = 90, top = 90, right = -1, bottom = -1;  // Inclusive.
  float MiddleX() const { return (left + right + 1) / 2.0f; }
  float MiddleY() const { return (top + bottom + 1) / 2.0f; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

Extent ExtentOf(const Shot& shot) {
  Extent extent;
  for (int y = 0; y < shot.size.height; ++y) {
    for (int x = 0; x < shot.size.width; ++x) {
      if (shot.At(x, y).kind == ShotPixel::kEmpty) continue;
      extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x),
                std::max(extent.bottom, y)};
    }
  }
  return extent;
}

// The icon is 16 wide and each digit 8, from the left edge.
int PixelsUnderTheCosts(const Shot& shot, CostColumn costs) {
  int under = 0;
  for (int y = CostColumnTop(costs.lines); y < shot.size.height; ++y) {
    for (int x = 0; x < 17 + 8 * costs.digits; ++x)
      under += shot.At(x, y).kind != ShotPixel::kEmpty;
  }
  return under;
}

// A hall much wider than it is high, a keep, and a figure much higher than it is wide.
InterfaceSubject Hall() {
  InterfaceSubject hall{.tag = "BTST"_cc, .materials = {Material{}}, .height = 20};
  hall.parts = {{.kind = PartKind::kBox, .a = {0, 0, 8}, .size = {22, 12, 8}, .radii = {1, 1}},
                {.kind = PartKind::kCone, .a = {0, 0, 16}, .b = {0, 0, 22}, .radii = {10, 1}}};
  return hall;
}

// One block so large that an estimate from its bounding sphere falls far short of it.
InterfaceSubject Keep() {
  InterfaceSubject keep{.tag = "BTSK"_cc, .materials = {Material{}}, .height = 60};
  keep.parts = {{.kind = PartKind::kBox, .a = {0, 0, 30}, .size = {40, 30, 30}, .radii = {1, 1}}};
  return keep;
}

InterfaceSubject Figure() {
  InterfaceSubject figure{.tag = "ATST"_cc, .materials = {Material{}}, .height = 31};
  figure.parts = {{.a = {0, 0, 2}, .b = {0, 0, 26}, .radii = {2.5f, 2}},
                  {.kind = PartKind::kEllipsoid, .a = {0, 0, 28}, .size = {3, 3, 3}}};
  return figure;
}

// The strip beside the costs' column and the strip above it, inside the outline's margin.
struct Room {
  int left, top, right, bottom;  // Exclusive on the right and at the bottom.
};

bool CentredAndFilling(const Extent& extent, const Room& room) {
  const float middleX = (room.left + room.right) / 2.0f, middleY = (room.top + room.bottom) / 2.0f;
  const bool inside = extent.left >= room.left && extent.right < room.right &&
                      extent.top >= room.top && extent.bottom < room.bottom;
  const bool centred =
      std::abs(extent.MiddleX() - middleX) <= 1.5f && std::abs(extent.MiddleY() - middleY) <= 1.5f;
  constexpr int kSlack = 4;  // What rounding and the last shrink may leave.
  const bool fills = extent.Width() >= room.right - room.left - kSlack ||
                     extent.Height() >= room.bottom - room.top - kSlack;
  return inside && centred && fills;
}

TEST(ProductionPicture, FillsTheRoomBesideOrAboveItsCostsCentredAndClearOfThem) {
  for (const auto& [name, subject] :
       {std::pair{"hall", Hall()}, std::pair{"keep", Keep()}, std::pair{"figure", Figure()}}) {
    for (const CostColumn costs : {CostColumn{1, 2}, CostColumn{2, 3}, CostColumn{3, 2},
                                   CostColumn{3, 4}, CostColumn{4, 3}, CostColumn{4, 4}}) {
      SCOPED_TRACE(testing::Message() << name << ", " << costs.lines << " cost lines of "
                                      << costs.digits << " digits");
      InterfaceSubject priced = subject;
      priced.costs = costs;
      const Shot shot = RenderInterfaceShot(priced, kProductionShot);
      EXPECT_EQ(PixelsUnderTheCosts(shot, costs), 0);
      const Extent extent = ExtentOf(shot);
      // Four pixels clear of the edges, where the gold of the well begins.
      const Room beside{17 + 8 * costs.digits + 1 + 2, 4, 86, 86};
      const Room above{4, 4, 86, CostColumnTop(costs.lines) - 2};
      const bool besideIt = CentredAndFilling(extent, beside);
      EXPECT_TRUE(besideIt || CentredAndFilling(extent, above))
          << "x " << extent.left << ".." << extent.right << ", y " << extent.top << ".."
          << extent.bottom;
      // The strip above is only for a subject that it shows much larger than the one beside.
      const float width = static_cast<float>(extent.Width());
      const float height = static_cast<float>(extent.Height());
      const auto fits = [&](const Room& room) {
        return std::min((room.right - room.left) / width, (room.bottom - room.top) / height);
      };
      if (besideIt) {
        EXPECT_LE(fits(above), 1.25f * fits(beside) * 1.08f);
      } else {
        EXPECT_GT(fits(above), 1.25f * fits(beside) * 0.92f);
      }
    }
  }
}

// The badge of a group's tile is too small for a whole figure: it shows the head and shoulders,
// filling its height, even for a figure that holds a lance far out to its side. A unit that takes
// a tall or a large tile has a badge of that tile's size, filled the same way: the top of the
// figure near its top and as much of it below as the width lets the badge show.
TEST(Badge, FillsTheTileOfItsSizeFromTheHeadDown) {
  constexpr int kBadgeShot = 3;
  InterfaceSubject lancer = Figure();
  lancer.parts.push_back({.a = {0, 0, 18}, .b = {30, 0, 18}, .radii = {0.6f, 0.6f}});
  // Wider than it is high, as a rider or a beast is.
  InterfaceSubject beast = Figure();
  beast.parts.push_back({.kind = PartKind::kEllipsoid, .a = {0, 0, 12}, .size = {14, 4, 6}});
  struct Case {
    int badgeSize;
    Size tile;  // As the group's page draws it, less its frame.
  };
  for (const Case& size : {Case{0, {22, 19}}, Case{1, {22, 47}}, Case{2, {50, 47}}}) {
    for (InterfaceSubject subject : {Figure(), lancer, beast}) {
      SCOPED_TRACE(testing::Message()
                   << "size " << size.badgeSize << ", parts " << subject.parts.size());
      subject.badgeSize = size.badgeSize;
      const Shot shot = RenderInterfaceShot(subject, kBadgeShot);
      ASSERT_EQ(shot.size, size.tile);
      const Extent extent = ExtentOf(shot);
      EXPECT_LE(extent.top, 2);
      // A small badge cuts the body off; a taller one may show a thin figure whole, but never
      // leaves the most of its height empty.
      if (size.badgeSize == 0) {
        EXPECT_EQ(extent.bottom, shot.size.height - 1);
      }
      EXPECT_GE(extent.Height(), shot.size.height / 2);
      // The head, about a ninth of the figure, takes a good part of the badge's width.
      int headWidth = 0;
      for (int x = 0; x < shot.size.width; ++x) {
        headWidth += shot.At(x, extent.top + 3).kind != ShotPixel::kEmpty;
      }
      EXPECT_GE(headWidth, 6);
      EXPECT_LE(std::abs(extent.MiddleX() - shot.size.width / 2.0f), 2.5f);
    }
  }
}

// The sheet's header tells the game which size of badge it holds, and the badge lies where the
// game looks for it.
TEST(Badge, TheSheetsHeaderGivesItsSize) {
  for (const int badgeSize : {0, 1, 2}) {
    InterfaceSubject subject = Figure();
    subject.badgeSize = badgeSize;
    std::array<Shot, kInterfaceShots> shots;
    for (int shot = 0; shot < kInterfaceShots; ++shot) {
      shots[shot] = RenderInterfaceShot(subject, shot);
    }
    const InterfaceSheet sheet = MakeInterfacePictures(subject, shots, "Test.xcr");
    EXPECT_EQ(sheet.header.variety, badgeSize);
    EXPECT_EQ(InterfacePictureRect(sheet.header, interface_frame::kBadge)->Extent(), shots[3].size);
  }
}

}  // namespace
}  // namespace kv::content::art
