#include "content/art/sheet_packing.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "builder/tower_model.h"
#include "content/art/art_stage.h"
#include "content/frame/build.h"
#include "core/files/folders.h"
#include "sprites/graphics/brush.h"
#include "sprites/graphics/sprite_image.h"
#include "support/scratch_home.h"

namespace kv::content::art {
namespace {

using enum EffectMode;

// The blend and shadow modes under which the game draws figures and buildings: as the header
// says, plain, see-through, ghostly or dissolving, and with the shadows turned off.
struct Modes {
  EffectMode blend;
  EffectMode shadow;
};
constexpr std::array<std::optional<Modes>, 6> kModes{
    {std::nullopt, Modes{kNone, kNone}, Modes{kShadow, kSpriteHalf}, Modes{kHidden, kSpriteStrong},
     Modes{kHidden, DissolveMode(3)}, Modes{kHidden, kNone}}};

// What lies under a sprite: no two neighbours alike, so that any darkening shows.
Pixel Underneath(int x, int y) { return static_cast<Pixel>((x * 977 + y * 3329) ^ (x * y)); }

// One cell of a sheet drawn as the game draws it, with its hotspot at `ground` on a canvas of
// `size`, which must hold the whole cell.
std::vector<Pixel> Draw(ByteSpan file, const AniActionEntry& header, int row, int frame,
                        const std::optional<Modes>& modes, Point ground, Size size) {
  std::vector<Pixel> canvas(static_cast<std::size_t>(size.width) * size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) canvas[y * size.width + x] = Underneath(x, y);
  }
  std::optional<SpriteImage> image = SpriteImage::Decode(file, PixelFormat::k565);
  const Rect cell = GridCellRect(header, row, frame);
  const Point corner = ground - header.hotspot;
  const bool fits = Rect::At({}, size).Contains(corner) &&
                    Rect::At({}, size).Contains(corner + Point{cell.width - 1, cell.height - 1});
  EXPECT_TRUE(image.has_value());
  EXPECT_TRUE(fits) << "a cell of " << cell.width << " by " << cell.height << " at " << corner.x
                    << ", " << corner.y;
  if (!image || !fits) return canvas;
  const Brush brush(PixelFormat::k565, {.palette = image->GetPalette(LightingPalette::kDay),
                                        .blendMode = modes ? modes->blend : header.blendMode,
                                        .shadowMode = modes ? modes->shadow : header.shadowMode});
  for (int y = 0; y < cell.height; ++y) {
    image->ForEachRun(cell.y + y, cell.x, cell.Right(), [&](RunKind kind, int x, ByteSpan codes) {
      const int at = (corner.y + y) * size.width + corner.x + x - cell.x;
      brush.Paint(kind, codes, std::span(canvas).subspan(at, codes.size()));
    });
  }
  return canvas;
}

struct Graphic {
  AniFile ani;
  std::map<SpriteAction, Bytes> sheets;
};

std::map<std::string, Graphic> GraphicsIn(const std::vector<Product>& products) {
  std::map<std::string, Graphic> graphics;
  for (const Product& product : products) {
    const std::string tag = product.entry.substr(0, 4);
    if (product.entry.ends_with(".ANI")) {
      EXPECT_TRUE(ReadRecord(product.content, graphics[tag].ani));
    }
    for (int action = 0; action < kSpriteActionCount; ++action) {
      const auto shown = static_cast<SpriteAction>(action);
      if (product.entry == SheetEntryStem(FourCc::FromText(tag), shown) + ".RLE") {
        graphics[tag].sheets[shown] = product.content;
      }
    }
  }
  return graphics;
}

// Every frame of every facing of every action, under every mode, shows the same pixels after
// packing as before. Returns how many cells were compared.
int ExpectSameOnScreen(const std::vector<Product>& before, const std::vector<Product>& after) {
  const std::map<std::string, Graphic> was = GraphicsIn(before);
  const std::map<std::string, Graphic> is = GraphicsIn(after);
  EXPECT_EQ(was.size(), is.size());
  int cells = 0;
  for (const auto& [tag, graphic] : was) {
    const Graphic& packed = is.at(tag);
    for (const auto& [action, sheet] : graphic.sheets) {
      if (action == SpriteAction::kInterface) continue;
      const AniActionEntry& old = graphic.ani.actions[action];
      const AniActionEntry& now = packed.ani.actions[action];
      const int rows = old.frameSize.height > 0
                           ? DecodeRleSheet(sheet)->picture.size.height / old.frameSize.height
                           : 0;
      for (int row = 0; row < rows; ++row) {
        for (int frame = 0; frame < old.frameCount; ++frame) {
          for (const std::optional<Modes>& modes : kModes) {
            // The old cell holds the new one, laid on the same ground point.
            EXPECT_EQ(
                Draw(sheet, old, row, frame, modes, old.hotspot, old.frameSize),
                Draw(packed.sheets.at(action), now, row, frame, modes, old.hotspot, old.frameSize))
                << tag << " action " << static_cast<int>(action) << " row " << row << " frame "
                << frame;
          }
          ++cells;
        }
      }
    }
  }
  return cells;
}

std::size_t BytesOf(const std::vector<Product>& products) {
  std::size_t bytes = 0;
  for (const Product& product : products) bytes += product.content.size();
  return bytes;
}

// Two frames in two facings, 12 by 10: a figure in one cell, a shadow in another, something far
// to the right in a third. All that any of them draws lies in columns 2 to 8 and rows 2 to 8.
Bytes HandMadeSheet(std::uint8_t shadowCode) {
  static constexpr Size kCell{12, 10};
  IndexedPicture picture{{2 * kCell.width, 2 * kCell.height},
                         Bytes(4 * kCell.width * kCell.height, sprite_code::kTransparent)};
  const auto put = [&picture](int row, int frame, int x, int y, std::uint8_t code) {
    picture.codes[(row * kCell.height + y) * picture.size.width + frame * kCell.width + x] = code;
  };
  put(0, 0, 3, 2, 17);
  put(0, 0, 4, 2, sprite_code::kFirstSideColour + 3);
  for (int x = 2; x < 6; ++x) put(1, 1, x, 8, shadowCode);
  put(1, 1, 6, 8, shadowCode + 1);
  put(1, 0, 8, 5, 40);
  LightingPalettes palettes{};
  for (Palette& palette : palettes) {
    for (int code = 0; code < kPaletteSize; ++code) palette[code] = static_cast<Pixel>(code * 257);
  }
  return EncodeRleSheet(picture, palettes);
}

std::vector<Product> HandMadeGraphic(EffectMode blend, std::uint8_t shadowCode) {
  AniFile ani;
  ani.actions[SpriteAction::kWalk] = {.present = true,
                                      .frameCount = 2,
                                      .blendMode = blend,
                                      .hotspot = {6, 9},
                                      .frameSize = {12, 10},
                                      .centreOffset = {0, 5},
                                      .selectionOffset = {22, 21}};
  const auto header = WriteRecord(ani);
  return {Product::Entry("Assets/Sides/Test.xcr", "AHKX.ANI", Bytes(header.begin(), header.end())),
          Product::Entry("Assets/Sides/Test.xcr", "AHKXW.RLE", HandMadeSheet(shadowCode))};
}

TEST(SheetPacking, CellsAreCutAboutTheirMiddleToWhatAnyOfThemDrawsAndTheHotspotFollows) {
  struct Case {
    EffectMode blend;
    std::uint8_t shadowCode;
    RleKind kind;
  };
  // Only under the shadow blend mode is the half-dark level a shadow run; elsewhere 250 is a code
  // like any other, which a run would lose.
  for (const Case& test :
       {Case{kShadow, sprite_code::kShadowRun, RleKind::kWithShadowRuns},
        Case{kNone, sprite_code::kShadowRun, RleKind::kPlain},
        Case{kShadow, sprite_code::kFirstBlendModeLevel + 1, RleKind::kWithShadowRuns}}) {
    const std::vector<Product> before = HandMadeGraphic(test.blend, test.shadowCode);
    std::vector<Product> after = before;
    PackSpriteSheets(after);

    AniFile ani;
    ASSERT_TRUE(ReadRecord(after[0].content, ani));
    const AniActionEntry& walk = ani.actions[SpriteAction::kWalk];
    // Two columns go on the left and on the right, one row at the top and at the bottom: the
    // cell keeps its middle, by which the game chooses between objects under a click.
    EXPECT_EQ(walk.frameSize, (Size{8, 8}));
    EXPECT_EQ(walk.hotspot, (Point{4, 8}));
    EXPECT_EQ(Rect::At(-walk.hotspot, walk.frameSize).Centre(),
              Rect::At(-Point{6, 9}, Size{12, 10}).Centre());
    EXPECT_EQ(walk.centreOffset, (Point{0, 5}));  // These count from the hotspot.
    EXPECT_EQ(walk.selectionOffset, (Point{22, 21}));
    const std::optional<RleSheet> sheet = DecodeRleSheet(after[1].content);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->header.kind, test.kind);
    EXPECT_EQ(sheet->picture.size, (Size{16, 16}));
    EXPECT_EQ(sheet->header.palettes, DecodeRleSheet(before[1].content)->header.palettes);
    EXPECT_EQ(ExpectSameOnScreen(before, after), 4);
    EXPECT_LT(BytesOf(after), BytesOf(before));
  }
}

