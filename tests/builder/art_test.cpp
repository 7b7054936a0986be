#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "battleview/terrain/terrain_records.h"
#include "builder/tower_model.h"
#include "content/art/terrain.h"
#include "content/frame/workshop.h"
#include "content/stages.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/text/format.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/brush.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/sprite_image.h"
#include "sprites/sprite_bank.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_display.h"

namespace kv::content {
namespace {

// A figure on a pole, with a walk of four frames, a blow that lands on the second of three and a
// tumble head over heels.
constexpr std::string_view kRig = R"(
  name = "small"
  [animation.stand]
  keys = [{ at = 0, hand_r = [0, -2, 2] }]
  [animation.walk]
  frames = 4
  loops = true
  keys = [{ at = 0, foot_l = [0, -3, 0], foot_r = [0, 3, 0] },
          { at = 0.5, foot_l = [0, 3, 0], foot_r = [0, -3, 0] }]
  [animation.attack]
  frames = 3
  hit = 2
  keys = [{ at = 0, hand_r = [0, 0, 0] }, { at = 1, hand_r = [0, -6, 8] }]
  [animation.tumble]
  frames = 8
  loops = true
  keys = [{ at = 0, fall = 0, shift = [0, 0, 0] }, { at = 0.5, fall = 180, shift = [0, 0, 40] }])";

// A figure on no beast that rocks from side to side as it goes and, when it is destroyed, rolls
// over onto its side, as a cart on two wheels does.
constexpr std::string_view kCartRig = R"(
  name = "cart"
  [animation.stand]
  keys = [{ at = 0, roll = 0 }]
  [animation.walk]
  frames = 4
  loops = true
  keys = [{ at = 0, roll = -8 }, { at = 0.5, roll = 8 }]
  [animation.death]
  frames = 5
  keys = [{ at = 0, roll = 0 }, { at = 1, roll = 85 }])";

constexpr std::string_view kKit = R"(
  [material.cloth]
  colour = "#806040"
  [material.side]
  side = true
  [piece.figure]
  parts = [
    { capsule = [[0, 0, 2], [0, 0, 26]], radii = [2.5, 2], bone = "chest", material = "cloth" },
    { ellipsoid = [0, 0, 28], size = [3, 3, 3], bone = "head", material = "side" },
    { capsule = [[5, 0, 24], [6.5, -1, 13]], radii = 1.2, bone = "forearm_l", material = "cloth", mirror = true },
  ])";

constexpr std::string_view kUnits = R"(
  archive = "Assets/Sides/Test.xcr"
  [[unit]]
  tag = "AHKX"
  rig = "small"
  pieces = ["figure"]
  [[unit]]
  tag = "AOSX"
  rig = "small"
  pieces = ["figure"]
  animations = { thrown = "tumble" }
  [[unit]]
  tag = "ADNX"
  rig = "cart"
  pieces = ["figure"])";

constexpr std::string_view kEffects = R"(
  archive = "Assets/Effects/Blasts.xcr"
  [[effect]]
  tag = "EF02"
  kind = "fire"
  height = 150
  frames = 4
  [[effect]]
  tag = "EX01"
  kind = "explosion"
  size = 10
  frames = 1
  [[effect]]
  tag = "ELIT"
  kind = "light"
  size = 12
  frames = 8
  [[effect]]
  tag = "EDFS"
  kind = "footprints"
  frames = 4
  [[effect]]
  tag = "EDBL"
  kind = "blood"
  frames = 8
  [[effect]]
  tag = "EDBA"
  kind = "foundation"
  frames = 10
  [[effect]]
  tag = "ECM0"
  kind = "status icons"
  size = 12)";

constexpr std::string_view kMissiles = R"(
  archive = "Assets/Effects/Arrows.xcr"
  [[effect]]
  tag = "EMA0"
  kind = "arrow"
  size = 15
  [[effect]]
  tag = "EMC0"
  kind = "spear"
  size = 24
  [[effect]]
  tag = "EMC1"
  kind = "boulder"
  size = 6)";

// How many pixels of a cell show something; its shadow only when asked.
int SolidPixels(SpriteBank& bank, const SpriteCell& cell, Size size, bool shadows = false) {
  int solid = 0;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) solid += bank.HitTestSpritePixel(cell, {x, y}, shadows);
  }
  return solid;
}

// An archive that the build installed, opened so that its sprites are found by their bare names.
bool OpenBuiltArchive(std::string_view path) {
  return TheArchives().OpenXcrArchive(path, {.findableByBareName = true}) != ArchiveId::kNone;
}

class Art : public testing::Test {
 protected:
  void SetUp() override {
    home.Write("content/art/rigs/small.toml", kRig);
    home.Write("content/art/rigs/cart.toml", kCartRig);
    home.Write("content/art/kit/kit.toml", kKit);
    home.Write("content/art/units/test.toml", kUnits);
    home.Write("content/art/styles/test.toml", kTowerStyle);
    home.Write("content/art/buildings/test.toml", kTowerBuilding);
    home.Write("content/art/effects/test.toml", kEffects);
    home.Write("content/art/effects/arrows.toml", kMissiles);
    const std::filesystem::path root = GetInstallFolder();
    const BuildReport report =
        Build({root, {root / "content"}, root / "out", root / "cache", false, 2}, AllStages());
    ASSERT_TRUE(report.mistakes.empty()) << report.mistakes.front();
    ASSERT_TRUE(OpenBuiltArchive("out/Assets/Sides/Test.xcr"));
  }

  ScratchHome home;
  TestArchives archives;
  TestDisplay display{home};  // The bank reads sheets in the display's pixel format.
};

// The list of effects that the builder wrote beside an archive.
std::string ReadList(std::string_view name) {
  std::ifstream file(std::filesystem::path(GetInstallFolder()) / "out/Assets/Effects" / name);
  return {std::istreambuf_iterator<char>(file), {}};
}

