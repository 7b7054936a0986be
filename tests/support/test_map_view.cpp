/*
 * Builds terrain and fog files in memory and opens the map view on them. TestMapView puts the
 * pieces and their pictures into one archive, and names each piece in a loose list beside it. Both
 * are written before the view is created.
 */
#include "support/test_map_view.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "battleview/fog/fog_pictures.h"
#include "sprites/graphics/indexed_picture.h"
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

TestEntry MakeTerrainPicture(FourCc tag, Size size, const std::function<int(Point)>& codeAt) {
  IndexedBitmap bitmap;
  bitmap.picture.size = size;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Codes are stored row by row as bytes, so codeAt must stay within 0 to 255; 256 would
      // become 0.
      bitmap.picture.codes.push_back(static_cast<std::uint8_t>(codeAt({x, y})));
    }
  }
  for (int code = 0; code < kPaletteSize; ++code) bitmap.colours[code] = TerrainTestColour(code);
  return {tag.Text() + ".BMP", EncodeIndexedBitmap(bitmap)};
}

void MountTestFogPictures(Size size) {
  IndexedBitmap bitmap;
  bitmap.picture.size = size;
  for (int i = 0; i < size.width * size.height; ++i) {
    // The remainder is the column, so the code rises by one every twelve pixels: in a picture 48
    // wide, columns 0 to 11 hold code 0 and columns 36 to 47 code 3.
    bitmap.picture.codes.push_back(static_cast<std::uint8_t>(i % size.width / 12));
  }
  std::vector<TestEntry> entries;
  for (int picture = 0; picture < kFogPictureCount; ++picture) {
    entries.emplace_back(GetFogPictureName(picture), EncodeIndexedBitmap(bitmap));
  }
  TestArchives::Mount(kFogArchive, entries);
}

TestMapView::TestMapView(int mapSize, std::vector<TerrainPiece> pieces,
                         std::vector<TestEntry> pictures, Size screen) {
  // Inserting in front moves the caller's first piece to slot 1.
  pieces.insert(pieces.begin(), MakeTerrainPiece(kDefaultTerrainPiece));
  std::vector<TestEntry> entries = std::move(pictures);
  std::string list = R"(<Terrain><Group type="1"/><SubGroup type="1"/>)";
  // One loop fills both archive and list, so no tile is listed without its file.
  for (const TerrainPiece& piece : pieces) {
    entries.emplace_back(piece.tag.Text() + ".ter", WriteRecord(piece));
    list += R"(<Tile palette="default" id=")" + piece.tag.Text() + R"("/>)";
  }
  TestArchives::Mount("Assets\\Terrain\\" + std::string(kArchive), entries);
  ScratchHome::Write("Assets\\Terrain\\TestTerrain.en", list + "</Terrain>");

  // On a screen of 800 by 600 this leaves 456 rows for the map, which is 19 tiles of 24 pixels.
  constexpr int kBelowView = 144;
  Component<MapView>::Create(screen, Rect{0, 0, screen.width, screen.height - kBelowView},
                             Size{mapSize, mapSize});
  EXPECT_TRUE(TheMapView().IsMapViewReady());
  constexpr int kPictureBudget = 64 << 20;  // The machine's own is worked out at start-up.
  TheMapView().SetTerrainImageBudget(kPictureBudget);
}

TestMapView::~TestMapView() { Component<MapView>::Destroy(); }

}  // namespace kv