// The interface pictures keep the places that the game reckons with; a graphic with a sheet that
// cannot be read, or that draws nothing, is left as it was.
TEST(SheetPacking, LeavesAloneWhatItMustNotOrCannotCut) {
  std::vector<Product> pictured = HandMadeGraphic(kShadow, sprite_code::kShadowRun);
  AniFile ani;
  ASSERT_TRUE(ReadRecord(pictured[0].content, ani));
  ani.actions[SpriteAction::kInterface] = ani.actions[SpriteAction::kWalk];
  const auto header = WriteRecord(ani);
  pictured[0].content.assign(header.begin(), header.end());
  pictured.push_back(Product::Entry("Assets/Sides/Test.xcr", "AHKXI.RLE", pictured[1].content));
  const std::vector<Product> before = pictured;
  PackSpriteSheets(pictured);
  AniFile packed;
  ASSERT_TRUE(ReadRecord(pictured[0].content, packed));
  EXPECT_EQ(packed.actions[SpriteAction::kInterface], ani.actions[SpriteAction::kInterface]);
  EXPECT_EQ(pictured[2].content, before[2].content);
  EXPECT_NE(pictured[1].content, before[1].content);

  std::vector<Product> damaged = HandMadeGraphic(kShadow, sprite_code::kShadowRun);
  damaged[1].content.resize(damaged[1].content.size() - 3);
  std::vector<Product> blank = HandMadeGraphic(kShadow, sprite_code::kShadowRun);
  LightingPalettes palettes{};
  blank[1].content =
      EncodeRleSheet({{24, 20}, Bytes(24 * 20, sprite_code::kTransparent)}, palettes);
  for (const std::vector<Product>& graphic : {damaged, blank}) {
    std::vector<Product> after = graphic;
    PackSpriteSheets(after);
    for (std::size_t i = 0; i < graphic.size(); ++i) {
      EXPECT_EQ(after[i].content, graphic[i].content) << graphic[i].entry;
    }
  }
}