// A bank that holds only the one sprite.
SpriteIndex LoadOnly(SpriteBank& bank, SpriteCategory category, FourCc tag) {
  bank.AddSpriteCategoryCount(category, 1);
  bank.LoadSpriteAniHeader(category, 0, tag, "Test.xcr");
  return bank.FindSpriteByTag(tag);
}

TEST_F(Art, AUnitsSheetsReadBackThroughTheSpriteBank) {
  SpriteBank bank(1 << 24);
  const SpriteIndex sprite = LoadOnly(bank, SpriteCategory::kArmy, "AHKX"_cc);

  EXPECT_EQ(bank.GetSpriteActionFrameCount(sprite, SpriteAction::kStand), 1);
  EXPECT_EQ(bank.GetSpriteActionFrameCount(sprite, SpriteAction::kWalk), 4);
  EXPECT_EQ(bank.GetSpriteActionFrameCount(sprite, SpriteAction::kAttack), 3);
  EXPECT_EQ(bank.GetSpriteActionHitFrame(sprite, SpriteAction::kAttack), 2);
  EXPECT_FALSE(bank.IsSpriteActionPresent(sprite, SpriteAction::kDeath));  // The rig has none.

  const AniActionEntry& walk = bank.GetSpriteActionHeader(sprite, SpriteAction::kWalk);
  const SpriteImage* image = bank.EnsureSpriteActionLoaded(sprite, SpriteAction::kWalk);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bounds().Extent(), (Size{4 * walk.frameSize.width, 8 * walk.frameSize.height}));

  // In every facing the figure stands on its hotspot: just above it is the pole, and the cell's
  // corners are bare.
  const Point hotspot = walk.hotspot;
  for (int row = 0; row < 8; ++row) {
    const SpriteCell cell{sprite, SpriteAction::kWalk, row, 1};
    EXPECT_TRUE(bank.HitTestSpritePixel(cell, hotspot - Point{0, 3}, false)) << row;
    EXPECT_FALSE(bank.HitTestSpritePixel(cell, {0, 0}, true)) << row;
    EXPECT_TRUE(bank.HitTestSpritePixel(cell, hotspot - Point{0, 20}, false)) << row;
  }
}

// A unit that the game flings tumbles in its alternate action, in each of the eight facings; one
// that is never thrown has no such action.
TEST_F(Art, OnlyAUnitThatNamesItsThrowTumblesInItsAlternateAction) {
  SpriteBank thrown(1 << 24);
  const SpriteIndex goblin = LoadOnly(thrown, SpriteCategory::kArmy, "AOSX"_cc);
  ASSERT_TRUE(thrown.IsSpriteActionPresent(goblin, SpriteAction::kAlternate));
  EXPECT_EQ(thrown.GetSpriteActionFrameCount(goblin, SpriteAction::kAlternate), 8);
  const AniActionEntry& header = thrown.GetSpriteActionHeader(goblin, SpriteAction::kAlternate);
  const SpriteImage* image = thrown.EnsureSpriteActionLoaded(goblin, SpriteAction::kAlternate);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bounds().Extent(),
            (Size{8 * header.frameSize.width, 8 * header.frameSize.height}));
  // Upside down half way through: what stood on the hotspot is gone from it.
  const SpriteCell upright{goblin, SpriteAction::kAlternate, 4, 0};
  const SpriteCell overturned{goblin, SpriteAction::kAlternate, 4, 4};
  EXPECT_TRUE(thrown.HitTestSpritePixel(upright, header.hotspot - Point{0, 3}, false));
  EXPECT_FALSE(thrown.HitTestSpritePixel(overturned, header.hotspot - Point{0, 3}, false));

  SpriteBank plain(1 << 24);
  const SpriteIndex knight = LoadOnly(plain, SpriteCategory::kArmy, "AHKX"_cc);
  EXPECT_FALSE(plain.IsSpriteActionPresent(knight, SpriteAction::kAlternate));
}

// A roll turns a figure that rides no beast as well: it rocks while it moves, in every facing, and
// lies on its side when it is dead, far lower than it stood.
TEST_F(Art, AFigureWithoutABeastRocksAndRollsOverOnItsSide) {
  SpriteBank bank(1 << 24);
  const SpriteIndex cart = LoadOnly(bank, SpriteCategory::kArmy, "ADNX"_cc);
  const auto differing = [&](SpriteAction action, int row, int first, int second) {
    const Size size = bank.GetSpriteActionHeader(cart, action).frameSize;
    int count = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        count += bank.HitTestSpritePixel({cart, action, row, first}, {x, y}, false) !=
                 bank.HitTestSpritePixel({cart, action, row, second}, {x, y}, false);
      }
    }
    return count;
  };
  // The highest row of the frame that shows the figure.
  const auto top = [&](int row, int frame) {
    const Size size = bank.GetSpriteActionHeader(cart, SpriteAction::kDeath).frameSize;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (bank.HitTestSpritePixel({cart, SpriteAction::kDeath, row, frame}, {x, y}, false)) {
          return y;
        }
      }
    }
    return size.height;
  };
  ASSERT_EQ(bank.GetSpriteActionFrameCount(cart, SpriteAction::kWalk), 4);
  ASSERT_EQ(bank.GetSpriteActionFrameCount(cart, SpriteAction::kDeath), 5);
  ASSERT_NE(bank.EnsureSpriteActionLoaded(cart, SpriteAction::kWalk), nullptr);
  ASSERT_NE(bank.EnsureSpriteActionLoaded(cart, SpriteAction::kDeath), nullptr);
  const Point hotspot = bank.GetSpriteActionHeader(cart, SpriteAction::kDeath).hotspot;
  for (int row = 0; row < 8; ++row) {
    // Leaning one way, then the other.
    EXPECT_GT(differing(SpriteAction::kWalk, row, 0, 2), 5) << row;
    EXPECT_GT(differing(SpriteAction::kDeath, row, 0, 4), 20) << row;
    // Lying down, it reaches less high than it did standing, even when it falls away from us.
    const int standing = top(row, 0), fallen = top(row, 4);
    EXPECT_LT(standing, hotspot.y - 20) << row;
    EXPECT_GT(fallen, standing + 3) << row;
  }
}

