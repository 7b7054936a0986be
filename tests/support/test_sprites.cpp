/*
 * Packs the described graphics into one archive and loads a sprite bank from it. The bank learns
 * how many graphics each category holds before any header is loaded.
 */
#include "support/test_sprites.h"

#include <array>

#include "core/archives/xcr_manager.h"

namespace kv {
namespace {

constexpr std::string_view kArchive = "TestSprites.xcr";

void AddEntries(const TestGraphic& graphic, std::vector<TestEntry>& entries) {
  AniFile headers;
  for (const auto& [action, header, sheet] : graphic.actions) {
    headers.actions[action] = header;
    // Set whatever the test's header says. An action without a sheet still counts as present, but
    // has no picture in the archive.
    headers.actions[action].present = true;
    if (sheet.empty()) continue;
    const std::string extension = sheet.front() == 'B' ? ".BMP" : ".RLE";
    entries.emplace_back(SheetEntryStem(graphic.tag, action) + extension, sheet);
  }
  entries.emplace_back(AniEntryName(graphic.tag), WriteRecord(headers));
}

}  // namespace

Bytes MakeSheet(const IndexedPicture& picture, RleKind kind) {
  LightingPalettes palettes{};
  for (const LightingPalette light : AllOf<LightingPalette, kLightingPaletteCount>()) {
    for (int code = 0; code < kPaletteSize; ++code) palettes[light][code] = TestColour(code, light);
  }
  return EncodeRleSheet(picture, palettes, kind);
}

TestSprites::TestSprites(const std::vector<TestGraphic>& graphics, int budgetBytes) {
  std::vector<TestEntry> entries;
  for (const TestGraphic& graphic : graphics) AddEntries(graphic, entries);
  TestArchives::Mount(kArchive, entries);

  SpriteBank& bank = Component<SpriteBank>::Create(budgetBytes);
  std::array<int, kSpriteCategoryCount> counts{};
  for (const TestGraphic& graphic : graphics) ++counts[ToIndex(graphic.category)];
  // Categories without graphics are announced too, with a count of 0.
  for (const SpriteCategory category : AllOf<SpriteCategory, kSpriteCategoryCount>()) {
    bank.AddSpriteCategoryCount(category, counts[ToIndex(category)]);
  }
  std::array<int, kSpriteCategoryCount> numbers{};
  for (const TestGraphic& graphic : graphics) {
    // Numbers run separately in each category, in list order: graphics of categories A, B and A
    // become 0, 0 and 1, which keeps them below the counts given above.
    const int number = numbers[ToIndex(graphic.category)]++;
    bank.LoadSpriteAniHeader(graphic.category, number, graphic.tag, kArchive);
  }
}

TestSprites::~TestSprites() {
  // The bank goes first, so it never outlives the archive its graphics came from.
  Component<SpriteBank>::Destroy();
  TheArchives().CloseXcrArchive(kArchive);
}

}  // namespace kv
