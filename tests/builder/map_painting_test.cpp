/*
 * Paints small pictures from TOML text and compares them pixel by pixel, to pin down where a map
 * layer may change an image and where it may not. The picture tests write a shared scene of sea
 * and land to a scratch home, paint it plain and with one more layer, and count the points that
 * differ. Complaints gather in a Mistakes that outlives a single paint. The last two tests use no
 * image and check the points that the scattering and line-following functions return.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/interface/pictures.h"
#include "content/painting/marks.h"
#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

// A sea with a square of land on its left half.
constexpr std::string_view kShore = R"(
  size = [120, 80]
  layers = [
    { box = [0, 0, 120, 80], of = "water", colour = "#204060", rise = 0, bevel = 0 },
    { polygon = [[10, 10], [60, 10], [60, 70], [10, 70]], of = "parchment", colour = "#b8a878", bevel = 3 },)";

// kShore leaves its `layers` array open after a comma, so the extra layer and the closing bracket
// complete it; an empty extra layer leaves a trailing comma, which TOML allows in an array. Each
// call overwrites the same picture.toml, so the picture is painted before the next call.
Image Paint(ScratchHome& home, Mistakes& mistakes, std::string_view extraLayer) {
  home.Write("picture.toml", std::string(kShore) + std::string(extraLayer) + "]");
  return PaintPicture(
      Source::Read(std::filesystem::path(GetInstallFolder()) / "picture.toml", mistakes));
}

// Counts points, not how far their colours moved: the slightest difference adds one. The area must
// lie within both images.
int ChangedWithin(const Image& before, const Image& after, Rect area) {
  int changed = 0;
  ForEachPoint(area, [&](Point at) { changed += before[at] != after[at]; });
  return changed;
}

float Blueness(const Image& image, Point at) { return image[at].b - image[at].r; }

TEST(MapPainting, EachLayerKindChangesWhereItLiesAndNowhereElse) {
  struct Case {
    std::string_view layer;
    Rect touched;    // Some of it must change.
    Rect untouched;  // None of it may.
  };
  const Case cases[] = {
      {R"({ marks = "tree", over = [[20, 25], [50, 25], [50, 60], [20, 60]], size = 7, spacing = 6, outline = 0.6 })",
       {22, 30, 26, 28},
       {66, 0, 54, 80}},
      {R"({ marks = "peak", along = [[15, 45], [55, 45]], size = 14, spacing = 9, sway = 2 })",
       {15, 33, 40, 12},
       {0, 0, 120, 24}},
      {R"({ marks = "ruin", at = [[35, 40]], size = 10 })", {30, 34, 10, 6}, {0, 0, 120, 25}},
      {R"({ marks = "wave", over = [[70, 10], [115, 10], [115, 70], [70, 70]], size = 6, spacing = 9, colour = "#a0c0d0" })",
       {72, 12, 40, 56},
       {0, 0, 62, 80}},
      {R"({ river = [[30, 10], [32, 40], [30, 70]], width = [2, 4], sway = 3 })",
       {24, 15, 14, 50},
       {46, 0, 74, 80}},
      {R"({ tint = [[0, 0], [40, 0], [40, 80], [0, 80]], colour = "#808080", strength = 0.8, softness = 2, ragged = 3 })",
       {10, 10, 24, 60},
       {50, 0, 70, 80}},
      // Over land only: the sea around it stays as it was, and so do marks laid with `above`.
      {R"({ tint = [[0, 0], [120, 0], [120, 80], [0, 80]], colour = "#808080", above = 1 })",
       {16, 16, 38, 48},
       {66, 0, 54, 80}},
      {R"({ marks = "tree", over = [[0, 0], [120, 0], [120, 80], [0, 80]], size = 6, above = 3 })",
       {16, 16, 38, 48},
       {70, 0, 50, 80}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.layer);
    // A fresh home and list for each case keep one layer's complaint from failing the cases after
    // it.
    ScratchHome home;
    Mistakes mistakes;
    const Image before = Paint(home, mistakes, "");
    const Image after = Paint(home, mistakes, test.layer);
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(mistakes.All().empty()) << mistakes.All().front();
    // More than one row's worth of points must differ: for the first case over 26 of its 26 * 28 =
    // 728.
    EXPECT_GT(ChangedWithin(before, after, test.touched), test.touched.width);
    EXPECT_EQ(ChangedWithin(before, after, test.untouched), 0);
  }
}

TEST(MapPainting, ARiverIsWaterAndGreyfallTakesTheColourOutOfTheLand) {
  ScratchHome home;
  Mistakes mistakes;
  const Image land = Paint(home, mistakes, "");
  const Image river = Paint(
      home, mistakes, R"({ river = [[30, 10], [30, 70]], width = [3, 5], colour = "#3c6478" })");
  // The point lies on the river's straight course. The river's colour has more blue than red (78
  // against 3c), the parchment less (78 against b8).
  EXPECT_GT(Blueness(river, {30, 40}), Blueness(land, {30, 40}) + 0.1f);

  const Image grey = Paint(
      home, mistakes, R"({ tint = [[0, 0], [40, 0], [40, 80], [0, 80]], colour = "#7c7c7c" })");
  // The gap between the strongest and weakest channel, which is zero for a pure grey; alpha is
  // left out.
  const auto spread = [](vec4 colour) {
    return std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b});
  };
  EXPECT_LT(spread(grey[{25, 40}]), spread(land[{25, 40}]) / 3);
}

TEST(MapPainting, RipplesLieOnTheWaterOutsideTheCoastOnly) {
  ScratchHome home;
  Mistakes mistakes;
  const Image plain = Paint(home, mistakes, "");
  // Ripples are a property of the land's own layer, so the scene is written out in full instead of
  // adding a layer through Paint.
  home.Write("picture.toml",
             R"(size = [120, 80]
                layers = [
                  { box = [0, 0, 120, 80], of = "water", colour = "#204060", rise = 0, bevel = 0 },
                  { polygon = [[10, 10], [60, 10], [60, 70], [10, 70]], of = "parchment", colour = "#b8a878", bevel = 3, ripples = { count = 2, spacing = 5, colour = "#d0e0e8" } }])");
  const Image rippled = PaintPicture(
      Source::Read(std::filesystem::path(GetInstallFolder()) / "picture.toml", mistakes));
  EXPECT_TRUE(mistakes.All().empty());
  EXPECT_GT(ChangedWithin(plain, rippled, {62, 20, 10, 40}), 40);
  // The land ends at x = 60, so two ripples 5 apart must have died out well before x = 80.
  EXPECT_EQ(ChangedWithin(plain, rippled, {80, 0, 40, 80}), 0);
  EXPECT_EQ(ChangedWithin(plain, rippled, {14, 14, 42, 52}), 0);
}

TEST(MapPainting, AMisspeltMarkIsReported) {
  ScratchHome home;
  Mistakes mistakes;
  Paint(home, mistakes, R"({ marks = "shrub", at = [[30, 30]] })");
  // Stops the test here if nothing was reported, since front() below needs an entry.
  ASSERT_EQ(mistakes.All().size(), 1u);
  EXPECT_NE(mistakes.All().front().find("'shrub' is not one of"), std::string::npos);
}

TEST(MapPainting, ScatteredMarksFillTheAreaInsideItsEdgeFromTheBackToTheFront) {
  const Shape field = Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
  const auto points = ScatterOver(field, 10, 4);
  EXPECT_GT(points.size(), 150u);  // About one to each of its 200 cells, less those at the edge.
  EXPECT_LE(points.size(), 200u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Distance is negative inside the shape, so every point keeps more than 2.4 from the edge.
    EXPECT_LT(field.distance(points[i]), -2.4f);
    if (i > 0) {
      EXPECT_LE(points[i - 1].y, points[i].y);
    }
  }
  // Changing the last argument alone must give another layout.
  EXPECT_NE(ScatterOver(field, 10, 5), points);
}

TEST(MapPainting, MarksAlongALineKeepTheirSpacingAndStayNearIt) {
  const std::vector<vec2> bend{{0, 0}, {100, 0}, {100, 60}};
  const auto points = SpacedAlong(bend, 10, 3, 2);
  // The bend is 100 + 60 = 160 long, so steps of 10 give about 17 points; the bounds allow four
  // either way.
  EXPECT_GE(points.size(), 13u);
  EXPECT_LE(points.size(), 21u);
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_LT(glm::distance(points[i - 1], points[i]), 17.0f) << i;
    EXPECT_GT(glm::distance(points[i - 1], points[i]), 3.0f) << i;
  }
  for (const vec2 point : points) {
    // Measures to the nearer of the lines y = 0 and x = 100, with a little slack for rounding
    // above the sway of 3.
    EXPECT_LE(std::min(std::abs(point.y), std::abs(point.x - 100)), 3.01f);
  }

  const auto river = Meander(bend, 6, 3);
  EXPECT_EQ(river.front(), bend.front());
  EXPECT_EQ(river.back(), bend.back());
  EXPECT_GT(river.size(), bend.size() * 4);
  // Stopping at x = 90 leaves out the second leg, where y runs to 60 anyway and would satisfy the
  // check without any sway.
  EXPECT_TRUE(std::ranges::any_of(river, [](vec2 at) { return std::abs(at.y) > 1 && at.x < 90; }));
}

}  // namespace
}  // namespace kv::content