// A small figure and a tower, rendered for real.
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
  [animation.death]
  frames = 3
  keys = [{ at = 0, fall = 0 }, { at = 1, fall = 90 }])";

constexpr std::string_view kKit = R"(
  [material.cloth]
  colour = "#806040"
  [material.side]
  side = true
  [material.steel]
  colour = "#9098a0"
  metal = 0.8
  [piece.figure]
  parts = [
    { capsule = [[0, 0, 2], [0, 0, 26]], radii = [2.5, 2], bone = "chest", material = "cloth" },
    { ellipsoid = [0, 0, 28], size = [3, 3, 3], bone = "head", material = "side" },
    { capsule = [[5, 0, 24], [6.5, -1, 13]], radii = 1.2, bone = "forearm_l", material = "cloth", mirror = true },
    { capsule = [[-6, 0, 14], [-6, -14, 14]], radii = 0.8, bone = "hand_r", material = "steel" },
  ])";

constexpr std::string_view kUnits = R"(
  archive = "Assets/Sides/Test.xcr"
  [[unit]]
  tag = "AHKX"
  rig = "small"
  pieces = ["figure"])";

TEST(SheetPacking, RenderedModelsLookTheSameAfterPackingAndTakeLessRoom) {
  ScratchHome home;
  home.Write("content/art/rigs/small.toml", kRig);
  home.Write("content/art/kit/kit.toml", kKit);
  home.Write("content/art/units/test.toml", kUnits);
  home.Write("content/art/styles/test.toml", kTowerStyle);
  home.Write("content/art/buildings/test.toml", kTowerBuilding);
  std::vector<Product> before;
  const std::filesystem::path root = GetInstallFolder();
  // The stages without their last step, to see what it is given.
  const std::vector<Stage> stages{{PlanUnitSprites}, {PlanBuildingSprites}};
  BuildRequest request{root, {root / "content"}, root / "out", root / "cache", false, 2};
  request.inspect = [&before](const std::vector<Product>& products) { before = products; };
  const BuildReport report = Build(request, stages);
  ASSERT_TRUE(report.mistakes.empty()) << report.mistakes.front();

  std::vector<Product> after = before;
  PackSpriteSheets(after);
  // Stand, walk, attack and death in eight facings; the tower, its three stages and its ruin.
  EXPECT_EQ(ExpectSameOnScreen(before, after), 8 * (1 + 4 + 3 + 3) + 1 + 3 + 1);
  EXPECT_LT(BytesOf(after), BytesOf(before) * 19 / 20);
  const std::map<std::string, Graphic> packed = GraphicsIn(after);
  // One cell for all the actions that are drawn on the map, as before.
  const auto& actions = packed.at("AHKX").ani.actions;
  EXPECT_EQ(actions[SpriteAction::kWalk].frameSize, actions[SpriteAction::kDeath].frameSize);
  EXPECT_EQ(actions[SpriteAction::kWalk].hotspot, actions[SpriteAction::kDeath].hotspot);
  EXPECT_LT(actions[SpriteAction::kWalk].frameSize.width,
            GraphicsIn(before).at("AHKX").ani.actions[SpriteAction::kWalk].frameSize.width);
}

}  // namespace
}  // namespace kv::content::art

