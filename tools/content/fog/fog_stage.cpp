#include "content/fog/fog_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
// Between the middles the fog thins half evenly and half eased, which rounds its corners.
double Blend(const std::array<double, kFogCellTiles>& tiles, int pixel, int tileSize) {
  const double place = std::clamp((pixel + 0.5) / tileSize - 0.5, 0.0, 2.0);
  const auto toward = [](double from, double to, double share) {
    const double eased = share * share * (3 - 2 * share);
    return std::lerp(from, to, (share + eased) / 2);
  };
  return place < 1 ? toward(tiles[0], tiles[1], place) : toward(tiles[1], tiles[2], place - 1);
}

// A smooth lumpy field from 0 to 1, the same for every build: two layers of value noise.
double Billows(int x, int y) {
  const auto lattice = [](int i, int j) {
    std::uint32_t h =
        static_cast<std::uint32_t>(i) * 73856093U ^ static_cast<std::uint32_t>(j) * 19349663U;
    h ^= h >> 13;
    h *= 0x5bd1e995U;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0;
  };
  const auto layer = [&](double period, int salt) {
    const double u = x / period, v = y / period;
    const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    const double fu = u - i, fv = v - j;
    const double su = fu * fu * (3 - 2 * fu), sv = fv * fv * (3 - 2 * fv);
    const double top = std::lerp(lattice(i + salt, j), lattice(i + 1 + salt, j), su);
    const double bottom = std::lerp(lattice(i + salt, j + 1), lattice(i + 1 + salt, j + 1), su);
    return std::lerp(top, bottom, sv);
  };
  return 0.65 * layer(19, 0) + 0.35 * layer(8, 101);
}

// How far a pixel lies inside the band along the cell's edges where the picture holds its outer
// tiles' level, from 0 there to 1 a few pixels in: only inside may the fog's edge be ruffled, so
// that neighbouring pictures still meet whichever way each is turned.
double InsideTheBands(int x, int y) {
  constexpr double kRamp = 8;
  const auto inside = [](int pixel, int tileSize, int cellSize) {
    const int band = tileSize / 2;
    const int depth = std::min(pixel - band, cellSize - 1 - band - pixel);
    return std::clamp(depth / kRamp, 0.0, 1.0);
  };
  return inside(x, kTileSize.width, kFogCellPixels.width) *
         inside(y, kTileSize.height, kFogCellPixels.height);
}

// The thresholds of a four by four ordered dither, from 0 to 1.
double DitherAt(int x, int y) {
  constexpr std::array<int, 16> kOrder{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  return (kOrder[(y % 4) * 4 + x % 4] + 0.5) / 16;
}

// Wholly clear and wholly covered stay exact; between them the shades are dithered over about
// two steps, so that the four greys of the sight layer fade as evenly as the eight of the dark.
// Along the edges, where neighbouring pictures meet, the shades are only rounded.
std::uint8_t ShadeOf(double thickness, int x, int y) {
  if (thickness <= 0) return kClearFogShade;
  if (thickness >= 1) return 0;
  const double dither = InsideTheBands(x, y) * (2 * DitherAt(x, y) - 1);
  const double shade = (1 - thickness) * kClearFogShade + 0.5 + dither;
  return static_cast<std::uint8_t>(
      std::clamp(static_cast<int>(std::floor(shade)), 0, kClearFogShade));
}

IndexedBitmap PaintFogPicture(FogBorder covered) {
  constexpr double kRuffle = 0.9;  // How far the billows push the edge in and out.
  const Cover cover = CoverOf(covered);
  IndexedBitmap bitmap;
  bitmap.picture.size = kFogCellPixels;
  for (int y = 0; y < kFogCellPixels.height; ++y) {
    for (int x = 0; x < kFogCellPixels.width; ++x) {
      const auto inRow = [&](int row) { return Blend(cover[row], x, kTileSize.width); };
      double thickness = Blend({inRow(0), inRow(1), inRow(2)}, y, kTileSize.height);
      thickness +=
          kRuffle * (Billows(x, y) - 0.5) * InsideTheBands(x, y) * 4 * thickness * (1 - thickness);
      bitmap.picture.codes.push_back(ShadeOf(thickness, x, y));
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