// The portrait, the production picture and its greyed twin each fill their 90 pixels: the figure
// reaches most of the way up, stands clear of the edges, and the twin has the same outline.
TEST_F(Art, AUnitHasItsPicturesForThePanels) {
  SpriteBank bank(1 << 24);
  const SpriteIndex sprite = LoadOnly(bank, SpriteCategory::kArmy, "AHKX"_cc);
  ASSERT_TRUE(bank.IsSpriteActionPresent(sprite, SpriteAction::kInterface));
  const AniActionEntry& header = bank.GetSpriteActionHeader(sprite, SpriteAction::kInterface);
  ASSERT_EQ(header.frameSize, (Size{90, 90}));
  const auto cell = [&](int frame) {
    return SpriteCell{sprite, SpriteAction::kInterface, 0, frame};
  };
  for (const int frame :
       {interface_frame::kPortrait, interface_frame::kPicture, interface_frame::kHiddenPicture}) {
    int top = 90, bottom = -1;
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 90; ++x) {
        if (!bank.HitTestSpritePixel(cell(frame), {x, y}, false)) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // The portrait fills its frame; the production picture stands beside the costs.
    EXPECT_GT(bottom - top, frame == interface_frame::kPortrait ? 60 : 30) << frame;
    EXPECT_FALSE(bank.HitTestSpritePixel(cell(frame), {0, 0}, true)) << frame;
  }
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 90; ++x) {
      ASSERT_EQ(bank.HitTestSpritePixel(cell(interface_frame::kPicture), {x, y}, false),
                bank.HitTestSpritePixel(cell(interface_frame::kHiddenPicture), {x, y}, false))
          << x << ", " << y;
    }
  }
}

// The production page writes an entry's costs up the left of its picture, a line for each
// resource from the bottom. A unit, or a building whose price the rules do not give, may cost all
// four, so its picture leaves their whole column to them and fills the strip beside it, in the
// middle of that strip.
TEST_F(Art, APictureOnTheProductionPageLeavesTheCostsTheirColumn) {
  SpriteBank bank(1 << 24);
  for (const auto& [category, tag] : {std::pair{SpriteCategory::kArmy, "AHKX"_cc},
                                      std::pair{SpriteCategory::kBuilding, "BWTC"_cc}}) {
    SCOPED_TRACE(tag.Text());
    const SpriteIndex sprite = LoadOnly(bank, category, tag);
    const SpriteCell picture{sprite, SpriteAction::kInterface, 0, interface_frame::kPicture};
    int left = 90, right = -1, top = 90, bottom = -1, covered = 0;
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 90; ++x) {
        if (!bank.HitTestSpritePixel(picture, {x, y}, false)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        covered += x < 50 && y >= 4;
      }
    }
    EXPECT_EQ(covered, 0);
    // The strip runs from 52 to 86 across and from 4 to 86 down.
    EXPECT_GE(std::min({left, top, 89 - right, 89 - bottom}), 4);
    EXPECT_TRUE(right - left >= 29 || bottom - top >= 77) << right - left << " x " << bottom - top;
    EXPECT_NEAR((left + right + 1) / 2.0, 69, 1.5);
    EXPECT_NEAR((top + bottom + 1) / 2.0, 45, 1.5);
  }
}

TEST_F(Art, ABuildingReadsBackWithItsThreeStagesOfConstructionAndItsRuin) {
  SpriteBank bank(1 << 24);
  const SpriteIndex sprite = LoadOnly(bank, SpriteCategory::kBuilding, "BWTC"_cc);
  EXPECT_EQ(bank.GetSpriteActionFrameCount(sprite, SpriteAction::kStand), 1);
  EXPECT_EQ(bank.GetSpriteActionFrameCount(sprite, SpriteAction::kAlternate), 3);
  EXPECT_EQ(bank.GetSpriteActionFrameCount(sprite, SpriteAction::kDeath), 1);
  EXPECT_FALSE(bank.IsSpriteActionPresent(sprite, SpriteAction::kWalk));
  // Two tiles across take the second bracket, 65 wide.
  EXPECT_EQ(bank.GetSpriteSelectionSize(sprite, SpriteAction::kStand), 1);

  const AniActionEntry& stand = bank.GetSpriteActionHeader(sprite, SpriteAction::kStand);
  const AniActionEntry& stages = bank.GetSpriteActionHeader(sprite, SpriteAction::kAlternate);
  const AniActionEntry& fallen = bank.GetSpriteActionHeader(sprite, SpriteAction::kDeath);
  const SpriteImage* image = bank.EnsureSpriteActionLoaded(sprite, SpriteAction::kAlternate);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bounds().Extent(), (Size{3 * stages.frameSize.width, stages.frameSize.height}));

  // The tower stands on the middle of its footprint, which lies half a tile right of the hotspot
  // and half a tile below it, and rises as it is built; its ruin is lower than its last stage.
  const Point middle = stand.hotspot + Point{16, 12};
  const SpriteCell finished{sprite, SpriteAction::kStand, 0, 0};
  EXPECT_TRUE(bank.HitTestSpritePixel(finished, middle - Point{0, 30}, false));
  EXPECT_FALSE(bank.HitTestSpritePixel(finished, middle - Point{40, 0}, true));
  std::array<int, 3> built{};
  for (int frame = 0; frame < 3; ++frame) {
    built[frame] =
        SolidPixels(bank, {sprite, SpriteAction::kAlternate, 0, frame}, stages.frameSize);
  }
  const SpriteCell ruin{sprite, SpriteAction::kDeath, 0, 0};
  EXPECT_GT(built[0], 0);
  EXPECT_LT(built[0], built[1]);
  EXPECT_LT(built[1], built[2]);
  EXPECT_GT(SolidPixels(bank, ruin, fallen.frameSize), 0);
  // The first stage is a foundation in its scaffold, and the ruin a stump among its rubble: both
  // far lower than the tower. Each action has a cell of its own, so heights count from the ground.
  const auto topRow = [&](const SpriteCell& cell) {
    const AniActionEntry& header = bank.GetSpriteActionHeader(sprite, cell.action);
    for (int y = 0; y < header.frameSize.height; ++y) {
      for (int x = 0; x < header.frameSize.width; ++x) {
        if (bank.HitTestSpritePixel(cell, {x, y}, false)) return y - header.hotspot.y;
      }
    }
    return header.frameSize.height - header.hotspot.y;
  };
  EXPECT_GT(topRow({sprite, SpriteAction::kAlternate, 0, 0}), topRow(finished) + 20);
  EXPECT_GT(topRow(ruin), topRow(finished) + 20);
}