namespace kv::content::art {
namespace {

// The packing runs after the cache: a change to it alone repacks what the cache kept, and renders
// nothing again; a packed build from the cache installs the same bytes as one made from nothing.
TEST(SheetPacking, AChangeToThePackingAloneRendersNothingAgain) {
  ScratchHome home;
  home.Write("content/art/rigs/small.toml", kRig);
  home.Write("content/art/kit/kit.toml", kKit);
  home.Write("content/art/units/test.toml", kUnits);
  home.Write("tools/content/art/sheet_packing.cpp", "// one way");
  const std::filesystem::path root = GetInstallFolder();
  std::vector<Product> installed;
  const auto build = [&](std::string_view cache) {
    const std::vector<Stage> stages{
        {PlanUnitSprites, {}, PackSpriteSheets, {"tools/content/art/sheet_packing.cpp"}}};
    BuildRequest request{root, {root / "content"}, root / "out", root / cache, false, 2};
    request.inspect = [&installed](const std::vector<Product>& products) { installed = products; };
    return Build(request, stages).jobsRun;
  };
  EXPECT_EQ(build("cache"), 1);
  const std::vector<Product> first = installed;
  EXPECT_EQ(build("cache"), 0);
  home.Write("tools/content/art/sheet_packing.cpp", "// another way");
  EXPECT_EQ(build("cache"), 0);
  ASSERT_EQ(installed.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(installed[i].content, first[i].content) << first[i].entry;
  }
  EXPECT_EQ(build("fresh cache"), 1);
  EXPECT_EQ(BytesOf(installed), BytesOf(first));
}

// Every run of every row, as the game reads them through each strip's entry.
std::vector<std::string> RunsOf(const SpriteImage& image) {
  std::vector<std::string> runs;
  for (int y = 0; y < image.Bounds().height; ++y) {
    for (int left = 0; left < image.Bounds().width; left += kStripWidth) {
      std::string row = std::to_string(y) + ":";
      image.ForEachRun(y, left, image.Bounds().width, [&](RunKind kind, int x, ByteSpan codes) {
        row += std::to_string(static_cast<int>(kind)) + "@" + std::to_string(x) + "=" +
               std::string(codes.begin(), codes.end()) + ";";
      });
      runs.push_back(row);
    }
  }
  return runs;
}

TEST(SheetPacking, RepeatedRowsAreStoredOnceAndReadTheSame) {
  // Three strips wide; rows of a pattern, of nothing, of shadow, and copies of each.
  const Size size{300, 9};
  IndexedPicture picture{
      size, Bytes(static_cast<std::size_t>(size.width) * size.height, sprite_code::kTransparent)};
  const auto row = [&](int y) {
    return std::span(picture.codes).subspan(static_cast<std::size_t>(y) * size.width, size.width);
  };
  for (int x = 0; x < size.width; ++x) {
    row(0)[x] = static_cast<std::uint8_t>(x % 7 == 0 ? sprite_code::kTransparent : x % 200);
    row(2)[x] = x > 140 && x < 260 ? sprite_code::kShadowRun : static_cast<std::uint8_t>(x % 5);
    row(5)[x] = static_cast<std::uint8_t>(x / 3 % 90);
  }
  for (const auto& [copy, of] : {std::pair{3, 0}, {4, 2}, {6, 0}, {8, 1}}) {
    std::ranges::copy(row(of), row(copy).begin());
  }
  LightingPalettes palettes{};
  palettes[LightingPalette::kNight][7] = 0x1234;
  for (const RleKind kind : {RleKind::kPlain, RleKind::kWithShadowRuns}) {
    const Bytes whole = EncodeRleSheet(picture, palettes, kind);
    const Bytes shared = ShareRepeatedRows(whole);
    EXPECT_LT(shared.size(), whole.size());
    std::optional<SpriteImage> before = SpriteImage::Decode(whole, PixelFormat::k565);
    std::optional<SpriteImage> after = SpriteImage::Decode(shared, PixelFormat::k565);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(RunsOf(*after), RunsOf(*before));
    EXPECT_EQ(after->GetPalette(LightingPalette::kNight)[7], 0x1234);
    const std::optional<RleSheet> decoded = DecodeRleSheet(shared);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->picture.codes, DecodeRleSheet(whole)->picture.codes);
    EXPECT_EQ(ShareRepeatedRows(shared), shared);  // Nothing more repeats.
  }
  const Bytes plain = EncodeRleSheet(picture, palettes);
  const Bytes damaged(plain.begin(), plain.begin() + 5000);
  EXPECT_EQ(ShareRepeatedRows(damaged), damaged);
}

}  // namespace
}  // namespace kv::content::art
