#include "support/test_map_view.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {

TerrainPiece MakeTerrainPiece(FourCc tag, int height) {
  TerrainPiece piece;
  piece.tag = tag;
  for (auto& column : piece.tiles) {
    column.fill({.height = static_cast<std::uint8_t>(height), .passable = 1});
  }
  return piece;
}

TestMapView::TestMapView(int mapSize, std::vector<TerrainPiece> pieces) {
  pieces.insert(pieces.begin(), MakeTerrainPiece(kDefaultTerrainPiece));
  std::vector<TestEntry> entries;
  std::string list = R"(<Terrain><Group type="1"/><SubGroup type="1"/>)";
  for (const TerrainPiece& piece : pieces) {
    entries.emplace_back(piece.tag.Text() + ".ter", WriteRecord(piece));
    list += R"(<Tile id=")" + piece.tag.Text() + R"("/>)";
  }
  TestArchives::Mount("Assets\\Terrain\\" + std::string(kArchive), entries);
  ScratchHome::Write("Assets\\Terrain\\TestTerrain.en", list + "</Terrain>");

  Component<MapView>::Create(Size{800, 600}, Rect{0, 0, 800, 456}, Size{mapSize, mapSize});
  EXPECT_TRUE(TheMapView().IsMapViewReady());
}

TestMapView::~TestMapView() { Component<MapView>::Destroy(); }

}  // namespace kv
