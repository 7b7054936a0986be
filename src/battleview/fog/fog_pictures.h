// The pictures of the fog's pieces, and what they do to the pixels beneath them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battleview/fog/fog_pieces.h"
#include "core/geometry.h"
#include "display/pixel_view.h"
#include "sprites/graphics/indexed_picture.h"

namespace kv {

inline constexpr std::string_view kFogArchive = "Effects1.xcr";

// A picture's codes run from 0, wholly covered, to this. Those above it are plain colours.
inline constexpr int kClearFogShade = 7;

std::string GetFogPictureName(int picture);

// Refuses a picture that is damaged or not the size of a cell.
std::optional<IndexedBitmap> ReadFogBitmap(ByteSpan entry);

class FogPictures {
 public:
  // Stops at the first that fails. Those that are missing are tried again when they are needed.
  void LoadFogBitmaps();

  // The target is the part of a cell that starts so far into it. Without its picture, a piece is
  // not drawn.
  void BlitShroudPiece(FogPieceCode code, Point from, PixelView target);
  void BlitFogPiece(FogPieceCode code, Point from, PixelView target);

  // What a row of a piece holds throughout, if it holds one shade and no colours.
  static constexpr int kMixedRow = -1;

 private:
  // A piece's codes as it is drawn, turned and inverted, made the first time it is drawn.
  struct PieceShades {
    bool made = false;
    std::array<std::uint8_t, kFogCellPixels.width * kFogCellPixels.height> codes{};
    std::array<bool, kFogCellPixels.height> colours{};
    std::array<int, kFogCellPixels.height> uniform{};

    ByteSpan Row(int y) const {
      return ByteSpan(codes).subspan(static_cast<std::size_t>(y) * kFogCellPixels.width,
                                     kFogCellPixels.width);
    }
  };

  const IndexedBitmap* LoadFogBitmap(int picture);
  const PieceShades* GetPieceShades(FogPieceCode code);
  void BlitPiece(FogPieceCode code, Point from, PixelView target, auto shade);

  std::array<std::optional<IndexedBitmap>, kFogPictureCount> bitmaps_;
  std::vector<PieceShades> pieces_;  // By code, once one is drawn.
};

}  // namespace kv
