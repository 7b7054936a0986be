// TheMapView(), 25 by 19 tiles, on a map of flat grass.
#pragma once

#include <string_view>
#include <vector>

#include "battleview/map_view.h"

namespace kv {

// One cell of passable ground.
TerrainPiece MakeTerrainPiece(FourCc tag, int height = 0);

// Needs a ScratchHome and TestArchives that outlive it.
class TestMapView {
 public:
  // The grass takes slot 0, and the other pieces follow it.
  explicit TestMapView(int mapSize = 64, std::vector<TerrainPiece> otherPieces = {});
  TestMapView(const TestMapView&) = delete;
  ~TestMapView();

  static constexpr std::string_view kArchive = "TestTerrain.xcr";
};

}  // namespace kv
