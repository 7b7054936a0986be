// Whose a unit is must show at a glance, from any side: every unit that a side can field wears
// its owner's colour over a good part of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/art/model.h"
#include "content/art/renderer.h"
#include "content/art/sprite_coder.h"
#include "content/art/unit_sprites.h"
#include "content/frame/workshop.h"
#include "core/text/format.h"
#include "support/game_driver.h"

namespace kv::content::art {
namespace {

// Of the figure's own pixels in its stand, seen from a row of its sheet.
constexpr double kLeastSideShare = 0.125;

double SideShare(const Model& model, int row) {
  const Pose pose = PoseInRow(model, *model.FindAnimation("stand"), 0, row, false);
  const std::vector<Part> parts = PartsPosed(model, pose, HeadingOf(row).facing);
  const Rect extent = ScreenExtent(parts, kUnitCamera);
  const Shot shot = Render({parts, model.materials, model.height * model.scale}, kUnitCamera,
                           extent.Extent(), {-extent.x, -extent.y});
  int figure = 0;
  int side = 0;
  for (const ShotPixel& pixel : shot.pixels) {
    figure += pixel.kind == ShotPixel::kColour || pixel.kind == ShotPixel::kSide ? 1 : 0;
    side += pixel.kind == ShotPixel::kSide ? 1 : 0;
  }
  return figure > 0 ? static_cast<double>(side) / figure : 0;
}

// Every unit that a side may field, by its code: whatever its race trains, and the heroes'
// figures, recruits, retinues and the bonus units that a battle may bring. The beasts of the wild
// belong to nobody.
std::map<std::string, Model> FieldedModels() {
  Mistakes mistakes;
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  const Kit kit = ReadKit(workshop.ReadSources("art/kit"));
  std::map<std::string, std::shared_ptr<const Rig>> rigs;
  for (const Source& file : workshop.ReadSources("art/rigs")) {
    rigs[file["name"].Text()] = std::make_shared<const Rig>(ReadRig(file));
  }
  std::map<std::string, Model> models;
  for (const Source& file : workshop.ReadSources("art/units")) {
    for (const Source& unit : file["unit"].Items()) {
      Model model = ReadModel(unit, kit, file["scale"].Real(1), rigs);
      models.emplace(model.tag.Text(), std::move(model));
    }
  }
  std::set<std::string> fielded;
  for (const Workshop::SourceFile& listed : workshop.ListFiles("rules")) {
    const Source file = workshop.ReadSource(listed);
    if (listed.nameInRoom == "roster.toml") {
      for (const auto& [race, entry] : file.Entries()) {
        fielded.insert(entry["hero"].Text());
        fielded.insert(entry["unique"].Text());
        for (const char* list : {"recruits", "retinue", "bonus"}) {
          for (const Source& code : entry[list].Items()) fielded.insert(code.Text());
        }
      }
    } else if (listed.nameInRoom.starts_with("races/")) {
      for (const Source& unit : file["unit"].Items()) fielded.insert(unit["code"].Text());
    }
  }
  EXPECT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  std::map<std::string, Model> chosen;
  for (const std::string& code : fielded) {
    const auto found = models.find(code);
    EXPECT_NE(found, models.end()) << code;
    if (found != models.end()) chosen.emplace(code, found->second);
  }
  return chosen;
}

TEST(SideColour, EveryUnitThatASideFieldsWearsItsOwnersColourFromEverySide) {
  const std::map<std::string, Model> fielded = FieldedModels();
  ASSERT_GT(fielded.size(), 150u);
  for (const auto& [code, model] : fielded) {
    // From the front, the side and the back.
    for (const int row : {0, 2, 5}) {
      const double share = SideShare(model, row);
      EXPECT_GE(share, kLeastSideShare) << code << Format(" in row %d: %.1f %%", row, share * 100);
    }
  }
}

bool IsFigure(const ShotPixel& pixel) {
  return pixel.kind == ShotPixel::kColour || pixel.kind == ShotPixel::kSide;
}

// In a crowd, red beside blue reads only where the cloth is shaded well up its ramp: in most
// units the lit part of the owner's colour stands in the upper half of the ramp, as the game
// draws it. And the ring of pixels round a figure is much darker than its inside, so that two
// figures that overlap still part.
TEST(SideColour, AUnitsOwnersColourIsBrightAndItsEdgeDark) {
  const std::map<std::string, Model> fielded = FieldedModels();
  ASSERT_GT(fielded.size(), 150u);
  constexpr int kUpperHalf = 8;  // Of the ramp's 15 shades.
  constexpr double kBrightShare = 0.75;
  constexpr double kRingAtMost = 0.4;  // Of the light of the figure's inside.
  int bright = 0;
  std::vector<double> rings;
  for (const auto& [code, model] : fielded) {
    const Pose pose = PoseInRow(model, *model.FindAnimation("stand"), 0, 2, false);
    const std::vector<Part> parts = PartsPosed(model, pose, HeadingOf(2).facing);
    const Rect extent = ScreenExtent(parts, kUnitCamera);
    Shot shot = Render({parts, model.materials, model.height * model.scale}, kUnitCamera,
                       extent.Extent(), {-extent.x, -extent.y});
    ReadyForTheField(shot);
    SpriteCoder coder({&shot});
    std::vector<int> levels;
    double ring = 0, inside = 0;
    int ringPixels = 0, insidePixels = 0;
    for (int y = 1; y + 1 < shot.size.height; ++y) {
      for (int x = 1; x + 1 < shot.size.width; ++x) {
        const ShotPixel& pixel = shot.At(x, y);
        if (pixel.kind == ShotPixel::kSide) levels.push_back(coder.Code(pixel) - kPlainColours);
        if (pixel.kind != ShotPixel::kColour) continue;
        const bool open = !IsFigure(shot.At(x + 1, y)) || !IsFigure(shot.At(x - 1, y)) ||
                          !IsFigure(shot.At(x, y + 1)) || !IsFigure(shot.At(x, y - 1));
        const double light = pixel.colour.r + pixel.colour.g + pixel.colour.b;
        (open ? ring : inside) += light;
        ++(open ? ringPixels : insidePixels);
      }
    }
    ASSERT_FALSE(levels.empty()) << code;
    std::ranges::sort(levels);
    bright += levels[levels.size() * 3 / 4] >= kUpperHalf ? 1 : 0;
    if (ringPixels > 0 && inside > 0) rings.push_back(ring / ringPixels / (inside / insidePixels));
  }
  EXPECT_GE(bright, kBrightShare * static_cast<double>(fielded.size()))
      << bright << " of " << fielded.size() << " units show their owner's colour bright";
  ASSERT_FALSE(rings.empty());
  std::ranges::sort(rings);
  EXPECT_LE(rings[rings.size() / 2], kRingAtMost);
}

}  // namespace
}  // namespace kv::content::art
