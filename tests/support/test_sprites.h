// Small graphics for a test, and the bank that holds them.
#pragma once

#include <vector>

#include "sprites/graphics/rle_sheet.h"
#include "sprites/sprite_bank.h"
#include "support/test_archives.h"

namespace kv {

// Each code has a colour of its own under each light.
constexpr Pixel TestColour(int code, LightingPalette light = LightingPalette::kDay) {
  return static_cast<Pixel>(ToIndex(light) << 12 | code);
}

Bytes MakeSheet(const IndexedPicture& picture, RleKind kind = RleKind::kPlain);

struct TestAction {
  SpriteAction action = SpriteAction::kStand;
  AniActionEntry header;  // Always present.
  Bytes sheet;            // A BMP or RLE file, told apart by its first letter. Empty: missing.
};

struct TestGraphic {
  FourCc tag;
  std::vector<TestAction> actions;
  SpriteCategory category = SpriteCategory::kArmy;  // Numbered within it in the order given.
};

// TheSpriteBank(), with these graphics. Needs a display and its archives.
class TestSprites {
 public:
  explicit TestSprites(const std::vector<TestGraphic>& graphics, int budgetBytes = 8'000'000);
  TestSprites(const TestSprites&) = delete;
  ~TestSprites();
};

}  // namespace kv