TEST_F(Art, EffectsAreListedAndKeepTheShapesThatTheGameReckonsWith) {
  const std::string list = ReadList("Blasts.en");
  EXPECT_NE(list.find(R"(<Effect id="EF02"/>)"), std::string::npos);
  EXPECT_NE(list.find(R"(<Effect id="ELIT"/>)"), std::string::npos);
  ASSERT_TRUE(OpenBuiltArchive("out/Assets/Effects/Blasts.xcr"));

  SpriteBank bank(1 << 24);
  bank.AddSpriteCategoryCount(SpriteCategory::kEffect, 7);
  bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 0, "EF02"_cc, "Blasts.xcr");
  bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 1, "EX01"_cc, "Blasts.xcr");
  bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 2, "ELIT"_cc, "Blasts.xcr");
  const SpriteIndex fire = bank.FindSpriteByTag("EF02"_cc);
  const SpriteIndex blast = bank.FindSpriteByTag("EX01"_cc);
  const SpriteIndex light = bank.FindSpriteByTag("ELIT"_cc);
  const std::array<FourCc, 4> decals{"EDFS"_cc, "EDBL"_cc, "EDBA"_cc, "ECM0"_cc};
  for (int i = 0; i < 4; ++i) {
    bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 3 + i, decals[i], "Blasts.xcr");
  }

  // Marks on the ground fill cells of a tile from its corner, in the rows and frames that the
  // decals are chosen from; the status icons are eight small frames.
  struct Layout {
    FourCc tag;
    int rows, frames;
    Size cell;
  };
  for (const auto [tag, rows, frames, cell] :
       std::array<Layout, 4>{{{"EDFS"_cc, 9, 4, {32, 24}},
                              {"EDBL"_cc, 2, 8, {32, 24}},
                              {"EDBA"_cc, 1, 10, {32, 24}},
                              {"ECM0"_cc, 1, 8, {12, 12}}}}) {
    const SpriteIndex decal = bank.FindSpriteByTag(tag);
    const AniActionEntry& header = bank.GetSpriteActionHeader(decal, SpriteAction::kStand);
    EXPECT_EQ(header.frameSize, cell) << tag.Text();
    EXPECT_EQ(header.hotspot, (Point{0, 0})) << tag.Text();
    EXPECT_EQ(header.frameCount, frames) << tag.Text();
    const SpriteImage* sheet = bank.EnsureSpriteActionLoaded(decal, SpriteAction::kStand);
    ASSERT_NE(sheet, nullptr) << tag.Text();
    EXPECT_EQ(sheet->Bounds().Extent(), (Size{cell.width * frames, cell.height * rows}))
        << tag.Text();
    // Every row and frame shows something.
    for (int row = 0; row < rows; ++row) {
      for (int frame = 0; frame < frames; ++frame) {
        EXPECT_GT(SolidPixels(bank, {decal, SpriteAction::kStand, row, frame}, cell, true), 0)
            << tag.Text() << " " << row << " " << frame;
      }
    }
  }

  // A fire is as high as the game reckons, and burns at its hotspot.
  const AniActionEntry& flames = bank.GetSpriteActionHeader(fire, SpriteAction::kStand);
  EXPECT_EQ(bank.GetSpriteActionFrameCount(fire, SpriteAction::kStand), 4);
  EXPECT_EQ(flames.frameSize.height, 150);
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_TRUE(bank.HitTestSpritePixel({fire, SpriteAction::kStand, 0, frame},
                                        flames.hotspot - Point{0, 4}, false))
        << frame;
  }
  // An effect of one frame would never end, so it has two at least.
  EXPECT_EQ(bank.GetSpriteActionFrameCount(blast, SpriteAction::kStand), 2);

  // The light is eight frames, each reaching further than the last.
  EXPECT_EQ(bank.GetSpriteActionFrameCount(light, SpriteAction::kStand), 8);
  const AniActionEntry& glow = bank.GetSpriteActionHeader(light, SpriteAction::kStand);
  const SpriteImage* image = bank.EnsureSpriteActionLoaded(light, SpriteAction::kStand);
  ASSERT_NE(image, nullptr);
  int lit = 0;
  for (int frame = 0; frame < 8; ++frame) {
    int now = 0;
    for (int y = 0; y < glow.frameSize.height; ++y) {
      for (int x = 0; x < glow.frameSize.width; ++x) {
        now += bank.HitTestSpritePixel({light, SpriteAction::kStand, 0, frame}, {x, y}, true);
      }
    }
    EXPECT_GT(now, lit) << frame;
    lit = now;
  }
  // The game draws it as light, which is brightest in the middle and fades to the rim.
  const Rect brightest = GridCellRect(glow, 0, 7);
  const int middle = brightest.x + glow.hotspot.x;
  std::vector<int> shown;  // Along its middle row, from the rim to the middle.
  image->ForEachRun(brightest.y + glow.hotspot.y, brightest.x, middle + 1,
                    [&](RunKind kind, int, ByteSpan codes) {
                      const Palette palette{};
                      const Brush brush(PixelFormat::k565,
                                        {.palette = palette, .shadowMode = EffectMode::kLight});
                      for (const std::uint8_t& code : codes) {
                        Pixel ground = PackColor565From8(64, 64, 64);
                        brush.Paint(kind, ByteSpan(&code, 1), std::span(&ground, 1));
                        shown.push_back(UnpackGreen565(ground));
                      }
                    });
  ASSERT_GT(shown.size(), 10u);
  EXPECT_TRUE(std::ranges::is_sorted(shown));
  EXPECT_GT(shown.back(), shown.front() + 30);
}

