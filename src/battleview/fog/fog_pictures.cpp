#include "battleview/fog/fog_pictures.h"

#include "battleview/fog/fog_grey.h"
#include "core/archives/xcr_manager.h"
#include "display/display_system.h"
#include "display/pixel_format.h"

namespace kv {
namespace {

// How much of a colour each shade leaves, in sixteenths.
constexpr std::array<int, kClearFogShade + 1> kBrightness{0, 2, 4, 7, 9, 12, 14, 16};

// Scales each channel where it lies, so that a green of six bits keeps them all.
template <class Codec>
Pixel Darken(Pixel pixel, int shade) {
  const auto scale = [&](int mask) {
    return (pixel & mask) * kBrightness[shade] / kFullWeight & mask;
  };
  return static_cast<Pixel>(Codec::kIs555 ? scale(0x7C00) | scale(0x03E0) | scale(0x001F)
                                          : scale(0xF800) | scale(0x07E0) | scale(0x001F));
}

}  // namespace

std::string GetFogPictureName(int picture) {
  constexpr std::string_view kNumbers = "123456789AB";
  return std::string("fog") + kNumbers[picture] + ".BMP";
}

void FogPictures::LoadFogBitmaps() {
  for (int picture = 0; picture < kFogPictureCount; ++picture) {
    if (!LoadFogBitmap(picture)) return;
  }
}

const IndexedBitmap* FogPictures::LoadFogBitmap(int picture) {
  std::optional<IndexedBitmap>& bitmap = bitmaps_[picture];
  if (!bitmap) {
    const auto file = TheArchives().ReadWholeEntry(kFogArchive, GetFogPictureName(picture));
    if (file) bitmap = DecodeIndexedBitmap(*file);
    if (bitmap && bitmap->picture.size != kFogCellPixels) bitmap.reset();
  }
  return bitmap ? &*bitmap : nullptr;
}

void FogPictures::BlitPiece(FogPieceCode code, Point from, PixelView target, auto shade) {
  const FogPieceDescriptor piece = DescribeFogPiece(code);
  const IndexedBitmap* bitmap = LoadFogBitmap(piece.picture);
  if (!bitmap) return;

  const PixelFormat format = TheDisplay().GetPixelFormat();
  const int firstColumn = piece.mirrorX ? kFogCellPixels.width - 1 - from.x : from.x;
  const int columnStep = piece.mirrorX ? -1 : 1;
  for (int y = 0; y < target.Height(); ++y) {
    const int row = from.y + y;
    const ByteSpan codes =
        bitmap->picture.Row(piece.mirrorY ? kFogCellPixels.height - 1 - row : row);
    int column = firstColumn;
    for (Pixel& pixel : target.Row(y)) {
      const int value = codes[column];
      column += columnStep;
      if (value > kClearFogShade) {
        pixel = PackColour(format, bitmap->colours[value]);
      } else {
        pixel = shade(pixel, piece.invert ? kClearFogShade - value : value);
      }
    }
  }
}

void FogPictures::BlitShroudPiece(FogPieceCode code, Point from, PixelView target) {
  const std::span<const FogGreyLevels> greys = GetFogGreyTable(TheDisplay().GetPixelFormat());
  BlitPiece(code, from, target,
            [greys](Pixel pixel, int shade) { return greys[pixel][shade / 2]; });
}

void FogPictures::BlitFogPiece(FogPieceCode code, Point from, PixelView target) {
  if (code == kAllCovered) {
    if (LoadFogBitmap(DescribeFogPiece(code).picture)) FillPixels(target, 0);
    return;
  }
  WithPixelFormat(TheDisplay().GetPixelFormat(), [&]<class Codec>(Codec) {
    BlitPiece(code, from, target,
              [](Pixel pixel, int shade) { return Darken<Codec>(pixel, shade); });
  });
}

}  // namespace kv
