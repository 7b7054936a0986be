// The pictures of the hero's items: each item is drawn as a thing of its own, so that no two of
// them are one outline in two colours.

#include <gtest/gtest.h>

#include <vector>

#include "content/frame/workshop.h"
#include "content/interface/pictures.h"
#include "core/text/format.h"
#include "support/game_driver.h"

namespace kv::content {
namespace {

// Of the pixels that either of two pictures covers, at least this share is covered by one alone.
constexpr float kLeastDifference = 0.08f;

struct Outline {
  int row = 0, frame = 0;
  std::vector<bool> covered;
  int count = 0;
};

Outline OutlineOf(const Source& look, int row, int frame) {
  const Image picture = PaintPicture(look);
  Outline outline{row, frame};
  ForEachPoint(picture.Bounds(), [&](Point point) {
    const bool covered = picture[point].a >= 0.5f;
    outline.covered.push_back(covered);
    outline.count += covered;
  });
  return outline;
}

float Difference(const Outline& a, const Outline& b) {
  int either = 0, one = 0;
  for (std::size_t i = 0; i < a.covered.size(); ++i) {
    either += a.covered[i] || b.covered[i];
    one += a.covered[i] != b.covered[i];
  }
  return either > 0 ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

TEST(ItemIcons, NoTwoItemsShareAnOutline) {
  Mistakes mistakes;
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  std::vector<Outline> items;
  for (const Source& file : workshop.ReadSources("panels")) {
    for (const Source& sprite : file["sprite"].Items()) {
      if (sprite["tag"].Text() != "IDLG") continue;
      const std::vector<Source> looks = sprite["looks"].Items();
      const std::vector<Source> rows = sprite["layout"].Items();
      for (int row = 0; row < std::ssize(rows); ++row) {
        const std::vector<Source> frames = rows[row].Items();
        // The first frame of a row stands for the row, and may show one of its items.
        for (int frame = 1; frame < std::ssize(frames); ++frame) {
          items.push_back(OutlineOf(looks[frames[frame].Int()], row, frame));
        }
      }
    }
  }
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  ASSERT_GT(items.size(), 140u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_GT(items[i].count, 200) << "row " << items[i].row << ", frame " << items[i].frame;
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      EXPECT_GE(Difference(items[i], items[j]), kLeastDifference)
          << Format("row %d, frame %d and row %d, frame %d", items[i].row, items[i].frame,
                    items[j].row, items[j].frame);
    }
  }
}

}  // namespace
}  // namespace kv::content