TEST_F(Art, AMissileIsListedAsOneAndPointsEachOfItsSixteenWays) {
  const std::string list = ReadList("Arrows.en");
  EXPECT_NE(list.find(R"(<Missile id="EMA0"/>)"), std::string::npos) << list;
  ASSERT_TRUE(OpenBuiltArchive("out/Assets/Effects/Arrows.xcr"));
  SpriteBank bank(1 << 24);
  bank.AddSpriteCategoryCount(SpriteCategory::kMissile, 1);
  bank.LoadSpriteAniHeader(SpriteCategory::kMissile, 0, "EMA0"_cc, "Arrows.xcr");
  const SpriteIndex arrow = bank.FindSpriteByTag("EMA0"_cc);
  // The arrow, then the five images of its trail.
  ASSERT_EQ(bank.GetSpriteActionFrameCount(arrow, SpriteAction::kStand), 6);
  const AniActionEntry& header = bank.GetSpriteActionHeader(arrow, SpriteAction::kStand);
  const SpriteImage* sheet = bank.EnsureSpriteActionLoaded(arrow, SpriteAction::kStand);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Bounds().Extent().height, header.frameSize.height * 16);
  // How far the arrow reaches across and down its cell in a row.
  const auto reach = [&](int row) {
    Point low{1 << 20, 1 << 20}, high{-1, -1};
    for (int y = 0; y < header.frameSize.height; ++y) {
      for (int x = 0; x < header.frameSize.width; ++x) {
        if (!bank.HitTestSpritePixel({arrow, SpriteAction::kStand, row, 0}, {x, y}, false))
          continue;
        low = {std::min(low.x, x), std::min(low.y, y)};
        high = {std::max(high.x, x), std::max(high.y, y)};
      }
    }
    return Size{high.x - low.x + 1, high.y - low.y + 1};
  };
  // North and south stand upright, east and west lie flat, and the rows between lean.
  for (const int row : {0, 4}) EXPECT_GT(reach(row).height, 2 * reach(row).width) << row;
  for (const int row : {2, 6}) EXPECT_GT(reach(row).width, 2 * reach(row).height) << row;
  for (const int row : {1, 9, 13}) {
    EXPECT_GT(reach(row).width, 3) << row;
    EXPECT_GT(reach(row).height, 3) << row;
  }
  // The trail fades to less than the arrow.
  for (int row = 0; row < 16; ++row) {
    EXPECT_LT(SolidPixels(bank, {arrow, SpriteAction::kStand, row, 5}, header.frameSize),
              SolidPixels(bank, {arrow, SpriteAction::kStand, row, 0}, header.frameSize))
        << row;
  }
}

// What is thrown turns a quarter at each point of its flight: four rows, each with the missile and
// its five trail images.
TEST_F(Art, ASpearAndABoulderTumbleInFourRows) {
  const std::string list = ReadList("Arrows.en");
  for (const char* tag : {"EMC0", "EMC1"}) {
    EXPECT_NE(list.find(std::string("<Missile id=\"") + tag + "\"/>"), std::string::npos) << list;
  }
  ASSERT_TRUE(OpenBuiltArchive("out/Assets/Effects/Arrows.xcr"));
  SpriteBank bank(1 << 24);
  bank.AddSpriteCategoryCount(SpriteCategory::kMissile, 3);
  bank.LoadSpriteAniHeader(SpriteCategory::kMissile, 1, "EMC0"_cc, "Arrows.xcr");
  bank.LoadSpriteAniHeader(SpriteCategory::kMissile, 2, "EMC1"_cc, "Arrows.xcr");
  // The box of what shows in a cell.
  const auto reach = [&](const SpriteCell& cell, Size size) {
    Point low{1 << 20, 1 << 20}, high{-1, -1};
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (!bank.HitTestSpritePixel(cell, {x, y}, false)) continue;
        low = {std::min(low.x, x), std::min(low.y, y)};
        high = {std::max(high.x, x), std::max(high.y, y)};
      }
    }
    return Size{high.x - low.x + 1, high.y - low.y + 1};
  };
  for (const FourCc tag : {"EMC0"_cc, "EMC1"_cc}) {
    SCOPED_TRACE(tag.Text());
    const SpriteIndex missile = bank.FindSpriteByTag(tag);
    ASSERT_EQ(bank.GetSpriteActionFrameCount(missile, SpriteAction::kStand), 6);
    const AniActionEntry& header = bank.GetSpriteActionHeader(missile, SpriteAction::kStand);
    const SpriteImage* sheet = bank.EnsureSpriteActionLoaded(missile, SpriteAction::kStand);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Bounds().Extent().height, header.frameSize.height * 4);
    for (int row = 0; row < 4; ++row) {
      const SpriteCell flying{missile, SpriteAction::kStand, row, 0};
      // Centred on its point of flight, and its trail fades to less than itself.
      EXPECT_TRUE(bank.HitTestSpritePixel(flying, {header.hotspot.x, header.hotspot.y}, false))
          << row;
      EXPECT_LT(SolidPixels(bank, {missile, SpriteAction::kStand, row, 5}, header.frameSize),
                SolidPixels(bank, flying, header.frameSize))
          << row;
    }
  }
  // The spear is long and thin, and turns: lying nearly flat in one row, nearly upright in the
  // next.
  const SpriteIndex spear = bank.FindSpriteByTag("EMC0"_cc);
  const Size cell = bank.GetSpriteActionHeader(spear, SpriteAction::kStand).frameSize;
  const Size flat = reach({spear, SpriteAction::kStand, 0, 0}, cell);
  const Size upright = reach({spear, SpriteAction::kStand, 1, 0}, cell);
  EXPECT_GT(flat.width, 2 * flat.height);
  EXPECT_GT(upright.height, upright.width + 5);
  EXPECT_GT(flat.width, 15);
  // The boulder throws its shadow on the ground below it, and is a lump: about as high as wide.
  const SpriteIndex boulder = bank.FindSpriteByTag("EMC1"_cc);
  const Size rockCell = bank.GetSpriteActionHeader(boulder, SpriteAction::kStand).frameSize;
  for (int row = 0; row < 4; ++row) {
    const SpriteCell rock{boulder, SpriteAction::kStand, row, 0};
    EXPECT_GT(SolidPixels(bank, rock, rockCell, true), SolidPixels(bank, rock, rockCell) + 10)
        << row;
    const Size lump = reach(rock, rockCell);
    EXPECT_LT(lump.width, 2 * lump.height) << row;
    EXPECT_LT(lump.height, 2 * lump.width) << row;
  }
}

