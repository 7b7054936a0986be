// TheMapView(), 25 by 19 tiles, on a map of flat grass.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "battleview/fog/fog_pieces.h"
#include "battleview/map_view.h"
#include "display/rgb.h"
#include "support/test_archives.h"

namespace kv {

// One cell of passable ground.
TerrainPiece MakeTerrainPiece(FourCc tag, int height = 0);

// In a terrain picture, each code has a colour of its own in both pixel formats.
constexpr Rgb TerrainTestColour(int code) {
  return {static_cast<std::uint8_t>(code % 32 * 8), static_cast<std::uint8_t>(code / 32 * 32), 128};
}

// "TAG.BMP", to go with a piece. Its size is a piece's, with any frames below one another.
TestEntry MakeTerrainPicture(FourCc tag, Size size, const std::function<int(Point)>& codeAt);

// "fog1".."fogB", each going from covered on the left to clear on the right.
void MountTestFogPictures(Size size = kFogCellPixels);

// Needs a ScratchHome and TestArchives that outlive it.
class TestMapView {
 public:
  // The grass takes slot 0, and the other pieces follow it. All share the first colour table.
  explicit TestMapView(int mapSize = 64, std::vector<TerrainPiece> otherPieces = {},
                       std::vector<TestEntry> pictures = {}, Size screen = {800, 600});
  TestMapView(const TestMapView&) = delete;
  ~TestMapView();

  static constexpr std::string_view kArchive = "TestTerrain.xcr";
};

}  // namespace kv
