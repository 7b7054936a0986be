// Whose a unit is must show at a glance, from any side: every unit that a side can field wears
// its owner's colour over a good part of itself.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/art/model.h"
#include "content/art/renderer.h"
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

TEST(SideColour, EveryUnitThatASideFieldsWearsItsOwnersColourFromEverySide) {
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
  // What a side may field: whatever its race trains, and the heroes' figures, recruits, retinues
  // and the bonus units that a battle may bring. The beasts of the wild belong to nobody.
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
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  ASSERT_GT(fielded.size(), 150u);
  for (const std::string& code : fielded) {
    const auto found = models.find(code);
    ASSERT_NE(found, models.end()) << code;
    // From the front, the side and the back.
    for (const int row : {0, 2, 5}) {
      const double share = SideShare(found->second, row);
      EXPECT_GE(share, kLeastSideShare) << code << Format(" in row %d: %.1f %%", row, share * 100);
    }
  }
}

}  // namespace
}  // namespace kv::content::art