struct PieceFiles {
  TerrainPiece piece;
  IndexedBitmap picture;
};

PieceFiles MakePiece(const art::TerrainRecipe& recipe, std::string_view id,
                     const std::array<Rgb, kPaletteSize>& palette) {
  const auto kinds = art::ListTerrainPieces(recipe);
  const auto kind = std::ranges::find(kinds, id, &art::TerrainPieceKind::id);
  EXPECT_NE(kind, kinds.end()) << id;
  PieceFiles files;
  for (const Product& product : art::MakeTerrainPiece(recipe, *kind, palette, true)) {
    if (product.entry.ends_with(".ter")) {
      EXPECT_TRUE(ReadRecord(product.content, files.piece));
    } else if (product.entry.ends_with(".BMP")) {
      files.picture = DecodeIndexedBitmap(product.content).value();
    }
  }
  return files;
}

// How far apart the colours of two pictures are on either side of a join, on average over
// stretches of it, so that single blades of grass do not count but a change of ground does.
// `first` lies just before the join in `a`, `second` just after it in `b`; `along` runs with it.
double Apart(const IndexedBitmap& a, Point first, const IndexedBitmap& b, Point second,
             Point along) {
  constexpr int kStretch = 16, kDepth = 4, kStretches = 14;
  const Point inwards{along.y, along.x};  // Away from the join, on either side.
  const auto mean = [&](const IndexedBitmap& bitmap, Point from, int side) {
    std::array<double, 3> sum{};
    for (int i = 0; i < kStretch; ++i) {
      for (int d = 0; d < kDepth; ++d) {
        const Point at{from.x + along.x * i + side * inwards.x * d,
                       from.y + along.y * i + side * inwards.y * d};
        const Rgb colour =
            bitmap.colours[bitmap.picture.codes[at.y * bitmap.picture.size.width + at.x]];
        sum[0] += colour.red, sum[1] += colour.green, sum[2] += colour.blue;
      }
    }
    return sum;
  };
  double apart = 0;
  for (int s = 0; s < kStretches; ++s) {
    const Point step{along.x * kStretch * s, along.y * kStretch * s};
    const auto x = mean(a, first + step, -1), y = mean(b, second + step, 1);
    for (int c = 0; c < 3; ++c) apart += std::abs(x[c] - y[c]) / (kStretch * kDepth);
  }
  return apart / kStretches;
}

