// Painting a map's preview and placing it in its scenario file.
#include "content/maps/map_preview.h"

#include <cstddef>
#include <tuple>

#include "battleview/minimap/minimap.h"
#include "data/codes.h"
#include "scenario/chunk.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_header.h"
#include "scenario/scenario_preview.h"
#include "scenario/scenario_records.h"

namespace kv::content {
namespace {

constexpr Rgb kWoods{34, 62, 24};
constexpr Rgb kStones{128, 128, 118};
// The tiles that a mine's mark covers, from the row above the tile it stands on.
constexpr Size kMineMark{4, 4};
// The side tables are the chunks ahead of the preview.
constexpr int kChunksBeforePreview = 2;

// Woods are the plants of a family, whose codes have a 'P' second.
constexpr bool IsWoods(FourCc code) { return code[1] == 'P'; }

// A mine shows in the colour of what it yields, by the third letter of its code.
Rgb MineColour(FourCc code) {
  switch (code[2]) {
    case 'G': return {236, 196, 48};
    case 'M': return {196, 200, 212};
    case 'C': return {120, 224, 236};
    default: return {156, 112, 72};
  }
}

// The tiles of the map, one colour each.
class PreviewTiles {
 public:
  explicit PreviewTiles(int mapSize)
      : mapSize_(mapSize),
        tiles_(static_cast<std::size_t>(mapSize) * static_cast<std::size_t>(mapSize)) {}

  Rgb* At(Cell tile) {
    if (tile.x < 0 || tile.y < 0 || tile.x >= mapSize_ || tile.y >= mapSize_) return nullptr;
    return &tiles_[static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(mapSize_) +
                   static_cast<std::size_t>(tile.x)];
  }

  // Grass, shore and water, as the ground has them.
  void PaintGround(const Ground& ground, const FamilyPieces& pieces) {
    for (int y = 0; y < mapSize_; ++y) {
      for (int x = 0; x < mapSize_; ++x) {
        const Cell tile{x, y};
        bool shore = false;
        for (const Cell& step : kNeighbours) shore |= ground.IsWaterTile(tile + step);
        *At(tile) = ground.IsWaterTile(tile) ? pieces.deepWater
                    : shore                  ? pieces.shore
                                             : pieces.grass;
      }
    }
  }

  // An area of `size` whose top row is centred on `tile`, as a feature covers it.
  void PaintArea(Cell tile, Size size, Rgb colour) {
    for (int y = tile.y; y < tile.y + size.height; ++y) {
      for (int x = tile.x - (size.width - 1) / 2; x < tile.x - (size.width - 1) / 2 + size.width;
           ++x) {
        if (Rgb* pixel = At({x, y})) *pixel = colour;
      }
    }
  }

  // Features that stand in the way and mines; what can be walked through leaves the ground seen.
  void PaintObject(const Placed& object, const std::map<FourCc, FeatureShape>& features) {
    ScenarioScenery scenery;
    ScenarioBuilding building;
    const ByteSpan payload = ByteSpan(object.chunk).subspan(ChunkHeader::kStoredSize);
    if (ChunkTagOf(object.chunk) == ScenarioScenery::kTag && ReadRecord(payload, scenery)) {
      const auto shape = features.find(scenery.code);
      if (shape == features.end() || !shape->second.blocks) return;
      PaintArea(object.tile, shape->second.footprint, IsWoods(scenery.code) ? kWoods : kStones);
    } else if (ChunkTagOf(object.chunk) == ScenarioBuilding::kTag &&
               ReadRecord(payload, building) && IsMine(building.picture.code)) {
      PaintArea(object.tile - Cell{0, 1}, kMineMark, MineColour(building.picture.code));
    }
  }

  // Blue, green and red, row after row from the top, as the game writes its own.
  Bytes Scaled() {
    Bytes preview;
    preview.reserve(std::size_t{3} * kScenarioPreviewSize * kScenarioPreviewSize);
    for (int y = 0; y < kScenarioPreviewSize; ++y) {
      for (int x = 0; x < kScenarioPreviewSize; ++x) {
        const Rgb colour =
            *At({x * mapSize_ / kScenarioPreviewSize, y * mapSize_ / kScenarioPreviewSize});
        preview.insert(preview.end(), {colour.blue, colour.green, colour.red});
      }
    }
    return preview;
  }

 private:
  int mapSize_;
  std::vector<Rgb> tiles_;
};

}  // namespace

// The set-up's picture of the map, one pixel for each stretch of ground: grass, shore and water,
// woods darker, stones and walls grey, and each mine in the colour of what it yields.
Bytes PaintPreview(int mapSize, const Ground& ground, const FamilyPieces& pieces,
                   const std::map<FourCc, FeatureShape>& features,
                   const std::vector<Placed>& objects) {
  PreviewTiles tiles(mapSize);
  tiles.PaintGround(ground, pieces);
  for (const Placed& object : objects) tiles.PaintObject(object, features);
  return tiles.Scaled();
}

// The preview follows the side tables, where the set-up looks for it.
Bytes WithPreview(Bytes file, const Bytes& preview) {
  std::size_t at = ScenarioHeader::kStoredSize;
  for (int chunk = 0; chunk < kChunksBeforePreview; ++chunk) {
    ChunkHeader header;
    if (!ReadRecord(ByteSpan(file).subspan(at), header)) return file;
    at += static_cast<std::size_t>(header.length);
  }
  ByteWriter chunk;
  chunk.Write(ChunkHeader::ForPayload(kMinimapChunkTag, preview.size()));
  chunk.Append(preview);
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), chunk.Written().begin(),
              chunk.Written().end());
  std::ignore = StoreScenarioChecksum(file);
  return file;
}

}  // namespace kv::content
