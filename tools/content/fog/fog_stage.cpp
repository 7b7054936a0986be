#include "content/fog/fog_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battleview/fog/fog_pictures.h"
#include "battleview/fog/fog_pieces.h"
#include "sprites/graphics/indexed_picture.h"

namespace kv::content {
namespace {

// How thick the fog is in the middle of each of a cell's tiles, from 0 to 1, row by row.
using Cover = std::array<std::array<double, kFogCellTiles>, kFogCellTiles>;

// The middle tile goes with most of the four beside it, which keeps straight edges straight.
Cover CoverOf(FogBorder covered) {
  Cover cover{};
  for (int i = 0; i < kFogBorderTileCount; ++i) {
    cover[kFogBorderTiles[i].y][kFogBorderTiles[i].x] = covered[i];
  }
  const double beside = cover[0][1] + cover[1][0] + cover[1][2] + cover[2][1];
  cover[1][1] = std::clamp((beside - 1) / 2, 0.0, 1.0);
  return cover;
}

// Level beyond the middles of the outer tiles, so that the pictures join whichever way they turn.
double Blend(const std::array<double, kFogCellTiles>& tiles, int pixel, int tileSize) {
  const double place = std::clamp((pixel + 0.5) / tileSize - 0.5, 0.0, 2.0);
  return place < 1 ? std::lerp(tiles[0], tiles[1], place)
                   : std::lerp(tiles[1], tiles[2], place - 1);
}

IndexedBitmap PaintFogPicture(FogBorder covered) {
  const Cover cover = CoverOf(covered);
  IndexedBitmap bitmap;
  bitmap.picture.size = kFogCellPixels;
  for (int y = 0; y < kFogCellPixels.height; ++y) {
    for (int x = 0; x < kFogCellPixels.width; ++x) {
      const auto inRow = [&](int row) { return Blend(cover[row], x, kTileSize.width); };
      const double thickness = Blend({inRow(0), inRow(1), inRow(2)}, y, kTileSize.height);
      bitmap.picture.codes.push_back(
          static_cast<std::uint8_t>(std::lround((1 - thickness) * kClearFogShade)));
    }
  }
  return bitmap;
}

}  // namespace

// Each picture is painted for the one border that shows it as it is.
void PlanFogPictures(Workshop& workshop) {
  for (unsigned border = 0; border < 1U << kFogBorderTileCount; ++border) {
    const FogCellPieces pieces = ChooseFogPieces(border);
    const FogPieceDescriptor piece = kFogPieceDescriptors[pieces.codes[0]];
    if (pieces.count > 1 || piece.mirrorX || piece.mirrorY || piece.invert) continue;
    workshop.Add(Product::Entry("Assets/Effects/" + std::string(kFogArchive),
                                GetFogPictureName(piece.picture),
                                EncodeIndexedBitmap(PaintFogPicture(border))));
  }
}

}  // namespace kv::content