// Every kind of ground wraps round its piece and meets its shore without a seam; lava is water
// that nobody wades into.
TEST(Terrain, PiecesReadBackAndMeetWithoutASeam) {
  const auto with = [](art::GroundStyle ground, bool floes, bool molten) {
    return art::TerrainRecipe{
        .family = "Test", .ground = ground, .iceFloes = floes, .molten = molten};
  };
  for (const art::TerrainRecipe& recipe :
       {with(art::GroundStyle::kGrass, false, false), with(art::GroundStyle::kSnow, true, false),
        with(art::GroundStyle::kSand, false, false), with(art::GroundStyle::kAsh, false, true)}) {
    SCOPED_TRACE(static_cast<int>(recipe.ground));
    const auto palette = art::FitTerrainPalette(recipe);
    const PieceFiles land = MakePiece(recipe, "TGX0", palette);
    const PieceFiles water = MakePiece(recipe, "TGW0", palette);
    const PieceFiles shore = MakePiece(recipe, "SG01", palette);  // Water to the north.
    const PieceFiles other = MakePiece(recipe, "TGX2", palette);  // Laid beside the first.

    EXPECT_EQ(land.picture.picture.size, (Size{320, 240}));
    EXPECT_EQ(water.picture.picture.size, (Size{320, 4 * 240}));
    EXPECT_TRUE(water.piece.animated);
    EXPECT_EQ(water.piece.frameCount, TerrainPiece::kSharedCycle);
    EXPECT_EQ(shore.piece.tag, "TG01"_cc);
    for (int tile = 0; tile < 10; ++tile) {
      EXPECT_EQ(water.piece.tiles[tile][tile].kind, 3);
      EXPECT_LE(water.piece.tiles[tile][tile].passable, 0);
      EXPECT_GT(land.piece.tiles[tile][tile].passable, 0);
      EXPECT_EQ(shore.piece.tiles[tile][0].kind, 3);  // The top row of tiles is in the water.
      EXPECT_GT(shore.piece.tiles[tile][9].passable, 0);
      for (int row = 0; row < 10 && recipe.molten; ++row) {
        EXPECT_NE(shore.piece.tiles[tile][row].kind, 6) << tile << "," << row;  // No shallows.
      }
    }

    // Across each join the ground changes no more than across a line inside a piece.
    const Point across{1, 0}, down{0, 1};
    const double within = Apart(land.picture, {0, 119}, land.picture, {0, 120}, across);
    const double withinWater = Apart(water.picture, {0, 119}, water.picture, {0, 120}, across);
    EXPECT_LT(Apart(land.picture, {319, 0}, land.picture, {0, 0}, down), 2 * within + 1);
    EXPECT_LT(Apart(land.picture, {0, 239}, land.picture, {0, 0}, across), 2 * within + 1);
    EXPECT_LT(Apart(water.picture, {0, 239}, shore.picture, {0, 0}, across), 2 * withinWater + 1);
    EXPECT_LT(Apart(shore.picture, {0, 239}, land.picture, {0, 0}, across), 2 * within + 1);
    EXPECT_LT(Apart(land.picture, {319, 0}, other.picture, {0, 0}, down), 2 * within + 1);
    EXPECT_LT(Apart(other.picture, {319, 0}, land.picture, {0, 0}, down), 2 * within + 1);
    EXPECT_LT(Apart(shore.picture, {0, 239}, other.picture, {0, 0}, across), 2 * within + 1);
    // Away from the edges another variant lays ground of its own, not the first one's retinted,
    // so that plain land shows no repeat from piece to piece.
    // Patches of 8 x 6 pixels, since single blades and grains may well come back.
    const auto brightness = [](const IndexedBitmap& bitmap, int x, int y) {
      double sum = 0;
      for (int dy = 0; dy < 6; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
          const Rgb colour = bitmap.colours[bitmap.picture.codes[(y + dy) * 320 + x + dx]];
          sum += double(colour.red) + colour.green + colour.blue;
        }
      }
      return sum;
    };
    double sumA = 0, sumB = 0, sumAB = 0, sumAA = 0, sumBB = 0, count = 0;
    for (int y = 60; y < 180; y += 6) {
      for (int x = 80; x < 240; x += 8) {
        const double a = brightness(land.picture, x, y), b = brightness(other.picture, x, y);
        sumA += a, sumB += b, sumAB += a * b, sumAA += a * a, sumBB += b * b, ++count;
      }
    }
    const double covariance = sumAB / count - sumA / count * (sumB / count);
    const double spread = std::sqrt((sumAA / count - sumA / count * (sumA / count)) *
                                    (sumBB / count - sumB / count * (sumB / count)));
    EXPECT_LT(covariance / spread, 0.5);
    // And the shore really is there: its top is water and its bottom is land.
    EXPECT_GT(Apart(shore.picture, {0, 239}, shore.picture, {0, 0}, across), 4 * within);
  }
}

// The plain, worn and shaded pieces of every family of the game meet one another without a seam:
// a track or a clearing that crosses from one cell into the next, a shaded stretch likewise, and
// worn ground beside plain ground where the corners between them are grass.
TEST(Terrain, EveryFamilysWornAndShadedPiecesMeetWithoutASeam) {
  Mistakes mistakes;
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  using art::Corner;
  const auto code = [](Corner nw, Corner ne, Corner se, Corner sw, unsigned place = 0) {
    return art::CornerCode({nw, ne, se, sw}) | place;
  };
  constexpr Corner G = Corner::kGrass;
  int families = 0;
  for (const Source& file : workshop.ReadSources("art/terrain")) {
    const art::TerrainRecipe recipe = art::ReadTerrainRecipe(file);
    SCOPED_TRACE(recipe.family);
    ++families;
    const auto palette = art::FitTerrainPalette(recipe);
    const auto kinds = art::ListTerrainPieces(recipe);
    const auto picture = [&](unsigned corners) {
      const auto kind = std::ranges::find(kinds, corners, &art::TerrainPieceKind::corners);
      EXPECT_NE(kind, kinds.end()) << corners;
      IndexedBitmap bitmap;
      for (const Product& product : art::MakeTerrainPiece(recipe, *kind, palette, true)) {
        if (product.entry.ends_with(".BMP")) bitmap = DecodeIndexedBitmap(product.content).value();
      }
      return bitmap;
    };
    const std::string prefix = std::string(1, recipe.prefix) + recipe.letter;
    const IndexedBitmap plain = MakePiece(recipe, prefix + "X0", palette).picture;
    const IndexedBitmap other = MakePiece(recipe, prefix + "X3", palette).picture;
    const Point across{1, 0}, down{0, 1};
    const double within = Apart(plain, {0, 119}, plain, {0, 120}, across);
    EXPECT_LT(Apart(plain, {319, 0}, other, {0, 0}, down), 2 * within + 1);
    EXPECT_LT(Apart(other, {0, 239}, plain, {0, 0}, across), 2 * within + 1);
    for (const Corner kind : {Corner::kClearing, Corner::kTrack, Corner::kShade}) {
      SCOPED_TRACE(static_cast<int>(kind));
      // Side by side, the corner between them on their shared edge's top.
      const IndexedBitmap left = picture(code(G, kind, G, G));
      const IndexedBitmap right = picture(code(kind, G, G, G, art::kOddColumn));
      // One above the other, the corner at the left of their shared edge.
      const IndexedBitmap above = picture(code(G, G, G, kind));
      const IndexedBitmap below = picture(code(kind, G, G, G, art::kOddRow));
      EXPECT_LT(Apart(left, {319, 0}, right, {0, 0}, down), 2 * within + 1);
      EXPECT_LT(Apart(above, {0, 239}, below, {0, 0}, across), 2 * within + 1);
      // Towards its grass corners the worn piece meets plain ground.
      EXPECT_LT(Apart(right, {319, 0}, plain, {0, 0}, down), 2 * within + 1);
      EXPECT_LT(Apart(below, {0, 239}, plain, {0, 0}, across), 2 * within + 1);
      EXPECT_LT(Apart(plain, {319, 0}, left, {0, 0}, down), 2 * within + 1);
      // And the worn or shaded ground is there to be seen: by its corner it is unlike plain land.
      double changed = 0;
      for (int y = 0; y < 40; ++y) {
        for (int x = 280; x < 320; ++x) {
          const Rgb p = left.colours[left.picture.codes[y * 320 + x]];
          const Rgb q = plain.colours[plain.picture.codes[y * 320 + x]];
          changed +=
              std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
        }
      }
      EXPECT_GT(changed / (40 * 40), 12);
    }
  }
  EXPECT_EQ(families, 10);
  EXPECT_EQ(mistakes.All(), std::vector<std::string>{});
}

