// Sprite files cut short or altered anywhere, as a damaged installation or a bad mod would leave
// them. Each is refused when it is read, or what is read draws and hit-tests inside its sheet and
// the screen. The sanitizer build is where these earn their keep.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <vector>

#include "core/archives/xcr_manager.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/sprite_renderer.h"
#include "support/test_display.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

using enum SpriteAction;

constexpr std::string_view kArchive = "Damaged.xcr";
constexpr FourCc kTag = "AAAA"_cc;
constexpr Size kCell{6, 5};
constexpr int kFrames = 3;
constexpr int kRows = 8;

// Cells of every kind of code, with long and short runs, one row for each facing.
IndexedPicture Sheet(std::mt19937& dice) {
  constexpr std::array<std::uint8_t, 8> kCodes{255, 255, 250, 0, 17, 230, 240, 254};
  IndexedPicture picture{{kCell.width * kFrames, kCell.height * kRows}, {}};
  for (int at = 0; at < picture.size.width * picture.size.height; ++at) {
    picture.codes.push_back(kCodes[dice() % kCodes.size()]);
  }
  return picture;
}

AniFile Headers() {
  AniFile headers;
  const auto cells = [](EffectMode blend, EffectMode shadow) {
    return AniActionEntry{.present = true,
                          .frameCount = kFrames,
                          .blendMode = blend,
                          .shadowMode = shadow,
                          .hotspot = {3, 4},
                          .frameSize = kCell,
                          .selectionSize = 2,
                          .timing = 1};
  };
  headers.actions[kStand] = cells(EffectMode::kNone, EffectMode::kNone);
  headers.actions[kWalk] = cells(EffectMode::kShadow, EffectMode::kLight);
  headers.actions[kInterface] = {.present = true, .frameCount = 6, .frameSize = {4, 4}};
  return headers;
}

struct Files {
  Bytes ani;
  Bytes stand;      // Plain runs.
  Bytes walk;       // With shadow runs.
  Bytes interface;  // An 8-bit bitmap.
};

Files GoodFiles() {
  std::mt19937 dice(3);
  // Smaller than the pictures of its frames, so that they are cut to it.
  IndexedBitmap bitmap{{{20, 12}, {}}};
  bitmap.picture.codes.resize(20 * 12, 7);
  const auto headers = WriteRecord(Headers());
  return {Bytes(headers.begin(), headers.end()), MakeSheet(Sheet(dice), RleKind::kPlain),
          MakeSheet(Sheet(dice), RleKind::kWithShadowRuns), EncodeIndexedBitmap(bitmap)};
}

class DamagedSpriteFiles : public testing::Test {
 protected:
  // Reads the graphic from these files into the bank's first place.
  static void Load(const Files& files) {
    TestArchives::Mount(kArchive, {{AniEntryName(kTag), files.ani},
                                   {SheetEntryStem(kTag, kStand) + ".RLE", files.stand},
                                   {SheetEntryStem(kTag, kWalk) + ".RLE", files.walk},
                                   {SheetEntryStem(kTag, kInterface) + ".BMP", files.interface}});
    TheSpriteBank().LoadSpriteAniHeader(SpriteCategory::kArmy, 0, kTag, kArchive);
  }
  static void Unload() { TheArchives().CloseXcrArchive(kArchive); }

  // Every action, with rows and frames inside, at and beyond the edges of what the headers say,
  // drawn where it is cut by the screen's edges, and hit-tested at its own corners.
  static void DrawEverything() {
    SpriteBank& bank = TheSpriteBank();
    const Size screen = TheDisplay().GetDisplayState().size;
    for (const SpriteAction action : AllOf<SpriteAction, kSpriteActionCount>()) {
      const int count = bank.GetSpriteActionFrameCount(0, action);
      for (const int row : {-1, 0, kRows - 1, kRows, INT_MAX}) {
        for (const int frame : {-1, 0, count - 1, count, INT_MAX}) {
          for (const Point at : {Point{0, 0}, Point{3, 200}, Point{screen.width - 2, 599}}) {
            DrawSprite({.sprite = 0, .action = action, .row = row, .frame = frame, .position = at});
          }
          for (const Point point : {Point{-4, -5}, Point{5, 4}, Point{19, 11}}) {
            (void)bank.HitTestSpritePixel({0, action, row, frame}, point, true);
          }
        }
      }
    }
  }

  DisplayBench bench_;
  TestSprites sprites_{{{kTag, {{kStand, {.frameSize = {1, 1}}, {}}}}}};
};

TEST_F(DamagedSpriteFiles, SoundFilesDrawEveryCell) {
  Load(GoodFiles());
  for (const SpriteAction action : {kStand, kWalk, kInterface}) {
    EXPECT_NE(TheSpriteBank().EnsureSpriteActionLoaded(0, action), nullptr) << ToIndex(action);
  }
  DrawEverything();
  Unload();
}

// Every length up to the end of the headers and tables, and a spread of the rest.
std::vector<std::size_t> CutLengths(std::size_t size) {
  constexpr std::size_t kFront = 80;
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length < size; length += length < kFront ? 1 : 1 + size / 50) {
    lengths.push_back(length);
  }
  lengths.push_back(size - 1);
  return lengths;
}

// Whatever is left of a file cut at any length is refused as a whole.
TEST_F(DamagedSpriteFiles, AFileCutShortIsRefused) {
  const Files good = GoodFiles();
  for (std::size_t length = 0; length < good.ani.size(); ++length) {
    Files cut = good;
    cut.ani.resize(length);
    Load(cut);
    EXPECT_FALSE(TheSpriteBank().IsSpriteActionPresent(0, kStand)) << "headers of " << length;
    DrawEverything();
    Unload();
  }
  const std::array<std::pair<Bytes Files::*, SpriteAction>, 3> sheets{
      {{&Files::stand, kStand}, {&Files::walk, kWalk}, {&Files::interface, kInterface}}};
  for (const auto& [sheet, action] : sheets) {
    for (const std::size_t length : CutLengths((good.*sheet).size())) {
      Files cut = good;
      (cut.*sheet).resize(length);
      Load(cut);
      EXPECT_EQ(TheSpriteBank().EnsureSpriteActionLoaded(0, action), nullptr)
          << "sheet of action " << ToIndex(action) << " cut to " << length;
      DrawEverything();
      Unload();
    }
  }
}

// Headers that lie about sizes, modes, hotspots and counts, and sheets whose sizes, offsets and
// runs are altered: a few bytes changed at a time, anywhere.
TEST_F(DamagedSpriteFiles, AlteredFilesStayWithinTheirBuffers) {
  const Files good = GoodFiles();
  const std::array<Bytes Files::*, 4> parts{&Files::ani, &Files::stand, &Files::walk,
                                            &Files::interface};
  std::mt19937 dice(11);
  for (int round = 0; round < 600; ++round) {
    Files altered = good;
    Bytes& file = altered.*parts[round % parts.size()];
    // Mostly in the headers and tables at the front, where one byte moves everything after it.
    const std::size_t span = round % 3 == 0 ? file.size() : std::min<std::size_t>(file.size(), 40);
    for (int change = 1 + static_cast<int>(dice() % 3); change > 0; --change) {
      file[dice() % span] = static_cast<std::uint8_t>(dice());
    }
    Load(altered);
    DrawEverything();
    Unload();
  }
}

}  // namespace
}  // namespace kv
