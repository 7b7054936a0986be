#include "battleview/fog/fog_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "battleview/fog/fog_grey.h"
#include "core/archives/xcr_manager.h"
#include "display/display_system.h"
#include "display/pixel_format.h"

namespace kv {
namespace {

// How much of a colour each shade leaves, in sixteenths.
constexpr std::array<int, kClearFogShade + 1> kBrightness{0, 2, 4, 7, 9, 12, 14, 16};

// Each channel's value, of five or six bits, under each shade.
using FogDarkenTable = std::array<std::array<std::uint8_t, kClearFogShade + 1>, 64>;
constexpr FogDarkenTable kFogDarkenTable = [] {
  FogDarkenTable table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    for (int shade = 0; shade <= kClearFogShade; ++shade) {
      table[value][shade] = static_cast<std::uint8_t>(value * kBrightness[shade] / kFullWeight);
    }
  }
  return table;
}();

// Scales each channel where it lies, so that a green of six bits keeps them all. Eight pixels at a
// time, in 16-bit lanes: a fog's soft edge lies over much of a crowded view.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using ShadeLanes = std::uint8_t __attribute__((vector_size(8)));
constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(std::uint16_t);

// The brightness table, worked out in each lane: twice the shade, and one more from shade 3 on
// and another from 5 on.
template <class T>
constexpr T BrightnessOf(T shade) {
  const T one = T{} + 1;
  const T none{};
  return shade * 2 + (shade >= 3 ? one : none) + (shade >= 5 ? one : none);
}
// The lanes work the darken table out rather than look it up; they must agree with it.
static_assert([] {
  for (std::size_t value = 0; value < kFogDarkenTable.size(); ++value) {
    for (int shade = 0; shade <= kClearFogShade; ++shade) {
      if ((value * BrightnessOf(shade) >> 4) != kFogDarkenTable[value][shade]) return false;
    }
  }
  return true;
}());

template <class Codec>
void DarkenRow(std::span<const std::uint8_t> shades, std::span<Pixel> row) {
  constexpr int kRedShift = Codec::kIs555 ? 10 : 11;
  constexpr std::uint16_t kGreenMask = Codec::kIs555 ? 31 : 63;
  const auto scale = [](std::uint16_t pixel, std::uint8_t shade) {
    const int red = kFogDarkenTable[pixel >> kRedShift & 31][shade];
    const int green = kFogDarkenTable[pixel >> 5 & kGreenMask][shade];
    const int blue = kFogDarkenTable[pixel & 31][shade];
    return static_cast<Pixel>(red << kRedShift | green << 5 | blue);
  };
  std::size_t x = 0;
  for (; x + kLanes <= row.size(); x += kLanes) {
    Lanes pixel;
    ShadeLanes shade;
    std::memcpy(&pixel, &row[x], sizeof pixel);
    std::memcpy(&shade, &shades[x], sizeof shade);
    const Lanes brightness = BrightnessOf(__builtin_convertvector(shade, Lanes));
    const Lanes red = (pixel >> kRedShift & 31) * brightness >> 4;
    const Lanes green = (pixel >> 5 & kGreenMask) * brightness >> 4;
    const Lanes blue = (pixel & 31) * brightness >> 4;
    const Lanes shaded = red << kRedShift | green << 5 | blue;
    std::memcpy(&row[x], &shaded, sizeof shaded);
  }
  for (; x < row.size(); ++x) {
    row[x] = scale(row[x], shades[x]);
  }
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

// Each picture is one whole cell.
std::optional<IndexedBitmap> ReadFogBitmap(ByteSpan entry) {
  std::optional<IndexedBitmap> bitmap = DecodeIndexedBitmap(entry);
  if (bitmap && bitmap->picture.size != kFogCellPixels) return std::nullopt;
  return bitmap;
}

const IndexedBitmap* FogPictures::LoadFogBitmap(int picture) {
  std::optional<IndexedBitmap>& bitmap = bitmaps_[picture];
  if (!bitmap) {
    const auto file = TheArchives().ReadWholeEntry(kFogArchive, GetFogPictureName(picture));
    if (file) bitmap = ReadFogBitmap(*file);
  }
  return bitmap ? &*bitmap : nullptr;
}

// The codes are turned over as the piece is drawn, and those of an inverted piece changed for
// their opposites. Every frame draws the same few pieces over most of a foggy view, so each is
// worked out once.
const FogPictures::PieceShades* FogPictures::GetPieceShades(FogPieceCode code) {
  const FogPieceDescriptor piece = kFogPieceDescriptors[code];
  if (pieces_.empty()) pieces_.resize(kFogPieceDescriptors.size());
  PieceShades& shades = pieces_[code];
  if (shades.made) return &shades;
  const IndexedBitmap* bitmap = LoadFogBitmap(piece.picture);
  if (!bitmap) return nullptr;
  for (int y = 0; y < kFogCellPixels.height; ++y) {
    const ByteSpan codes = bitmap->picture.Row(piece.mirrorY ? kFogCellPixels.height - 1 - y : y);
    const auto row =
        std::span(shades.codes)
            .subspan(static_cast<std::size_t>(y) * kFogCellPixels.width, kFogCellPixels.width);
    for (int x = 0; x < kFogCellPixels.width; ++x) {
      const int value = codes[piece.mirrorX ? kFogCellPixels.width - 1 - x : x];
      row[x] = static_cast<std::uint8_t>(
          piece.invert && value <= kClearFogShade ? kClearFogShade - value : value);
    }
    shades.colours[y] = std::ranges::any_of(row, [](int value) { return value > kClearFogShade; });
    const bool same = std::ranges::all_of(row, [&](int value) { return value == row[0]; });
    shades.uniform[y] = same && !shades.colours[y] ? row[0] : kMixedRow;
  }
  shades.made = true;
  return &shades;
}

// A row without plain colours is shaded whole, and told the shade that it has throughout.
void FogPictures::BlitPiece(FogPieceCode code, Point from, PixelView givenTarget, auto shadeRow) {
  const PixelView target = givenTarget.Part(
      Rect::At({}, {kFogCellPixels.width - from.x, kFogCellPixels.height - from.y}));
  const PieceShades* piece = GetPieceShades(code);
  if (!piece) return;

  const PixelFormat format = TheDisplay().GetPixelFormat();
  const std::array<Rgb, kPaletteSize>& colours =
      bitmaps_[kFogPieceDescriptors[code].picture]->colours;
  for (int y = 0; y < target.Height(); ++y) {
    const int row = from.y + y;
    const std::span<Pixel> pixels = target.Row(y);
    const ByteSpan shades = piece->Row(row).subspan(from.x, pixels.size());
    if (!piece->colours[row]) {
      shadeRow(shades, pixels, piece->uniform[row]);
      continue;
    }
    for (std::size_t x = 0; x < pixels.size(); ++x) {
      if (shades[x] > kClearFogShade) {
        pixels[x] = PackColour(format, colours[shades[x]]);
      } else {
        shadeRow(shades.subspan(x, 1), pixels.subspan(x, 1), kMixedRow);
      }
    }
  }
}

void FogPictures::BlitShroudPiece(FogPieceCode code, Point from, PixelView target) {
  const FogGreyTable& greys = GetFogGreyTable(TheDisplay().GetPixelFormat());
  BlitPiece(code, from, target, [&greys](ByteSpan shades, std::span<Pixel> row, int) {
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = greys[row[x]][shades[x] / 2];
  });
}

void FogPictures::BlitFogPiece(FogPieceCode code, Point from, PixelView target) {
  if (code == kAllCovered) {
    if (LoadFogBitmap(kFogPieceDescriptors[code].picture)) FillPixels(target, 0);
    return;
  }
  WithPixelFormat(TheDisplay().GetPixelFormat(), [&]<class Codec>(Codec) {
    BlitPiece(code, from, target, [](ByteSpan shades, std::span<Pixel> row, int uniform) {
      // Wholly covered is black; wholly clear leaves a 565 pixel as it is, but the darkening
      // drops the spare top bit of a 555 one.
      if (uniform == 0) {
        std::ranges::fill(row, Pixel{0});
      } else if (uniform != kClearFogShade || Codec::kIs555) {
        DarkenRow<Codec>(shades, row);
      }
    });
  });
}

}  // namespace kv