// A designer's strokes may lay earth or a road beside shade, so a cell can have corners of both:
// its piece meets a shaded neighbour and a worn one without a seam.
TEST(Terrain, ACellBothShadedAndWornMeetsItsNeighboursWithoutASeam) {
  using art::Corner;
  constexpr Corner G = Corner::kGrass, S = Corner::kShade, T = Corner::kTrack;
  const art::TerrainRecipe recipe{.family = "Test"};
  const auto palette = art::FitTerrainPalette(recipe);
  const auto kinds = art::ListTerrainPieces(recipe);
  const auto picture = [&](const art::CellCorners& corners, unsigned place) {
    const unsigned code = art::CornerCode(corners) | place;
    const auto kind = std::ranges::find(kinds, code, &art::TerrainPieceKind::corners);
    EXPECT_NE(kind, kinds.end()) << code;
    IndexedBitmap bitmap;
    if (kind == kinds.end()) return bitmap;
    for (const Product& product : art::MakeTerrainPiece(recipe, *kind, palette, true)) {
      if (product.entry.ends_with(".BMP")) bitmap = DecodeIndexedBitmap(product.content).value();
    }
    return bitmap;
  };
  // Shade at the north end of the shared edge, a track at its south end.
  const IndexedBitmap mixed = picture({G, S, T, G}, 0);
  const IndexedBitmap beside = picture({S, G, G, T}, art::kOddColumn);
  ASSERT_FALSE(mixed.picture.codes.empty());
  ASSERT_FALSE(beside.picture.codes.empty());
  const IndexedBitmap plain = MakePiece(recipe, "TGX0", palette).picture;
  const Point across{1, 0}, down{0, 1};
  const double within = Apart(plain, {0, 119}, plain, {0, 120}, across);
  EXPECT_LT(Apart(mixed, {319, 0}, beside, {0, 0}, down), 2 * within + 1);
  EXPECT_LT(Apart(beside, {319, 0}, plain, {0, 0}, down), 2 * within + 1);
  EXPECT_LT(Apart(plain, {319, 0}, mixed, {0, 0}, down), 2 * within + 1);
  // The cell above the mixed one has the shade at its south-east; the one below its track.
  const IndexedBitmap above = picture({G, G, S, G}, art::kOddRow);
  EXPECT_LT(Apart(above, {0, 239}, mixed, {0, 0}, across), 2 * within + 1);
  const IndexedBitmap below = picture({G, T, G, G}, art::kOddRow);
  EXPECT_LT(Apart(mixed, {0, 239}, below, {0, 0}, across), 2 * within + 1);
}

// Open water is laid in blocks of pieces: each meets its neighbours in the block, the next block
// and the shores without a seam, but no two show the same ripples, so a lake shows no grid.
void CheckOpenWater(const art::TerrainRecipe& recipe) {
  const auto palette = art::FitTerrainPalette(recipe);
  constexpr int kBlock = art::kOpenWaterBlock;
  std::vector<IndexedBitmap> open;
  for (int piece = 0; piece < kBlock * kBlock; ++piece) {
    open.push_back(MakePiece(recipe, Format("TGW%d", piece), palette).picture);
    ASSERT_EQ(open.back().picture.size, (Size{320, 4 * 240})) << piece;
  }
  const IndexedBitmap below = MakePiece(recipe, "SG01", palette).picture;  // Water to its north.
  const Point across{1, 0}, down{0, 1};
  const double within = Apart(open[0], {0, 119}, open[0], {0, 120}, across);
  for (int piece = 0; piece < kBlock * kBlock; ++piece) {
    SCOPED_TRACE(piece);
    const int column = piece % kBlock, row = piece / kBlock;
    const IndexedBitmap& right = open[(column + 1) % kBlock + kBlock * row];
    const IndexedBitmap& under = open[column + kBlock * ((row + 1) % kBlock)];
    EXPECT_LT(Apart(open[piece], {319, 0}, right, {0, 0}, down), 2 * within + 1);
    EXPECT_LT(Apart(open[piece], {0, 239}, under, {0, 0}, across), 2 * within + 1);
    EXPECT_LT(Apart(open[piece], {0, 239}, below, {0, 0}, across), 2 * within + 1);
  }
  // Away from the edges the pieces differ, in every frame.
  for (int frame = 0; frame < 4; ++frame) {
    for (int a = 0; a < kBlock * kBlock; ++a) {
      for (int b = a + 1; b < kBlock * kBlock; ++b) {
        double apart = 0;
        int count = 0;
        for (int y = 80; y < 160; y += 2) {
          for (int x = 100; x < 220; x += 2, ++count) {
            const std::size_t at = static_cast<std::size_t>(frame * 240 + y) * 320 + x;
            const Rgb p = open[a].colours[open[a].picture.codes[at]];
            const Rgb q = open[b].colours[open[b].picture.codes[at]];
            apart +=
                std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
          }
        }
        EXPECT_GT(apart / count, 6) << a << " and " << b << " in frame " << frame;
      }
    }
  }
  // A map lays them by where the cell lies.
  EXPECT_EQ(art::OpenWaterPiece({0, 0}), 0);
  EXPECT_EQ(art::OpenWaterPiece({4, 2}), 1 + kBlock * 2);
}

TEST(Terrain, OpenWaterMeetsItsNeighboursWithoutASeamAndDoesNotRepeatByCell) {
  for (const bool molten : {false, true}) {
    SCOPED_TRACE(molten ? "lava" : "water");
    CheckOpenWater({.family = "Test", .molten = molten});
  }
}

}  // namespace
}  // namespace kv::content
