// The fog's soft edges are pieced together from eleven pictures. Each piece covers one run of the
// eight tiles around the middle of a fog cell, which are numbered clockwise from the top left.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

#include "core/geometry.h"

namespace kv {

inline constexpr int kFogCellTiles = 3;  // Across and down.
inline constexpr Size kFogCellPixels{kFogCellTiles * kTileSize.width,
                                     kFogCellTiles* kTileSize.height};

inline constexpr int kFogBorderTileCount = 8;
inline constexpr std::array<Cell, kFogBorderTileCount> kFogBorderTiles{
    {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};
using FogBorder = std::bitset<kFogBorderTileCount>;  // The covered ones.

// The codes below these two each stand for a run.
using FogPieceCode = std::uint8_t;
inline constexpr FogPieceCode kAllCovered = 56;
inline constexpr FogPieceCode kAllClear = 57;

struct FogCellPieces {
  std::array<FogPieceCode, 4> codes{};
  std::uint8_t count = 0;  // None until they have been chosen.

  std::span<const FogPieceCode> All() const { return std::span(codes).first(count); }
  bool IsOnly(FogPieceCode code) const { return count == 1 && codes[0] == code; }
  bool operator==(const FogCellPieces&) const = default;
};

FogCellPieces ChooseFogPieces(FogBorder covered);

// The piece that covers the border tiles from the first to just before the last, both counted
// clockwise. No run ends where it starts.
FogPieceCode GetFogPieceCode(int start, int end);

inline constexpr int kFogPictureCount = 11;

// How a piece is made from a picture.
struct FogPieceDescriptor {
  int picture = 0;
  bool mirrorX = false;
  bool mirrorY = false;
  bool invert = false;  // It covers what the picture leaves clear.
};

// The first four pictures are mirrored both ways, the next three only across, and three only
// down. The last picture is the whole cell, covered or, inverted, clear.
constexpr std::array<FogPieceDescriptor, kAllClear + 1> BuildFogPieceDescriptors() {
  constexpr FogPieceCode kFirstMirroredAcross = 32;
  constexpr FogPieceCode kFirstMirroredDown = 44;
  constexpr int kFirstPictureMirroredAcross = 4;

  std::array<FogPieceDescriptor, kAllClear + 1> pieces;
  for (int code = 0; code <= kAllClear; ++code) {
    const bool invert = (code & 1) != 0;
    const bool mirrored = (code & 2) != 0;
    const bool across = code < kFirstMirroredDown;
    pieces[code] = code < kFirstMirroredAcross
                       ? FogPieceDescriptor{code / 8, (code & 4) != 0, mirrored, invert}
                       : FogPieceDescriptor{.picture = kFirstPictureMirroredAcross +
                                                       (code - kFirstMirroredAcross) / 4,
                                            .mirrorX = mirrored && across,
                                            .mirrorY = mirrored && !across,
                                            .invert = invert};
  }
  return pieces;
}

// By piece code.
inline constexpr std::array<FogPieceDescriptor, kAllClear + 1> kFogPieceDescriptors =
    BuildFogPieceDescriptors();

}  // namespace kv
